// The editor's loader: line ends, the end mark, NUL and form feed, the word wrap of long lines for several
// field widths, the stop at line 4000, loading after a document's last line, the reference files' windows,
// the low-memory stop, files that cannot be opened, and the stops of a load of what is no document.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/KeyDecoder.h"
#include "editor/EditorTexts.h"
#include "editor/FileLines.h"
#include "editor/EditorDocument.h"
#include "editor/LoadLines.h"
#include "harness/Harness.h"
#include "services/Failure.h"

namespace sd::test {
namespace {

constexpr int DefaultFieldWidth = 78;  // margins 2 and 80

// `length` characters without a space, cycling through the letters so a lost or moved piece shows.
std::string Letters(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// `length` letters with spaces at the given 1-based positions.
std::string WithSpaces(int length, std::initializer_list<int> spaces) {
  std::string text = Letters(length);
  for (const int position : spaces) text[position - 1] = ' ';
  return text;
}

std::vector<int> Lengths(const std::vector<std::string>& lines) {
  std::vector<int> lengths;
  for (const std::string& line : lines) lengths.push_back(static_cast<int>(line.size()));
  return lengths;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

class LoadLinesTest : public ::testing::Test {
 protected:
  LoadLinesTest() { editor.PageBreakText = PageBreakText; }

  // The document to load into, its lines broken at `fieldWidth`.
  EditorState& Target(int fieldWidth = DefaultFieldWidth) {
    editor.FieldWidth = fieldWidth;
    return editor;
  }
  // Writes the file and loads it from `firstLine`; the lines now in slots firstLine to EndLine - 1.
  std::vector<std::string> Load(std::string_view content, int fieldWidth = DefaultFieldWidth, int firstLine = 1,
                                const std::string& name = "DOC.TXT") {
    WriteFile(name, content);
    const int next = LoadLinesInto(shared, Target(fieldWidth), name, firstLine);
    EXPECT_EQ(next, endLine);
    return Slots(firstLine, endLine);
  }
  std::vector<std::string> Slots(int first, int end) const {
    std::vector<std::string> lines;
    for (int n = first; n < end; ++n) lines.push_back(shared.store.FetchString(editor.LineTable[n]));
    return lines;
  }

  ScreenHarness harness;
  SharedState shared;
  EditorState editor;
  int& endLine = editor.EndLine;
};

TEST_F(LoadLinesTest, LineEndsOfEveryKindEndALine) {
  const struct {
    std::string_view content;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
      {"one\r\r\ntwo\n\nthree", {"one", "", "two", "", "three"}},
      {"last line without an end", {"last line without an end"}},
      {"\r\n", {""}},
      {"", {}},
      {"  trailing spaces  \r\n", {"  trailing spaces  "}},
  };
  for (const auto& c : cases) EXPECT_EQ(Load(c.content), c.lines) << testing::PrintToString(std::string(c.content));
}

TEST_F(LoadLinesTest, CtrlZEndsTheTextNulAndFormFeedsStayAsTheyAre) {
  const struct {
    std::string_view content;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\x1a three\r\nfour\r\n", {"one", "two"}},
      {"one\r\n\x1a", {"one"}},
      {"\x1aone\r\n", {}},
      {std::string_view("o\0n\0e\r\n\0\r\ntwo", 13), {std::string("o\0n\0e", 5), std::string(1, '\0'), "two"}},
      {"one\r\n\f\r\ntwo\f\r\n\f\f\r\n\f", {"one", "\f", "two\f", "\f\f", "\f"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Load(c.content), c.lines) << testing::PrintToString(std::string(c.content));
}

TEST_F(LoadLinesTest, LongLinesAreHeldAsPiecesBrokenBehindASpaceOfTheirSecondHalfElseAtTheWidth) {
  const struct {
    std::string line;
    int fieldWidth;
    std::vector<int> lengths;
  } cases[] = {
      {Letters(100), 78, {78, 22}},
      {Letters(100), 40, {40, 40, 20}},
      {WithSpaces(90, {10, 50, 70}), 78, {70, 20}},
      {WithSpaces(90, {10, 50, 70, 78}), 78, {78, 12}},
      {WithSpaces(90, {10, 40}), 78, {40, 50}},
      {WithSpaces(90, {10, 38}), 78, {78, 12}},  // a space in the first half breaks nothing
      {Letters(78), 78, {78}},
      {Letters(79), 78, {78, 1}},
      {Letters(3), 1, {1, 1, 1}},
      // A field of no width keeps lines whole as far as a line holds them: 255 bytes.
      {Letters(100), 0, {100}},
      {Letters(300), 0, {255, 45}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = Load(c.line + "\r\n.\r\n", c.fieldWidth);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), ".");
    const std::vector<std::string> pieces(lines.begin(), lines.end() - 1);
    EXPECT_EQ(Lengths(pieces), c.lengths) << "width " << c.fieldWidth << ": " << c.line;
    EXPECT_EQ(Joined(pieces), c.line);
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) EXPECT_TRUE(ContinuesOnNextLine(editor, static_cast<int>(i) + 1));
    EXPECT_FALSE(ContinuesOnNextLine(editor, static_cast<int>(pieces.size())));
  }
}

TEST_F(LoadLinesTest, ReadingStopsAtLine4000) {
  std::string content;
  for (int i = 1; i <= 4005; ++i) content += "line " + std::to_string(i) + "\r\n";
  const std::vector<std::string> lines = Load(content);
  ASSERT_EQ(lines.size(), 4000u);
  EXPECT_EQ(endLine, 4001);
  EXPECT_EQ(lines.front(), "line 1");
  EXPECT_EQ(lines.back(), "line 4000");
  EXPECT_EQ(editor.LineTable[0], 0);
}

TEST_F(LoadLinesTest, LoadingAfterTheLastLineKeepsTheLinesBeforeAndStopsAt4000) {
  EXPECT_EQ(Load("one\r\ntwo\r\n"), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Load("three\r\nfour\r\n", DefaultFieldWidth, endLine), (std::vector<std::string>{"three", "four"}));
  EXPECT_EQ(Slots(1, endLine), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(endLine, 5);

  // A long line whose pieces would pass line 4000 is left out whole, with the lines after it.
  EXPECT_EQ(Load("x\r\n" + Letters(100) + "\r\nz\r\n", 40, 3999), (std::vector<std::string>{"x"}));
  EXPECT_EQ(endLine, 4000);
  // Nothing fits beyond line 4000.
  EXPECT_EQ(Load("more\r\n", DefaultFieldWidth, 4001), std::vector<std::string>{});
  EXPECT_EQ(endLine, 4001);
}

TEST_F(LoadLinesTest, FirstLoadLineReplacesADocumentOfAtMostOneLine) {
  const struct {
    int endLine, firstLine;
  } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 3}, {11, 11}, {4001, 4001}};
  for (const auto& c : cases) EXPECT_EQ(FirstLoadLine(c.endLine), c.firstLine) << c.endLine;
}

TEST_F(LoadLinesTest, ReferenceFilesShowTheirWindowAndWaitForAKey) {
  const struct {
    std::string name;
    std::string title;
  } cases[] = {{"MIRACLE.DAT", "[MIRACLES OF CHRIST]"}, {"PARABLE.DAT", "[PARABLES OF CHRIST]"}};
  for (const auto& c : cases) {
    harness.terminal.screensAtKeys.clear();
    const int beeps = harness.Beeps();
    harness.terminal.press("x");
    EXPECT_EQ(Load("1. MIRACLE: one\r\nverse\r\n", DefaultFieldWidth, 1, c.name),
              (std::vector<std::string>{"1. MIRACLE: one", "verse"}));
    EXPECT_TRUE(harness.terminal.scriptEmpty());
    EXPECT_EQ(harness.Beeps(), beeps + 1);
    ASSERT_EQ(harness.terminal.screensAtKeys.size(), 1u);
    const Screen& shown = harness.terminal.screensAtKeys[0];
    EXPECT_EQ(ScreenHarness::RowOf(shown, 1),
              std::string(28, ' ') + "PRESS A KEY TO TO CONTINUE" + std::string(26, ' '));
    EXPECT_NE(ScreenHarness::RowOf(shown, 3).find(c.title), std::string::npos) << c.name;
    // The window stays once the key is read; the caller redraws the document.
    EXPECT_EQ(ScreenHarness::Row(3), ScreenHarness::RowOf(shown, 3));
  }
}

TEST_F(LoadLinesTest, TheDeliveredReferenceFilesLoadLineForLineWithTheDefaultMargins) {
  for (const std::string name : {"MIRACLE.DAT", "PARABLE.DAT"}) {
    const std::string content = ReadFile(std::filesystem::path(SCROLLDESK_SOURCE_DIR) / "data" / name);
    std::vector<std::string> expected;
    for (std::size_t start = 0, end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2)
      expected.push_back(content.substr(start, end - start));
    ASSERT_FALSE(expected.empty());
    harness.terminal.press("x");
    EXPECT_EQ(Load(content, DefaultFieldWidth, 1, name), expected) << name;
  }
}

TEST_F(LoadLinesTest, OtherNamesOfTheReferenceFilesLoadWithoutWindowOrWait) {
  for (const std::string name : {"miracle.dat", "./PARABLE.DAT"}) {
    TheScreen() = Screen{};
    EXPECT_EQ(Load("line\r\n", DefaultFieldWidth, 1, name), std::vector<std::string>{"line"});
    EXPECT_EQ(harness.terminal.screensAtKeys.size(), 0u);
    EXPECT_EQ(harness.Beeps(), 0);
    EXPECT_EQ(ScreenHarness::Row(1), std::string(79, ' ') + " ");
    EXPECT_EQ(ScreenHarness::Row(3), std::string(80, ' '));
  }
}

TEST_F(LoadLinesTest, LowStoreRoomStopsReadingWithItsWindowAndKeepsTheLinesRead) {
  shared.settings.colours.MenuFg = 3;
  shared.settings.colours.MenuBg = 1;
  // Records of 256 bytes fill the blocks without a gap. The store is filled until 10100 to 10102 bytes are
  // left: two lines of 50 characters (53 bytes each) fit before less than 10000 remain.
  constexpr long Left = 10100;
  while (shared.store.BytesFree() - 256 >= Left) shared.store.StoreString(std::string(253, 'f'));
  if (const long rest = shared.store.BytesFree() - Left; rest >= 3) shared.store.StoreString(std::string(rest - 3, 'f'));
  ASSERT_GE(shared.store.BytesFree(), Left);
  ASSERT_LT(shared.store.BytesFree(), Left + 3);

  harness.terminal.recordPresents = true;
  std::string content;
  for (int i = 0; i < 5; ++i) content += Letters(50) + "\r\n";
  EXPECT_EQ(Load(content, DefaultFieldWidth, 1, "BIG.TXT"), (std::vector<std::string>{Letters(50), Letters(50)}));
  EXPECT_EQ(endLine, 3);
  EXPECT_EQ(harness.Beeps(), 2);  // the low room's window, then the one that counts the lines left out
  EXPECT_EQ(editor.leftOut.lines, 3);
  ASSERT_FALSE(harness.terminal.presentedScreens.empty());
  const Screen& shown = harness.terminal.presentedScreens.front();
  EXPECT_EQ(ScreenHarness::TextOf(shown, 9, 20, 37), "Not enough memory to load entire file");
  EXPECT_EQ(shown.attribute(9, 20), MakeAttribute(1, 3));
  EXPECT_EQ(ScreenHarness::TextOf(shown, 1, 1, 15), "Loading BIG.TXT");
  EXPECT_TRUE(AttributeBlinks(shown.attribute(1, 1)));
  EXPECT_FALSE(AttributeBlinks(shown.attribute(1, 9)));
  EXPECT_EQ(TheScreen().foreground, 3);
  EXPECT_EQ(TheScreen().background, 1);

  // Merging does not watch the room.
  EXPECT_EQ(AppendLinesInto(shared, Target(), "BIG.TXT", endLine), 8);
  EXPECT_EQ(harness.Beeps(), 2);
}

TEST_F(LoadLinesTest, AStoreThatTakesNoFurtherLineEndsLoadingAndKeepsTheLinesBefore) {
  // Full of 258-byte records: 130 bytes are left in each block, room for short lines only.
  try {
    for (;;) shared.store.StoreString(std::string(255, 'f'));
  } catch (const Failure& failure) {
    ASSERT_EQ(failure.number(), OutOfMemory);
  }
  ASSERT_GE(shared.store.BytesFree(), LowMemoryBytes);
  const std::string content = "short\r\n" + Letters(200) + "\r\nlast\r\n";
  EXPECT_EQ(Load(content, 0), std::vector<std::string>{"short"});
  EXPECT_EQ(endLine, 2);
  EXPECT_EQ(harness.Beeps(), 2);
  EXPECT_EQ(editor.leftOut.bytes, Letters(200) + "\r\nlast\r\n");
  EXPECT_EQ(AppendLinesInto(shared, Target(0), "DOC.TXT", endLine), 3);
  EXPECT_EQ(Slots(1, endLine), (std::vector<std::string>{"short", "short"}));
  EXPECT_EQ(harness.Beeps(), 4);
}

TEST_F(LoadLinesTest, AFileThatCannotBeOpenedRaisesItsFailureAndChangesNothing) {
  Load("kept\r\n");
  ASSERT_EQ(mkfifo("PIPE", 0600), 0);
  std::filesystem::create_directory("FOLDER");
  const struct {
    std::string name;
    int failure;
  } cases[] = {{"MISSING.TXT", FileNotFound}, {"PIPE", PathFileAccessError}, {"FOLDER", PathFileAccessError},
               {"NODIR/FILE.TXT", FileNotFound}, {"Q:FILE.TXT", PathNotFound}};
  for (const auto& c : cases) {
    try {
      LoadLinesInto(shared, Target(), c.name, 1);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), c.failure) << c.name;
    }
    EXPECT_EQ(Slots(1, endLine), std::vector<std::string>{"kept"}) << c.name;
    EXPECT_EQ(endLine, 2);
  }
}

TEST_F(LoadLinesTest, NamesAreFoundInAnyCase) {
  WriteFile("notes.txt", "found\r\n");
  EXPECT_EQ(LoadLinesInto(shared, Target(), "NOTES.TXT", 1), 2);
  EXPECT_EQ(Slots(1, endLine), std::vector<std::string>{"found"});
}

// Loading what is not a document: a file that goes on far beyond what 4000 lines can hold (NUL characters fill
// no line) is read no further than 16 MB, and Esc stops a long load; both say so on row 1 and keep the lines
// read. An ordinary document is read without a look at the keyboard.
constexpr std::string_view TooLongText = "Loading stopped after 16 MB: the document is never saved over the file";
constexpr std::string_view StoppedText = "Loading stopped by Esc: the document is never saved over the file";

// `head`, then NUL bytes (a sparse file: nothing is written) up to `size`, then `tail`.
void WriteWithNulsBetween(const std::string& name, std::string_view head, std::uintmax_t size, std::string_view tail) {
  WriteFile(name, head);
  std::filesystem::resize_file(name, size);
  std::ofstream(name, std::ios::binary | std::ios::app) << tail;
}

// Whether row 1 showed the text on some screen presented.
bool ShownOnRow1(const MemoryTerminal& terminal, std::string_view text) {
  for (const Screen& screen : terminal.presentedScreens)
    if (ScreenHarness::TextOf(screen, 1, 1, static_cast<int>(text.size())) == text) return true;
  return false;
}

TEST_F(LoadLinesTest, AFileOfNulsStopsAfter16MBSaysSoAndKeepsTheLinesRead) {
  harness.terminal.recordPresents = true;
  WriteWithNulsBetween("NULS.TXT", "kept\r\n", MostFileBytesRead + (4 << 20), "beyond the limit\r\n");
  EXPECT_EQ(LoadLinesInto(shared, Target(), "NULS.TXT", 1), 2);
  // The line of NULs is far wider than 4000 lines hold: it is left out, with the window saying so.
  EXPECT_EQ(Slots(1, endLine), std::vector<std::string>{"kept"});
  EXPECT_TRUE(ShownOnRow1(harness.terminal, TooLongText));
  EXPECT_FALSE(editor.leftOut.wholeFile);
  EXPECT_EQ(harness.Beeps(), 2);

  // Merging it stops the same way.
  EXPECT_EQ(AppendLinesInto(shared, Target(), "NULS.TXT", endLine), 3);
  EXPECT_EQ(Slots(1, endLine), (std::vector<std::string>{"kept", "kept"}));
  EXPECT_EQ(harness.Beeps(), 4);
}

TEST_F(LoadLinesTest, AFileOfExactly16MBIsReadToItsEnd) {
  harness.terminal.recordPresents = true;
  WriteWithNulsBetween("FULL.TXT", "first\r\n", MostFileBytesRead - 6, "last\r\n");
  ASSERT_EQ(std::filesystem::file_size("FULL.TXT"), MostFileBytesRead);
  LoadLinesInto(shared, Target(), "FULL.TXT", 1);
  // Read whole: what does not fit is kept to be written back.
  EXPECT_EQ(Slots(1, endLine), (std::vector<std::string>{"first"}));
  EXPECT_FALSE(ShownOnRow1(harness.terminal, TooLongText));
  EXPECT_TRUE(editor.leftOut.wholeFile);
  EXPECT_EQ(editor.leftOut.lines, 1);  // the NULs and "last" are one line
  EXPECT_EQ(editor.leftOut.bytes.size(), MostFileBytesRead - 7);
}

TEST_F(LoadLinesTest, EscDuringALongLoadStopsItSaysSoAndKeepsTheLinesRead) {
  harness.terminal.recordPresents = true;
  WriteWithNulsBetween("LONG.TXT", "first\r\nbegun", 1 << 20, " late\r\n");
  harness.terminal.pressWhileBusy(EscapeKey);
  LoadLinesInto(shared, Target(), "LONG.TXT", 1);
  EXPECT_EQ(LineText(shared, editor, 1), "first");
  EXPECT_TRUE(LineText(shared, editor, 2).starts_with("begun"));
  EXPECT_TRUE(ShownOnRow1(harness.terminal, StoppedText));
  EXPECT_FALSE(editor.leftOut.wholeFile);
  EXPECT_TRUE(harness.terminal.scriptEmpty());

  // Another key typed meanwhile does not stop it: the file is read whole.
  harness.terminal.pressWhileBusy("a");
  LoadLinesInto(shared, Target(), "LONG.TXT", 1);
  EXPECT_EQ(Slots(1, endLine), (std::vector<std::string>{"first"}));
  EXPECT_TRUE(editor.leftOut.wholeFile);
  EXPECT_FALSE(ShownOnRow1(harness.terminal, TooLongText));
}

TEST_F(LoadLinesTest, AnOrdinaryDocumentIsReadWithoutALookAtTheKeyboard) {
  std::string document;
  for (int line = 1; line <= 500; ++line) document += "Line " + std::to_string(line) + " of an ordinary letter\r\n";
  harness.terminal.pressWhileBusy(EscapeKey);  // typed ahead, for the editor once the load is done
  EXPECT_EQ(Load(document).size(), 500u);
  EXPECT_FALSE(harness.terminal.scriptEmpty());  // the Esc is still there
}

}  // namespace
}  // namespace sd::test
