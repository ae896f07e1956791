// The record an import leaves beside a translation's book files, and the drive display that shows it.
#include "search/TranslationRecord.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"

namespace sd {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> BookNames(const char* prefix) {
  std::vector<std::string> names;
  for (int book = 1; book <= 66; ++book) names.push_back(prefix + std::to_string(book));
  return names;
}

TEST(TranslationRecord, ReadsBackWhatTheImporterWritesAndRefusesWhatIsNoRecord) {
  const TranslationNames written{"RV1909", "es", BookNames("G\xC3\xA9nesis "), {{1, "GN"}, {43, "JN"}}};
  const std::optional<TranslationNames> read = ParseTranslationNames(FormatTranslationNames(written));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->shortName, "RV1909");
  EXPECT_EQ(read->language, "es");
  EXPECT_EQ(read->bookNames, written.bookNames);
  EXPECT_EQ(read->abbreviations, written.abbreviations);
  // A record of an import before UTF-8 holds its names in the code page: they are read as such.
  const auto old = ParseTranslationNames(FormatTranslationNames({"RV1909", "es", BookNames("G\x82nesis "), {}}));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->bookNames, written.bookNames);
  // Abbreviation lines that are not "NN TEXT" of a book 1-66 are left out.
  const auto odd = ParseTranslationNames(FormatTranslationNames(written) + "67 XX\r\nab JN\r\n01\r\n");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->abbreviations, written.abbreviations);

  // A short name that is not letters and digits is no record; book names are kept only all 66 and printable.
  for (const char* bytes : {"", "\r\nes\r\n", "RV 1909\r\nes\r\n", "../x\r\n", "W\x1b[2J\r\n"})
    EXPECT_FALSE(ParseTranslationNames(bytes)) << bytes;
  std::vector<std::string> short65 = BookNames("b");
  short65.pop_back();
  std::vector<std::string> withControl = BookNames("b");
  withControl[10] = "b\x1b[2J";
  for (const auto& names : {short65, withControl}) {
    const auto record = ParseTranslationNames(FormatTranslationNames({"WEB", "en", names, {}}));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->shortName, "WEB");
    EXPECT_TRUE(record->bookNames.empty());
  }
}

// The Search menu's drive value: the letter and ">", and the short name where the drive holds a record, cut to
// what the menu has room for.
TEST(TranslationRecord, TheDriveDisplayShowsTheShortNameOfTheTranslationOnTheDrive) {
  test::ScratchDirectory desk;
  for (const char* name : {"D", "E", "G"}) fs::create_directory(name);
  test::WriteFile(fs::path("D") / TranslationNamesFile, FormatTranslationNames({"RV1909", "es", {}, {}}));
  test::WriteFile(fs::path("G") / TranslationNamesFile, FormatTranslationNames({"ABCDEFGHIJ", "xx", {}, {}}));
  const test::ScopedEnvironment d("SCROLLDESK_DRIVE_D", (desk.path() / "D").string());
  const test::ScopedEnvironment e("SCROLLDESK_DRIVE_E", (desk.path() / "E").string());
  const test::ScopedEnvironment f("SCROLLDESK_DRIVE_F", std::nullopt);
  const test::ScopedEnvironment g("SCROLLDESK_DRIVE_G", (desk.path() / "G").string());
  EXPECT_EQ(DriveDisplay('C'), "C>");
  EXPECT_EQ(DriveDisplay('D'), "D>RV1909");
  EXPECT_EQ(DriveDisplay('E'), "E>");
  EXPECT_EQ(DriveDisplay('F'), "F>");
  EXPECT_EQ(DriveDisplay('G'), "G>ABCDEFGH");
  const auto record = ReadTranslationNames((desk.path() / "D").string() + "/");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->shortName, "RV1909");
}

}  // namespace
}  // namespace sd
