// The batch lookup: how references by number and by name are read, that its output equals the work file the
// chapter-and-verse form leaves for the same requests (on tiny book files and on the real text), and its exit
// statuses and messages for bad references and missing book files (through the built program).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "harness/Harness.h"
#include "harness/RealText.h"
#include "search/BatchLookup.h"
#include "search/BatchSearch.h"
#include "search/BatchRuns.h"
#include "search/TranslationRecord.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

constexpr int F9 = 67, Del = 83, CtrlEnd = 117;

std::string Header(const std::string& shortName) { return shortName + std::string(77 - shortName.size(), '-'); }

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> LookupArguments(std::vector<std::string> rest) {
  rest.insert(rest.begin(), "--lookup");
  return rest;
}

const std::string LongVerse =
    "01:03 And God said, Let there be light: and there was light, and the light was good, and God divided it.";

// A few verses of Genesis, the Psalms, John and Jude; book 4 has twelve chapters of 176 one-line verses, so
// that twelve whole chapters fill the result table and the lookup writes it out in the middle.
void WriteFixtureBooks(const fs::path& directory) {
  WriteFile(directory / "BOOK01", "01:01 In the beginning God created the heaven and the earth.\r\n"
                                  "01:02 And the earth was without form, and void.\r\n" +
                                      LongVerse + "\r\n");
  WriteFile(directory / "BOOK19", "01:05 Therefore the ungodly shall not stand in the judgment.\r\n"
                                  "101:05 Whoso privily slandereth his neighbour, him will I cut off.\r\n"
                                  "119:105 Thy word is a lamp unto my feet, and a light unto my path.\r\n");
  WriteFile(directory / "BOOK43", "03:15 That whosoever believeth in him should not perish.\r\n"
                                  "03:16 For God so loved the world, that he gave his only begotten Son.\r\n"
                                  "03:17 For God sent not his Son into the world to condemn the world.\r\n");
  WriteFile(directory / "BOOK65", "01:01 Jude, the servant of Jesus Christ, and brother of James.\r\n");
  std::string numbers;
  for (int chapter = 1; chapter <= 12; ++chapter)
    for (int verse = 1; verse <= 176; ++verse)
      numbers += (chapter < 10 ? "0" : "") + std::to_string(chapter) + ":" + (verse < 10 ? "0" : "") +
                 std::to_string(verse) + " Verse " + std::to_string(verse) + " of chapter " +
                 std::to_string(chapter) + "\r\n";
  WriteFile(directory / "BOOK04", numbers);
}

TEST(BatchLookupTest, ReferencesByNumberOrNameReadAsTheFormsFields) {
  struct Case {
    const char* typed;
    int book;
    const char* chapter;  // as the chapter field keeps it
    const char* verses;   // as the verse field keeps it
  };
  const std::vector<Case> cases = {
      {"43:3:16-17", 43, "03", "16-17"},
      {"19:119:105", 19, "119", "105"},
      {"5:3:7", 5, "03", "07"},
      {"43 3:16", 43, "03", "16"},
      {"John 3:16", 43, "03", "16"},
      {"  john   3:16 ", 43, "03", "16"},
      {"1 John 4:8", 62, "04", "08"},
      {"1john 4:8", 62, "04", "08"},
      {"1jo 4:8", 62, "04", "08"},
      {"Ps 119:105", 19, "119", "105"},
      {"REV 22:21", 66, "22", "21"},
      {"Song 2:1", 22, "02", "01"},
      {"song of solomon 2:1", 22, "02", "01"},
      {"Philem 1:1", 57, "01", "01"},
      {"Jude 1:1", 65, "01", "01"},  // the whole name, though "Jud" could also be Judges
      {"Gen 1:1-30000", 1, "01", "1-30000"},
      {"Gen 1:005", 1, "01", "005"},  // as the form takes it: looked up as 01:005, which is not found
  };
  for (const Case& c : cases) {
    std::string error;
    const LookupReference reference = ParseReference(c.typed, error);
    EXPECT_EQ(error, "") << c.typed;
    EXPECT_EQ(reference.book, c.book) << c.typed;
    EXPECT_EQ(reference.chapter, c.chapter) << c.typed;
    EXPECT_EQ(reference.verses, c.verses) << c.typed;
  }
}

// The form on screen (display off, so no page pauses) and the batch lookup give the same bytes.
struct FormEntry {
  const char* book;
  const char* chapter;
  const char* verses;
};

struct SameAsFormCase {
  const char* name;
  std::vector<FormEntry> entries;     // typed into the form
  std::vector<std::string> references;  // the same requests on the command line
  int caseMode;
};

void PrintTo(const SameAsFormCase& c, std::ostream* out) { *out << c.name; }

// Types the entries into the form, looks them up and leaves: the work file the lookup wrote.
std::string WorkFileOfTheForm(ProgramHarness& harness, const std::vector<FormEntry>& entries, int caseMode) {
  Settings settings;
  settings.caseMode = caseMode;
  settings.searchDisplay = 1;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  harness.terminal.recordScreensAtKeys = false;
  harness.terminal.press(F9);
  for (const FormEntry& entry : entries) {
    harness.terminal.press(Del);  // the book field keeps the previous book
    harness.terminal.press(Del);
    harness.terminal.type(std::string(entry.book) + "\r" + entry.chapter + "\r" + entry.verses + "\r");
  }
  harness.terminal.press(CtrlEnd);
  harness.terminal.type(" \x1by");  // the result screen, then quit
  harness.Run("X");
  return ReadFile("{PRNSYS}.FIL");
}

std::string BatchOutput(const std::vector<std::string>& references, int caseMode) {
  std::vector<std::string> arguments = references;
  arguments.insert(arguments.end(), {"--case", std::to_string(caseMode)});
  const BatchLookupArguments parsed = ParseBatchLookupArguments(arguments);
  EXPECT_TRUE(parsed.request) << ::testing::PrintToString(parsed.errors);
  if (!parsed.request) return {};
  const auto [status, bytes] = Captured([&](std::FILE* out) { return RunBatchLookup(*parsed.request, out, stderr); });
  EXPECT_EQ(status, BatchDone);
  return bytes;
}

class BatchLookupSameAsFormTest : public ::testing::TestWithParam<SameAsFormCase> {};

TEST_P(BatchLookupSameAsFormTest, OutputEqualsTheWorkFileOfTheFormOnScreen) {
  const SameAsFormCase& c = GetParam();
  ProgramHarness harness;
  WriteFixtureBooks(harness.directory.path());
  const std::string workFile = WorkFileOfTheForm(harness, c.entries, c.caseMode);
  ASSERT_FALSE(workFile.empty());
  const std::string batch = BatchOutput(c.references, c.caseMode);
  EXPECT_TRUE(batch == workFile) << FirstDifference(batch, workFile);
}

std::vector<FormEntry> TwelveWholeChapters() {
  static const char* const chapters[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
  std::vector<FormEntry> entries;
  for (const char* chapter : chapters) entries.push_back({"4", chapter, "1-999"});
  return entries;
}

std::vector<std::string> TwelveWholeChapterReferences() {
  std::vector<std::string> references;
  for (int chapter = 1; chapter <= 12; ++chapter) references.push_back("Num " + std::to_string(chapter) + ":1-999");
  return references;
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, BatchLookupSameAsFormTest,
    ::testing::Values(
        SameAsFormCase{"OneBookSharesAHeader",
                       {{"43", "3", "16"}, {"43", "3", "17"}, {"1", "1", "1"}, {"1", "1", "3"}},
                       {"43:3:16", "John 3:17", "gen 1:1", "1:1:3"},
                       CaseMixed},
        SameAsFormCase{"PsalmsAndAMissingVerseLast",
                       {{"19", "1", "5"}, {"19", "119", "105"}, {"43", "3", "99"}},
                       {"Ps 1:5", "19:119:105", "john 3:99"},
                       CaseUpper},
        SameAsFormCase{"RangesRunToTheChaptersEnd",
                       {{"43", "3", "15-99"}, {"1", "1", "2-2"}, {"65", "1", "1"}},
                       {"John 3:15-99", "1:1:2-2", "Jude 1:1"},
                       CaseLower},
        SameAsFormCase{"TheResultTableIsWrittenOutMidway", TwelveWholeChapters(), TwelveWholeChapterReferences(),
                       CaseSensitive}),
    [](const ::testing::TestParamInfo<SameAsFormCase>& info) { return std::string(info.param.name); });

TEST(BatchLookupTest, OutputEqualsTheWorkFileOfTheFormOnTheRealText) {
  ProgramHarness harness;
  if (!PutRealTextInto(harness.directory.path())) GTEST_SKIP() << "the real text is not available";
  const std::string workFile = WorkFileOfTheForm(
      harness, {{"43", "3", "16-17"}, {"19", "119", "105"}, {"62", "4", "8"}, {"19", "119", "1-176"}, {"66", "22", "21"}},
      CaseMixed);
  const std::string batch =
      BatchOutput({"John 3:16-17", "Psalms 119:105", "1 John 4:8", "ps 119:1-176", "Rev 22:21"}, CaseMixed);
  EXPECT_TRUE(batch == workFile) << FirstDifference(batch, workFile);
  EXPECT_NE(batch.find("\r\n119:176 I have gone astray like a lost sheep"), std::string::npos);
}

TEST(BatchLookupTest, WritesTheLookupToStandardOutputAndLeavesTheDeskAlone) {
  ScratchDirectory books;
  WriteFixtureBooks(books.path());
  WriteFile(books.path() / "TEMP.BIB", "01\r\n01:01\r\n");
  ScratchDirectory elsewhere;
  const ProcessRun run =
      RunBinary(LookupArguments({"43:3:16-17", "Psalms 119:105", "--drive-dir", books.path().string()}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, Lines({"Search String:  ", Header("John"),
                            "03:16 For God so loved the world, that he gave his only begotten Son.",
                            "03:17 For God sent not his Son into the world to condemn the world.", Header("Psalms"),
                            "119:105 Thy word is a lamp unto my feet, and a light unto my path."}));
  // Neither the request list, the work file nor the settings file is read or written, here or there.
  EXPECT_EQ(ReadFile(books.path() / "TEMP.BIB"), "01\r\n01:01\r\n");
  for (const fs::path& directory : {books.path(), elsewhere.path()}) {
    EXPECT_FALSE(fs::exists(directory / "{PRNSYS}.FIL"));
    EXPECT_FALSE(fs::exists(directory / "SEARCH.CFG"));
  }
  EXPECT_FALSE(fs::exists(elsewhere.path() / "TEMP.BIB"));
}

TEST(BatchLookupTest, BadReferencesExitWithTwoNamingEachAndWriteNothing) {
  ScratchDirectory directory;
  WriteFixtureBooks(directory.path());
  struct Case {
    std::vector<std::string> arguments;  // after --lookup
    std::vector<std::string> messages;   // each on standard error
  };
  const std::vector<Case> cases = {
      {{}, {"--lookup needs at least one reference"}},
      {{""}, {"the reference \"\": empty"}},
      {{"J 1:1"}, {"\"J\" could be Joshua, Judges, Job, Jeremiah, Joel, Jonah, John, James or Jude"}},
      {{"Phi 1:1"}, {"\"Phi\" could be Philippians or Philemon"}},
      {{"Jhon 3:16"}, {"the reference \"Jhon 3:16\": no book is named \"Jhon\""}},
      {{"67:1:1"}, {"there is no book 67"}},
      {{"0:1:1"}, {"there is no book 0"}},
      {{"043:3:16"}, {"there is no book 043"}},
      {{"Ps 1000:1"}, {"the chapter \"1000\" is longer than the 3 digits"}},
      {{"John 3:12345678"}, {"the verses \"12345678\" are longer than the 7 characters"}},
      {{"John 3"}, {"the reference \"John 3\": not a reference like"}},
      {{"43:3"}, {"the reference \"43:3\": not a reference like"}},
      {{"John"}, {"not a reference like"}},
      {{"3:16"}, {"not a reference like"}},
      {{":3:16"}, {"no book before the chapter"}},
      {{"John :16"}, {"no chapter before the verses"}},
      {{"John 3:"}, {"no verse after the chapter"}},
      {{"John 1a:1"}, {"the chapter \"1a\" is not a number"}},
      {{"John 3:16a"}, {"the verses \"16a\" are neither a verse number nor a range"}},
      {{"John 3:7-5"}, {"the verse range \"7-5\" ends before it begins"}},
      {{"John 3:5-"}, {"the verse range \"5-\" ends before it begins"}},
      // Good references before and after a bad one: nothing is looked up, and every bad one is named.
      {{"43:3:16", "67:1:1", "John 3:17", "Jhon 1:1"}, {"\"67:1:1\"", "\"Jhon 1:1\""}},
      {{"John 3:16", "--case", "9"}, {"--case takes 1"}},
      {{"John 3:16", "--search"}, {"unknown option --search"}},
      {{"John\x1B[2J 3:16"}, {"\"John\\x1B[2J 3:16\""}},  // never an escape sequence on the terminal
  };
  for (const Case& c : cases) {
    const ProcessRun run = RunBinary(LookupArguments(c.arguments));
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    for (const std::string& message : c.messages)
      EXPECT_NE(run.err.find(message), std::string::npos) << shown << "\n" << run.err;
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << shown;
    EXPECT_NE(run.err.find("Usage: scroll-desk"), std::string::npos) << shown;
  }
}

// A translation's record names its books in its own language: on its drive those names are taken, in any case,
// with or without their accents, with the language's short forms and the book table's exact names; a prefix is
// taken among the drive's own names only, and a name no book has is answered with the names that are taken. The
// record here is one of an import before UTF-8: its code page names are read as such.
TEST(BatchLookupTest, TheBookNamesOfTheTranslationsLanguageAreTakenToo) {
  const std::vector<std::string> spanish = {
      "G\x82nesis", "\x90xodo", "Lev\xA1tico", "N\xA3meros", "Deuteronomio", "Josu\x82", "Jueces", "Rut", "1 Samuel",
      "2 Samuel", "1 Reyes", "2 Reyes", "1 Cr\xA2nicas", "2 Cr\xA2nicas", "Esdras", "Nehem\xA1" "as", "Ester", "Job",
      "Salmos", "Proverbios", "Eclesiast\x82s", "Cantares", "Isa\xA1" "as", "Jerem\xA1" "as", "Lamentaciones",
      "Ezequiel", "Daniel", "Oseas", "Joel", "Am\xA2s", "Abd\xA1" "as", "Jon\xA0s", "Miqueas", "Nahum", "Habacuc",
      "Sofon\xA1" "as", "Hageo", "Zacar\xA1" "as", "Malaqu\xA1" "as", "Mateo", "Marcos", "Lucas", "Juan", "Hechos",
      "Romanos", "1 Corintios", "2 Corintios", "G\xA0latas", "Efesios", "Filipenses", "Colosenses",
      "1 Tesalonicenses", "2 Tesalonicenses", "1 Timoteo", "2 Timoteo", "Tito", "Filem\xA2n", "Hebreos", "Santiago",
      "1 Pedro", "2 Pedro", "1 Juan", "2 Juan", "3 Juan", "Judas", "Apocalipsis"};
  const std::optional<TranslationNames> read = ParseTranslationNames(FormatTranslationNames({"RV1909", "es", spanish, {}}));
  ASSERT_TRUE(read);
  const TranslationNames& record = *read;
  const struct {
    const char* typed;
    int book;  // 0: refused
    const char* message;
  } cases[] = {
      {"Juan 3:16", 43, ""},           {"G\xC3\xA9nesis 1:1", 1, ""}, {"genesis 1:1", 1, ""},
      {"\xC3\x89XODO 3:14", 2, ""},   {"Exodo 3:14", 2, ""},          {"Salmos 23:1", 19, ""},
      {"Sal 23:1", 19, ""},            {"1 juan 4:8", 62, ""},         {"Apocalipsis 22:21", 66, ""},
      {"Judas 1:1", 65, ""},           {"Is 53:5", 23, ""},            {"John 3:16", 43, ""},
      {"Rut 1:1", 8, ""},              {"Gn 1:1", 1, ""},              {"Mt 5:3", 40, ""},
      {"Jn 3:16", 43, ""},             {"1 Ts 5:17", 52, ""},          {"\xC3\x89x 20:3", 2, ""},
      {"Es 1:1", 0, "\"Es\" could be Esdras or Ester"},
      {"Ju 1:1", 0, "\"Ju\" could be Jueces, Juan or Judas"},
      {"Jo 1:1", 0, "\"Jo\" could be Josu\xC3\xA9, Job, Joel or Jon\xC3\xA1s"},  // not John: Juan here
      {"Jaun 3:16", 0, "no book is named \"Jaun\"; the names taken are RV1909's: G\xC3\xA9nesis, \xC3\x89xodo, Lev"},
  };
  for (const auto& c : cases) {
    std::string error;
    const LookupReference reference = ParseReference(c.typed, error, &record);
    EXPECT_EQ(reference.book, c.book) << c.typed;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.typed << ": " << error;
    if (c.book == 0) {
      EXPECT_FALSE(error.empty()) << c.typed;
    }
  }
  // Without the record only the book list's names and the English short forms are taken.
  std::string error;
  EXPECT_EQ(ParseReference("Juan 3:16", error).book, 0);
  EXPECT_EQ(ParseReference("Jn 3:16", error).book, 43);
  EXPECT_EQ(ParseReference("1 Cor 13:4", error).book, 46);

  // The batch lookup reads the record of the directory it looks the references up in.
  ScratchDirectory directory;
  WriteFixtureBooks(directory.path());
  WriteFile(directory.path() / TranslationNamesFile, FormatTranslationNames(record));
  const ProcessRun run = RunBinary(LookupArguments({"Juan 3:16", "--drive-dir", directory.path().string()}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("03:16 For God so loved the world"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Juan---"), std::string::npos) << run.out;
}

TEST(BatchLookupTest, AMissingBookFileExitsWithOneAndWritesNothing) {
  ScratchDirectory directory;
  WriteFixtureBooks(directory.path());
  fs::remove(directory.path() / "BOOK65");
  const ProcessRun run = RunBinary(LookupArguments({"43:3:16", "Jude 1:1"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");  // John is there, but nothing is written before every book is known to be there
  EXPECT_NE(run.err.find("BOOK65 (Jude)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(directory.path().string()), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Usage"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace sd::test
