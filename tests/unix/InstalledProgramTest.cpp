// The installed program: this build installed into a prefix of its own and the tree then moved (as an unpacked
// package may be), started in an empty directory with a new home in a real pseudo-terminal. It prepares the
// user's desk on the first start and finds it ready later; the batch search works from any directory; without
// the text package it names the package to install.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/BookTable.h"
#include "../e2e/TerminalSteps.h"
#include "harness/Harness.h"
#include "harness/PtySession.h"
#include "harness/ScopedEnvironment.h"
#include "services/Processes.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Runs a command line through the shell; its exit status.
int Shell(const std::string& commandLine) {
  const int status = std::system(commandLine.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstalledProgram : public ::testing::Test {
 protected:
  ScratchDirectory scratch;
  fs::path prefix = scratch.path() / "moved" / "usr";
  fs::path program = prefix / "bin" / "scroll-desk";
  fs::path home = scratch.path() / "home";
  fs::path userDesk = home / ".local" / "share" / "scroll-desk";
  ScopedEnvironment homeVariable{"HOME", home.string()};
  ScopedEnvironment dataHome{"XDG_DATA_HOME", std::nullopt};
  ScopedEnvironment driveC{"SCROLLDESK_DRIVE_C", std::nullopt};

  void SetUp() override {
    const fs::path installed = scratch.path() / "prefix";
    const fs::path log = scratch.path() / "install.log";
    ASSERT_EQ(Shell(Quoted(SCROLLDESK_CMAKE_COMMAND) + " --install " + Quoted(SCROLLDESK_BUILD_DIR) + " --prefix " +
                    Quoted(installed) + " >" + Quoted(log) + " 2>&1"),
              0)
        << ReadFile(log);
    fs::create_directories(prefix.parent_path());
    fs::rename(installed, prefix);
    fs::create_directories(home);
  }
  fs::path EmptyDirectory(const std::string& name) {
    const fs::path directory = scratch.path() / name;
    fs::create_directories(directory);
    return directory;
  }
};

bool MainScreenShown(const PtySession& session) {
  return session.text(25, 23, 37) == " Scroll-Desk 5.0  *  W O R D  Search ";
}
bool TitleScreenShown(const PtySession& session) {
  return session.text(6, 19, 11) == "SCROLL-DESK" && session.text(22, 11, 21) == " for program choice. ";
}

TEST_F(InstalledProgram, PreparesTheUsersDeskOnceAndSearchesFromAnyDirectory) {
  if (!ProgramOnPath("bible")) GTEST_SKIP() << "the bible program (Debian package bible-kjv) is not installed";
  const fs::path start = EmptyDirectory("start");
  {
    PtySession session(program.string(), {}, start.string());
    // A first run opens on the main screen, after the desk was prepared.
    ASSERT_TRUE(session.waitFor([&] { return MainScreenShown(session); }, std::chrono::seconds(60)))
        << session.output();
    EXPECT_NE(session.output().find("preparing the desk " + userDesk.string()), std::string::npos);
    EXPECT_NE(session.output().find("the desk " + userDesk.string() + " is ready"), std::string::npos);
    QuitFromTheSearchMenu(session);
  }
  const std::optional<BooksPresent> books = BookFilesIn(userDesk.string());
  ASSERT_TRUE(books);
  EXPECT_EQ(std::count(books->begin() + 1, books->end(), true), BookCount);
  for (const char* file : {"MIRACLE.DAT", "PARABLE.DAT", "ORDER.FRM"})
    EXPECT_EQ(ReadFile(userDesk / file), ReadFile(fs::path(SCROLLDESK_SOURCE_DIR) / "data" / file)) << file;
  EXPECT_TRUE(fs::exists(userDesk / "SEARCH.CFG"));
  EXPECT_TRUE(fs::is_empty(start));

  {
    PtySession session(program.string(), {}, start.string());
    ASSERT_TRUE(session.waitFor([&] { return TitleScreenShown(session); })) << session.rowText(6);
    EXPECT_EQ(session.output().find("preparing"), std::string::npos);
    QuitFromTheSearchMenu(session);  // the title screen asks the same on Esc
  }

  const fs::path elsewhere = EmptyDirectory("elsewhere");
  const fs::path out = scratch.path() / "search.out";
  const fs::path err = scratch.path() / "search.err";
  EXPECT_EQ(Shell("cd " + Quoted(elsewhere) + " && " + Quoted(program) + " --search 43 '*loved*' >" + Quoted(out) +
                  " 2>" + Quoted(err)),
            0)
      << ReadFile(err);
  const std::string found = ReadFile(out);
  EXPECT_EQ(found.find("Search String:  loved   Loved \r\nJohn----"), 0u) << found;
  EXPECT_NE(found.find("03:16 For God so loved the world"), std::string::npos);
  EXPECT_NE(found.find("-->  loved   Loved   Total Count: "), std::string::npos);
  EXPECT_EQ(ReadFile(err), "");
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

// A batch command may be the first start: the desk is prepared with its messages on standard error, and
// standard output holds the lookup's lines alone.
TEST_F(InstalledProgram, ABatchLookupAsTheFirstStartWritesOnlyItsLines) {
  if (!ProgramOnPath("bible")) GTEST_SKIP() << "the bible program (Debian package bible-kjv) is not installed";
  const fs::path out = scratch.path() / "lookup.out";
  const fs::path err = scratch.path() / "lookup.err";
  EXPECT_EQ(Shell("cd " + Quoted(EmptyDirectory("start")) + " && " + Quoted(program) + " --lookup Psalms:23:1 >" +
                  Quoted(out) + " 2>" + Quoted(err)),
            0)
      << ReadFile(err);
  EXPECT_EQ(ReadFile(out),
            "Search String:  \r\nPsalms-----------------------------------------------------------------------\r\n"
            "23:01 The LORD is my shepherd; I shall not want.\r\n");
  EXPECT_NE(ReadFile(err).find("66 books, 31102 verses written to " + userDesk.string()), std::string::npos);
}

TEST_F(InstalledProgram, WithoutTheTextPackageItNamesThePackageAndStops) {
  const fs::path start = EmptyDirectory("start");
  const ScopedEnvironment path("PATH", EmptyDirectory("no-programs").string());
  PtySession session(program.string(), {}, start.string());
  EXPECT_EQ(session.waitForExit(), 1);
  EXPECT_EQ(session.output(),
            "scroll-desk: the King James text is not installed: install the Debian package bible-kjv (apt install "
            "bible-kjv), then start scroll-desk again\r\n");
  EXPECT_FALSE(fs::exists(userDesk));
}

}  // namespace
}  // namespace sd::test
