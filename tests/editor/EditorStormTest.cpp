// A seeded storm of keys through the editor on the in-memory terminal: before every key the line field waits
// for, the screen must equal a fresh drawing of the editor's state. Documents of nearly 4000 lines whose lines
// lie near the field's width (with tabs, wide characters and Greek now and then, and lines of the file held as
// several rows), narrowed margins, blocks, lines split and joined, every prompt of row 1 and the windows that
// come back to the line field, undo, redo and pastes. SCROLLDESK_EDITOR_STORM_KEYS sets the number of keys of each storm for a longer run.
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "editor/EditorFixture.h"
#include "editor/FreshRedraw.h"
#include "editor/LineText.h"

namespace sd::test {
namespace {

#ifdef SCROLLDESK_SANITIZED_BUILD
constexpr int DefaultKeysPerStorm = 10000;  // the sanitizers make every key many times dearer
#else
constexpr int DefaultKeysPerStorm = 25000;
#endif

int KeysPerStorm() {
  const char* keys = std::getenv("SCROLLDESK_EDITOR_STORM_KEYS");
  return keys && *keys ? std::atoi(keys) : DefaultKeysPerStorm;
}

struct WeightedKeys {
  int weight;
  std::vector<Key> keys;  // one of them, at random
};

std::vector<Key> Characters(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(Key(1, c));
  return keys;
}
std::vector<Key> Extended(std::initializer_list<int> codes) {
  std::vector<Key> keys;
  for (int code : codes) keys.push_back(ExtendedKey(code));
  return keys;
}

// Every key the editor acts on but printing and the shell; no Y, so that no question that would give up the
// document or write over a file is answered yes. A document without changes may still be left: the storm
// then enters the editor again.
const std::vector<WeightedKeys>& StormKeys() {
  static const std::vector<WeightedKeys> keys = {
      {300, Characters("abcdefghijklmnopqrstuvwxzABCDEFGHIJKLMNOPQRSTUVWXZ0123456789.,;:-*?/")},
      {80, Characters(" ")},
      // Characters of other scripts as the terminal types them, whole: two columns, a Greek letter, "~".
      {12, {Key("\xE6\x97\xA5"), Key("\xCE\xB8"), Key("\xC3\xA9"), Key("~"), Key("\xF0\x9F\x98\x80")}},
      {6, Extended({dos::AltK, dos::AltJ})},
      {25, Characters("\r\b\t")},
      {4, Characters("\n\x1b")},
      {120, Extended({dos::Left, dos::Right, dos::Up, dos::Down, dos::Home, dos::End, dos::Del, dos::Ins})},
      {20, Extended({dos::PgUp, dos::PgDn, dos::CtrlLeft, dos::CtrlRight, dos::CtrlHome, dos::CtrlEnd})},
      {3, Extended({dos::CtrlPgUp, dos::CtrlPgDn})},
      {12, Extended({dos::F3, dos::F4, dos::AltL, dos::AltX, dos::AltC, dos::AltZ})},
      {10, Extended({dos::AltB, dos::AltN})},
      {15, Extended({dos::AltU, dos::AltU, dos::AltR})},
      // Pastes of a word, of lines with each kind of line end, and of keys that must stay text.
      {3, {PasteKey("pasted"), PasteKey("one\ntwo\r\nthree\rfour"), PasteKey("\x1b[A\tx\n"),
           PasteKey(std::string(300, 'p') + "\n")}},
      {6, Extended({dos::AltM, dos::AltA, dos::F2, dos::F9})},
      {3, Extended({dos::F1, dos::F6, dos::AltD, dos::CtrlF1, dos::AltF3})},
      {1, Extended({dos::F10})},
      // The ways out: with unsaved changes they ask, and anything but Y goes back to editing.
      {2, Extended({dos::AltF1, dos::AltF2, dos::AltF4, dos::AltF5, dos::F7, dos::F8})},
  };
  return keys;
}

class StormKeyDrawer {
 public:
  explicit StormKeyDrawer(unsigned seed) : random_(seed) {
    std::vector<int> weights;
    for (const WeightedKeys& group : StormKeys()) weights.push_back(group.weight);
    groups_ = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
  }
  Key next() {
    const WeightedKeys& group = StormKeys()[groups_(random_)];
    return group.keys[std::uniform_int_distribution<std::size_t>(0, group.keys.size() - 1)(random_)];
  }
  // A line of words whose length lies near the field's width, now and then beyond it or far beyond it, with a
  // tab, a wide character or a Greek word now and then.
  std::string line(int width) {
    const bool longLine = std::uniform_int_distribution<int>(0, 19)(random_) == 0;
    const int length = longLine ? 2 * width + 5
                                : std::uniform_int_distribution<int>(std::max(width - 12, 0), width + 6)(random_);
    std::string text;
    while (static_cast<int>(text.size()) < length) {
      const int word = std::uniform_int_distribution<int>(1, 12)(random_);
      switch (std::uniform_int_distribution<int>(0, 29)(random_)) {
        case 0: text += "\t"; break;
        case 1: text += "\xE6\x97\xA5\xE6\x9C\xAC "; break;
        case 2: text += "\xCE\xB8\xCE\xB5\xCF\x8C\xCF\x82 "; break;
        default:
          text += std::string(static_cast<std::size_t>(word), static_cast<char>('a' + text.size() % 26));
          text += ' ';
      }
    }
    return text.substr(0, FittingBytes(text, length, static_cast<std::size_t>(length)));
  }
  std::mt19937& random() { return random_; }

 private:
  std::mt19937 random_;
  std::discrete_distribution<std::size_t> groups_;
};

struct StormFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Storm {
  unsigned seed;
  int lines;
  int leftMargin, rightMargin;
};

void PrintTo(const Storm& storm, std::ostream* out) {
  *out << "seed " << storm.seed << ", " << storm.lines << " lines, margins " << storm.leftMargin << " and "
       << storm.rightMargin;
}

class EditorStormTest : public EditorTest, public ::testing::WithParamInterface<Storm> {};

TEST_P(EditorStormTest, EveryScreenTheLineFieldWaitsOnIsAFreshDrawingOfTheState) {
  const Storm storm = GetParam();
  StormKeyDrawer drawer(storm.seed);
  std::vector<std::string> lines;
  for (int i = 0; i < storm.lines; ++i) lines.push_back(drawer.line(storm.rightMargin - storm.leftMargin));
  const auto enter = [&] {
    Document(lines);
    editor.LeftMargin = storm.leftMargin;
    editor.RightMargin = storm.rightMargin;
    editor.leftMarginText = std::to_string(storm.leftMargin);
    editor.rightMarginText = std::to_string(storm.rightMargin);
    editor.FieldWidth = storm.rightMargin - storm.leftMargin;
    // Lines far wider than the field are held as rows of it, as a load holds them.
    for (int line = 1; line < editor.EndLine; ++line)
      if (LineColumns(LineText(shared, editor, line)) > 2 * editor.FieldWidth)
        line += BreakIntoPieces(shared, editor, line, editor.FieldWidth) - 1;
    editor.unsavedChanges = false;
    RedrawPage(shared, editor, 1, DocumentRows);
  };
  enter();

  const int keyCount = KeysPerStorm();
  harness.terminal.recordScreensAtKeys = false;
  std::vector<Key> sent;
  for (int i = 0; i < keyCount; ++i) sent.push_back(drawer.next());
  for (const Key& key : sent) harness.terminal.press(key);
  int read = 0;
  harness.terminal.beforeWaitingRead = [&] {
    if (editor.field.live.active) {
      if (const auto difference = RedrawDifference(shared, editor, TheScreen())) {
        std::string last;
        for (int i = std::max(read - 12, 0); i < read; ++i)
          last += sent[static_cast<std::size_t>(i)].size() == 2
                      ? "<" + std::to_string(ExtendedCode(sent[static_cast<std::size_t>(i)])) + ">"
                      : "[" + sent[static_cast<std::size_t>(i)] + "]";
        throw StormFailed("seed " + std::to_string(storm.seed) + ", after key " + std::to_string(read) +
                          " (the last ones: " + last + "): " + *difference + "\nline " +
                          std::to_string(editor.CurrentLine) + " row " + std::to_string(editor.CursorRow) +
                          " top " + std::to_string(editor.TopLine()) + " text of row 24: " +
                          testing::PrintToString(LineText(shared, editor, editor.TopLine() + 21)));
      }
    }
    ++read;
  };
  try {
    while (!harness.terminal.scriptEmpty()) {
      if (const CommandResult left = EditPass(shared, editor)) {
        EXPECT_FALSE(editor.unsavedChanges);
        enter();
      }
    }
  } catch (const StormFailed& failure) {
    FAIL() << failure.what();
  } catch (const ScriptDry&) {
    // The last keys went to a window or prompt that still waits: the storm is over.
  }
  harness.terminal.beforeWaitingRead = nullptr;
  EXPECT_LE(editor.EndLine, MaxDocumentLines + 1);
}

INSTANTIATE_TEST_SUITE_P(Storms, EditorStormTest,
                         ::testing::Values(Storm{20261221, 3990, 2, 80}, Storm{7, 3999, 2, 40},
                                           Storm{1990, 3900, 10, 50}, Storm{4000, 120, 1, 80}));

}  // namespace
}  // namespace sd::test
