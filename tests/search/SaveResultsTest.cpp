// File-Save and Merge File-Save: the prompts and the shared target name, the copy that replaces a file only
// when complete, the error windows, and appending the work file's lines to an existing file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "harness/Harness.h"
#include "harness/OrdinaryUser.h"
#include "harness/ScopedEnvironment.h"
#include "search/SaveResults.h"
#include "search/SearchFixtures.h"
#include "services/Failure.h"
#include "services/ServiceTestSupport.h"
#include "common/ConfigFile.h"

namespace sd::test {
namespace {

constexpr int Down = 80, Del = 83;
const std::string WorkLines = "Search String: love Love\r\nGENESIS-----\r\n29:20 And Jacob served\r\n";

// The names in the directory besides the given ones: a temporary copy left behind would show up here.
std::vector<std::string> OtherEntries(const std::filesystem::path& directory, std::vector<std::string> known) {
  std::vector<std::string> others;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  std::sort(others.begin(), others.end());
  return others;
}

bool SameModificationTime(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat x {}, y {};
  stat(a.c_str(), &x);
  stat(b.c_str(), &y);
  return x.st_mtim.tv_sec == y.st_mtim.tv_sec && x.st_mtim.tv_nsec == y.st_mtim.tv_nsec;
}

void WriteWorkFile(const std::string& bytes = WorkLines) {
  WriteFile("{PRNSYS}.FIL", bytes);
  SetModificationTime("{PRNSYS}.FIL", LocalSeconds(2001, 2, 3, 4, 5, 6));
}

class SaveResultsTest : public ::testing::Test {
 protected:
  SaveResultsTest() { WriteFile("SEARCH.CFG", FormatConfig(Settings{})); }
  // Runs the program from the main screen; the script ends on the File menu with Esc and Y.
  void Run() { harness.RunFromMainScreenAndQuit(); }
  const Screen& FromEnd(std::size_t back) const { return harness.ScreenFromEnd(back); }
  // The screen on which Esc was typed: the menu the last action returned to.
  const Screen& Last() const { return FromEnd(2); }
  static std::string Text(const Screen& screen, int row, int column, int length) {
    return ScreenHarness::TextOf(screen, row, column, length);
  }
  static bool FileMenuOpen(const Screen& screen) {
    return Text(screen, 3, 14, 11) == " File-Save " && screen.attribute(3, 14) == MakeAttribute(0, 7);
  }
  void OpenMerge() {
    harness.terminal.type("f");
    harness.terminal.press(Down);
    harness.terminal.type("\r");
  }
  ProgramHarness harness;
};

TEST_F(SaveResultsTest, FileSaveCopiesTheWorkFileToANewFile) {
  WriteWorkFile();
  harness.terminal.type("f\rcopy.txt\r");
  Run();
  const Screen& prompt = harness.terminal.screensAtKeys.at(2);
  EXPECT_EQ(Text(prompt, 1, 1, 40), " Enter drive/path and filename to save: ");
  EXPECT_EQ(prompt.attribute(1, 2), MakeAttribute(7, 0));
  EXPECT_EQ(Text(prompt, 1, 40, 30), std::string(30, ' '));
  EXPECT_EQ(prompt.attribute(1, 40), MakeAttribute(0, 7));
  EXPECT_EQ(prompt.attribute(1, 69), MakeAttribute(0, 7));

  EXPECT_EQ(ReadFile("copy.txt"), WorkLines);
  EXPECT_TRUE(SameModificationTime("copy.txt", "{PRNSYS}.FIL"));
  EXPECT_EQ(ReadFile("{PRNSYS}.FIL"), WorkLines);
  EXPECT_TRUE(OtherEntries(".", {"SEARCH.CFG", "{PRNSYS}.FIL", "copy.txt"}).empty());
  EXPECT_TRUE(FileMenuOpen(Last()));
  EXPECT_EQ(harness.Beeps(), 0);
}

// An existing file is replaced by the complete copy, with the work file's date, its own permissions, and
// where it really lies: another case of its name and a symbolic link both name the same file.
// The name is typed in UTF-8 and the file takes that name, every character kept.
TEST_F(SaveResultsTest, ANameOfAnyScriptNamesTheFile) {
  WriteWorkFile();
  harness.terminal.type("f\rSalmos-ψ神.txt\r");
  Run();
  EXPECT_EQ(ReadFile("Salmos-ψ神.txt"), WorkLines);
  EXPECT_EQ(harness.Beeps(), 0);
}

TEST(SaveResultsCopy, ReplacesAnExistingFile) {
  struct Case {
    std::string typed, written;
    bool viaLink;
  };
  const Case cases[] = {{"old.txt", "old.txt", false}, {"OLD.TXT", "old.txt", false}, {"link.txt", "old.txt", true}};
  for (const Case& c : cases) {
    ScratchDirectory directory;
    WriteWorkFile();
    WriteFile("old.txt", std::string(10000, 'x'));
    chmod("old.txt", 0640);
    if (c.viaLink) std::filesystem::create_symlink("old.txt", "link.txt");
    EXPECT_TRUE(SaveWorkFileAs(WorkFileName, c.typed)) << c.typed;
    EXPECT_EQ(ReadFile(c.written), WorkLines) << c.typed;
    EXPECT_TRUE(SameModificationTime(c.written, "{PRNSYS}.FIL")) << c.typed;
    struct stat info {};
    stat(c.written.c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << c.typed;
    if (c.viaLink) {
      EXPECT_TRUE(std::filesystem::is_symlink("link.txt"));
    }
    std::vector<std::string> known{"{PRNSYS}.FIL", "old.txt"};
    if (c.viaLink) known.push_back("link.txt");
    EXPECT_TRUE(OtherEntries(".", known).empty()) << c.typed;
  }
}

TEST(SaveResultsCopy, AFailedCopyLeavesTheOldFileAsItWas) {
  ScratchDirectory directory;
  WriteWorkFile(std::string(20000, 'w'));
  WriteFile("old.txt", "precious\r\n");
  {
    FileSizeLimit full(8192);
    EXPECT_FALSE(SaveWorkFileAs(WorkFileName, "old.txt"));
    EXPECT_FALSE(SaveWorkFileAs(WorkFileName, "new.txt"));
  }
  EXPECT_EQ(ReadFile("old.txt"), "precious\r\n");
  EXPECT_TRUE(OtherEntries(".", {"{PRNSYS}.FIL", "old.txt"}).empty());
}

// Where a copy beside the target cannot replace it, the target itself is written: one with further hard
// links (which keep seeing the new content) and one in a directory that takes no new file.
TEST(SaveResultsCopy, WhereNoCopyCanReplaceTheTargetItIsWrittenInPlace) {
  {
    ScratchDirectory directory;
    WriteWorkFile();
    WriteFile("old.txt", std::string(10000, 'x'));
    ASSERT_EQ(link("old.txt", "other-name.txt"), 0);
    EXPECT_TRUE(SaveWorkFileAs(WorkFileName, "old.txt"));
    EXPECT_EQ(ReadFile("old.txt"), WorkLines);
    EXPECT_EQ(ReadFile("other-name.txt"), WorkLines);
    EXPECT_TRUE(std::filesystem::equivalent("old.txt", "other-name.txt"));
    EXPECT_TRUE(SameModificationTime("old.txt", "{PRNSYS}.FIL"));
    EXPECT_TRUE(OtherEntries(".", {"{PRNSYS}.FIL", "old.txt", "other-name.txt"}).empty());
  }
  {
    ScratchDirectory directory;
    WriteWorkFile();
    std::filesystem::create_directory("locked");
    WriteFile("locked/old.txt", "old\r\n");
    // The old bytes are kept in the user's own state directory meanwhile: the desk is not the user's either.
    std::filesystem::create_directory("state");
    const ScopedEnvironment state("XDG_STATE_HOME", std::filesystem::absolute("state").string());
    {
      const OrdinaryUser user({"locked", "locked/old.txt", "state"});
      if (!user.problem().empty()) GTEST_SKIP() << user.problem();
      chmod("locked", 0555);
      EXPECT_TRUE(SaveWorkFileAs(WorkFileName, "locked/old.txt"));
      EXPECT_FALSE(SaveWorkFileAs(WorkFileName, "locked/new.txt"));
      chmod("locked", 0755);
    }
    EXPECT_EQ(ReadFile("locked/old.txt"), WorkLines);
    EXPECT_TRUE(OtherEntries("locked", {"old.txt"}).empty());
  }
}

// A file the user could not change is neither replaced by a rename nor appended to: a read-only file, and
// (where the test may make one) a file of someone else without write permission for others.
TEST(SaveResultsCopy, AFileTheUserMayNotWriteIsLeftAsItIs) {
  ScratchDirectory directory;
  WriteWorkFile();
  WriteFile("read-only.txt", "precious\r\n");
  chmod("read-only.txt", 0444);
  std::vector<std::string> targets{"read-only.txt"};
  if (geteuid() == 0) {
    WriteFile("theirs.txt", "precious\r\n");
    chmod("theirs.txt", 0644);
    ASSERT_EQ(chown("theirs.txt", 12345, 12345), 0);
    targets.push_back("theirs.txt");
  }
  for (const std::string& target : targets) {
    EXPECT_FALSE(SaveWorkFileAs(WorkFileName, target)) << target;
    try {
      AppendWorkFileTo(WorkFileName, target);
      ADD_FAILURE() << "appended to " << target;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), PermissionDenied) << target;
    }
    EXPECT_EQ(ReadFile(target), "precious\r\n") << target;
  }
  targets.push_back("{PRNSYS}.FIL");
  EXPECT_TRUE(OtherEntries(".", targets).empty());
}

TEST(SaveResultsCopy, TheWorkFileOntoItselfIsLeftAsItIs) {
  ScratchDirectory directory;
  WriteWorkFile();
  const std::string absolute = (directory.path() / "{PRNSYS}.FIL").string();
  for (const std::string name : {"{PRNSYS}.FIL", "{prnsys}.fil", "./{PRNSYS}.FIL", "C:{PRNSYS}.FIL", absolute.c_str()}) {
    EXPECT_TRUE(SaveWorkFileAs(WorkFileName, name)) << name;
    EXPECT_EQ(ReadFile("{PRNSYS}.FIL"), WorkLines) << name;
    EXPECT_EQ(ModificationTime("{PRNSYS}.FIL"), LocalSeconds(2001, 2, 3, 4, 5, 6)) << name;
  }
  EXPECT_TRUE(OtherEntries(".", {"{PRNSYS}.FIL"}).empty());
}

// Every failed copy shows the one window, over the screen, and changes nothing on disk.
TEST(SaveResultsErrors, EveryFailureShowsTheDiskErrorWindow) {
  struct Case {
    const char* what;
    std::string name;
    std::function<void()> setUp;
  };
  const std::vector<Case> cases = {
      {"no work file", "copy.txt", [] {}},
      {"missing directory", "nodir/copy.txt", [] { WriteWorkFile(); }},
      {"directory is a file", "afile/copy.txt", [] { WriteWorkFile(); WriteFile("afile", "a"); }},
      {"target is a directory", "adir", [] { WriteWorkFile(); std::filesystem::create_directory("adir"); }},
      {"read-only directory", "locked/copy.txt",
       [] {
         WriteWorkFile();
         std::filesystem::create_directory("locked");
         chmod("locked", 0555);
       }},
      {"read-only target", "mine.txt",
       [] {
         WriteWorkFile();
         WriteFile("mine.txt", "precious\r\n");
         chmod("mine.txt", 0444);
       }},
  };
  for (const Case& c : cases) {
    // Permission bits do not stop root; the file-as-directory case covers an uncreatable name there.
    if (std::string(c.what) == "read-only directory" && geteuid() == 0) continue;
    ProgramHarness harness;
    WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
    c.setUp();
    const auto before = OtherEntries(".", {});
    harness.terminal.type("f\r" + c.name + "\r \x1by");
    harness.Run("X");
    const auto& screens = harness.terminal.screensAtKeys;
    const Screen& window = screens.at(screens.size() - 3);
    EXPECT_EQ(ScreenHarness::TextOf(window, 12, 27, 23), "DISK ERROR!  TRY AGAIN.") << c.what;
    EXPECT_EQ(ScreenHarness::TextOf(window, 1, 1, 17 + static_cast<int>(c.name.size())), " Saving to file " + c.name + " ") << c.what;
    EXPECT_EQ(ScreenHarness::TextOf(window, 10, 24, 30), "\xC9" + std::string(28, '\xCD') + "\xBB") << c.what;
    EXPECT_EQ(window.attribute(12, 27), MakeAttribute(7, 0)) << c.what;
    EXPECT_EQ(harness.Beeps(), 1) << c.what;
    const Screen& after = screens.at(screens.size() - 2);
    EXPECT_EQ(ScreenHarness::TextOf(after, 12, 27, 5), std::string(5, '\xDB')) << c.what;  // window gone
    EXPECT_EQ(ScreenHarness::TextOf(after, 3, 14, 11), " File-Save ") << c.what;
    EXPECT_EQ(OtherEntries(".", {}), before) << c.what;
    if (std::filesystem::exists("locked")) {
      EXPECT_TRUE(std::filesystem::is_empty("locked"));
    }
  }
}

TEST_F(SaveResultsTest, TheSecondPromptStartsWithTheNameTypedFirst) {
  WriteWorkFile();
  WriteFile("first.txt", "");
  harness.terminal.type("f\rfirst.txt\r");
  OpenMerge();
  harness.terminal.type("\x1b");  // Esc in the merge field: nothing appended
  Run();
  const Screen& merge = FromEnd(3);
  EXPECT_EQ(Text(merge, 1, 2, 39), "Enter drive/path and filename to merge:");
  EXPECT_EQ(Text(merge, 1, 41, 30), "first.txt" + std::string(21, ' '));
  EXPECT_EQ(merge.attribute(1, 41), MakeAttribute(0, 7));
  EXPECT_EQ(ReadFile("first.txt"), WorkLines);
  EXPECT_TRUE(FileMenuOpen(Last()));
  EXPECT_EQ(harness.program.state.saveTargetName, "first.txt");
}

TEST_F(SaveResultsTest, EscOrAnEmptyNameCopiesNothing) {
  WriteWorkFile();
  harness.terminal.type("f\rcopy.txt\x1b");
  harness.terminal.type("f\r");
  for (int i = 0; i < 8; ++i) harness.terminal.press(Del);
  harness.terminal.type("\r");
  Run();
  EXPECT_FALSE(std::filesystem::exists("copy.txt"));
  EXPECT_EQ(Text(harness.terminal.screensAtKeys.at(13), 1, 40, 9), "copy.txt ");  // kept after Esc
  EXPECT_TRUE(FileMenuOpen(Last()));
  EXPECT_EQ(harness.Beeps(), 0);
}

// A name of blanks only is no name: both prompts go back to the File menu without a file or a window.
TEST_F(SaveResultsTest, ANameOfBlanksOnlyIsAnEmptyName) {
  WriteWorkFile();
  harness.terminal.type("f\r   \r");
  OpenMerge();
  harness.terminal.type("\r");
  Run();
  EXPECT_TRUE(OtherEntries(".", {"{PRNSYS}.FIL", "SEARCH.CFG"}).empty());
  EXPECT_TRUE(FileMenuOpen(Last()));
  EXPECT_EQ(harness.Beeps(), 0);
}

TEST_F(SaveResultsTest, MergeOntoAMissingNameCreatesNothing) {
  WriteWorkFile();
  OpenMerge();
  harness.terminal.type("nothere.txt\r ");
  Run();
  const Screen& window = FromEnd(3);
  EXPECT_EQ(Text(window, 12, 21, 39), "nothere.txt DOES NOT EXIST!  TRY AGAIN.");
  EXPECT_EQ(Text(window, 10, 19, 1), "\xC9");
  EXPECT_EQ(Text(window, 14, 62, 1), "\xBC");
  EXPECT_EQ(harness.Beeps(), 1);
  EXPECT_FALSE(std::filesystem::exists("nothere.txt"));
  EXPECT_TRUE(FileMenuOpen(Last()));
}

TEST_F(SaveResultsTest, MergeAppendsEveryLineIncludingTheFirst) {
  WriteWorkFile();
  WriteFile("Notes.txt", "my notes\r\n");
  OpenMerge();
  harness.terminal.type("NOTES.TXT\r");
  Run();
  EXPECT_EQ(Text(FromEnd(3), 1, 2, 39), "Enter drive/path and filename to merge:");
  EXPECT_EQ(ReadFile("Notes.txt"), "my notes\r\n" + WorkLines);
  EXPECT_EQ(ReadFile("{PRNSYS}.FIL"), WorkLines);
  EXPECT_TRUE(FileMenuOpen(Last()));
}

TEST_F(SaveResultsTest, AMissingWorkFileReachesTheTrapAndLeavesTheTargetAsItWas) {
  WriteFile("notes.txt", "my notes\r\n");
  OpenMerge();
  harness.terminal.type("notes.txt\r ");
  Run();
  EXPECT_EQ(Text(FromEnd(3), 9, 17, 37), "Cannot find file in current directory");
  EXPECT_EQ(ReadFile("notes.txt"), "my notes\r\n");
  EXPECT_EQ(Text(Last(), 3, 5, 20), " Word/Phrase Search ");  // restarted onto the main screen
}

// Appending reads each line up to its CR (or a lone LF), skips the LF, and writes it with CR LF.
TEST(SaveResultsAppend, LinesAreWrittenWithCrLf) {
  struct Case {
    std::string work, appended;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\nb", "a\r\nb\r\n"},
      {"a\r\n\r\nc\rd", "a\r\n\r\nc\r\nd\r\n"},
      {"", ""},  // an empty work file appends nothing
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    WriteFile("{PRNSYS}.FIL", c.work);
    WriteFile("target", "old\r\n");
    AppendWorkFileTo(WorkFileName, "target");
    EXPECT_EQ(ReadFile("target"), "old\r\n" + c.appended) << c.work;
  }
}

TEST(SaveResultsAppend, IntoTheWorkFileItselfAppendsOneCopy) {
  ScratchDirectory directory;
  WriteFile("{PRNSYS}.FIL", WorkLines);
  AppendWorkFileTo(WorkFileName, "{prnsys}.fil");
  EXPECT_EQ(ReadFile("{PRNSYS}.FIL"), WorkLines + WorkLines);
}

TEST(SaveResultsAppend, FailuresLeaveTheTargetAsItWas) {
  ScratchDirectory directory;
  WriteFile("target", "old\r\n");
  try {
    AppendWorkFileTo(WorkFileName, "target");
    ADD_FAILURE() << "no failure for a missing work file";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), FileNotFound);
  }
  EXPECT_EQ(ReadFile("target"), "old\r\n");

  WriteFile("{PRNSYS}.FIL", std::string(30000, 'w') + "\r\n");
  try {
    FileSizeLimit full(8192);
    errno = ENOENT;  // left from an earlier call: the failure must be the write's own
    AppendWorkFileTo(WorkFileName, "target");
    ADD_FAILURE() << "no failure on a full disk";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), DiskFull);
  }
  EXPECT_EQ(ReadFile("target"), "old\r\n");
}

TEST(SaveResultsLines, LineEnds) {
  EXPECT_EQ(SplitTextLines(""), std::vector<std::string>{});
  EXPECT_EQ(SplitTextLines("\r\n"), std::vector<std::string>{""});
  EXPECT_EQ(SplitTextLines("a\r\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitTextLines("a\n\nb\r"), (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
}  // namespace sd::test
