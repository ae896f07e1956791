// The batch search on tiny book files written by the tests: the exact bytes it writes, that they equal the
// work file the same search leaves on screen, and its exit statuses and messages for bad arguments and
// missing book files (through the built program, with standard input and output not a terminal).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "search/BatchRuns.h"
#include "search/BatchSearch.h"
#include "common/ConfigFile.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> SearchArguments(std::vector<std::string> rest) {
  rest.insert(rest.begin(), "--search");
  return rest;
}

const std::string LongVerse =
    "02:01 Love is patient and kind, and the quick brown fox jumps over the lazy dog again and again.";

void WriteSmallBooks(const fs::path& directory) {
  WriteFile(directory / "BOOK01", "01:01 In the beginning God created love.\r\n"
                                  "01:02 And the earth was without form.\r\n" +
                                      LongVerse + "\r\n");
  WriteFile(directory / "BOOK02", "01:01 Nothing here.\r\n");
  WriteFile(directory / "BOOK03", "01:01 They hate and love.\r\n01:02 Hate is no love, love is no hate.\r\n");
}

std::string Header(const std::string& shortName) { return shortName + std::string(77 - shortName.size(), '-'); }

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(BatchSearchTest, WritesTheWorkFileLinesToStandardOutput) {
  ScratchDirectory directory;
  WriteSmallBooks(directory.path());
  const ProcessRun run = RunBinary(SearchArguments({"1-3", "love"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, Lines({"Search String: love Love", Header("Genesis"),
                            "01:01 In the beginning God created love.",
                            "02:01 Love is patient and kind, and the quick brown fox jumps over the ",
                            "lazy dog again and again.", Header("Exodus"), Header("Leviticus"),
                            "01:01 They hate and love.", "01:02 Hate is no love, love is no hate.",
                            "--> love Love  Total Count: 4"}));
  // The work file of the screen is neither written nor deleted.
  EXPECT_FALSE(fs::exists(directory.path() / "{PRNSYS}.FIL"));
}

TEST(BatchSearchTest, OptionsChooseTheCaseModeAndTheBookDirectory) {
  ScratchDirectory books;
  WriteSmallBooks(books.path());
  ScratchDirectory elsewhere;
  const ProcessRun run =
      RunBinary(SearchArguments({"3", "*HATE*|love", "--case", "2", "--drive-dir", books.path().string()}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, Lines({"Search String:  HATE  LOVE", Header("Leviticus"), "01:01 THEY HATE AND LOVE.",
                            "01:02 HATE IS NO LOVE, LOVE IS NO HATE.", "-->  HATE  LOVE  Total Count: 2"}));
  const ProcessRun sensitive =
      RunBinary(SearchArguments({"1&3", "Love", "--case=1", "--drive-dir=" + books.path().string()}));
  EXPECT_EQ(sensitive.status, 0) << sensitive.err;
  EXPECT_EQ(sensitive.out, Lines({"Search String: Love Love", Header("Genesis"),
                                  "02:01 Love is patient and kind, and the quick brown fox jumps over the ",
                                  "lazy dog again and again.", Header("Leviticus"), "--> Love Love  Total Count: 1"}));
}

// The search on screen (display off, so no page pauses) and the batch search give the same bytes.
struct SameAsScreenCase {
  const char* books;
  const char* searchString;
  int caseMode;
};

void PrintTo(const SameAsScreenCase& c, std::ostream* out) {
  *out << c.books << " \"" << c.searchString << "\" case " << c.caseMode;
}

class BatchSearchSameAsScreenTest : public ::testing::TestWithParam<SameAsScreenCase> {};

TEST_P(BatchSearchSameAsScreenTest, OutputEqualsTheWorkFileOfTheSearchOnScreen) {
  const SameAsScreenCase& c = GetParam();
  ProgramHarness harness;
  WriteSmallBooks(harness.directory.path());
  // Book 4 holds more matching lines than the result table takes, so both write it in several flushes.
  std::string many;
  for (int chapter = 1; chapter <= 40; ++chapter)
    for (int verse = 1; verse <= 60; ++verse)
      many += (chapter < 10 ? "0" : "") + std::to_string(chapter) + ":" + (verse < 10 ? "0" : "") +
              std::to_string(verse) + " Love of verse " + std::to_string(verse) + " in chapter " +
              std::to_string(chapter) + "\r\n";
  WriteFile(harness.directory.path() / "BOOK04", many);
  // Book 5: 1850 one-line verses fill the result table up to its flush threshold, then a verse of 30 display
  // lines runs past the table's end, so the table is written out in the middle of that verse.
  std::string full;
  for (int verse = 1; verse <= 1850; ++verse)
    full += "01:" + std::to_string(verse) + " love " + std::to_string(verse) + "\r\n";
  full += "02:01 love";
  for (int word = 0; word < 300; ++word) full += " word" + std::to_string(word);
  full += "\r\n";
  WriteFile(harness.directory.path() / "BOOK05", full);
  Settings settings;
  settings.caseMode = c.caseMode;
  settings.searchDisplay = 1;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  harness.terminal.recordScreensAtKeys = false;
  harness.terminal.type("\r");  // Word/Phrase Search, the Search menu's first entry
  harness.terminal.type(std::string(c.books) + "\r");
  harness.terminal.type(std::string(c.searchString) + "\r");
  harness.terminal.type(" ");     // the result screen
  harness.terminal.type("\x1by");  // quit
  harness.Run("X");
  const std::string workFile = ReadFile("{PRNSYS}.FIL");

  const BatchArguments parsed = ParseBatchArguments(
      {c.books, c.searchString, "--case", std::to_string(c.caseMode)});
  ASSERT_TRUE(parsed.request) << parsed.error;
  const auto [status, batch] = Captured([&](std::FILE* out) { return RunBatchSearch(*parsed.request, out, stderr); });
  EXPECT_EQ(status, BatchDone);
  EXPECT_TRUE(batch == workFile) << FirstDifference(batch, workFile);
}

INSTANTIATE_TEST_SUITE_P(Searches, BatchSearchSameAsScreenTest,
                         ::testing::Values(SameAsScreenCase{"1-3", "love", CaseMixed},
                                           SameAsScreenCase{"1&3", "*hate*|LOVE", CaseSensitive},
                                           SameAsScreenCase{"3", "love", CaseUpper},
                                           SameAsScreenCase{"1-3", "Love*", CaseLower},
                                           SameAsScreenCase{"2", "love", CaseMixed},
                                           SameAsScreenCase{"1-4", "love", CaseMixed},
                                           SameAsScreenCase{"4", "*verse 3", CaseSensitive},
                                           SameAsScreenCase{"5", "love", CaseMixed}));

struct BadArguments {
  std::vector<std::string> arguments;  // after --search
  const char* message;
};

TEST(BatchSearchTest, BadArgumentsExitWithTwoAMessageAndTheUsage) {
  ScratchDirectory directory;
  WriteSmallBooks(directory.path());
  const std::vector<BadArguments> cases = {
      {{}, "needs the books and the search string"},
      {{"1"}, "needs a search string after the books"},
      {{"1", "love", "hate"}, "unexpected argument \"hate\""},
      {{"", "love"}, "no books given"},
      {{"0", "love"}, "do not lie within 1-66"},
      {{"0-3", "love"}, "do not lie within 1-66"},
      {{"60-70", "love"}, "do not lie within 1-66"},
      {{"abc", "love"}, "do not lie within 1-66"},
      {{"40&1", "love"}, "name the first book (40) after the last (1)"},
      {{"66-1", "love"}, "after the last"},
      {{"1", ""}, "the search string is empty"},
      {{"1", "*"}, "nothing to look for"},
      {{"1", "|love"}, "nothing to look for"},
      {{"1", "love|*"}, "nothing to look for"},
      {{"1", std::string(41, 'a')}, "has 41 characters; at most 40"},
      {{"1", "lo\tve"}, "control character \"\\x09\""},
      {{"1", "love", "--case", "5"}, "--case takes 1"},
      {{"1", "love", "--case=0"}, "--case takes 1"},
      {{"1", "love", "--case"}, "--case needs a value"},
      {{"1", "love", "--drive-dir="}, "--drive-dir needs a directory"},
      {{"1", "love", "--colour"}, "unknown option --colour"},
  };
  for (const BadArguments& c : cases) {
    const ProcessRun run = RunBinary(SearchArguments(c.arguments));
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << "\n" << run.err;
    EXPECT_NE(run.err.find("Usage: scroll-desk"), std::string::npos) << shown;
  }
}

TEST(BatchSearchTest, TheEdgesOfTheFieldsAreAccepted) {
  ScratchDirectory directory;
  WriteSmallBooks(directory.path());
  // 40 characters fit the field; " 3 - 7" style spacing and "5&5" read as on screen; "--" ends the options.
  const std::vector<std::vector<std::string>> cases = {
      {"1", std::string(40, 'x')}, {" 1 - 3", "love"}, {"3&3", "love"}, {"2", "--", "--case"}};
  for (const auto& arguments : cases) {
    const ProcessRun run = RunBinary(SearchArguments(arguments));
    EXPECT_EQ(run.status, 0) << ::testing::PrintToString(arguments) << run.err;
    EXPECT_NE(run.out.find("Total Count:"), std::string::npos) << ::testing::PrintToString(arguments);
  }
  const ProcessRun once = RunBinary(SearchArguments({"3&3", "love"}));
  EXPECT_EQ(once.out, Lines({"Search String: love Love", Header("Leviticus"), "01:01 They hate and love.",
                             "01:02 Hate is no love, love is no hate.", "--> love Love  Total Count: 2"}));
}

TEST(BatchSearchTest, AMissingBookFileExitsWithOneNamingTheFileAndTheDirectory) {
  ScratchDirectory directory;
  WriteSmallBooks(directory.path());
  fs::remove(directory.path() / "BOOK02");
  const ProcessRun run = RunBinary(SearchArguments({"1-3", "love"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");  // nothing is written before every book is known to be there
  EXPECT_NE(run.err.find("BOOK02 (Exodus)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(directory.path().string()), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Usage"), std::string::npos) << run.err;

  // Books of another step are not looked for: 1&3 needs no BOOK02.
  EXPECT_EQ(RunBinary(SearchArguments({"1&3", "love"})).status, 0);

  const fs::path nowhere = directory.path() / "nowhere";
  const ProcessRun noDirectory = RunBinary(SearchArguments({"1", "love", "--drive-dir", nowhere.string()}));
  EXPECT_EQ(noDirectory.status, 1);
  EXPECT_NE(noDirectory.err.find(nowhere.string()), std::string::npos) << noDirectory.err;
}

// Standard output that takes nothing (a full device) is a failure of its own, never a success.
TEST(BatchSearchTest, OutputToAFullDeviceExitsWithOneAndAMessage) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ScratchDirectory directory;
  WriteSmallBooks(directory.path());
  const ProcessRun run = RunBinary(SearchArguments({"1-3", "love"}), {.outputFile = "/dev/full"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "scroll-desk: cannot write the results to standard output: disk full (No space left on device)\n");
}

// The batch search takes UTF-8: printable ASCII but "~" (space to "}", as the field), and every character
// beyond ASCII but the C1 controls. "~", controls and bytes that are no UTF-8 are refused with status 2.
TEST(BatchSearchTest, CharactersTheSearchFieldRefusesExitWithTwo) {
  ScratchDirectory directory;
  WriteSmallBooks(directory.path());
  struct Case {
    std::string searchString;
    std::string shown;  // how the message names the character
  };
  const std::vector<Case> cases = {
      {"~love", "holds \"~\""},
      {"\x94he", "holds \"\\x94\""},                 // the code page 437 byte itself: not UTF-8, escaped
      {"lo\x7Fve", "control character \"\\x7F\""},
      {"lo\xC2\x9Bve", "control character \"\\xC2\\x9B\""},  // C1 CSI: an escape sequence on some terminals
  };
  for (const Case& c : cases) {
    const ProcessRun run = RunBinary(SearchArguments({"1", c.searchString}));
    EXPECT_EQ(run.status, 2) << c.shown;
    EXPECT_EQ(run.out, "") << c.shown;
    EXPECT_NE(run.err.find(c.shown + ", which the search field does not take"), std::string::npos) << run.err;
  }
  // The field's last character is taken, and so is any character of any script.
  for (const char* taken : {"love}", "lo\xE2\x95\x94ve", "\xE2\x82\xACuro", "θεός", "神", "¿quién"})
    EXPECT_EQ(RunBinary(SearchArguments({"1", taken})).status, 0) << taken;
}

// Arguments echoed in messages never reach the terminal raw: an ESC shows as \x1B wherever it was.
TEST(BatchSearchTest, EchoedArgumentsShowControlCharactersEscaped) {
  ScratchDirectory directory;
  WriteSmallBooks(directory.path());
  const std::vector<std::vector<std::string>> cases = {
      {"1", "lo\x1B[2Jve"}, {"0\x1B[2J", "love"}, {"1", "love", "--c\x1B[2J"}, {"1", "love", "--case", "\x1B[2J"},
      {"1", "love", "--drive-dir", "no\x1B[2Jwhere"}};
  for (const auto& arguments : cases) {
    const ProcessRun run = RunBinary(SearchArguments(arguments));
    EXPECT_NE(run.status, 0) << ::testing::PrintToString(arguments);
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\\x1B"), std::string::npos) << run.err;
  }
  EXPECT_EQ(VisibleText("a\tb\x1B\xC3\xB6\xFF\xC2\x85"), "a\\x09b\\x1B\xC3\xB6\\xFF\\xC2\\x85");
}

}  // namespace
}  // namespace sd::test
