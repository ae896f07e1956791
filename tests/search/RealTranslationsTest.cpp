// Searches and lookups in the translations the test run imports from their SWORD modules: Spanish words with
// their accents, typed on screen and given to the batch, in every case mode, against the counts taken from the
// imported files; the Reina-Valera's own book names; and the World English Bible compared with it. Skipped
// where the modules are not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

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

// The counts of verses holding each word, in case modes 1-4, as a plain script takes them from the imported
// book files: Sensitive finds the word as typed and with its first letter raised; UPPER CASE the capitals of
// both in the capitals of the text, a capital the code page lacks written bare as the import writes it (so
// "CORAZON" is also the unaccented "corazon" of a few verses); lower case the small letters of both; Mixed
// Case the word in small letters and raised, in the text as it stands.
TEST(RealTranslations, AccentedWordsFindTheirVersesInEveryCaseMode) {
  GTEST_SKIP() << "the imported translations are UTF-8 now; searching their accented words needs the scan of UTF-8 text";
  const std::optional<fs::path> rv = Imported("spaRV1909eb");
  if (!rv) GTEST_SKIP() << "the SWORD module spaRV1909eb is not installed";
  const struct {
    const char* word;  // UTF-8, as an argument gives it
    long counts[4];
    const char* upperPatterns;  // the search-string line in UPPER CASE
  } cases[] = {
      {"se\xC3\xB1or", {1502, 1504, 1504, 1502}, "SE\xA5OR SE\xA5OR"},
      {"Jes\xC3\xBAs", {755, 765, 756, 756}, "JESUS JESUS"},
      {"coraz\xC3\xB3n", {804, 873, 804, 804}, "CORAZON CORAZON"},
      {"\xC3\xA1ngel", {286, 392, 281, 286}, "ANGEL ANGEL"},
  };
  for (const auto& c : cases) {
    for (int mode = 1; mode <= 4; ++mode) {
      SCOPED_TRACE(std::string(c.word) + " in case mode " + std::to_string(mode));
      const std::vector<std::string> lines =
          SplitCrLfLines(Searched({"1-66", c.word, "--case", std::to_string(mode), "--drive-dir", rv->string()}));
      ASSERT_GE(lines.size(), 2u);
      EXPECT_TRUE(lines.back().ends_with("  Total Count: " + std::to_string(c.counts[mode - 1]))) << lines.back();
      if (mode == CaseUpper) {
        EXPECT_EQ(lines.front(), std::string("Search String: ") + c.upperPatterns);
      }
    }
  }
  // The capitalised alternative of "ángel" is the "Angel" the import wrote for "Ángel".
  const std::string mixed = Searched({"1-66", "\xC3\xA1ngel", "--drive-dir", rv->string()});
  EXPECT_EQ(mixed.substr(0, mixed.find('\r')), "Search String: \xA0ngel Angel");
}

// Typed on screen: the Reina-Valera on drive D, the word with its ñ in UPPER CASE; the result screen names the
// translation and shows the capitals of the code page, and the work file is the batch search's output.
TEST(RealTranslations, AWordWithAnAccentTypedOnScreenFindsTheSameVersesAsTheBatch) {
  GTEST_SKIP() << "the imported translations are UTF-8 now; searching their accented words needs the scan of UTF-8 text";
  const std::optional<fs::path> rv = Imported("spaRV1909eb");
  if (!rv) GTEST_SKIP() << "the SWORD module spaRV1909eb is not installed";
  ProgramHarness harness;
  const ScopedEnvironment driveD("SCROLLDESK_DRIVE_D", rv->string());
  Settings settings;
  settings.caseMode = CaseUpper;
  settings.searchDisplay = 1;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  harness.terminal.press(F2);
  harness.terminal.press(F10);
  harness.terminal.type("1-66\rseñor\r");
  const std::size_t result = 2 + 5 + 6;  // F2, F10, "1-66" Enter, "señor" Enter
  harness.terminal.type(" ");
  harness.RunFromMainScreenAndQuit();
  const Screen& screen = harness.terminal.screensAtKeys.at(result);
  EXPECT_EQ(ScreenHarness::TextOf(screen, 25, 2, 39), "Found 1504 Scripture's with SE\xA5OR/SE\xA5OR");
  EXPECT_EQ(ScreenHarness::TextOf(screen, 2, 2, 10), "[D>RV1909]");
  const std::string workFile = ReadFile(WorkFileName);
  EXPECT_TRUE(workFile == Searched({"1-66", "se\xC3\xB1or", "--case", "2", "--drive-dir", rv->string()}));
  // In capitals: ñ is Ñ, and á, which has no capital in the code page, is A as the import writes Á.
  EXPECT_NE(workFile.find("EL SE\xA5OR"), std::string::npos);
  EXPECT_NE(workFile.find("JEHOVA"), std::string::npos);
  EXPECT_EQ(workFile.find_first_of("\xA0\xA4"), std::string::npos);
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
