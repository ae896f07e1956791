// A directory replaced whole: the new files take the target's place in one step with its permissions and its
// link; a failure or a kill before that leaves the old files as they were, and the next run removes what a
// killed run left beside the target, and only that.
#include "tools/whole_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/DirectoryFiles.h"
#include "tools/tool_files.h"

namespace sd::tools {
namespace {

namespace fs = std::filesystem;
using test::FilesIn;
using test::ReadFile;
using test::WriteFile;

// The tool's own files here: BOOK and a number.
bool IsBook(std::string_view name) { return name.starts_with("BOOK"); }

class WholeDirectory : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(target_);
    WriteFile(target_ / "BOOK01", "old one");
    WriteFile(target_ / "BOOK02", "old two");
  }

  std::vector<std::string> Beside() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  const std::map<std::string, std::string> old_{{"BOOK01", "old one"}, {"BOOK02", "old two"}};
  test::ScratchDirectory directory_;
  const fs::path root_ = directory_.path();
  const fs::path target_ = root_ / "WEB";
};

TEST_F(WholeDirectory, TheNewFilesTakeThePlaceWholeWithTheTargetsModeAndItsLink) {
  fs::permissions(target_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  fs::create_directory_symlink("WEB", root_ / "current");
  {
    NewDirectory directory(root_ / "current", IsBook);
    const fs::path& written = directory.make();
    WriteFile(written / "BOOK01", "new one");
    WriteFile(written / "BOOK03", "new three");
    EXPECT_TRUE(FilesIn(target_) == old_) << "the target changed before it was replaced";
    directory.putInPlace();
  }
  EXPECT_EQ(FilesIn(target_), (std::map<std::string, std::string>{{"BOOK01", "new one"}, {"BOOK03", "new three"}}));
  EXPECT_EQ(fs::status(target_).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_TRUE(fs::is_symlink(root_ / "current"));
  EXPECT_EQ(Beside(), (std::vector<std::string>{"WEB", "current"}));

  // A target that is not there yet is made, its parents too.
  {
    NewDirectory directory(root_ / "new" / "RV", IsBook);
    WriteFile(directory.make() / "BOOK01", "first");
    directory.putInPlace();
  }
  EXPECT_EQ(ReadFile(root_ / "new" / "RV" / "BOOK01"), "first");
  EXPECT_EQ(Beside(), (std::vector<std::string>{"WEB", "current", "new"}));
}

TEST_F(WholeDirectory, AFailureBeforeThePlacingLeavesTheOldFilesAndNothingBeside) {
  EXPECT_THROW(
      {
        NewDirectory directory(target_, IsBook);
        WriteFile(directory.make() / "BOOK01", "new one");
        throw ToolError("cannot write: no space left on the drive");
      },
      ToolError);
  EXPECT_TRUE(FilesIn(target_) == old_);
  // The parents made for a new target go with it.
  EXPECT_THROW(
      {
        NewDirectory directory(root_ / "a" / "b" / "RV", IsBook);
        directory.make();
        throw ToolError("the module has no Genesis");
      },
      ToolError);
  EXPECT_EQ(Beside(), std::vector<std::string>{"WEB"});
}

// What the run that was killed left is removed by the next; a directory of that name that holds a file the tool
// does not write, and one that a run still working holds locked, stay.
TEST_F(WholeDirectory, AKilledRunLeavesTheOldFilesAndTheNextRunRemovesItsLeftoversOnly) {
  const pid_t child = fork();
  if (child == 0) {
    NewDirectory directory(target_, IsBook);
    WriteFile(directory.make() / "BOOK01", "new one");
    ::raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_TRUE(FilesIn(target_) == old_);
  const std::vector<std::string> left = Beside();
  ASSERT_EQ(left.size(), 2u);
  const std::string prefix = NewDirectoryPrefix(target_);
  EXPECT_TRUE(left[0].starts_with(prefix)) << left[0];

  const fs::path foreign = root_ / (prefix + "notes1"), working = root_ / (prefix + "busy22");
  fs::create_directory(foreign);
  WriteFile(foreign / "NOTES.TXT", "not the tool's");
  fs::create_directory(working);
  const int lock = ::open(working.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  {
    NewDirectory next(target_, IsBook);
  }
  ::close(lock);
  std::vector<std::string> expected{foreign.filename().string(), working.filename().string(), "WEB"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Beside(), expected);
  EXPECT_TRUE(FilesIn(target_) == old_);
}

}  // namespace
}  // namespace sd::tools
