// "SEARCH.CFG": the bytes written, reading them back, short files and hand-edited nonsense.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "console/Cp437.h"
#include "harness/Harness.h"
#include "services/Failure.h"
#include "common/ConfigFile.h"

namespace sd::test {
namespace {

using namespace std::string_literals;

// The number must not be longer than 14 characters: the subtraction is unsigned and would wrap to
// a huge count. " 7" gets 12 blanks after it.
std::string Zone(const std::string& number) { return number + std::string(14 - number.size(), ' '); }

// The first line holds nine colours, the pattern character and the external command; the second
// holds case mode, sound, search display and printer port. A number that is not negative starts
// with a blank in the place of its sign.
const std::string FirstRunFile = Zone(" 7") + Zone(" 0") + Zone(" 15") + Zone(" 0") + Zone(" 2") + Zone(" 0") +
                                 Zone(" 10") + Zone(" 8") + Zone(" 0") + Zone(" 219") + "Custom\r\n" + Zone(" 4") +
                                 Zone(" 1") + Zone(" 0") + "LPT1\r\n";

TEST(ConfigFile, DefaultsAreWrittenInFourteenColumnZones) {
  const std::string bytes = FormatConfig(Settings{});
  EXPECT_EQ(bytes, FirstRunFile);
  // Ten zones of 14 make 140, and "Custom" adds 6. The second line is three zones, 42, plus the 4
  // of "LPT1", which gives the 46 below.
  EXPECT_EQ(bytes.find("\r\n"), 146u);
  EXPECT_EQ(bytes.size(), 146u + 2 + 46 + 2);
}

TEST(ConfigFile, NegativeAndWideNumbersKeepTheirZones) {
  Settings settings;
  settings.colours.MenuFg = -3;
  settings.colours.PatternChar = 12345678;
  const std::string bytes = FormatConfig(settings);
  EXPECT_EQ(bytes.substr(0, 14), Zone("-3"));
  // The pattern is the tenth number, so its zone starts at 9 * 14 = 126. The 20 characters cover
  // that zone and the command, which shows that eight digits do not push the command out of place.
  EXPECT_EQ(bytes.substr(9 * 14, 20), Zone(" 12345678") + "Custom");
}

TEST(ConfigFile, EverySettingReadsBackWhole) {
  // The values differ from the defaults, so a setting that ParseConfig passed over would show up
  // in the comparisons.
  Settings written;
  written.colours = BuiltInScheme(3);
  written.externalCommand = "/usr/bin/vi notes.txt";
  written.caseMode = 2;
  written.sound = 0;
  written.searchDisplay = 1;
  written.printerPort = "LPT2";
  Settings read;
  EXPECT_TRUE(ParseConfig(FormatConfig(written), read));
  EXPECT_EQ(read.colours, written.colours);
  EXPECT_EQ(read.externalCommand, written.externalCommand);
  EXPECT_EQ(read.caseMode, 2);
  EXPECT_EQ(read.sound, 0);
  EXPECT_EQ(read.searchDisplay, 1);
  EXPECT_EQ(read.printerPort, "LPT2");
}

// The texts are code page 437 in the file and UTF-8 in the program: every byte reads as its glyph and is
// written back as the byte it was.
TEST(ConfigFile, TheTextsAreCodePageBytesInTheFileAndUtf8InTheProgram) {
  std::string everyByte;
  for (int byte = 1; byte <= 0xFF; ++byte)
    if (byte != ',' && byte != '"' && byte != '\r' && byte != '\n' && byte != 0x1A) everyByte += static_cast<char>(byte);
  Settings written;
  written.externalCommand = "x" + Utf8TextFromCp437(everyByte.substr(0, 200));
  written.printerPort = "PR\u00dc";  // PRÜ
  const std::string bytes = FormatConfig(written);
  EXPECT_NE(bytes.find("x" + everyByte.substr(0, 200) + "\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "PR\x9a\r\n");
  Settings read;
  EXPECT_TRUE(ParseConfig(bytes, read));
  EXPECT_EQ(read.externalCommand, written.externalCommand);
  EXPECT_EQ(read.printerPort, written.printerPort);
  EXPECT_EQ(FormatConfig(read), bytes);
  // Characters the code page lacks cannot be stored.
  EXPECT_TRUE(ConfigTextTakes(U'é'));
  EXPECT_FALSE(ConfigTextTakes(U'θ'));
  EXPECT_FALSE(ConfigTextTakes(U'神'));
}

TEST(ConfigFile, CommandWithACommaIsQuotedAndReadsBackWhole) {
  Settings written;
  written.externalCommand = "editor a,b";
  const std::string bytes = FormatConfig(written);
  // A comma ends an unquoted text, so without the quotes "b" would be taken for the next value.
  // The case mode checked at the end shows that the values after the command are still in step.
  EXPECT_NE(bytes.find("\"editor a,b\"\r\n"), std::string::npos);
  Settings read;
  EXPECT_TRUE(ParseConfig(bytes, read));
  EXPECT_EQ(read.externalCommand, "editor a,b");
  EXPECT_EQ(read.caseMode, 4);
}

TEST(ConfigFile, FreeFormInputAcceptsCommasAndAnyLineLayout) {
  Settings read;
  // The blank inside "my editor" belongs to the text, while on the second line blanks separate the
  // numbers. The last value needs no line end.
  EXPECT_TRUE(ParseConfig("1,11,0,3,15,3,15,1,12,177,my editor\r\n2 0 1 LPT2", read));
  EXPECT_EQ(read.colours, BuiltInScheme(3));
  EXPECT_EQ(read.externalCommand, "my editor");
  EXPECT_EQ(read.caseMode, 2);
  EXPECT_EQ(read.printerPort, "LPT2");
}

TEST(ConfigFile, RunningOutOfDataRaisesSixtyTwoKeepingWhatWasRead) {
  struct Case {
    std::string bytes;
    // The expected colour tells how far reading got: 7 is the default where no number was read, 1
    // and 15 are values stored before the data ran out. The piece of 148 bytes is exactly the
    // first line with its line end.
    int menuFg;
  } cases[] = {{"", 7}, {" 1  11  0 ", 1}, {FirstRunFile.substr(0, 148), 7}, {"15 4 14 1 15 1 14 8 4 219 vi\r\n", 15},
                 {"15 4 14 1 15 1 14 8 4 219 vi\r\n4 1 0\r\n", 15},   // no printer port
                 {"15 4 14 1 15 1 14 8 4 219 \r\n4 1 0 LPT1\r\n", 15}};  // no external command
  for (const Case& c : cases) {
    Settings read;
    try {
      ParseConfig(c.bytes, read);
      ADD_FAILURE() << "no failure for: " << c.bytes;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), 62);
    }
    EXPECT_EQ(read.colours.MenuFg, c.menuFg);
  }
}

TEST(ConfigFile, NonsenseValuesFallBackToTheirDefaults) {
  struct Case {
    const char* what;
    // One value in each row is bad and the others equal the defaults, so comparing with the
    // defaults shows that the bad one was replaced. The binary row needs the s suffix, since a
    // plain literal would end at its zero byte.
    std::string bytes;
  } cases[] = {
      {"letters for numbers", "x 0 15 0 2 0 10 8 0 219 Custom\r\n4 1 0 LPT1\r\n"},
      {"colour out of range", "99 0 15 0 2 0 10 8 0 219 Custom\r\n4 1 0 LPT1\r\n"},
      {"pattern out of range", "7 0 15 0 2 0 10 8 0 300 Custom\r\n4 1 0 LPT1\r\n"},
      {"case mode out of range", "7 0 15 0 2 0 10 8 0 219 Custom\r\n9 1 0 LPT1\r\n"},
      {"huge number", "7 0 15 0 2 0 10 8 0 219 Custom\r\n4 99999999999999999999 0 LPT1\r\n"},
      {"binary bytes", "7 0 15 0 2 0 10 8 0 219 Custom\r\n4 1 \x01\xff\x00 LPT1\r\n"s},
  };
  for (const Case& c : cases) {
    Settings read;
    EXPECT_FALSE(ParseConfig(c.bytes, read)) << c.what;
    EXPECT_EQ(read.colours, BuiltInScheme(1)) << c.what;
    EXPECT_EQ(read.caseMode, 4) << c.what;
    EXPECT_EQ(read.sound, 1) << c.what;
  }
}

TEST(ConfigFile, OverlongTextsAreCut) {
  Settings read;
  const std::string bytes =
      "7 0 15 0 2 0 10 8 0 219 " + std::string(10'000'000, 'e') + "\r\n4 1 0 " + std::string(40, 'P') + "\r\n";
  // A cut text counts as a repair, so the result is false although nothing is thrown. The port
  // after the long command is still found.
  EXPECT_FALSE(ParseConfig(bytes, read));
  EXPECT_EQ(read.externalCommand, std::string(255, 'e'));
  EXPECT_EQ(read.printerPort, std::string(15, 'P'));
}

TEST(ConfigFile, SavingReplacesTheFileAndAHandEditedOneIsRewritten) {
  ScratchDirectory directory;
  Settings settings;
  settings.printerPort = "LPT2";
  SaveSettings(settings);
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(settings));

  WriteFile("search.cfg.old", "");
  WriteFile("SEARCH.CFG", "7 0 15 0 2 0 10 8 0 abc Custom\r\n4 1 0 LPT2\r\n");
  Settings read;
  // "abc" falls back to 219 and the repaired settings are written back at once, with the LPT2 of
  // the edited file kept.
  ReadConfigFile(read);
  EXPECT_EQ(read.colours.PatternChar, 219);
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(settings));
}

// A file of the defaults read by two instances; the other one (A) then saves the colour scheme `colours`.
void ReadByTwoAndSavedByOne(Settings& b, const ColourScheme& colours) {
  WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
  Settings a;
  ReadConfigFile(a);
  ReadConfigFile(b);
  a.colours = colours;
  SaveSettings(a);
}

// Two instances of one desk: each read the file at its start, A saved a new colour scheme, then B saves the
// setting it changed. Every setting B may change keeps A's scheme beside it.
TEST(ConfigFile, ASaveReplacesOnlyTheSettingsThisRunChangedAndKeepsAnotherInstances) {
  struct Case {
    const char* what;
    void (*change)(Settings&);
  };
  const Case cases[] = {
      {"printer port", [](Settings& s) { s.printerPort = "LPT2"; }},
      {"case mode", [](Settings& s) { s.caseMode = CaseSensitive; }},
      {"sound", [](Settings& s) { s.sound = 2; }},
      {"search display", [](Settings& s) { s.searchDisplay = 1; }},
      {"external command", [](Settings& s) { s.externalCommand = "vi"; }},
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    Settings b;
    ReadByTwoAndSavedByOne(b, BuiltInScheme(3));
    c.change(b);
    SaveSettings(b);
    Settings expected = b;
    expected.colours = BuiltInScheme(3);
    EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(expected)) << c.what;
    // B's screen keeps its own colours; a second save of B's still leaves A's scheme in the file.
    EXPECT_EQ(b.colours, BuiltInScheme(1)) << c.what;
    b.caseMode = CaseUpper;
    SaveSettings(b);
    expected.caseMode = CaseUpper;
    EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(expected)) << c.what;
  }
}

// The colour scheme is one setting: a scheme chosen by one instance is never mixed with another's.
TEST(ConfigFile, TheColourSchemeIsWrittenWholeByTheInstanceThatChangedIt) {
  ScratchDirectory directory;
  Settings b;
  ReadByTwoAndSavedByOne(b, BuiltInScheme(2));
  b.colours.PatternChar = 177;
  SaveSettings(b);
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(b));
}

// A file gone or cut short since it was read is written complete, with this run's settings.
TEST(ConfigFile, AFileGoneOrCutShortSinceItWasReadIsWrittenWhole) {
  const std::string fileNow[] = {"", "7 0 15 0 2 0 10 8 0 219 Custom\r\n4 1"};
  for (const std::string& now : fileNow) {
    ScratchDirectory directory;
    WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
    Settings b;
    ReadConfigFile(b);
    if (now.empty()) {
      std::filesystem::remove("SEARCH.CFG");
    } else {
      WriteFile("SEARCH.CFG", now);
    }
    b.printerPort = "LPT2";
    SaveSettings(b);
    EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(b)) << now;
  }
}

TEST(ConfigFile, AFullDiskKeepsTheOldFileAndReportsDiskFull) {
  ScratchDirectory directory;
  Settings old;
  old.printerPort = "LPT2";
  SaveSettings(old);
  // Files may grow to 100 bytes only: the new copy is cut short as on a full disk. A stale errno from an
  // earlier call must not turn that into another failure.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;
  ::setrlimit(RLIMIT_FSIZE, &small);
  errno = ENOENT;
  int failure = 0;
  Settings fresh;
  try {
    SaveSettings(fresh);
  } catch (const Failure& raised) {
    failure = raised.number();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(failure, 61);
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(old));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

TEST(Failure, AWriteThatFellShortWithoutAReasonIsADiskFull) {
  const auto raised = [](int error) {
    try {
      RaiseWriteFailure(error);
    } catch (const Failure& failure) {
      return failure.number();
    }
    return 0;
  };
  // An error of 0 stands for a short write that set no errno, and it counts as a full disk just
  // like ENOSPC.
  EXPECT_EQ(raised(0), 61);
  EXPECT_EQ(raised(ENOSPC), 61);
  EXPECT_EQ(raised(EIO), 57);
}

}  // namespace
}  // namespace sd::test
