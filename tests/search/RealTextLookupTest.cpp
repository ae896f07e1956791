// Chapter-and-verse lookups on the real King James text.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/Harness.h"
#include "harness/RealText.h"
#include "common/ConfigFile.h"

namespace sd::test {
namespace {

constexpr int F9 = 67, Del = 83, CtrlEnd = 117;

// The helpers only queue keystrokes; the program first runs inside LookUp, so a test makes all its
// requests before that call and makes the call once.
class RealTextLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp here, so no configuration is written and no key is queued, and
    // the test body does not run.
    if (!PutRealTextInto(harness.directory.path())) GTEST_SKIP() << "the bible program is not installed";
    Settings settings;
    settings.searchDisplay = 1;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
    harness.terminal.press(F9);
  }
  // The fields are typed exactly as given, each ended by Enter, so a test can pass "01" or a range
  // such as "5-7".
  void Request(const std::string& book, const std::string& chapter, const std::string& verse) {
    harness.terminal.press(Del);
    harness.terminal.press(Del);
    harness.terminal.type(book + "\r" + chapter + "\r" + verse + "\r");
  }
  std::string LookUp() {
    harness.terminal.press(CtrlEnd);
    // The escape ends at 1b because y is not a hex digit: the keys are a space, Esc and y.
    harness.terminal.type(" \x1by");
    harness.Run("X");
    return ReadFile("{PRNSYS}.FIL");
  }
  ProgramHarness harness;
};

// John is asked for before Genesis, so the expected bytes also fix the order of the output: that
// of the requests, not of the books.
TEST_F(RealTextLookupTest, TwoRequestsForJohnShareAHeaderAndGenesisStartsAnother) {
  Request("43", "3", "16");
  Request("43", "3", "17");
  Request("1", "1", "1");
  EXPECT_EQ(LookUp(),
            "Search String:  \r\n"
            "John-------------------------------------------------------------------------\r\n"
            "03:16 For God so loved the world, that he gave his only begotten Son, \r\n"
            "that whosoever believeth in him should not perish, but have everlasting \r\n"
            "life.\r\n"
            "03:17 For God sent not his Son into the world to condemn the world; but \r\n"
            "that the world through him might be saved.\r\n"
            "Genesis----------------------------------------------------------------------\r\n"
            "01:01 In the beginning God created the heaven and the earth.\r\n");
}

TEST_F(RealTextLookupTest, PsalmsOneFiveFindsTheFirstPsalmAndAMissingVerseAddsOnlyItsHeader) {
  Request("19", "01", "05");
  Request("43", "3", "99");
  const std::string bytes = LookUp();
  // The leading CR LF ties the match to the start of a line; a bare "01:05" would also match
  // inside "101:05".
  EXPECT_NE(bytes.find("\r\n01:05 Therefore the ungodly shall not stand in the judgment"), std::string::npos);
  EXPECT_EQ(bytes.find("101:05"), std::string::npos);
  // The header is 77 characters wide, 4 for the name and 73 dashes. The count of 1 is the psalm
  // verse alone.
  EXPECT_TRUE(bytes.ends_with("\r\nJohn" + std::string(73, '-') + "\r\n-->    Total Count: 1\r\n")) << bytes;
}

TEST_F(RealTextLookupTest, AVerseRangeLooksUpEveryVerse) {
  Request("1", "1", "5-7");
  const std::string bytes = LookUp();
  // Each verse of the range becomes a request of its own, two lines long: the chapter, then
  // chapter and verse.
  EXPECT_EQ(ReadFile("TEMP.BIB"), "01\r\n01:05\r\n01\r\n01:06\r\n01\r\n01:07\r\n");
  EXPECT_NE(bytes.find("\r\n01:05 And God called the light Day"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n01:06 And God said, Let there be a firmament"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n01:07 And God made the firmament"), std::string::npos);
  EXPECT_EQ(bytes.find("Total Count"), std::string::npos);  // the last verse was found
}

// The store is not filled by requests beyond the chapter: Psalm 1 has six verses, Psalm 119 the most, 176.
TEST_F(RealTextLookupTest, AHugeVerseRangeFindsTheWholeChapterAndNothingBeyond) {
  Request("19", "1", "1-30000");
  Request("19", "119", "170-999");
  const std::string bytes = LookUp();
  EXPECT_NE(bytes.find("\r\n01:01 Blessed is the man"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\r\n01:06 For the LORD knoweth the way of the righteous"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n119:176 I have gone astray like a lost sheep"), std::string::npos);
  EXPECT_EQ(bytes.find("\r\n01:07"), std::string::npos);
  EXPECT_EQ(bytes.find("Total Count"), std::string::npos);  // the last request was found
  const std::string requests = ReadFile("TEMP.BIB");
  // Verses 1-6 and 170-176 make 6 + 7 = 13 requests of two lines each, so 26 line ends.
  EXPECT_EQ(std::count(requests.begin(), requests.end(), '\n'), 2 * (6 + 7));
}

}  // namespace
}  // namespace sd::test
