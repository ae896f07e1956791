// A translation's book names and verses on screen, in scripts beyond the code page: the Russian, Greek and
// Chinese modules the test builds with the SWORD tools stand on drive C; the chapter-and-verse form lists their
// books in their languages (the Greek's in English: the SWORD library has no Greek locale), and the result screen and the work file name the book as they do and show the verse whole.
// The King James drive keeps its English names. Skipped where imp2vs is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/ConfigFile.h"
#include "console/Keys.h"
#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "harness/SwordModules.h"
#include "search/SearchFixtures.h"
#include "search/WorkFile.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

constexpr int F9 = 67, F10 = 68;

TEST(TranslationNamesOnScreen, TheFormTheHeadersAndTheWorkFileNameTheBooksAsTheDriveDoes) {
  const struct {
    FixtureModule module;
    const char* genesis;   // row 4 of the reference list
    const char* john;      // the header, on screen and in the work file
    const char* verse;     // the start of 3:16 on screen
  } cases[] = {
      {RussianFixture(), "01-\u0411\u044B\u0442\u0438\u0435", "\u041E\u0442 \u0418\u043E\u0430\u043D\u043D\u0430",
       "03:16 \u0418\u0431\u043E \u0442\u0430\u043A \u0432\u043E\u0437\u043B\u044E\u0431\u0438\u043B"},
      {GreekFixture(), "01-Genesis", "John", "03:16 \u039F\u1F55\u03C4\u03C9\u03C2 \u03B3\u1F70\u03C1 "},
      {ChineseFixture(), "01-\u521B\u4E16\u8BB0", "\u7EA6\u7FF0\u798F\u97F3", "03:16 \u795E\u7231\u4E16\u4EBA\uFF0C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module.name);
    ProgramHarness harness;
    std::string why;
    const std::optional<fs::path> imported = ImportedFixture(c.module, harness.directory.path(), why);
    if (!imported) GTEST_SKIP() << why;
    const fs::path& text = *imported;
    const ScopedEnvironment driveC("SCROLLDESK_DRIVE_C", text.string());
    Settings settings;
    settings.sound = 0;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
    harness.terminal.press(F9);
    harness.terminal.type("43\r3\r16\r");
    harness.terminal.press(dos::CtrlEnd);
    harness.terminal.type(" ");
    harness.RunFromMainScreenAndQuit();
    const Screen& form = harness.terminal.screensAtKeys.at(1);
    EXPECT_EQ(ScreenTextUtf8(form, 4, 9, 20).substr(0, std::string(c.genesis).size()), c.genesis);
    // The result screen: the header on row 3, the verse below it.
    const auto shown = std::find_if(harness.terminal.screensAtKeys.begin(), harness.terminal.screensAtKeys.end(),
                                    [&](const Screen& screen) {
                                      return ScreenTextUtf8(screen, 1, 1, 80).find("SEARCH IS COMPLETED") !=
                                             std::string::npos;
                                    });
    ASSERT_NE(shown, harness.terminal.screensAtKeys.end());
    EXPECT_EQ(ScreenTextUtf8(*shown, 3, 2, 40).substr(0, std::string(c.john).size() + 1), " " + std::string(c.john));
    EXPECT_EQ(ScreenTextUtf8(*shown, 4, 4, 40).substr(0, std::string(c.verse).size()), c.verse);
    // The work file lies on drive C, which stands for the translation's directory.
    const std::vector<std::string> lines = SplitCrLfLines(ReadFile(text / WorkFileName));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines[1].starts_with(std::string(c.john) + "---")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with(c.verse)) << lines[2];
  }
}

// The book list at the book prompt of a word search, on the King James drive and on a translation's.
TEST(TranslationNamesOnScreen, TheBookListAtTheBookPromptIsTheDrivesOwn) {
  ProgramHarness harness;
  std::string why;
  const std::optional<fs::path> text = ImportedFixture(RussianFixture(), harness.directory.path(), why);
  if (!text) GTEST_SKIP() << why;
  const ScopedEnvironment driveC("SCROLLDESK_DRIVE_C", text->string());
  Settings settings;
  settings.sound = 0;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  harness.terminal.press(F10);
  harness.terminal.type("\x1b");
  harness.RunFromMainScreenAndQuit();
  const Screen& prompt = harness.terminal.screensAtKeys.at(1);
  EXPECT_EQ(ScreenTextUtf8(prompt, 6, 3, 8), "01-\u0411\u044B\u0442\u0438\u0435");
  bool john = false;
  for (int row = 6; row <= 22; ++row)
    john = john || ScreenTextUtf8(prompt, row, 1, 80).find("43-\u041E\u0442 \u0418\u043E\u0430\u043D\u043D\u0430") !=
                       std::string::npos;
  EXPECT_TRUE(john);
}

}  // namespace
}  // namespace sd::test

namespace sd::test {
namespace {

// A book name typed into the form's two-column book field in the drive's own script: one Chinese character
// (two columns) names Genesis, whose number then stands in the field.
TEST(TranslationNamesOnScreen, TheFormsBookFieldTakesANameInTheDrivesScript) {
  ProgramHarness harness;
  std::string why;
  const std::optional<fs::path> imported = ImportedFixture(ChineseFixture(), harness.directory.path(), why);
  if (!imported) GTEST_SKIP() << why;
  const ScopedEnvironment driveC("SCROLLDESK_DRIVE_C", imported->string());
  WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
  harness.terminal.press(F9);
  harness.terminal.type("\u521B\r");  // 创, as 创世记 begins
  harness.terminal.press(EscapeKey);
  harness.RunFromMainScreenAndQuit();
  const Screen& typed = harness.terminal.screensAtKeys.at(2);
  EXPECT_EQ(ScreenTextUtf8(typed, 10, 72, 2), "\u521B");
  const Screen& taken = harness.terminal.screensAtKeys.at(3);
  EXPECT_EQ(ScreenTextUtf8(taken, 10, 72, 2), "01");
}

}  // namespace
}  // namespace sd::test
