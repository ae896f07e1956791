// The real importer killed with SIGKILL as it puts the book files of a desk in place: before and after each of its
// renames, as a preparation of a named desk that is cut short leaves it. The books there are whole; the next start
// of the program from its build tree names exactly the books missing and fails, and the installed program's start
// completes the desk. A whole import over older books killed the same way leaves every book the old one or the new
// one, whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../services/ServiceTestSupport.h"
#include "common/BookTable.h"
#include "harness/ChildProcess.h"
#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "harness/SystemCallStops.h"
#include "shell/Desk.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

// The King James text's shape, as the importer requires it of the `bible` listing: 66 books, 31102 verses (here
// one chapter a book, the first 16 books one verse longer).
constexpr int VersesPerBook = 471;
constexpr int BooksWithOneMore = 16;

int VersesOf(int book) { return VersesPerBook + (book <= BooksWithOneMore ? 1 : 0); }

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The listing `bible` prints, every verse's text made of `words` and its place.
std::string Listing(const std::string& words) {
  std::string listing;
  for (int book = 1; book <= BookCount; ++book) {
    listing += ShortName(BookDisplayNames[book - 1]) + " 1\n";
    for (int verse = 1; verse <= VersesOf(book); ++verse)
      listing += "  " + std::to_string(verse) + " " + words + " " + std::to_string(book) + "\n";
    listing += "\n";
  }
  return listing;
}

// The book file the importer writes from that listing.
std::string BookBytes(int book, const std::string& words) {
  std::string bytes;
  for (int verse = 1; verse <= VersesOf(book); ++verse)
    bytes += "01:" + TwoDigits(verse) + " " + words + " " + std::to_string(book) + "\r\n";
  return bytes;
}

// Standard error sent to a file for a scope: what the importer says while the desk is prepared stays out of the
// test's output.
class ErrorsToFile {
 public:
  explicit ErrorsToFile(const fs::path& file) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
  }
  ~ErrorsToFile() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  ErrorsToFile(const ErrorsToFile&) = delete;
  ErrorsToFile& operator=(const ErrorsToFile&) = delete;

 private:
  int saved_ = -1;
};

// A directory of the test's own in memory (/dev/shm) where the system has one, else in the scratch directory:
// the importer syncs every book it writes, and 264 imports on a disk would take long for nothing the test
// looks at.
class FastDirectory {
 public:
  explicit FastDirectory(const fs::path& fallback) {
    std::string name = "/dev/shm/scroll-desk-test-XXXXXX";
    if (mkdtemp(name.data()) != nullptr) {
      path_ = name;
      made_ = true;
    } else {
      path_ = fallback;
      fs::create_directories(path_);
    }
  }
  ~FastDirectory() {
    std::error_code ignored;
    if (made_) fs::remove_all(path_, ignored);
  }
  FastDirectory(const FastDirectory&) = delete;
  FastDirectory& operator=(const FastDirectory&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool made_ = false;
};

enum class When { Before, After };

struct Killed {
  TraceEnd end = TraceEnd::Untraceable;
  int renamesDone = 0;
  int status = -1;
};

// A stand-in `bible` that lists the new text, the real importer and the installed data files.
class DeskPreparationFixture : public ::testing::Test {
 protected:
  ScratchDirectory scratch;
  fs::path programs = scratch.path() / "programs";
  std::string searchPath = programs.string() + ":/usr/bin:/bin";
  InstalledFiles installed{(fs::path(SCROLLDESK_SOURCE_DIR) / "data").string(), SCROLLDESK_IMPORTER};
  FastDirectory fast{scratch.path() / "fast"};
  fs::path desk = fast.path() / "desk";
  std::string messages;

  void SetUp() override {
    fs::create_directories(programs);
    WriteFile(scratch.path() / "listing", Listing("new text of"));
    WriteScript(programs / "bible", "exec cat '" + (scratch.path() / "listing").string() + "'\n");
  }

  // Runs the importer with `arguments` and kills it at its `rename`-th rename (from 1), before or after it.
  Killed RunKilled(const std::vector<std::string>& arguments, int rename, When when) {
    // The sanitizer build's leak check cannot run in a traced process: a run let go to its end would fail by it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const ScopedEnvironment sanitizer("ASAN_OPTIONS", (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
    Killed killed;
    int entered = 0;
    ProcessOptions options;
    options.path = searchPath;
    options.inChild = StopForTracer(RenameCalls);
    options.started = [&](int pid) {
      killed.end = KillAtSystemCall(pid, [&](const SystemCallStop& stop) {
        if (stop.entry) ++entered;
        if (!stop.entry) killed.renamesDone = entered;
        return entered == rename && stop.entry == (when == When::Before);
      });
    };
    killed.status = RunProcess(arguments.front(), {arguments.begin() + 1, arguments.end()}, options).status;
    return killed;
  }

  // The start of the installed program in the desk named with --desk.
  bool Start() {
    const ScopedEnvironment path("PATH", searchPath);
    const ErrorsToFile errors(scratch.path() / "importer.err");
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    const bool ready = PrepareDesk({Desk::Kind::Named, desk.string()}, installed, stream);
    std::fclose(stream);
    messages = std::string(buffer, size);
    std::free(buffer);
    return ready;
  }

  void WriteOldBooks() {
    for (int book = 1; book <= BookCount; ++book) WriteFile(desk / BookFileName("", book), BookBytes(book, "old text of"));
  }

  // Every book file there is whole: the new text for the first `renamed` books, `rest` for the others ("" when
  // they are missing).
  void ExpectBooks(int renamed, const std::string& rest) {
    for (int book = 1; book <= BookCount; ++book) {
      const fs::path file = desk / BookFileName("", book);
      const std::string expected = book <= renamed ? BookBytes(book, "new text of") : rest.empty() ? "" : BookBytes(book, rest);
      if (expected.empty()) {
        EXPECT_FALSE(fs::exists(file)) << file;
      } else {
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_TRUE(ReadFile(file) == expected) << file << " is not whole";
      }
    }
  }

  // Nothing but the books and the data files: no temporary copy is left.
  void ExpectOnlyTheDesksFiles() {
    std::vector<std::string> expected{"MIRACLE.DAT", "ORDER.FRM", "PARABLE.DAT"};
    for (int book = 1; book <= BookCount; ++book) expected.push_back(BookFileName("", book));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(desk), expected);
  }
};

using DeskPreparation = DeskPreparationFixture;
class KilledDeskPreparation : public DeskPreparationFixture, public ::testing::WithParamInterface<int> {};

// The preparation's import writes all 66 books with one rename each, and nothing else is renamed.
TEST_F(DeskPreparation, APreparationRenamesEachBookIntoPlaceOnce) {
  fs::create_directories(desk);
  const Killed run = RunKilled(ImporterCommand(installed, desk.string()), BookCount + 1, When::Before);
  if (run.end == TraceEnd::Untraceable) GTEST_SKIP() << "the importer's system calls cannot be traced here";
  EXPECT_EQ(run.end, TraceEnd::LetGo);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.renamesDone, BookCount);
  ExpectBooks(BookCount, "");
}

TEST_P(KilledDeskPreparation, ANamedDeskKilledAtThisRenameIsNamedThenCompleted) {
  const int rename = GetParam();
  for (const When when : {When::Before, When::After}) {
    SCOPED_TRACE(when == When::Before ? "killed before the rename" : "killed after the rename");
    fs::remove_all(desk);
    fs::create_directories(desk);
    const Killed killed = RunKilled(ImporterCommand(installed, desk.string()), rename, when);
    if (killed.end == TraceEnd::Untraceable) GTEST_SKIP() << "the importer's system calls cannot be traced here";
    ASSERT_EQ(killed.end, TraceEnd::Killed);
    EXPECT_EQ(killed.status, 128 + SIGKILL);
    const int renamed = when == When::Before ? rename - 1 : rename;
    EXPECT_EQ(killed.renamesDone, renamed);
    ExpectBooks(renamed, "");

    // The program from its build tree cannot import: it names the books missing, exactly, and stops.
    std::vector<int> missing;
    for (int book = renamed + 1; book <= BookCount; ++book) missing.push_back(book);
    // Killed after the last rename, as it reads the books back, it left a whole desk.
    const ProcessRun lookup = RunBinary({"--lookup", "43:3:16", "--desk", desk.string()});
    if (missing.empty()) {
      EXPECT_EQ(lookup.status, 0) << lookup.err;
    } else {
      EXPECT_EQ(lookup.status, 1);
      EXPECT_NE(lookup.err.find("the desk " + desk.string() + " lacks " + BookFileList(missing) + ";"),
                std::string::npos)
          << lookup.err;
      EXPECT_EQ(lookup.out, "");
    }

    // The installed program's next start completes the desk and says so.
    ASSERT_TRUE(Start()) << messages;
    if (renamed > 0 && !missing.empty()) {
      EXPECT_NE(messages.find("the desk " + desk.string() + " lacks " + BookFileList(missing) + ": importing them"),
                std::string::npos)
          << messages;
    }
    EXPECT_NE(messages.find("the desk " + desk.string() + " is ready"), std::string::npos) << messages;
    ExpectBooks(BookCount, "");
    ExpectOnlyTheDesksFiles();
  }
}

// The user imports the text again over a desk of older books, and the import is killed: every book is the old
// one or the new one, whole, and the desk, holding all 66, starts as it is.
TEST_P(KilledDeskPreparation, AWholeImportKilledAtThisRenameLeavesEveryBookOldOrNew) {
  const int rename = GetParam();
  for (const When when : {When::Before, When::After}) {
    SCOPED_TRACE(when == When::Before ? "killed before the rename" : "killed after the rename");
    fs::remove_all(desk);
    fs::create_directories(desk);
    WriteOldBooks();
    const Killed killed = RunKilled({SCROLLDESK_IMPORTER, desk.string()}, rename, when);
    if (killed.end == TraceEnd::Untraceable) GTEST_SKIP() << "the importer's system calls cannot be traced here";
    ASSERT_EQ(killed.end, TraceEnd::Killed);
    const int renamed = when == When::Before ? rename - 1 : rename;
    ExpectBooks(renamed, "old text of");

    ASSERT_TRUE(Start()) << messages;
    EXPECT_EQ(messages.find("importing"), std::string::npos) << messages;
    ExpectBooks(renamed, "old text of");
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRename, KilledDeskPreparation, ::testing::Range(1, BookCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Rename" + std::to_string(info.param); });

}  // namespace
}  // namespace sd::test
