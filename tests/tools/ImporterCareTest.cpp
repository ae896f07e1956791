// The importer as careful with what it is given as the program: only regular files of a Bible listing's size
// are read, control bytes of its input and arguments reach the terminal escaped, a target it may not replace is
// refused before anything is read, a file-size limit is a failed write, and a SWORD import killed while it
// writes leaves the old translation whole (its leftovers go at the next run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness/ChildProcess.h"
#include "harness/ScopedEnvironment.h"
#include "harness/SystemCallStops.h"
#include "tools/DirectoryFiles.h"
#include "tools/whole_directory.h"

namespace sd {
namespace {

namespace fs = std::filesystem;

using test::FilesIn;
using test::ReadFile;
using test::ProcessRun;
using test::WriteFile;

ProcessRun RunImporter(const std::vector<std::string>& args, const std::function<void()>& inChild = {}) {
  return test::RunProcess(SCROLLDESK_IMPORTER, args, {.mergeErrors = true, .inChild = inChild});
}

// The names beside the target that belong to its new directories.
std::vector<std::string> Leftovers(const fs::path& target) {
  std::vector<std::string> names;
  const std::string prefix = tools::NewDirectoryPrefix(target);
  for (const auto& entry : fs::directory_iterator(target.parent_path()))
    if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename().string());
  return names;
}

constexpr const char* NoSuchModule = "noSuchModule";
constexpr const char* NoModuleMessage = "no SWORD Bible module named";

class ImporterCare : public testing::Test {
 protected:
  test::ScratchDirectory directory_;
  const fs::path root_ = directory_.path();
};

TEST_F(ImporterCare, ReadsOnlyRegularFilesOfABibleListingsSize) {
  ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(root_ / "directory");
  {
    std::ofstream huge(root_ / "huge");
  }
  fs::resize_file(root_ / "huge", std::uintmax_t{65} << 20);  // sparse: nothing is written
  const struct {
    fs::path from;
    const char* message;
  } cases[] = {
      {"/dev/zero", "/dev/zero is not a regular file (a device, a FIFO or a directory); only files are read"},
      {root_ / "fifo", "fifo is not a regular file"},
      {root_ / "directory", "directory is not a regular file"},
      {root_ / "huge", "huge is larger than 64 MB, far more than any Bible text; it is not read"},
  };
  // An importer that opened the FIFO would wait for a writer for ever: it is ended after a while instead.
  const auto endInTime = [] { ::alarm(60); };
  for (const auto& c : cases) {
    const ProcessRun run = RunImporter({"--from", c.from.string(), (root_ / "desk").string()}, endInTime);
    EXPECT_EQ(run.status, 1) << c.from;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(root_ / "desk")) << c.from << ": a failed run made the book directory";
  }
}

TEST_F(ImporterCare, ControlBytesOfItsInputAndArgumentsAreShownEscaped) {
  WriteFile(root_ / "title.txt", "\x1b]0;PWNED\a\n  1 x\n");
  const struct {
    std::vector<std::string> args;
    const char* shown;
  } cases[] = {
      {{"--from", (root_ / "title.txt").string(), (root_ / "desk").string()}, "\"\\x1B]0;PWNED\\x07\" is neither"},
      {{"--from", (root_ / "a\x1b[2Jb").string(), (root_ / "desk").string()}, "cannot read "},
      {{"--frobnicate\x1b[2J", (root_ / "desk").string()}, "unknown option --frobnicate\\x1B[2J"},
      {{"--sword", "no\x9bSuch", "--info"}, "no SWORD Bible module named no\\x9BSuch"},
  };
  for (const auto& c : cases) {
    const ProcessRun run = RunImporter(c.args);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\a'), std::string::npos) << run.out;
  }
}

// Each target is refused with its reason, not with the unknown module's: the module was never looked for.
TEST_F(ImporterCare, ATargetThatCannotBeReplacedIsRefusedBeforeTheModuleIsRead) {
  const fs::path readOnly = root_ / "read-only", foreign = root_ / "foreign", lockedIn = root_ / "locked" / "WEB";
  fs::create_directories(readOnly);
  WriteFile(readOnly / "BOOK01", "01:01 old\r\n");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_directories(foreign);
  WriteFile(foreign / "BOOK01", "01:01 old\r\n");
  WriteFile(foreign / "NOTES.TXT", "the user's own notes\r\n");
  WriteFile(root_ / "file", "a file\n");
  fs::create_directories(lockedIn.parent_path());
  fs::permissions(lockedIn.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--sword", NoSuchModule, readOnly.string()}, readOnly.string() + " is read-only: its files are not replaced"},
      {{"--from", "/dev/zero", readOnly.string()}, readOnly.string() + " is read-only: its books are not replaced"},
      {{"--sword", NoSuchModule, foreign.string()},
       "holds NOTES.TXT, which is not the importer's: a translation is imported into a directory of its own"},
      {{"--sword", NoSuchModule, (root_ / "file").string()}, (root_ / "file").string() + " is not a directory"},
      {{"--sword", NoSuchModule, lockedIn.string()}, " is read-only: " + lockedIn.string() + " cannot be made"},
  };
  for (const auto& c : cases) {
    const ProcessRun run = RunImporter(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(NoModuleMessage), std::string::npos) << run.out;
  }
  EXPECT_EQ(FilesIn(readOnly), (std::map<std::string, std::string>{{"BOOK01", "01:01 old\r\n"}}));
  EXPECT_EQ(FilesIn(foreign).size(), 2u);
  EXPECT_EQ(Leftovers(foreign), std::vector<std::string>{});
}

// A write past the file-size limit fails with its message (the signal does not end the importer), and the
// partly written copy is gone.
TEST_F(ImporterCare, AFileSizeLimitIsAFailedWriteThatLeavesNoCopy) {
  std::string listing = "Genesis 1\n";
  for (int verse = 1; verse <= 400; ++verse) listing += "  " + std::to_string(verse) + " " + std::string(60, 'a') + "\n";
  WriteFile(root_ / "listing.txt", listing);
  const ProcessRun run = RunImporter({"--from", (root_ / "listing.txt").string(), (root_ / "desk").string()}, [] {
    const rlimit limit{8192, 8192};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("cannot write " + (root_ / "desk" / "BOOK01").string() + ": File too large"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(FilesIn(root_ / "desk"), (std::map<std::string, std::string>{}));
}

// The fixture's import of a module, or nullopt when it was not imported (the module is not installed).
std::optional<fs::path> ImportedModule(const std::string& module) {
  const fs::path directory = fs::path(SCROLLDESK_SWORD_TEXT) / module;
  if (!fs::is_regular_file(directory / "BOOK66")) return std::nullopt;
  return directory;
}

// Runs the importer and kills it (SIGKILL) as it starts its `count`-th rename, in the midst of writing the books;
// its exit status (128 + the signal), or nullopt when its calls cannot be traced here.
std::optional<int> ImportKilledAtRename(const std::vector<std::string>& args, int count) {
  // The library's many small allocations: without their stacks recorded the sanitizer build reads a module in a
  // fraction of the time.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const test::ScopedEnvironment sanitizer("ASAN_OPTIONS",
                                          (asan && *asan ? std::string(asan) + ":" : "") + "malloc_context_size=0");
  int renames = 0;
  test::TraceEnd end = test::TraceEnd::Untraceable;
  const ProcessRun run = test::RunProcess(
      SCROLLDESK_IMPORTER, args,
      {.mergeErrors = true, .inChild = test::StopForTracer(test::RenameCalls), .started = [&](int pid) {
         end = test::KillAtSystemCall(pid, [&](const test::SystemCallStop& stop) { return stop.entry && ++renames == count; });
       }});
  if (end == test::TraceEnd::Untraceable) return std::nullopt;
  return run.status;
}

TEST_F(ImporterCare, ASwordImportKilledWhileItWritesLeavesTheOldTranslationWhole) {
  const std::optional<fs::path> old = ImportedModule("engKJV2006eb");
  if (!old || !ImportedModule("spaRV1909eb")) GTEST_SKIP() << "the SWORD modules engKJV2006eb and spaRV1909eb are not installed";
  const fs::path target = root_ / "KJV";
  fs::copy(*old, target);
  const std::map<std::string, std::string> before = FilesIn(target);
  ASSERT_EQ(before.size(), 68u);  // 66 books, the book names of the language and the record

  // The 30th rename puts the 30th book in place: 29 of the new translation are written by then.
  const std::optional<int> status = ImportKilledAtRename({"--sword", "spaRV1909eb", target.string()}, 30);
  if (!status) GTEST_SKIP() << "the importer's system calls cannot be traced here";
  ASSERT_EQ(*status, 128 + SIGKILL);
  EXPECT_TRUE(FilesIn(target) == before) << "the target holds books of two translations";
  EXPECT_EQ(Leftovers(target).size(), 1u);

  // The next run removes what the killed one left, whatever becomes of it.
  const ProcessRun next = RunImporter({"--sword", NoSuchModule, target.string()});
  EXPECT_NE(next.out.find(NoModuleMessage), std::string::npos) << next.out;
  EXPECT_EQ(Leftovers(target), std::vector<std::string>{});
  EXPECT_TRUE(FilesIn(target) == before);
}

}  // namespace
}  // namespace sd
