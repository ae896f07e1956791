// Compare: the verse of the same reference from a second translation after every verse a search or a lookup
// finds, on the result screen, in the work file and in batch output; a reference the compare text lacks says
// so in one line, and the count is the searched text's. Without a compare drive nothing changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "common/ConfigFile.h"
#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "search/BatchLookup.h"
#include "search/BatchRuns.h"
#include "search/BatchSearch.h"
#include "search/SearchFixtures.h"
#include "search/TranslationRecord.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

constexpr int F9 = 67, F10 = 68, AltC = 46, CtrlEnd = 117;

const std::vector<std::string> Genesis = {
    "01:01 In the beginning God created the heaven and the earth.",
    "01:02 And the earth was without form, and void.",
    "01:03 And God said, Let there be light: and there was light.",
    "01:04 And God saw the light, that it was good: and God divided the light from the darkness.",
};
// The compare text lacks 01:02 and 01:04; it is UTF-8, as an import writes it.
const std::vector<std::string> Genesis2 = {
    "01:01 En el principio creó Dios los cielos y la tierra.",
    "01:03 Y dijo Dios: Sea la luz: y fué la luz.",
};

const std::vector<std::string> LightWithCompare = {
    "Search String: light Light",
    Header("Genesis"),
    Genesis[2],
    "RV 01:03 Y dijo Dios: Sea la luz: y fué la luz.",
    "01:04 And God saw the light, that it was good: and God divided the light ",
    "from the darkness.",
    "RV 01:04 (not in this translation)",
    "--> light Light  Total Count: 2",
};

// The searched text in the desk (drive C), the compare text on drive E with the record of an import.
class CompareTest : public ::testing::Test {
 protected:
  CompareTest() {
    for (char letter = 'A'; letter <= 'Z'; ++letter)
      if (letter != 'C') drives_.push_back(std::make_unique<ScopedEnvironment>(Variable(letter), std::nullopt));
    WriteBook(1, Genesis);
    fs::create_directory("rv");
    WriteFile(fs::path("rv") / "BOOK01", BookText(Genesis2));
    WriteFile(fs::path("rv") / TranslationNamesFile, FormatTranslationNames({"RV", "es", {}, {}}));
    compareDirectory_ = (harness.directory.path() / "rv").string();
    drives_.push_back(std::make_unique<ScopedEnvironment>(Variable('E'), compareDirectory_));
  }
  static std::string Variable(char letter) { return std::string("SCROLLDESK_DRIVE_") + letter; }
  void Start(const Settings& settings = {}) { WriteFile("SEARCH.CFG", FormatConfig(settings)); }
  static std::vector<std::string> Lines(const std::string& bytes) { return SplitCrLfLines(bytes); }
  // The batch search's or lookup's output, with or without the compare directory.
  std::string BatchSearch(std::vector<std::string> arguments, bool compare) {
    if (compare) arguments.insert(arguments.end(), {"--compare", compareDirectory_});
    const BatchArguments parsed = ParseBatchArguments(arguments);
    EXPECT_TRUE(parsed.request) << parsed.error;
    return Captured([&](std::FILE* out) { return RunBatchSearch(*parsed.request, out, stderr); }).second;
  }
  std::string BatchLookup(std::vector<std::string> arguments, bool compare) {
    if (compare) arguments.insert(arguments.end(), {"--compare", compareDirectory_});
    const BatchLookupArguments parsed = ParseBatchLookupArguments(arguments);
    EXPECT_TRUE(parsed.request);
    return Captured([&](std::FILE* out) { return RunBatchLookup(*parsed.request, out, stderr); }).second;
  }
  static std::string Text(const Screen& screen, int row, int column, int length) {
    return ScreenHarness::TextOf(screen, row, column, length);
  }

  ProgramHarness harness;
  std::vector<std::unique_ptr<ScopedEnvironment>> drives_;
  std::string compareDirectory_;
};

TEST_F(CompareTest, AWordSearchShowsAndKeepsEachFoundVerseWithTheCompareVerse) {
  Start();
  harness.terminal.press(AltC);  // drive E, the only other drive with book files
  harness.terminal.press(F10);
  harness.terminal.type("1\rlight\r");
  harness.terminal.type(" ");  // the result screen
  harness.RunFromMainScreenAndQuit();
  const Screen& result = harness.terminal.screensAtKeys.at(10);  // Alt-C, F10, "1", Enter, "light", Enter
  ASSERT_EQ(Text(result, 1, 4, 19), "SEARCH IS COMPLETED");
  EXPECT_EQ(Text(result, 2, 2, 26), "[C> compared with E>RV]\xCD\xCD\xCD");
  EXPECT_EQ(Text(result, 4, 4, 60), Genesis[2]);
  EXPECT_EQ(ScreenTextUtf8(result, 5, 4, 47), LightWithCompare[3]);
  EXPECT_EQ(result.attribute(5, 4), result.attribute(4, 4));  // the mark in the reference's colours
  EXPECT_NE(result.attribute(5, 8), result.attribute(5, 4));
  EXPECT_EQ(Text(result, 6, 4, 73), LightWithCompare[4]);
  EXPECT_EQ(Text(result, 7, 4, 18), LightWithCompare[5]);
  EXPECT_EQ(Text(result, 8, 4, 34), LightWithCompare[6]);
  EXPECT_EQ(Text(result, 25, 2, 36), "Found 2 Scripture's with light/Light");  // the searched text's verses
  EXPECT_EQ(Lines(ReadFile(WorkFileName)), LightWithCompare);
}

// The batch search and lookup write what the screen leaves in the work file; without --compare the lines are
// those of the same search with every compare line taken out.
TEST_F(CompareTest, TheBatchWritesTheCompareVersesAndWithoutACompareDirectoryNone) {
  EXPECT_EQ(Lines(BatchSearch({"1", "light"}, true)), LightWithCompare);
  std::vector<std::string> plain;
  for (const std::string& line : LightWithCompare)
    if (!line.starts_with("RV ")) plain.push_back(line);
  EXPECT_EQ(Lines(BatchSearch({"1", "light"}, false)), plain);

  const std::vector<std::string> lookup = Lines(BatchLookup({"Gen 1:1-2", "--case", "2"}, true));
  const std::vector<std::string> expected = {
      "Search String:  ",
      Header("Genesis"),
      "01:01 IN THE BEGINNING GOD CREATED THE HEAVEN AND THE EARTH.",
      "RV 01:01 EN EL PRINCIPIO CREÓ DIOS LOS CIELOS Y LA TIERRA.",  // in the case mode of the search
      "01:02 AND THE EARTH WAS WITHOUT FORM, AND VOID.",
      "RV 01:02 (not in this translation)",
  };
  EXPECT_EQ(lookup, expected);
}

TEST_F(CompareTest, ACompareDirectoryWithoutBookFilesIsRefused) {
  fs::create_directory("empty");
  const ProcessRun run = RunBinary({"--search", "1", "light", "--compare", "empty"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("the compare directory"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("holds no book files"), std::string::npos) << run.err;
  EXPECT_EQ(RunBinary({"--lookup", "Gen 1:1", "--compare"}).status, 2);
}

// A lookup on screen with a compare drive: the form's requests, each found verse with its compare verse.
TEST_F(CompareTest, AChapterAndVerseLookupOnScreenHasTheCompareVerses) {
  Settings settings;
  settings.searchDisplay = 1;
  Start(settings);
  harness.terminal.recordScreensAtKeys = false;
  harness.terminal.press(AltC);
  harness.terminal.press(F9);
  harness.terminal.type("1\r1\r3\r");
  harness.terminal.press(CtrlEnd);
  harness.terminal.type(" ");
  harness.RunFromMainScreenAndQuit();
  const std::vector<std::string> expected = {"Search String:  ", Header("Genesis"), Genesis[2], LightWithCompare[3]};
  EXPECT_EQ(Lines(ReadFile(WorkFileName)), expected);
}

}  // namespace
}  // namespace sd::test
