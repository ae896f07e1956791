// Another instance in the same desk saves the document's file while it is being edited: the editor's save
// over it asks "FILE CHANGED ON DISK SINCE IT WAS LOADED. OVERWRITE? (Y/N)" instead of the overlay question;
// Y writes this document, any other key keeps the other's bytes, the document and the screen.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "editor/ChangedOnDisk.h"
#include "editor/EditorFixture.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view OverlayQuestion = "Overlay existing file?  Y/N";

struct stat StatusOf(const char* path) {
  struct stat info{};
  EXPECT_EQ(stat(path, &info), 0) << path;
  return info;
}

// Gives the file the access and modification times of `earlier`, the modification time moved by `nanoseconds`
// (as a write within the same second may leave it).
void PutTimes(const char* path, const struct stat& earlier, long nanoseconds = 0) {
  timespec times[2] = {earlier.st_atim, earlier.st_mtim};
  times[1].tv_nsec = (times[1].tv_nsec + nanoseconds) % 1'000'000'000;
  EXPECT_EQ(utimensat(AT_FDCWD, path, times, 0), 0) << path;
}

// The ways another program leaves the file: each differs from the old state in one thing only.
struct OtherChange {
  const char* what;
  void (*change)();
};
const OtherChange OtherChanges[] = {
    {"rewritten in place, same size, a nanosecond later",
     [] {
       const struct stat old = StatusOf("DOC2.TXT");
       WriteFile("DOC2.TXT", "A's!\r\n");
       PutTimes("DOC2.TXT", old, 1);
     }},
    {"replaced by a renamed copy of the same size and time",
     [] {
       WriteFile("DOC2.NEW", "A's!\r\n");
       PutTimes("DOC2.NEW", StatusOf("DOC2.TXT"));
       fs::rename("DOC2.NEW", "DOC2.TXT");
     }},
    {"grown in place, its time put back",
     [] {
       const struct stat old = StatusOf("DOC2.TXT");
       WriteFile("DOC2.TXT", "from A\r\nmore\r\n");
       PutTimes("DOC2.TXT", old);
     }},
};

class ChangedOnDiskTest : public EditorTest {
 protected:
  // The document DOC2.TXT loaded from a file holding "base".
  void LoadDocument() {
    WriteFile("DOC2.TXT", "base\r\n");
    editor.DocumentName.clear();
    Document({});
    Run(Keys().press(dos::F8).type("DOC2.TXT\r"));
    ASSERT_EQ(editor.DocumentName, "DOC2.TXT");
  }
  bool ShownAtAKey(int row, int column, std::string_view text) const {
    return std::any_of(harness.terminal.screensAtKeys.begin(), harness.terminal.screensAtKeys.end(),
                       [&](const Screen& screen) {
                         return ScreenHarness::TextOf(screen, row, column, static_cast<int>(text.size())) == text;
                       });
  }
  bool AskedChanged() const { return ShownAtAKey(1, 1, ChangedOnDiskQuestion); }
  bool AskedOverlay() const { return ShownAtAKey(9, 24, OverlayQuestion); }
  // Types B's change at the end of line 1 and saves under the name offered (or `name`), answering.
  void ChangeAndSave(const std::string& answer, const std::string& name = {}) {
    Run(Keys().press(dos::End).type("B"));
    harness.terminal.screensAtKeys.clear();
    Run(name.empty() ? Keys().press(dos::F10).type("\r" + answer)
                     : Keys().press(dos::F10).press(dos::Del, 60).type(name + "\r" + answer));
  }
  // The screen when F10 was read.
  const Screen& ScreenBeforeSave() const { return harness.terminal.screensAtKeys.front(); }
};

TEST_F(ChangedOnDiskTest, OnlyYesOverwritesAnotherChangeAndAnyOtherKeyKeepsItTheDocumentAndTheScreen) {
  const struct {
    const char* what;
    std::string answer;
    bool overwritten;
  } answers[] = {{"Y", "Y", true}, {"y", "y", true}, {"N", "N", false}, {"Esc", "\x1b", false}};
  for (const OtherChange& other : OtherChanges) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(other.what) + ", " + a.what);
      LoadDocument();
      other.change();
      const std::string othersBytes = ReadFile("DOC2.TXT");
      ChangeAndSave(a.answer);
      EXPECT_TRUE(AskedChanged());
      EXPECT_FALSE(AskedOverlay());  // one question, never two
      EXPECT_EQ(ReadFile("DOC2.TXT"), a.overwritten ? "baseB\r\n" : othersBytes);
      EXPECT_EQ(editor.unsavedChanges, !a.overwritten);
      EXPECT_EQ(LineText(shared, editor, 1), "baseB");
      if (!a.overwritten) {
        for (int row = 1; row <= ScreenRows; ++row)
          EXPECT_EQ(ScreenHarness::RowOf(Shown(), row), ScreenHarness::RowOf(ScreenBeforeSave(), row)) << row;
      }
      EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    }
  }
}

// After its own save the document's file is the one saved: a second save asks only the overlay question, and
// a change by another after that is noticed again.
TEST_F(ChangedOnDiskTest, TheEditorsOwnSaveIsTheNewStateToCompareWith) {
  LoadDocument();
  ChangeAndSave("y");
  EXPECT_TRUE(AskedOverlay());
  EXPECT_FALSE(AskedChanged());
  EXPECT_EQ(ReadFile("DOC2.TXT"), "baseB\r\n");
  ChangeAndSave("y");
  EXPECT_TRUE(AskedOverlay());
  EXPECT_FALSE(AskedChanged());
  EXPECT_EQ(ReadFile("DOC2.TXT"), "baseBB\r\n");
  OtherChanges[0].change();
  ChangeAndSave("n");
  EXPECT_TRUE(AskedChanged());
  EXPECT_EQ(ReadFile("DOC2.TXT"), "A's!\r\n");
}

// Not "changed": the file deleted since, another file's name, and a file that was only merged.
TEST_F(ChangedOnDiskTest, ADeletedFileAnotherNameAndAMergedFileGetTheUsualQuestions) {
  LoadDocument();
  fs::remove("DOC2.TXT");
  ChangeAndSave("");
  EXPECT_FALSE(AskedChanged());
  EXPECT_FALSE(AskedOverlay());
  EXPECT_EQ(ReadFile("DOC2.TXT"), "baseB\r\n");

  LoadDocument();
  WriteFile("OTHER.TXT", "other\r\n");
  OtherChanges[2].change();
  ChangeAndSave("y", "OTHER.TXT");
  EXPECT_FALSE(AskedChanged());
  EXPECT_TRUE(AskedOverlay());
  EXPECT_EQ(ReadFile("OTHER.TXT"), "baseB\r\n");

  // Merge leaves the document's file as the loaded one.
  LoadDocument();
  WriteFile("MERGED.TXT", "merged\r\n");
  Run(Keys().press(dos::F9).type("MERGED.TXT\r"));
  WriteFile("MERGED.TXT", "changed since\r\n");
  ChangeAndSave("n", "MERGED.TXT");
  EXPECT_FALSE(AskedChanged());
  EXPECT_TRUE(AskedOverlay());
  OtherChanges[2].change();
  ChangeAndSave("n", "DOC2.TXT");
  EXPECT_TRUE(AskedChanged());
}

}  // namespace
}  // namespace sd::test
