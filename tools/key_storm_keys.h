// The keys of a key storm as tables: what each screen is sent and how often. A key is one write to the
// terminal, so an escape sequence arrives whole; the kinds that are not plain bytes are built when drawn.
#pragma once

#include <string_view>
#include <vector>

namespace sd::tools {

enum class KeyKind {
  Bytes,       // the bytes as they stand
  LoneEsc,     // Esc, then nothing until the escape delay has passed
  Typing,      // a few random printable characters
  Word,        // a short word that the search and the editor's find can look for
  HighByte,    // a byte above 127 or a UTF-8 character
  ControlByte, // a random Ctrl key, 1-26
  WordSearch,  // F10, a small book field and a short search string, each with Enter
  LoadBigDocument,  // F8 and the name of the 4000-line document
  Resize,      // a new window size and back, one of them too small now and then (drawn apart from the tables)
  AnswerYes,
  AnswerNo,
};

struct StormKey {
  std::string_view name;
  KeyKind kind;
  std::string_view bytes;
  int weight;
};

// Keys every screen gets now and then.
inline const std::vector<StormKey> CommonKeys{
    {"Esc", KeyKind::LoneEsc, "", 3},
    {"Enter", KeyKind::Bytes, "\r", 6},
    {"Tab", KeyKind::Bytes, "\t", 1},
    {"Backspace", KeyKind::Bytes, "\x7f", 2},
    {"Ctrl-Enter", KeyKind::Bytes, "\x1b[13;5u", 1},
    {"typing", KeyKind::Typing, "", 6},
    {"word", KeyKind::Word, "", 3},
    {"high byte", KeyKind::HighByte, "", 1},
    {"Ctrl key", KeyKind::ControlByte, "", 1},
    {"Up", KeyKind::Bytes, "\x1b[A", 3},
    {"Down", KeyKind::Bytes, "\x1b[B", 3},
    {"Right", KeyKind::Bytes, "\x1b[C", 2},
    {"Left", KeyKind::Bytes, "\x1b[D", 2},
    {"Home", KeyKind::Bytes, "\x1b[H", 1},
    {"End", KeyKind::Bytes, "\x1b[F", 1},
    {"PgUp", KeyKind::Bytes, "\x1b[5~", 1},
    {"PgDn", KeyKind::Bytes, "\x1b[6~", 1},
    {"Ins", KeyKind::Bytes, "\x1b[2~", 1},
    {"Del", KeyKind::Bytes, "\x1b[3~", 1},
    {"F1", KeyKind::Bytes, "\x1bOP", 1},
    {"Alt-F3", KeyKind::Bytes, "\x1b[1;3R", 1},
    {"Linux F1", KeyKind::Bytes, "\x1b[[A", 1},
};

inline const std::vector<StormKey> TitleKeys{
    {"1", KeyKind::Bytes, "1", 30},
    {"2", KeyKind::Bytes, "2", 20},
    {"3", KeyKind::Bytes, "3", 1},
    {"4", KeyKind::Bytes, "4", 1},
    {"5", KeyKind::Bytes, "5", 1},
    {"6", KeyKind::Bytes, "6", 2},
    {"Alt-Z", KeyKind::Bytes, "\x1bz", 2},
    {"Alt-F1", KeyKind::Bytes, "\x1b[1;3P", 1},
};

inline const std::vector<StormKey> SearchKeys{
    {"S", KeyKind::Bytes, "s", 3},
    {"F", KeyKind::Bytes, "f", 3},
    {"P", KeyKind::Bytes, "p", 3},
    {"O", KeyKind::Bytes, "o", 4},
    {"R", KeyKind::Bytes, "r", 3},
    {"Alt-S", KeyKind::Bytes, "\x1bs", 1},
    {"Alt-F", KeyKind::Bytes, "\x1b" "f", 1},
    {"Alt-O", KeyKind::Bytes, "\x1bo", 1},
    {"F2", KeyKind::Bytes, "\x1bOQ", 1},
    {"F3", KeyKind::Bytes, "\x1bOR", 2},
    {"F4", KeyKind::Bytes, "\x1bOS", 2},
    {"F5", KeyKind::Bytes, "\x1b[15~", 3},
    {"F6", KeyKind::Bytes, "\x1b[17~", 1},
    {"F7", KeyKind::Bytes, "\x1b[18~", 2},
    {"F8", KeyKind::Bytes, "\x1b[19~", 1},
    {"F9", KeyKind::Bytes, "\x1b[20~", 4},
    {"F10", KeyKind::Bytes, "\x1b[21~", 2},
    {"word search", KeyKind::WordSearch, "", 6},
    {"digits", KeyKind::Bytes, "1", 2},
    {"chapter field", KeyKind::Bytes, "3:16", 2},
    {"Alt-F2", KeyKind::Bytes, "\x1b[1;3Q", 1},
    {"Alt-F1", KeyKind::Bytes, "\x1b[1;3P", 1},
};

inline const std::vector<StormKey> EditorKeys{
    {"load 4000 lines", KeyKind::LoadBigDocument, "", 4},
    {"typing", KeyKind::Typing, "", 20},
    {"Enter", KeyKind::Bytes, "\r", 4},
    {"Up", KeyKind::Bytes, "\x1b[A", 6},
    {"Down", KeyKind::Bytes, "\x1b[B", 6},
    {"PgUp", KeyKind::Bytes, "\x1b[5~", 4},
    {"PgDn", KeyKind::Bytes, "\x1b[6~", 4},
    {"Ctrl-PgUp", KeyKind::Bytes, "\x1b[5;5~", 2},
    {"Ctrl-PgDn", KeyKind::Bytes, "\x1b[6;5~", 2},
    {"Ctrl-Home", KeyKind::Bytes, "\x1b[1;5H", 1},
    {"Ctrl-End", KeyKind::Bytes, "\x1b[1;5F", 1},
    {"Ctrl-Left", KeyKind::Bytes, "\x1b[1;5D", 2},
    {"Ctrl-Right", KeyKind::Bytes, "\x1b[1;5C", 2},
    {"Ins", KeyKind::Bytes, "\x1b[2~", 2},
    {"Del", KeyKind::Bytes, "\x1b[3~", 2},
    {"F2 find", KeyKind::Bytes, "\x1bOQ", 3},
    {"F3", KeyKind::Bytes, "\x1bOR", 2},
    {"F4", KeyKind::Bytes, "\x1bOS", 2},
    {"F5 print", KeyKind::Bytes, "\x1b[15~", 1},
    {"F6", KeyKind::Bytes, "\x1b[17~", 1},
    {"F7", KeyKind::Bytes, "\x1b[18~", 1},
    {"F8", KeyKind::Bytes, "\x1b[19~", 1},
    {"F9", KeyKind::Bytes, "\x1b[20~", 1},
    {"F10", KeyKind::Bytes, "\x1b[21~", 1},
    {"Alt-A", KeyKind::Bytes, "\x1b" "a", 1},
    {"Alt-M", KeyKind::Bytes, "\x1bm", 1},
    {"Alt-B", KeyKind::Bytes, "\x1b" "b", 3},
    {"Alt-N", KeyKind::Bytes, "\x1bn", 2},
    {"Alt-P", KeyKind::Bytes, "\x1bp", 1},
    {"Alt-C", KeyKind::Bytes, "\x1b" "c", 1},
    {"Alt-L", KeyKind::Bytes, "\x1bl", 1},
    {"Alt-X", KeyKind::Bytes, "\x1bx", 1},
    {"Alt-Z", KeyKind::Bytes, "\x1bz", 1},
    {"Alt-S", KeyKind::Bytes, "\x1bs", 1},
    {"Alt-D", KeyKind::Bytes, "\x1b" "d", 1},
    {"Ctrl-F1", KeyKind::Bytes, "\x1b[1;5P", 1},
    {"Alt-F4", KeyKind::Bytes, "\x1b[1;3S", 1},
    {"Alt-F5", KeyKind::Bytes, "\x1b[15;3~", 1},
    {"Alt-F1", KeyKind::Bytes, "\x1b[1;3P", 1},
    {"Alt-F2", KeyKind::Bytes, "\x1b[1;3Q", 1},
};

inline const std::vector<StormKey> QuestionKeys{
    {"y", KeyKind::AnswerYes, "", 5},
    {"n", KeyKind::AnswerNo, "", 5},
};

// Book fields and strings for searches that finish quickly, the chapter-and-verse form's fields among them.
inline const std::vector<std::string_view> SmallBookFields{"31", "57", "63", "64", "65", "62-65", "57&63", "43",
                                                            "19", "1&66", "0", "66-1", "x"};
inline const std::vector<std::string_view> ShortWords{"love", "jot", "*grace*", "the", "faith|hope", "*lov",
                                                      "LORD", "e", "zz", "|", "*"};

}  // namespace sd::tools
