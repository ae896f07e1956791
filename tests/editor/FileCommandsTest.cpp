// The editor's file commands: Save writing CR LF lines (the page-break marker and trailing spaces kept) and
// the overwrite question, Load and Merge, names longer than the old 30-column field, and every way a file
// command can fail or be left, each keeping the document and leaving an existing file as it was.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "editor/EditorFixture.h"
#include "editor/EditorTexts.h"
#include "editor/FileCommands.h"
#include "editor/SaveDocument.h"
#include "harness/OrdinaryUser.h"
#include "harness/ScopedEnvironment.h"
#include "services/Failure.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

// Files larger than `bytes` cannot be written while the object lives: a write past it fails as on a full disk
// (EFBIG), also for root.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered; a process without privileges may raise that again up to the
  // hard limit, which the destructor depends on.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return EFBIG
    // to the code under test. This comes before setrlimit, so that no write can meet the lowered
    // limit with the default action in force.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Undoes the constructor in reverse order: the limit is lifted first, then the old handler comes
  // back. Both hold for the whole process, so an object of this class belongs in a block of its
  // own that ends before the test goes on to its checks.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  // A copy's destructor would put the saved limit and handler back while the first object still
  // counts on the lowered limit.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

// The names in a directory, hidden ones (a temporary copy) included.
std::vector<std::string> NamesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  // The iterator gives the names in no fixed order; sorted, two listings can be compared with ==.
  std::sort(names.begin(), names.end());
  return names;
}

// The last line gets its CR LF too: {"a", "b"} gives "a\r\nb\r\n", and an empty list gives an
// empty string.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

class FileCommandsTest : public EditorTest {
 protected:
  // True when some key was read while the text stood at (row, column).
  bool ShownAtAKey(int row, int column, const std::string& text) const {
    return std::any_of(harness.terminal.screensAtKeys.begin(), harness.terminal.screensAtKeys.end(),
                       [&](const Screen& screen) {
                         return ScreenHarness::TextOf(screen, row, column, static_cast<int>(text.size())) == text;
                       });
  }
  bool Presented(int row, int column, const std::string& text) const {
    return std::any_of(harness.terminal.presentedScreens.begin(), harness.terminal.presentedScreens.end(),
                       [&](const Screen& screen) {
                         return ScreenHarness::TextOf(screen, row, column, static_cast<int>(text.size())) == text;
                       });
  }
  static Keys Save(const std::string& name) { return Keys().press(dos::F10).type(name + "\r"); }
};

TEST_F(FileCommandsTest, ANewDocumentIsSavedWithLfLineEndsAPageBreakAsAFormFeed) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::string bytes;
  } cases[] = {
      {"three lines keep their trailing spaces", {"one  ", "two", "three   "}, "one  \ntwo\nthree   \n"},
      {"a page break is written as a form feed", {"before", "\f", "after"}, "before\n\f\nafter\n"},
      {"an empty line stays", {"", "x"}, "\nx\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("OUT.TXT");
    Document(c.lines);
    Run(Save("OUT.TXT"));
    EXPECT_EQ(ReadFile("OUT.TXT"), c.bytes);
    EXPECT_EQ(editor.DocumentName, "OUT.TXT");
    EXPECT_EQ(Lines(), c.lines);
  }
}

TEST_F(FileCommandsTest, ALoadedFormFeedShowsAsTheMarkerLineAndIsSavedAsAFormFeed) {
  const std::string bytes = "Chapter 1\r\n\f\r\nChapter 2\r\n";
  WriteFile("CHAPTERS.TXT", bytes);
  Document({});
  Run(Keys().press(dos::F8).type("CHAPTERS.TXT\r").press(dos::Down).press(dos::Down));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Chapter 1", "\f", "Chapter 2"}));
  EXPECT_EQ(ShownText(4, 2, static_cast<int>(PageBreakText.size())), PageBreakText);
  Run(Keys().press(dos::F10).type("\ry"));
  EXPECT_EQ(ReadFile("CHAPTERS.TXT"), bytes);
  // A marker line a document saved before holds stays its text.
  const std::string marker = "before\n\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90Pg Brk\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90\nafter\n";
  WriteFile("OLD.TXT", marker);
  Run(Keys().press(dos::F8).type("OLD.TXT\r").press(dos::Down).press(dos::Down).press(dos::F10).type("\ry"));
  EXPECT_EQ(ReadFile("OLD.TXT"), marker);
}

TEST_F(FileCommandsTest, OverlayQuestionOnlyYesReplacesButTheNameChangesAnyway) {
  const struct {
    const char* what;
    std::string answer;
    bool replaced;
  } cases[] = {{"Y", "Y", true}, {"y", "y", true}, {"n", "n", false}, {"Esc", "\x1b", false}, {"Enter", "\r", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("OLD.TXT", "old\r\n");
    editor.DocumentName.clear();  // a new document each time, written in the new document's form
    Document({"new"});
    Run(Keys().press(dos::F10).type("OLD.TXT\r" + c.answer));
    EXPECT_TRUE(ShownAtAKey(9, 24, "Overlay existing file?  Y/N"));
    EXPECT_EQ(ReadFile("OLD.TXT"), c.replaced ? "new\n" : "old\r\n");
    EXPECT_EQ(editor.DocumentName, "OLD.TXT");
    EXPECT_EQ(ShownText(9, 24, 27), std::string(27, ' '));  // the screen restored
    EXPECT_EQ(ShownText(1, 1, 4), "OLD.");                  // the prompt row cleared, the name on it again
  }
}

TEST_F(FileCommandsTest, SaveLeftWithEscOrAnEmptyNameWritesNothing) {
  const struct {
    const char* what;
    Keys keys;
    std::string name;
  } cases[] = {
      {"Esc keeps what was typed as the name", Keys().press(dos::F10).type("TYPED.TXT\x1b"), "TYPED.TXT"},
      {"an empty name", Keys().press(dos::F10).type("\r"), ""},
      {"blanks only", Keys().press(dos::F10).type("   \r"), "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Document({"text"});
    // The whole listing is compared instead of one name, so a file under any name would be
    // noticed, be it blank or that of a temporary copy.
    const auto before = NamesIn(".");
    Run(c.keys);
    EXPECT_EQ(NamesIn("."), before);
    EXPECT_EQ(editor.DocumentName, c.name);
  }
}

TEST_F(FileCommandsTest, NamesLongerThanThirtyColumnsAreSavedWhole) {
  const std::string names[] = {
      "a-document-name-of-forty-five-characters.TXT",                    // fits the widened field
      "a-document-name-that-is-longer-than-the-whole-name-field-of-row-1.TXT",  // lies beyond it
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Document({"kept whole"});
    editor.DocumentName = name;
    Run(Keys().press(dos::F10).type("\r"));
    EXPECT_EQ(editor.DocumentName, name);
    EXPECT_EQ(ReadFile(name), "kept whole\n");
  }
  // End puts the cursor behind the name shown; what is typed then is added there, no letter of End stays.
  Document({"x"});
  editor.DocumentName = "NOTES";
  Run(Keys().press(dos::F10).press(dos::End).type(".TXT\r"));
  EXPECT_EQ(editor.DocumentName, "NOTES.TXT");
  EXPECT_EQ(ReadFile("NOTES.TXT"), "x\n");
}

TEST_F(FileCommandsTest, LoadReplacesTheDocumentAndNamesIt) {
  WriteFile("NEW.TXT", "first\r\nsecond\r\n");
  Document(Numbered(10));
  editor.DocumentName = "OLD.TXT";
  Run(Keys().press(dos::Down, 3).press(dos::F8).press(dos::Del, 7).type("NEW.TXT\r"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(editor.DocumentName, "NEW.TXT");
  EXPECT_EQ(editor.CurrentLine, 1);
  EXPECT_EQ(editor.CursorRow, 3);
  EXPECT_EQ(ShownText(3, 2, 5), "first");
}

TEST_F(FileCommandsTest, LoadLeftOrFailingKeepsTheDocumentAndItsName) {
  const struct {
    const char* what;
    Keys keys;
    std::string window;  // the failure window's text, or "" for none
  } cases[] = {
      {"Esc", Keys().press(dos::F8).type("OTHER\x1b"), ""},
      {"an empty name", Keys().press(dos::F8).press(dos::Del, 7).type("\r"), ""},
      {"a missing file is named", Keys().press(dos::F8).press(dos::Del, 7).type("MISSING.TXT\r "),
       "Cannot find file MISSING.TXT"},
      {"a directory is no file", Keys().press(dos::F8).press(dos::Del, 7).type("SUBDIR\r "), "  Error #  75: path or file access error"},
      // Opens as a regular file, but reading its first bytes fails with EIO.
      {"a file that opens but cannot be read",
       Keys().press(dos::F8).press(dos::Del, 7).type("/proc/self/mem\r "), "  Error #  57: device input/output error"},
  };
  fs::create_directory("SUBDIR");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Document({"one", "two", "three"});
    editor.DocumentName = "OLD.TXT";
    Run(c.keys);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(editor.DocumentName, "OLD.TXT");
    if (!c.window.empty()) {
      EXPECT_TRUE(ShownAtAKey(9, 17, c.window));
    }
    EXPECT_EQ(ShownText(3, 2, 3), "one");
  }
}

TEST_F(FileCommandsTest, MergeAppendsAfterTheLastLineAndShowsLineOne) {
  WriteFile("TWO.TXT", "merged 1\r\nmerged 2\r\n");
  Document(Numbered(5));
  editor.DocumentName = "DOC.TXT";
  Run(Keys().press(dos::Down, 2).press(dos::F9).type("TWO.TXT\r"));
  // EndLine is one past the last line. Five lines make it 6, so the merged lines land on 6 and 7
  // and EndLine becomes 8; the second merge of the same two lines below brings it to 10.
  EXPECT_EQ(editor.EndLine, 8);
  EXPECT_EQ(LineText(shared, editor, 6), "merged 1");
  EXPECT_EQ(LineText(shared, editor, 7), "merged 2");
  EXPECT_EQ(LineText(shared, editor, 5), "line 5");
  EXPECT_EQ(editor.DocumentName, "DOC.TXT");
  EXPECT_EQ(editor.CurrentLine, 1);
  EXPECT_EQ(ShownText(3, 2, 6), "line 1");
  // The next merge offers the name typed last.
  Run(Keys().press(dos::F9).type("\r"));
  EXPECT_EQ(editor.MergeName, "TWO.TXT");
  EXPECT_EQ(editor.EndLine, 10);
}

TEST_F(FileCommandsTest, MergeOfAMissingFileNamesTheMergeFileAndKeepsTheDocument) {
  Document(Numbered(5));
  editor.DocumentName = "DOC.TXT";
  // The space closes the failure window, which would otherwise keep waiting for a key.
  Run(Keys().press(dos::F9).type("NOWHERE.TXT\r "));
  EXPECT_TRUE(ShownAtAKey(9, 17, "Cannot find file NOWHERE.TXT"));
  EXPECT_EQ(Lines(), Numbered(5));
  EXPECT_EQ(editor.DocumentName, "DOC.TXT");
  EXPECT_EQ(ShownText(9, 17, 20), std::string(20, ' '));  // the window is gone after its key
}

// Each failure: the window says what failed, the old file keeps every byte, no temporary copy is left, and
// the document is there as it was.
class FailedSaveTest : public FileCommandsTest {
 protected:
  // The directory must be the one given to Prepare, because NamesBefore was listed there.
  // Comparing the two listings is what finds a temporary copy or a new file left behind.
  void ExpectFailedSave(const fs::path& directory, const std::string& window) {
    EXPECT_TRUE(ShownAtAKey(9, 17, window));
    EXPECT_EQ(ReadFile(directory / "OLD.TXT"), OldBytes);
    EXPECT_EQ(NamesIn(directory), NamesBefore);
    EXPECT_EQ(Lines(), NewLines());
    EXPECT_EQ(ShownText(3, 2, 8), "new line");
  }
  // Each line has 24 characters and CR LF, so the document takes 200 * 26 = 5200 bytes. That is
  // well over the 1000 bytes the full-disk tests allow, while the 31 bytes of OldBytes fit under
  // them.
  static std::vector<std::string> NewLines() { return std::vector<std::string>(200, "new line of the document"); }
  void Prepare(const fs::path& directory) {
    fs::create_directories(directory);
    WriteFile(directory / "OLD.TXT", OldBytes);
    // Listed after OLD.TXT is written, so that the file counts as present before the save.
    NamesBefore = NamesIn(directory);
    Document(NewLines());
  }
  const std::string OldBytes = CrLf({"the old file", "stays as it was"});
  std::vector<std::string> NamesBefore;
};

TEST_F(FailedSaveTest, AFullDiskLeavesTheOldFile) {
  Prepare(".");
  {
    const FileSizeLimit limit(1000);
    Run(Keys().press(dos::F10).type("OLD.TXT\ry "));
  }
  ExpectFailedSave(".", "  Error #  61: disk full");
}

TEST_F(FailedSaveTest, AFullDiskLeavesAHardLinkedFileAsItWasWrittenInPlace) {
  Prepare(".");
  fs::create_hard_link("OLD.TXT", "LINK.TXT");
  NamesBefore = NamesIn(".");
  {
    const FileSizeLimit limit(1000);
    Run(Keys().press(dos::F10).type("OLD.TXT\ry "));
  }
  ExpectFailedSave(".", "  Error #  61: disk full");
  EXPECT_EQ(ReadFile("LINK.TXT"), OldBytes);
}

TEST_F(FailedSaveTest, AReadOnlyFileIsNotReplaced) {
  Prepare(".");
  fs::permissions("OLD.TXT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Run(Keys().press(dos::F10).type("OLD.TXT\ry "));
  ExpectFailedSave(".", "  Error #  70: permission denied");
}

TEST_F(FailedSaveTest, AReadOnlyDirectoryTakesNoNewFile) {
  Prepare("LOCKED");
  {
    const OrdinaryUser user({"LOCKED", "LOCKED/OLD.TXT"});
    if (!user.problem().empty()) GTEST_SKIP() << user.problem();
    fs::permissions("LOCKED", fs::perms::owner_read | fs::perms::owner_exec);
    Run(Keys().press(dos::F10).type("LOCKED/NEW.TXT\r "));
    fs::permissions("LOCKED", fs::perms::owner_all);
  }
  ExpectFailedSave("LOCKED", "  Error #  70: permission denied");
}

TEST_F(FileCommandsTest, AHardLinkedFileIsWrittenInPlace) {
  WriteFile("OLD.TXT", "old\r\n");
  fs::create_hard_link("OLD.TXT", "LINK.TXT");
  Document({"new"});
  Run(Keys().press(dos::F10).type("OLD.TXT\ry"));
  EXPECT_EQ(ReadFile("LINK.TXT"), "new\n");
  EXPECT_EQ(NamesIn("."), (std::vector<std::string>{"LINK.TXT", "OLD.TXT"}));
}

// The old bytes are kept in the user's own state directory meanwhile: the desk is not the user's either.
TEST_F(FileCommandsTest, AFileInAReadOnlyDirectoryIsWrittenInPlace) {
  fs::create_directory("LOCKED");
  WriteFile("LOCKED/OLD.TXT", "old\r\n");
  fs::create_directory("STATE");
  const ScopedEnvironment state("XDG_STATE_HOME", fs::absolute("STATE").string());
  Document({"new"});
  {
    const OrdinaryUser user({"LOCKED", "LOCKED/OLD.TXT", "STATE"});
    if (!user.problem().empty()) GTEST_SKIP() << user.problem();
    fs::permissions("LOCKED", fs::perms::owner_read | fs::perms::owner_exec);
    Run(Keys().press(dos::F10).type("LOCKED/OLD.TXT\ry"));
    fs::permissions("LOCKED", fs::perms::owner_all);
  }
  EXPECT_EQ(ReadFile("LOCKED/OLD.TXT"), "new\n");
  EXPECT_EQ(NamesIn("LOCKED"), std::vector<std::string>{"OLD.TXT"});
}

TEST_F(FileCommandsTest, AFileOfMoreThan4000LinesLoadsItsFirst4000SaysSoAndSavesThemAll) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 4100; ++n) lines.push_back("line " + std::to_string(n) + std::string(60, '.'));
  WriteFile("BIG.TXT", CrLf(lines));
  harness.terminal.recordScreensAtKeys = false;
  Document({});
  harness.terminal.recordPresents = true;
  Run(Keys().press(dos::F8).type("BIG.TXT\r"));
  EXPECT_TRUE(Presented(9, 9, "100 lines of the file were not loaded: the document has no room."));
  EXPECT_EQ(editor.EndLine, 4001);
  // The lines not loaded are written back behind the document, under its name or another.
  Run(Keys().press(dos::Home).type("X").press(dos::F10).press(dos::Del, 10).type("COPY.TXT\r"));
  lines[0] = "X" + lines[0].substr(1);
  EXPECT_EQ(ReadFile("COPY.TXT"), CrLf(lines));
  // A merge says how many it could not take.
  Run(Keys().press(dos::F9).type("BIG.TXT\r"));
  EXPECT_TRUE(Presented(9, 9, "4100 lines of the file could not be merged:"));
}

}  // namespace
}  // namespace sd::test
