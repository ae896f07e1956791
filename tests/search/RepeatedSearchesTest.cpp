// Many large searches in a row on the real text, the whole program on the scripted terminal with the fake
// clock, so the memory check's three seconds take none: the string store takes back every search's lines,
// so none ends in an error window, each finds the same, and the memory check (Alt-F3) shows the same figure
// after each. (One such round runs through the built program in e2e/RepeatedSearchesInTerminalTest.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "harness/Harness.h"
#include "harness/Keys.h"
#include "harness/RealText.h"
#include "search/SearchFixtures.h"
#include "search/WorkFile.h"

namespace sd::test {
namespace {

TEST(RepeatedSearches, TenSearchesForGodAndOneForTheLeaveTheStoreAsItWas) {
  ProgramHarness harness;
  if (!PutRealTextInto(harness.directory.path())) GTEST_SKIP() << "the bible program is not installed";
  Settings settings;
  settings.searchDisplay = 1;  // display off: no page pauses
  settings.sound = 0;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  MemoryCheckWatch watch(harness.terminal);
  AttachConsole(&harness.terminal, &watch);

  // From the Search menu: a word search over 1-66, a key on its result screen, then the memory check. The
  // index of each result screen among the screens shown at keys.
  Keys keys;
  std::vector<std::size_t> resultScreens;
  const auto searchAllBooks = [&](const std::string& searchString) {
    keys.press(dos::F10).type("1-66\r" + searchString + "\r");
    resultScreens.push_back(keys.size());
    keys.type(" ").press(dos::AltF3);
  };
  for (int round = 0; round < 10; ++round) searchAllBooks("*god*");
  searchAllBooks("the");  // a result far larger than the store, flushed table by table
  keys.scriptOn(harness.terminal);
  EXPECT_EQ(harness.RunFromMainScreenAndQuit(), 0);

  for (const Screen& shown : harness.terminal.screensAtKeys)
    ASSERT_EQ(ScreenHarness::TextOf(shown, 9, 17, 34).find("Not enough RAM"), std::string::npos);
  std::vector<std::string> found;
  for (const std::size_t at : resultScreens) {
    const Screen& result = harness.terminal.screensAtKeys.at(at);
    EXPECT_EQ(ScreenHarness::TextOf(result, 1, 4, 19), "SEARCH IS COMPLETED");
    found.push_back(ScreenHarness::RowOf(result, 25));
  }
  for (int round = 0; round < 10; ++round) {
    EXPECT_EQ(found[round].rfind(" Found ", 0), 0u) << found[round];
    EXPECT_EQ(found[round], found.front()) << "search " << round + 1;
  }
  const std::string& the = found.back();
  ASSERT_EQ(the.rfind(" Found ", 0), 0u) << the;
  EXPECT_GT(std::stol(the.substr(7)), 20000);
  // Every search leaves only the book table in the store, as before the first.
  ASSERT_EQ(watch.figures.size(), 11u);
  for (const std::string& figure : watch.figures) EXPECT_EQ(figure, " 2096239  bytes free");
  EXPECT_NE(ReadFile(WorkFileName).find("\r\n--> the The  Total Count: " + the.substr(7, the.find(' ', 7) - 7) +
                                        "\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace sd::test
