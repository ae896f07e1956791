// Searches and lookups in the translations the test run imports from their SWORD modules: Spanish words with
// their accents, typed on screen and given to the batch, in every case mode, against the counts taken from the
// imported files; the Reina-Valera's own book names; and the World English Bible compared with it. Skipped
// where the modules are not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <unicode/unistr.h>

#include "common/BookTable.h"
#include "common/ConfigFile.h"
#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "search/BatchLookup.h"
#include "search/BatchRuns.h"
#include "search/BatchSearch.h"
#include "search/SearchFixtures.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

constexpr int F2 = 60, F10 = 68;

std::optional<fs::path> Imported(const std::string& module) {
  const fs::path directory = fs::path(SCROLLDESK_SWORD_TEXT) / module;
  if (!fs::is_regular_file(directory / "BOOK66") || !fs::is_regular_file(directory / ".sword-names"))
    return std::nullopt;
  return directory;
}

// A batch search in this process: drive C stands for its book directory only while it runs.
std::string Searched(const std::vector<std::string>& arguments) {
  const ScopedEnvironment driveC("SCROLLDESK_DRIVE_C", std::nullopt);
  const BatchArguments parsed = ParseBatchArguments(arguments);
  EXPECT_TRUE(parsed.request) << parsed.error;
  if (!parsed.request) return {};
  return Captured([&](std::FILE* out) { return RunBatchSearch(*parsed.request, out, stderr); }).second;
}

// Whether the import writes UTF-8 (the code page import before it cannot hold Á, and is searched no more).
bool ImportedInUtf8(const fs::path& directory) {
  const std::string genesis = ReadFile(directory / "BOOK01");
  return genesis.find("\xC3\xB3") != std::string::npos;  // ó
}

// The verse lines of every book, as a plain reader of the files takes them.
std::vector<std::string> AllVerseLines(const fs::path& directory) {
  std::vector<std::string> lines;
  for (int book = 1; book <= BookCount; ++book) {
    const std::vector<std::string> bookLines = SplitCrLfLines(ReadFile(directory / ("BOOK" + BookNumberText(book))));
    lines.insert(lines.end(), bookLines.begin(), bookLines.end());
  }
  return lines;
}

// The count of lines holding one of the words after `change`: ICU's full case mappings of whole strings,
// made here, apart from the program's own table of single characters.
template <typename Change>
long CountHolding(const std::vector<std::string>& lines, const std::vector<std::string>& words, Change change) {
  std::vector<icu::UnicodeString> wanted;
  for (const std::string& word : words) wanted.push_back(change(icu::UnicodeString::fromUTF8(word)));
  long count = 0;
  for (const std::string& line : lines) {
    const icu::UnicodeString text = change(icu::UnicodeString::fromUTF8(line));
    count += std::any_of(wanted.begin(), wanted.end(), [&](const icu::UnicodeString& w) { return text.indexOf(w) >= 0; });
  }
  return count;
}

long TotalCount(const std::vector<std::string>& arguments) {
  const std::vector<std::string> lines = SplitCrLfLines(Searched(arguments));
  if (lines.empty()) return -1;
  const std::string marker = "Total Count: ";
  const std::size_t at = lines.back().find(marker);
  return at == std::string::npos ? -1 : std::stol(lines.back().substr(at + marker.size()));
}

// Every spelling of a word finds the same verses in each case mode, as many as a count made here from the
// files: Sensitive and Mixed the word (in Mixed, in small letters) and with its first letter raised, UPPER
// and lower case the word's capitals or small letters in the text's. So JESÚS in Mixed finds what jesús finds,
// ÁNGEL in UPPER never "EVANGELIO", and '¿quién' finds "¿Quién" too.
TEST(RealTranslations, EverySpellingOfAWordFindsTheVersesCountedFromTheFiles) {
  const std::optional<fs::path> rv = Imported("spaRV1909eb");
  if (!rv) GTEST_SKIP() << "the SWORD module spaRV1909eb is not installed";
  if (!ImportedInUtf8(*rv)) GTEST_SKIP() << "the import of spaRV1909eb is in the code page, not UTF-8";
  const std::vector<std::string> lines = AllVerseLines(*rv);
  const auto asItIs = [](icu::UnicodeString text) { return text; };
  const auto upper = [](icu::UnicodeString text) { return text.toUpper(); };
  const auto lower = [](icu::UnicodeString text) { return text.foldCase().toLower(); };
  const struct {
    std::vector<const char*> spellings;
    const char* small;      // the word in small letters
    const char* raised;     // and with its first letter raised
  } cases[] = {
      {{"jesús", "Jesús", "JESÚS"}, "jesús", "Jesús"},
      {{"ángel", "Ángel", "ÁNGEL"}, "ángel", "Ángel"},
      {{"corazón", "CORAZÓN"}, "corazón", "Corazón"},
      {{"jehová", "JEHOVÁ"}, "jehová", "Jehová"},
      {{"señor", "SEÑOR"}, "señor", "Señor"},
      {{"¿quién", "¿QUIÉN"}, "¿quién", "¿Quién"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> forms = {c.small, c.raised};
    const long mixed = CountHolding(lines, forms, asItIs);
    const long upperCount = CountHolding(lines, {c.small}, upper);
    const long lowerCount = CountHolding(lines, {c.small}, lower);
    EXPECT_GT(mixed, 0) << c.small;
    for (const char* spelling : c.spellings) {
      SCOPED_TRACE(spelling);
      const auto search = [&](const char* mode) {
        return TotalCount({"1-66", spelling, "--case", mode, "--drive-dir", rv->string()});
      };
      EXPECT_EQ(search("4"), mixed);
      EXPECT_EQ(search("2"), upperCount);
      EXPECT_EQ(search("3"), lowerCount);
    }
    EXPECT_EQ(TotalCount({"1-66", c.small, "--case", "1", "--drive-dir", rv->string()}), mixed) << c.small;
  }
  // UPPER CASE keeps the accent: "ÁNGEL" is not the "ANGEL" of "EVANGELIO", which a fold to bare capitals finds.
  EXPECT_LT(CountHolding(lines, {"ángel"}, upper), CountHolding(lines, {"ángel", "angel"}, upper));
}

// Typed on screen: the Reina-Valera on drive D, the word with its ñ in UPPER CASE; the work file is the batch search's output, in capitals with their accents.
TEST(RealTranslations, AWordWithAnAccentTypedOnScreenFindsTheSameVersesAsTheBatch) {
  const std::optional<fs::path> rv = Imported("spaRV1909eb");
  if (!rv) GTEST_SKIP() << "the SWORD module spaRV1909eb is not installed";
  if (!ImportedInUtf8(*rv)) GTEST_SKIP() << "the import of spaRV1909eb is in the code page, not UTF-8";
  ProgramHarness harness;
  const ScopedEnvironment driveD("SCROLLDESK_DRIVE_D", rv->string());
  Settings settings;
  settings.caseMode = CaseUpper;
  settings.searchDisplay = 1;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  harness.terminal.press(F2);
  harness.terminal.press(F10);
  harness.terminal.type("1-66\rseñor\r");
  harness.terminal.type(" ");
  harness.RunFromMainScreenAndQuit();
  const std::string workFile = ReadFile(WorkFileName);
  EXPECT_TRUE(workFile == Searched({"1-66", "se\xC3\xB1or", "--case", "2", "--drive-dir", rv->string()}));
  EXPECT_NE(workFile.find("EL SEÑOR"), std::string::npos);
  EXPECT_NE(workFile.find("JEHOVÁ"), std::string::npos);
}

// The Reina-Valera's book names in its headers, and the World English Bible compared with it: a verse the WEB has elsewhere
// (Romans 16:25 stands at the end of 14:23 there) says so.
TEST(RealTranslations, TheReinaValerasNamesAndTheWebComparedWithIt) {
  const std::optional<fs::path> rv = Imported("spaRV1909eb"), web = Imported("engWEB2015eb");
  if (!rv || !web) GTEST_SKIP() << "the SWORD modules spaRV1909eb and engWEB2015eb are not installed";
  const BatchLookupArguments parsed = ParseBatchLookupArguments(
      {"Juan 3:16", "G\xC3\xA9nesis 1:1", "Romanos 16:25", "--drive-dir", rv->string(), "--compare", web->string()});
  ASSERT_TRUE(parsed.request) << ::testing::PrintToString(parsed.errors);
  const ScopedEnvironment driveC("SCROLLDESK_DRIVE_C", std::nullopt);
  const auto [status, bytes] = Captured([&](std::FILE* out) { return RunBatchLookup(*parsed.request, out, stderr); });
  EXPECT_EQ(status, BatchDone);
  const std::vector<std::string> expected = {
      "Search String:  ",
      Header("Juan"),
      "03:16 Porque de tal manera am\u00F3 Dios al mundo, que ha dado \u00E1 su Hijo ",
      "unig\u00E9nito, para que todo aquel que en \u00E9l cree, no se pierda, mas tenga ",
      "vida eterna.",
      "WEB 03:16 For God so loved the world, that he gave his only born Son, ",
      "that whoever believes in him should not perish, but have eternal life.",
      Header("G\u00E9nesis"),
      "01:01 EN el principio cri\u00F3 Dios los cielos y la tierra.",
      "WEB 01:01 In the beginning, God created the heavens and the earth.",
      Header("Romanos"),
      "16:25 Y al que puede confirmaros seg\u00FAn mi evangelio y la predicaci\u00F3n de ",
      "Jesucristo, seg\u00FAn la revelaci\u00F3n del misterio encubierto desde tiempos ",
      "eternos,",
      "WEB 16:25 (not in this translation)",
  };
  EXPECT_EQ(SplitCrLfLines(bytes), expected);
}

// On the Reina-Valera's drive the references take its names, its locale's abbreviations and the Spanish short
// forms; a prefix is taken among its names only, so "Es" is Esdras or Ester there, and Esther on the King James
// drive.
TEST(RealTranslations, SpanishNamesAndShortFormsOnTheReinaValerasDrive) {
  const std::optional<fs::path> rv = Imported("spaRV1909eb");
  if (!rv) GTEST_SKIP() << "the SWORD module spaRV1909eb is not installed";
  const std::optional<TranslationNames> record = ReadTranslationNames(rv->string() + "/");
  ASSERT_TRUE(record);
  const struct {
    const char* typed;
    int book;
    const char* message;
  } cases[] = {
      {"Gn 1:1", 1, ""},          {"Mt 5:3", 40, ""},           {"Jn 3:16", 43, ""},
      {"1 Ts 5:17", 52, ""},      {"\u00C9xodo 20:3", 2, ""},   {"exodo 20:3", 2, ""},
      {"\u00C9XODO 20:3", 2, ""}, {"Hch 2:1", 44, ""},           {"Ap 22:21", 66, ""},
      {"Es 1:1", 0, "\"Es\" could be Esdras or Ester"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(ParseReference(c.typed, error, &*record).book, c.book) << c.typed << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.typed << ": " << error;
  }
  std::string error;
  EXPECT_EQ(ParseReference("Es 1:1", error).book, 17) << error;
}

}  // namespace
}  // namespace sd::test
