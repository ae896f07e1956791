// Modules in Greek, Russian and Chinese, built by the test with the SWORD tools: imported with every letter in
// UTF-8, and looked up by their drives' names. Skipped where imp2vs is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "harness/SwordModules.h"
#include "search/BatchLookup.h"
#include "search/BatchRuns.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

std::string LookedUp(const std::vector<std::string>& arguments, std::string& errors) {
  const BatchLookupArguments parsed = ParseBatchLookupArguments(arguments);
  for (const std::string& error : parsed.errors) errors += error + "\n";
  if (!parsed.request) return {};
  const ScopedEnvironment driveC("SCROLLDESK_DRIVE_C", std::nullopt);
  return Captured([&](std::FILE* out) { return RunBatchLookup(*parsed.request, out, stderr); }).second;
}

TEST(OtherScripts, GreekRussianAndChineseAreImportedWholeAndLookedUp) {
  ScratchDirectory root;
  const struct {
    FixtureModule module;
    const char* reference;  // by the drive's names
    int book;
    const char* line;  // the verse line's start in the book file
  } cases[] = {
      {GreekFixture(), "John 3:16", 43, "03:16 \u039F\u1F55\u03C4\u03C9\u03C2 \u03B3\u1F70\u03C1"},
      {GreekFixture(), "1 John 4:8", 62, "04:08 \u1F41 \u0398\u0395\u039F\u03A3 "},
      {RussianFixture(), "\u0411\u044B\u0442\u0438\u0435 1:1", 1, "01:01 \u0412 \u043D\u0430\u0447\u0430\u043B\u0435"},
      {RussianFixture(), "\u0431\u044B\u0442 1:1", 1, "01:01 \u0412 \u043D\u0430\u0447\u0430\u043B\u0435"},
      {RussianFixture(), "1 \u0418\u043E\u0430\u043D\u043D\u0430 1:1", 62, "01:01 \u0421\u043B\u043E\u0432\u043E"},
      {ChineseFixture(), "43:3:16", 43, "03:16 \u795E\u7231\u4E16\u4EBA\uFF0C"},
      {ChineseFixture(), "\u521B\u4E16\u8BB0 1:1", 1, "01:01 \u8D77\u521D\uFF0C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module.name + " " + c.reference);
    std::string why;
    const std::optional<fs::path> directory = ImportedFixture(c.module, root.path(), why);
    if (!directory) GTEST_SKIP() << why;
    const std::string book = ReadFile(*directory / BookFileName("", c.book));
    EXPECT_NE(("\n" + book).find(std::string("\n") + c.line), std::string::npos) << book;
    std::string errors;
    const std::string found = LookedUp({c.reference, "--drive-dir", directory->string()}, errors);
    EXPECT_EQ(errors, "");
    EXPECT_NE(found.find(c.line), std::string::npos) << found;
  }
}

}  // namespace
}  // namespace sd::test
