// Terminal bytes and ncurses key codes to DOS keys: the sequences of xterm, tmux/screen, the Linux console
// and rxvt, incomplete and unknown sequences, and a fuzz run of random bytes.
#define NCURSES_WIDECHAR 1
// Keeps curses.h from defining its functions as macros. Names such as erase and move would
// otherwise be replaced wherever they occur, including in the call pending.erase below. It has to
// stand before the first header that may pull in curses.h.
#define NCURSES_NOMACROS 1
#include "console/KeyDecoder.h"
#include "console/DisplayText.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <map>
#include <random>

namespace sd {
namespace {

// Shorthand for the tables: a key without a character of its own, such as Ext(72) for Up.
Key Ext(int code) { return ExtendedKey(code); }
// Builds a key of exactly one byte by count and value, which works for control codes as well as
// letters.
Key Ch(int c) { return Key(1, static_cast<char>(c)); }

// Renders a key for comparison and for failure messages: Ext(59) becomes 0+59, Ch(13) becomes 13,
// and é appears in quotes. The forms differ, so a character and an extended key with the same
// number are not confused.
std::string Show(const Key& key) {
  if (key.empty()) return "(none)";
  if (IsExtended(key)) return "0+" + std::to_string(ExtendedCode(key));
  // Goes through unsigned char because a plain char may be signed, which would print bytes from
  // 0x80 up as negative numbers.
  if (key.size() == 1) return std::to_string(static_cast<unsigned char>(key[0]));
  return "\"" + key + "\"";  // a character beyond ASCII, as its UTF-8
}

// A key is an ASCII code, one printable character in UTF-8, or 0 and an extended code.
bool WellFormed(const Key& key) {
  if (key.size() == 1 || IsExtended(key)) return true;
  // DecodeUtf8 reads one character from the front, so the length check that follows is what
  // refuses a key with further bytes behind it. The bound of 0x80 holds because an ASCII character
  // has to be a single byte and was accepted above.
  const Utf8Character character = DecodeUtf8(key);
  return character.status == Utf8Character::Status::Valid && character.length == key.size() &&
         character.codePoint >= 0x80 && IsTypedCharacter(character.codePoint);
}

std::string Hex(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes) text += (c >= 0x21 && c < 0x7F) ? std::string(1, static_cast<char>(c)) : "\\x" + std::to_string(c) + " ";
  return text;
}

// Every key the bytes give, decoded as a complete input.
std::vector<Key> DecodeAll(std::string_view bytes) {
  std::vector<Key> keys;
  while (!bytes.empty()) {
    // With false the decoder is told that nothing more will come, so even a cut-off sequence has
    // to settle as a key or be ignored.
    const DecodedKey decoded = DecodeKeyBytes(bytes, false);
    // Consuming nothing would loop forever, and consuming more than there is would make
    // remove_prefix undefined, so both end the loop with a failure.
    if (decoded.consumed == 0 || decoded.consumed > bytes.size()) {
      ADD_FAILURE() << "no progress";
      break;
    }
    // Ignored input leaves no trace in the result, but its bytes are still removed below.
    if (decoded.status == DecodeStatus::Key) keys.push_back(decoded.key);
    bytes.remove_prefix(decoded.consumed);
  }
  return keys;
}

struct KeyCase {
  const char* from;
  // A std::string rather than a C string, since the case for Ctrl-@ consists of a NUL byte.
  std::string bytes;
  Key key;
};

// In the longer sequences the modifier is 1 plus bits: Shift 1, Alt 2, Ctrl 4, Meta 8. "\x1b[1;5D"
// carries 5, so 4 is left, Ctrl, and with D for Left this gives Ctrl-Left, 115. Modifier 16 leaves
// 15, all four bits, and there Alt wins over Ctrl and Shift, giving 104. Shift on an arrow adds
// nothing, so Shift-Left is plain Left.
TEST(KeyDecoder, SequencesOfTheCommonTerminalsGiveTheirDosKeys) {
  const KeyCase cases[] = {
      // Plain bytes.
      {"Enter", "\r", Ch(13)},
      {"Tab", "\t", Ch(9)},
      {"Ctrl-J is Ctrl-Enter", "\n", Ch(10)},
      {"Backspace ^?", "\x7f", Ch(8)},
      {"Backspace ^H", "\x08", Ch(8)},
      {"lone ESC", "\x1b", Ch(27)},
      {"letter", "q", Ch('q')},
      {"Ctrl-Y", "\x19", Ch(25)},
      {"Ctrl-@", std::string(1, '\0'), Ext(3)},
      // xterm and tmux.
      {"xterm F1", "\x1bOP", Ext(59)},
      {"xterm F4", "\x1bOS", Ext(62)},
      {"F5", "\x1b[15~", Ext(63)},
      {"F6", "\x1b[17~", Ext(64)},
      {"F10", "\x1b[21~", Ext(68)},
      {"F11", "\x1b[23~", Ext(133)},
      {"Up", "\x1b[A", Ext(72)},
      {"Up, application mode", "\x1bOA", Ext(72)},
      {"Down", "\x1b[B", Ext(80)},
      {"Right", "\x1b[C", Ext(77)},
      {"Left", "\x1bOD", Ext(75)},
      {"xterm Home", "\x1b[H", Ext(71)},
      {"xterm End", "\x1b[F", Ext(79)},
      {"Home, application mode", "\x1bOH", Ext(71)},
      {"PgUp", "\x1b[5~", Ext(73)},
      {"PgDn", "\x1b[6~", Ext(81)},
      {"Ins", "\x1b[2~", Ext(82)},
      {"Del", "\x1b[3~", Ext(83)},
      {"Ctrl-Left", "\x1b[1;5D", Ext(115)},
      {"Ctrl-Right", "\x1b[1;5C", Ext(116)},
      {"Ctrl-End", "\x1b[1;5F", Ext(117)},
      {"Ctrl-Home", "\x1b[1;5H", Ext(119)},
      {"Ctrl-PgDn", "\x1b[6;5~", Ext(118)},
      {"Ctrl-PgUp", "\x1b[5;5~", Ext(132)},
      {"Ctrl-F1", "\x1b[1;5P", Ext(94)},
      {"Shift-F1", "\x1b[1;2P", Ext(84)},
      {"Shift-Left is Left", "\x1b[1;2D", Ext(75)},
      {"Alt-F1", "\x1b[1;3P", Ext(104)},
      {"Meta-Ctrl-Alt-Shift-F1 (modifier 16, the highest) is Alt-F1", "\x1b[1;16P", Ext(104)},
      {"Alt-F2", "\x1b[1;3Q", Ext(105)},
      {"Alt-F3", "\x1b[1;3R", Ext(106)},
      {"Alt-F4", "\x1b[1;3S", Ext(107)},
      {"Alt-F5", "\x1b[15;3~", Ext(108)},
      {"Alt-Up", "\x1b[1;3A", Ext(152)},
      {"Shift-Tab", "\x1b[Z", Ext(15)},
      {"Ctrl-Enter, CSI u", "\x1b[13;5u", Ch(10)},
      {"Ctrl-Enter, modifyOtherKeys", "\x1b[27;5;13~", Ch(10)},
      {"Shift-Enter, CSI u", "\x1b[13;2u", Ch(13)},
      {"Alt-x, CSI u", "\x1b[120;3u", Ext(45)},
      {"keypad Enter", "\x1bOM", Ch(13)},
      {"keypad 7", "\x1bOw", Ch('7')},
      // tmux and screen, the Linux console.
      {"tmux Home", "\x1b[1~", Ext(71)},
      {"tmux End", "\x1b[4~", Ext(79)},
      {"console F1", "\x1b[[A", Ext(59)},
      {"console F3", "\x1b[[C", Ext(61)},
      {"console F5", "\x1b[[E", Ext(63)},
      // rxvt.
      {"rxvt Home", "\x1b[7~", Ext(71)},
      {"rxvt End", "\x1b[8~", Ext(79)},
      {"rxvt F1", "\x1b[11~", Ext(59)},
      {"rxvt Ctrl-Left", "\x1bOd", Ext(115)},
      {"rxvt Ctrl-Right", "\x1bOc", Ext(116)},
      {"rxvt Ctrl-End", "\x1b[8^", Ext(117)},
      {"rxvt Ctrl-Home", "\x1b[7^", Ext(119)},
      {"rxvt Ctrl-PgUp", "\x1b[5^", Ext(132)},
      {"rxvt Ctrl-PgDn", "\x1b[6^", Ext(118)},
      {"rxvt Shift-Ins", "\x1b[2$", Ext(82)},
      {"rxvt Shift-Up", "\x1b[a", Ext(72)},
      {"rxvt Alt-F1", "\x1b\x1b[11~", Ext(104)},
      // Alt as an ESC prefix.
      {"Alt-Q", "\x1bq", Ext(16)},
      {"Alt-P", "\x1bp", Ext(25)},
      {"Alt-A", "\x1b" "a", Ext(30)},
      {"Alt-L", "\x1bl", Ext(38)},
      {"Alt-Z", "\x1bz", Ext(44)},
      {"Alt-Shift-Z", "\x1bZ", Ext(44)},
      {"Alt-M", "\x1bm", Ext(50)},
      {"Alt-O (ESC O and nothing more)", "\x1bO", Ext(24)},
      {"Alt-1", "\x1b" "1", Ext(120)},
      {"Alt-Backspace", "\x1b\x7f", Ext(14)},
      // Typed text: every printable character is its own key, as its UTF-8.
      {"e acute (2 bytes)", "\xc3\xa9", "é"},
      {"capital A acute, which the code page lacks", "\xc3\x81", "Á"},
      {"capital A acute as a key report", "\x1b[193u", "Á"},
      {"Greek theta", "θ", "θ"},
      {"Cyrillic zhe", "ж", "ж"},
      {"CJK (3 bytes, wide)", "神", "神"},
      {"euro sign", "€", "€"},
      {"heart, whose code page byte is a control code", "♥", "♥"},
      {"emoji (4 bytes)", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"emoji as a key report", "\x1b[128512u", "\xf0\x9f\x98\x80"},
      {"combining acute typed alone", "\xcc\x81", "\xcc\x81"},
      {"light shade", "\xe2\x96\x91", "░"},
      {"no-break space", "\xc2\xa0", "\xc2\xa0"},
      {"private use character", "\xee\x80\x80", "\xee\x80\x80"},
  };
  for (const KeyCase& c : cases) {
    const DecodedKey decoded = DecodeKeyBytes(c.bytes, false);
    EXPECT_EQ(decoded.status, DecodeStatus::Key) << c.from;
    // Compared as text so that a failure names both keys legibly instead of printing raw control
    // bytes.
    EXPECT_EQ(Show(decoded.key), Show(c.key)) << c.from;
    // The whole sequence has to be used up. If decoding F5 stopped before the final ~, that
    // character would be typed into the program as the next key.
    EXPECT_EQ(decoded.consumed, c.bytes.size()) << c.from;
  }
}

// Being ignored is not enough; the sequence must also be consumed to its end. If only the ESC of
// "\x1b[99~" were dropped, the rest would arrive as typed text. The X10 mouse report has three
// more bytes after its M, which belong to it even though they look like a space and two
// exclamation marks.
TEST(KeyDecoder, UnknownSequencesAndUnmappableTextAreSwallowedWhole) {
  const std::pair<const char*, std::string> cases[] = {
      {"unknown tilde key", "\x1b[99~"},
      {"terminal reply", "\x1b[?1;2c"},
      {"SGR mouse report", "\x1b[<0;10;5M"},
      {"X10 mouse report", "\x1b[M !!"},
      {"focus event", "\x1b[I"},
      {"keypad 5", "\x1b[E"},
      {"console, unknown", "\x1b[[Z"},
      {"SS3, unknown", "\x1bOz"},
      {"Alt-Ctrl-C", "\x1b\x03"},
      {"Alt-comma", "\x1b,"},
      {"C1 control NEL", "\xc2\x85"},
      {"unassigned U+0378", "\xcd\xb8"},
      {"line separator", "\xe2\x80\xa8"},
      {"noncharacter U+FFFE", "\xef\xbf\xbe"},
      {"a character beyond ASCII after ESC has no Alt form", "\x1b\xc3\xa9"},
      {"Alt with a character beyond ASCII as a key report", "\x1b[233;3u"},
      {"Ctrl with a character beyond ASCII as a key report", "\x1b[233;5u"},
      {"cut-off character at the end", "\xf0\x9f\x98"},
      // Modifier parameters are 1 + the bits of Shift, Alt, Ctrl and Meta: 2-16. Anything beyond is noise and
      // must not be taken for a modified key (Alt-F1 quits at once).
      {"F1, modifier 99999", "\x1b[1;99999P"},
      {"F1, modifier 17", "\x1b[1;17P"},
      {"Left, modifier 100 without the 1", "\x1b[100D"},
      {"F5, modifier 300", "\x1b[15;300~"},
      {"Ctrl-Enter report, modifier 99", "\x1b[13;99u"},
      {"modified character report, modifier 40", "\x1b[27;40;13~"},
      {"SS3 F1, modifier 99", "\x1bO99P"},
  };
  for (const auto& [what, bytes] : cases) {
    const DecodedKey decoded = DecodeKeyBytes(bytes, false);
    EXPECT_EQ(decoded.status, DecodeStatus::Ignored) << what;
    EXPECT_EQ(decoded.consumed, bytes.size()) << what;
  }
}

// Damage must stay local: the decoder drops the broken part and starts again at the next byte that
// can begin a key. In "\x1b[12\x1b[A" the first four bytes are dropped at the second ESC, which
// then opens a complete Up. Two ESC bytes before a plain letter are Esc and then an Alt key,
// whereas before a full sequence, as in rxvt's Alt-F1 above, they form one key.
TEST(KeyDecoder, KeysAroundBrokenInputSurvive) {
  const std::pair<std::string, std::vector<Key>> cases[] = {
      {"\x1b[99~a", {Ch('a')}},                       // the unknown sequence ends at its final byte
      {"\x1b[1;5Dx", {Ext(115), Ch('x')}},
      {"\x1b[12\x1b[A", {Ext(72)}},                   // a cut-off sequence, then Up
      {"\x1b[12\r", {Ch(13)}},                        // a control byte ends a cut-off sequence
      {"\x1b\x1b", {Ch(27), Ch(27)}},                 // Esc pressed twice
      {"\x1b\x1bx", {Ch(27), Ext(45)}},
      {"\xc3" "a", {Ch('a')}},                        // broken UTF-8
      {"\x80\xbf\xff" "b", {Ch('b')}},
      {"\xc0\xaf\xed\xa0\x80" "c", {Ch('c')}},        // overlong form and a surrogate
      {"Jes\xc3\xbas", {Ch('J'), Ch('e'), Ch('s'), "ú", Ch('s')}},
      {"\xce\xb8\xff\xce\xb5", {"θ", "ε"}},             // a stray byte between two characters
      {"\xe2\x82\xe2\x82\xac", {"€"}},                 // a character cut off by the next one
      {"\xf0\x9f\x98\xf0\x9f\x98\x80" "a", {"\xf0\x9f\x98\x80", Ch('a')}},
      {"\x1b\xc3\xa9" "a", {Ch('a')}},                 // ESC and a character beyond ASCII: no Alt key
      {"\x1b[" + std::string(100, '1') + "~d", {Ch('d')}},  // a long unknown sequence, to its final byte
  };
  // Both lists are joined into text first, so that one comparison shows the complete series of
  // keys, including missing and extra ones.
  for (const auto& [bytes, keys] : cases) {
    const std::vector<Key> got = DecodeAll(bytes);
    std::string shown, expected;
    for (const Key& k : got) shown += Show(k) + " ";
    for (const Key& k : keys) expected += Show(k) + " ";
    EXPECT_EQ(shown, expected) << Hex(bytes);
  }
}

// The second argument tells whether more bytes may follow. With true an open sequence gives
// NeedMore; with false the same bytes must settle. A lone ESC then becomes Esc and "\x1bO" becomes
// Alt-O, while "\x1b[" is dropped instead of being read as an Alt key.
TEST(KeyDecoder, IncompleteSequencesWaitForMoreAndSettleWhenNoneCame) {
  struct Case {
    std::string bytes;
    // The status expected once no more bytes come; the key beside it is empty where the input is
    // ignored.
    DecodeStatus settled;
    Key key;
  };
  const Case cases[] = {
      {"\x1b", DecodeStatus::Key, Ch(27)},       {"\x1b[", DecodeStatus::Ignored, {}},
      {"\x1b[1", DecodeStatus::Ignored, {}},     {"\x1b[1;5", DecodeStatus::Ignored, {}},
      {"\x1bO", DecodeStatus::Key, Ext(24)},     {"\x1b[[", DecodeStatus::Ignored, {}},
      {"\x1b\x1b", DecodeStatus::Key, Ch(27)},   {"\x1b\x1b[", DecodeStatus::Ignored, {}},
      {"\xc3", DecodeStatus::Ignored, {}},       {"\xe2\x96", DecodeStatus::Ignored, {}},
      {"\x1b[M!", DecodeStatus::Ignored, {}},    {"\x1b\xc3", DecodeStatus::Ignored, {}},
      {"\xf0\x9f\x98", DecodeStatus::Ignored, {}}, {"\xe7\xa5", DecodeStatus::Ignored, {}},
  };
  for (const Case& c : cases) {
    const DecodedKey waiting = DecodeKeyBytes(c.bytes, true);
    EXPECT_EQ(waiting.status, DecodeStatus::NeedMore) << Hex(c.bytes);
    // Waiting uses up nothing, so the caller keeps the bytes and passes them again with the next
    // one added.
    EXPECT_EQ(waiting.consumed, 0u);
    const DecodedKey settled = DecodeKeyBytes(c.bytes, false);
    EXPECT_EQ(settled.status, c.settled) << Hex(c.bytes);
    EXPECT_EQ(Show(settled.key), Show(c.key));
    // Settling has to remove at least one byte, otherwise a caller that loops over its buffer
    // would hang on it.
    EXPECT_GE(settled.consumed, 1u);
  }
  // Complete keys do not wait.
  for (const std::string bytes : {"a", "\x1b" "a", "\x1b[A", "\x1bOP", "\x1b[1;5D"}) {
    // A complete key must be reported even while more may come, or it would be held back until the
    // next key or a timeout.
    EXPECT_EQ(DecodeKeyBytes(bytes, true).status, DecodeStatus::Key) << bytes;
  }
}

// Between its start and end marks a paste is plain data: Enter, Alt keys and cursor sequences
// inside it must not act as commands. The first case carries 19 bytes of text, and the x behind
// the end mark is not counted, so it remains for the next call. A paste cut off by the end of
// input still delivers what arrived, and an empty one gives no key at all.
TEST(KeyDecoder, APasteIsOneKeyOfItsTextWithNothingInsideReadAsKeys) {
  const std::string start(PasteStart), end(PasteEnd);
  struct Case {
    const char* what;
    std::string bytes;
    // Passed on as the decoder's second argument; it decides whether an unfinished paste waits or
    // is delivered as it stands.
    bool moreMayCome;
    DecodeStatus status;
    std::string text;
    // Counts both marks along with the text, and is 0 while the paste is still waiting.
    std::size_t consumed;
  } cases[] = {
      {"lines with every line end", start + "one\rtwo\nthree\r\nfour" + end + "x", true, DecodeStatus::Key,
       "one\rtwo\nthree\r\nfour", start.size() + 19 + end.size()},
      {"escape sequences and Alt keys inside stay text", start + "\x1b[A\x1bq\t" + end, true, DecodeStatus::Key,
       "\x1b[A\x1bq\t", start.size() + 6 + end.size()},
      {"still arriving", start + "half", true, DecodeStatus::NeedMore, "", 0},
      {"its start still arriving", "\x1b[200", true, DecodeStatus::NeedMore, "", 0},
      {"cut off: what came of it", start + "half", false, DecodeStatus::Key, "half", start.size() + 4},
      {"empty", start + end, true, DecodeStatus::Ignored, "", start.size() + end.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedKey decoded = DecodeKeyBytes(c.bytes, c.moreMayCome);
    EXPECT_EQ(decoded.status, c.status);
    EXPECT_EQ(decoded.consumed, c.consumed);
    // Waiting and ignored cases carry no key to look into.
    if (c.status == DecodeStatus::Key) {
      EXPECT_TRUE(IsPaste(decoded.key));
      EXPECT_EQ(PastedText(decoded.key), c.text);
      EXPECT_EQ(ExtendedCode(decoded.key), 0);  // no command
    }
  }
}

// WithAlt maps a decoded key to its Alt form. The function keys here move up by 45, as in 59 to
// 104 and 63 to 108, and Home by 80, from 71 to 151. A letter gives the code of its Alt key, so z
// becomes 44. A key without an Alt form gives an empty key, which callers have to expect.
TEST(KeyDecoder, AltFormsOfKeys) {
  EXPECT_EQ(WithAlt(Ext(59)), Ext(104));
  EXPECT_EQ(WithAlt(Ext(63)), Ext(108));
  EXPECT_EQ(WithAlt(Ext(71)), Ext(151));
  EXPECT_EQ(WithAlt(Ch('z')), Ext(44));
  EXPECT_EQ(WithAlt(Ch('?')), Key{});
  EXPECT_EQ(WithAlt(Ext(15)), Key{});
}

// Ties the list to the decoder: an entry that the decoder would ignore, or of which it would use
// only a part, fails here. Anyone who adds a sequence to the list has to make it decodable too.
TEST(KeyDecoder, SequencesToTeachCursesAllDecodeToKeys) {
  for (const std::string& sequence : SequencesToTeachCurses()) {
    const DecodedKey decoded = DecodeKeyBytes(sequence, false);
    EXPECT_EQ(decoded.status, DecodeStatus::Key) << Hex(sequence);
    EXPECT_EQ(decoded.consumed, sequence.size()) << Hex(sequence);
  }
}

TEST(CursesKeyTable, StandardAndExtendedCodes) {
  const std::map<std::string, int> extended = {{"kLFT5", 600}, {"kRIT5", 601}, {"kEND5", 602}, {"kHOM5", 603},
                                               {"kNXT5", 604}, {"kPRV5", 605}, {"kUP3", 606},  {"kDC5", 607}};
  // The table asks for codes by capability name, which lets the test run without a terminal or a
  // terminfo entry.
  const CursesKeyTable table([&](const char* name) {
    const auto found = extended.find(name);
    // 0 tells the table that the terminal lacks this key, and most names will take this path on a
    // table this short.
    return found == extended.end() ? 0 : found->second;
  });
  // Terminfo numbers modified function keys in blocks of 12: F13 is Shift-F1, F25 is Ctrl-F1 and
  // F49 is Alt-F1. F53 is therefore 48 + 5, Alt-F5, with code 108. A code that stands for no key
  // of the program, such as KEY_MOUSE or the unknown 9999, gives an empty key.
  const std::pair<int, Key> cases[] = {
      {KEY_F(1), Ext(59)},      {KEY_F(10), Ext(68)},    {KEY_F(12), Ext(134)},   {KEY_F(13), Ext(84)},
      {KEY_F(25), Ext(94)},     {KEY_F(49), Ext(104)},   {KEY_F(53), Ext(108)},   {KEY_HOME, Ext(71)},
      {KEY_UP, Ext(72)},        {KEY_PPAGE, Ext(73)},    {KEY_LEFT, Ext(75)},     {KEY_RIGHT, Ext(77)},
      {KEY_END, Ext(79)},       {KEY_DOWN, Ext(80)},     {KEY_NPAGE, Ext(81)},    {KEY_IC, Ext(82)},
      {KEY_DC, Ext(83)},        {KEY_BACKSPACE, Ch(8)},  {KEY_ENTER, Ch(13)},     {KEY_BTAB, Ext(15)},
      {KEY_SLEFT, Ext(75)},     {600, Ext(115)},         {601, Ext(116)},         {602, Ext(117)},
      {603, Ext(119)},          {604, Ext(118)},         {605, Ext(132)},         {606, Ext(152)},
      {607, Ext(147)},          {KEY_MOUSE, Key{}},      {9999, Key{}},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(Show(table.translate(code)), Show(key)) << "code " << code;
}

// Random bytes, weighted towards the bytes escape sequences are made of: the decoder never stalls, never
// reads past the input, gives only well-formed keys, and decodes a stream fed byte by byte (waiting for more
// while a sequence is open) exactly as the whole input at once.
TEST(KeyDecoder, FuzzedInputAlwaysMakesProgress) {
  // The fixed seed makes a failing round repeatable with the same standard library; the results of
  // the distributions below may differ between libraries.
  std::mt19937 random(20240601);
  // Repeated characters are drawn more often, which is how ESC, [ and the separators get their
  // weight. The NUL is added as a string of its own by count, because a C string literal would end
  // at it.
  const std::string alphabet = std::string("\x1b\x1b\x1b[[[OO;;~~^$u") + "0123456789ABCDEFHMPQRSZabcdz" +
                               std::string("\r\n\t\x7f\x08\x01", 6) + std::string(1, '\0') +
                               "\x80\xa0\xbf\xc2\xc3\xe2\x96\x99\xf0\x9f\xff";
  // pick is an index, so its upper bound is the last position and not the size. Inputs are 1 to 14
  // bytes long.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), length(1, 14);
  std::uniform_int_distribution<int> anyByte(0, 255), coin(0, 9);
  for (int round = 0; round < 100000; ++round) {
    std::string bytes;
    for (std::size_t n = length(random); n > 0; --n) {
      // About one byte in ten is drawn from all 256 values, the others from the alphabet, so
      // unexpected bytes turn up in the middle of otherwise plausible sequences.
      bytes.push_back(coin(random) == 0 ? static_cast<char>(anyByte(random)) : alphabet[pick(random)]);
    }

    // First pass: the complete input is decoded with nothing more to come. Its keys are the
    // reference for the second pass.
    std::vector<Key> whole;
    std::string_view rest = bytes;
    while (!rest.empty()) {
      const DecodedKey decoded = DecodeKeyBytes(rest, false);
      // These are ASSERTs because going on after a failure would be harmful: without progress the
      // loop would not end, and too large a count must not reach remove_prefix.
      ASSERT_NE(decoded.status, DecodeStatus::NeedMore);
      ASSERT_GE(decoded.consumed, 1u);
      ASSERT_LE(decoded.consumed, rest.size());
      if (decoded.status == DecodeStatus::Key) {
        ASSERT_TRUE(WellFormed(decoded.key)) << Show(decoded.key);
        whole.push_back(decoded.key);
      } else {
        // Ignored input must not carry a key, since a caller that looked at the key alone would
        // act on it.
        ASSERT_TRUE(decoded.key.empty());
      }
      rest.remove_prefix(decoded.consumed);
    }

    std::vector<Key> streamed;
    // Bytes fed but not yet used up. They stay here across NeedMore, and also when a decoded key
    // took only the front of them.
    std::string pending;
    for (std::size_t next = 0;;) {
      if (pending.empty()) {
        // Ends only when nothing is pending and all bytes have been fed, so leftovers are still
        // decoded after the last byte.
        if (next == bytes.size()) break;
        pending.push_back(bytes[next++]);
      }
      // False as soon as the last byte has been fed. The decoder must not ask for more from then
      // on, which keeps the read of bytes[next++] below within the input.
      const bool more = next < bytes.size();
      DecodedKey decoded = DecodeKeyBytes(pending, more);
      if (decoded.status == DecodeStatus::NeedMore) {
        ASSERT_EQ(decoded.consumed, 0u);
        // Just one byte is added before the next try. For "\x1b[A" the decoder sees ESC, then ESC
        // [, and both times asks for more; only with the A does it report Up.
        pending.push_back(bytes[next++]);
        continue;
      }
      if (decoded.status == DecodeStatus::Key) streamed.push_back(decoded.key);
      // Removes only what was used. Any rest is decoded again before a new byte is fed, as after a
      // sequence broken off by another ESC.
      pending.erase(0, decoded.consumed);
    }
    // A decoder that settled too early would differ here, for example by reporting Esc while the
    // rest of an arrow key was still on its way.
    ASSERT_EQ(streamed, whole) << "round " << round;
  }
}

}  // namespace
}  // namespace sd
