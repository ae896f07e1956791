// The desk at start: which directory the program works in, the --desk option, the user's own desk under the
// XDG rules, the install tree found from the program's location, and preparing a desk with a stand-in importer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "../services/ServiceTestSupport.h"
#include "common/BookTable.h"
#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "shell/CommandLine.h"
#include "shell/Desk.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;
using Kind = Desk::Kind;

TEST(DeskTest, ChooseDeskFollowsTheStartRules) {
  const InstalledFiles installed{"/usr/share/scroll-desk", "/usr/bin/scroll-desk-import"};
  struct Case {
    const char* what;
    std::string deskOption;
    bool bookDirectoryNamed;
    bool holdsBooks;
    bool ownDirectory;
    bool installed;
    std::string userDesk;
    Kind expected;
  } cases[] = {
      {"--desk comes first", "/d", true, true, false, false, "/u", Kind::Named},
      {"a directory of the user's with book files is a desk", "", false, true, true, true, "/u",
       Kind::WorkingDirectory},
      {"book files in a directory others may write make no desk", "", false, true, false, true, "/u",
       Kind::UserDesk},
      {"drive C named elsewhere", "", true, false, false, true, "/u", Kind::WorkingDirectory},
      {"the build tree has nothing to prepare from", "", false, false, true, false, "/u", Kind::WorkingDirectory},
      {"no home directory known", "", false, false, true, true, "", Kind::WorkingDirectory},
      {"anywhere else: the user's desk", "", false, false, true, true, "/u", Kind::UserDesk},
  };
  for (const Case& c : cases) {
    DeskFacts facts{c.deskOption, c.bookDirectoryNamed, c.holdsBooks, c.ownDirectory, std::nullopt, c.userDesk};
    if (c.installed) facts.installed = installed;
    const Desk desk = ChooseDesk(facts);
    EXPECT_EQ(desk.kind, c.expected) << c.what;
    const std::string expectedDirectory =
        c.expected == Kind::Named ? c.deskOption : c.expected == Kind::UserDesk ? c.userDesk : "";
    EXPECT_EQ(desk.directory, expectedDirectory) << c.what;
  }
}

// A planted BOOK01 in a directory that others may write is no desk: the start goes to the user's own desk.
TEST(DeskTest, OnlyTheUsersOwnDirectoryIsADeskByItsBookFiles) {
  ScratchDirectory scratch;
  // Some other user, by a number no account has.
  constexpr uid_t OtherUser = 54321;
  struct Case {
    const char* what;
    fs::perms mode;
    bool otherUsers;  // owned by another user (made so when run as root)
    bool isDesk;
  } cases[] = {
      {"the user's own directory", fs::perms(0755), false, true},
      {"the user's own, read-only", fs::perms(0555), false, true},
      {"sticky and world-writable, as /tmp", fs::perms(01777), false, false},
      {"world-writable", fs::perms(0757), false, false},
      {"group-writable", fs::perms(0775), false, false},
      {"a group's shared desk (setgid, group-writable)", fs::perms(02775), false, false},
      {"another user's directory", fs::perms(0755), true, false},
  };
  const InstalledFiles installed{"/usr/share/scroll-desk", "/usr/bin/scroll-desk-import"};
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path directory = scratch.path() / ("start" + std::to_string(++number));
    fs::create_directory(directory);
    WriteFile(directory / "BOOK01", "01:01 planted\r\n");
    fs::permissions(directory, c.mode);
    if (c.otherUsers) {
      if (geteuid() != 0) {
        std::printf("skipped: %s: only root can give a directory to another user\n", c.what);
        continue;
      }
      ASSERT_EQ(::chown(directory.c_str(), OtherUser, OtherUser), 0);
    }
    fs::current_path(directory);
    DeskFacts facts = DeskFactsNow("", false);
    fs::current_path(scratch.path());
    EXPECT_TRUE(facts.workingDirectoryHoldsBooks);
    EXPECT_EQ(facts.workingDirectoryIsOwn, c.isDesk);
    // As for the installed program, which could go to the user's own desk.
    facts.installed = installed;
    facts.userDesk = "/u";
    const Desk desk = ChooseDesk(facts);
    EXPECT_EQ(desk.kind, c.isDesk ? Kind::WorkingDirectory : Kind::UserDesk);
    // Passed over, the directory is named with the way to work there after all.
    const std::string note = PassedOverNote(facts, desk, directory.string());
    EXPECT_EQ(note.empty(), c.isDesk) << note;
    if (!c.isDesk) {
      EXPECT_NE(note.find("--desk " + directory.string()), std::string::npos) << note;
    }
    fs::permissions(directory, fs::perms(0755));
  }
}

TEST(DeskTest, UserDeskFollowsXdgDataHomeOnlyWhenItIsAbsolute) {
  struct Case {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
  } cases[] = {
      {"/data", "/home/ann", "/data/scroll-desk"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/scroll-desk"},
      {"", "/home/ann", "/home/ann/.local/share/scroll-desk"},
      {std::nullopt, "/home/ann", "/home/ann/.local/share/scroll-desk"},
  };
  for (const Case& c : cases) {
    // An empty optional stands for a variable that is not set, which is a different case from one
    // set to an empty string. Both lead to the same fallback below HOME.
    ScopedEnvironment data("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(UserDeskDirectory(), c.expected) << c.xdgDataHome.value_or("(unset)");
  }
}

TEST(DeskTest, TheInstallTreeIsFoundBesideTheProgramWhereverItLies) {
  ScratchDirectory scratch;
  fs::create_directories("moved/tree/bin");
  // A bin directory alone is not an install tree; the share/scroll-desk directory beside it makes
  // it one.
  EXPECT_FALSE(InstalledFilesBeside((scratch.path() / "moved/tree/bin").string()));
  fs::create_directories("moved/tree/share/scroll-desk");
  const std::optional<InstalledFiles> found = InstalledFilesBeside((scratch.path() / "moved/tree/bin").string());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->dataDirectory, (scratch.path() / "moved/tree/share/scroll-desk").string());
  // No importer was created here, so its path is worked out from the program's directory without a
  // check that the file exists. A missing importer shows up only when a desk is prepared.
  EXPECT_EQ(found->importer, (scratch.path() / "moved/tree/bin/scroll-desk-import").string());
}

TEST(DeskTest, DeskOptionIsTakenOutOfEveryCommandLine) {
  ScratchDirectory scratch;
  // A relative desk is expected as an absolute path below the scratch directory. Neither kjv nor
  // sub is created, so parsing has to resolve "./sub/../kjv" by its text and must not demand that
  // the desk exists.
  const std::string desk = (scratch.path() / "kjv").string();
  struct Case {
    std::vector<std::string> arguments;
    CommandLine::Action action;
    std::string deskDirectory;
    // What is left for the batch search once the option and its value are gone: "43 --desk kjv
    // love" becomes "43", "love", in the same order.
    std::vector<std::string> batchArguments;
    std::string argumentText;
  } cases[] = {
      {{"--desk", "kjv", "x"}, CommandLine::Action::Run, desk, {}, "x"},
      {{"--desk=./sub/../kjv"}, CommandLine::Action::Run, desk, {}, ""},
      {{"--search", "43", "--desk", "kjv", "love"}, CommandLine::Action::BatchSearch, desk, {"43", "love"}, ""},
      // After "--" it is a search string like any other.
      {{"--search", "43", "--", "--desk"}, CommandLine::Action::BatchSearch, "", {"43", "--", "--desk"}, ""},
  };
  for (const Case& c : cases) {
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.action, c.action) << c.arguments.back();
    EXPECT_EQ(parsed.deskDirectory, c.deskDirectory) << c.arguments.back();
    EXPECT_EQ(parsed.batchArguments, c.batchArguments) << c.arguments.back();
    EXPECT_EQ(parsed.argumentText, c.argumentText) << c.arguments.back();
  }
  // Three ways to leave out the value: the option as the last argument, an empty text after the
  // equals sign, and the option last behind a batch search. Each must give the same error.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--desk"}, {"--desk="}, {"--search", "1", "--desk"}}) {
    const CommandLine parsed = ParseCommandLine(bad);
    EXPECT_EQ(parsed.action, CommandLine::Action::BadOption) << bad.back();
    EXPECT_EQ(parsed.error, "--desk needs a directory") << bad.back();
  }
  EXPECT_TRUE(ParseCommandLine({"--lookup", "43:3:16", "--drive-dir=d"}).driveDirectoryGiven);
  // Behind "--" the word is search text, so it must not count as the drive option.
  EXPECT_FALSE(ParseCommandLine({"--search", "43", "--", "--drive-dir"}).driveDirectoryGiven);
}

// A stand-in install tree: data files, an importer that writes the book files a desk lacks up to a last one and
// then exits with a status, logging its arguments, and a directory holding a `bible` program for PATH.
class PrepareDeskTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, and the paths below are built from
  // this one, so it has to stay first.
  ScratchDirectory scratch;
  InstalledFiles installed{(scratch.path() / "share").string(), (scratch.path() / "bin/importer").string()};
  fs::path importerLog = scratch.path() / "importer.log";
  fs::path withBible = scratch.path() / "with-bible";
  fs::path withoutBible = scratch.path() / "without-bible";
  std::string messages;

  void SetUp() override {
    fs::create_directories(installed.dataDirectory);
    for (const char* name : {"MIRACLE.DAT", "PARABLE.DAT", "ORDER.FRM"})
      WriteFile(fs::path(installed.dataDirectory) / name, std::string("installed ") + name);
    fs::create_directories(scratch.path() / "bin");
    WriteImporter(0);
    fs::create_directories(withBible);
    fs::create_directories(withoutBible);
    WriteScript(withBible / "bible", "exit 0\n");
  }
  void WriteImporter(int status, int lastBook = BookCount) {
    WriteScript(installed.importer, "echo \"$@\" >>'" + importerLog.string() + "'\nn=1\nwhile [ $n -le " +
                                        std::to_string(lastBook) +
                                        " ]; do\n"
                                        "  if [ $n -lt 10 ]; then name=BOOK0$n; else name=BOOK$n; fi\n"
                                        "  [ -e \"$2/$name\" ] || echo imported >\"$2/$name\"; n=$((n + 1))\n"
                                        "done\nexit " +
                                        std::to_string(status) + "\n");
  }
  bool Prepare(const Desk& desk, const fs::path& path, bool isInstalled = true) {
    ScopedEnvironment searchPath("PATH", path.string());
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    const bool ready = PrepareDesk(desk, isInstalled ? std::optional(installed) : std::nullopt, stream);
    std::fclose(stream);
    messages = std::string(buffer, size);
    std::free(buffer);
    return ready;
  }
  std::string ImporterCalls() const { return fs::exists(importerLog) ? ReadFile(importerLog) : ""; }
};

TEST_F(PrepareDeskTest, TheUserDeskIsPreparedOnceAndAgainAfterAnInterruptedStart) {
  const std::string desk = (scratch.path() / "home/.local/share/scroll-desk").string();
  ASSERT_TRUE(Prepare({Kind::UserDesk, desk}, withBible)) << messages;
  EXPECT_EQ(ImporterCalls(), "--missing-only " + desk + "\n");
  EXPECT_NE(messages.find("preparing the desk " + desk), std::string::npos) << messages;
  EXPECT_NE(messages.find("the desk " + desk + " is ready"), std::string::npos) << messages;
  EXPECT_TRUE(fs::exists(desk + "/BOOK66"));
  EXPECT_EQ(ReadFile(desk + "/ORDER.FRM"), "installed ORDER.FRM");
  EXPECT_FALSE(fs::exists(desk + "/.ORDER.FRM.new"));

  // Done once: the next start finds the desk ready and says nothing.
  ASSERT_TRUE(Prepare({Kind::UserDesk, desk}, withBible));
  EXPECT_EQ(ImporterCalls(), "--missing-only " + desk + "\n");
  EXPECT_EQ(messages, "");

  // A start that was interrupted left part of the books: the missing ones are imported.
  fs::remove(desk + "/BOOK40");
  ASSERT_TRUE(Prepare({Kind::UserDesk, desk}, withBible));
  EXPECT_EQ(ImporterCalls(), "--missing-only " + desk + "\n--missing-only " + desk + "\n");
  EXPECT_EQ(messages, "scroll-desk: the desk " + desk + " lacks BOOK40: importing them from the King James text; the "
                      "books there are kept\nscroll-desk: the desk " + desk + " is ready\n");
}

// A named desk holding part of the books (a preparation cut short, or a few books of the user's own) is
// completed: the books it lacks are imported, and those there, as the user's own files, are kept.
TEST_F(PrepareDeskTest, ANamedDeskLackingBooksIsCompletedAndKeepsItsOwnFiles) {
  const fs::path desk = scratch.path() / "own";
  fs::create_directories(desk);
  WriteFile(desk / "book43", "03:16 own text\r\n");
  WriteFile(desk / "BOOK44", "01:01 own text\r\n");
  WriteFile(desk / "order.frm", "my own order form");
  ASSERT_TRUE(Prepare({Kind::Named, desk.string()}, withBible)) << messages;
  EXPECT_EQ(ImporterCalls(), "--missing-only " + desk.string() + "\n");
  EXPECT_EQ(messages.find("scroll-desk: the desk " + desk.string() + " lacks BOOK01-BOOK42, BOOK45-BOOK66: "
                          "importing them"),
            0u)
      << messages;
  EXPECT_NE(messages.find("the desk " + desk.string() + " is ready"), std::string::npos) << messages;
  EXPECT_EQ(ReadFile(desk / "book43"), "03:16 own text\r\n");
  EXPECT_EQ(ReadFile(desk / "BOOK44"), "01:01 own text\r\n");
  EXPECT_EQ(ReadFile(desk / "BOOK66"), "imported\n");
  EXPECT_EQ(ReadFile(desk / "order.frm"), "my own order form");
  EXPECT_FALSE(fs::exists(desk / "ORDER.FRM"));  // the user's order.frm is the order form, in any case
  EXPECT_EQ(ReadFile(desk / "MIRACLE.DAT"), "installed MIRACLE.DAT");

  // Whole: the next start says nothing and imports nothing.
  ASSERT_TRUE(Prepare({Kind::Named, desk.string()}, withBible)) << messages;
  EXPECT_EQ(messages, "");
  EXPECT_EQ(ImporterCalls(), "--missing-only " + desk.string() + "\n");
}

// A named desk that lacks books and cannot be completed is never said to be ready: the start names exactly
// the books missing and fails, and the books there and the desk's other files stay as they were.
TEST_F(PrepareDeskTest, ADeskThatCannotBeCompletedNamesTheMissingBooks) {
  const std::string desk = (scratch.path() / "cut-short").string();
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool isInstalled;
    fs::path path;
    std::string said;  // what the message says besides the books missing
    std::string missing;
  } cases[] = {
      {"the text package is missing", [] {}, true, withoutBible, "the King James text is not installed",
       "BOOK30-BOOK66"},
      {"no importer installed", [&] { fs::remove(installed.importer); }, true, withBible, "cannot start the importer",
       "BOOK30-BOOK66"},
      {"the importer fails after BOOK42", [&] { WriteImporter(1, 42); }, true, withBible, "could not be imported",
       "BOOK43-BOOK66"},
      {"the importer ends early and says nothing", [&] { WriteImporter(0, 64); }, true, withBible, "importing them",
       "BOOK65, BOOK66"},
      {"a program run from its build tree", [] {}, false, withBible, "does not import them", "BOOK30-BOOK66"},
      {"a translation from a SWORD module", [&] { WriteFile(fs::path(desk) / ".sword-names", "names\n"); }, true,
       withBible, "import the translation again", "BOOK30-BOOK66"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(desk);
    fs::create_directories(desk);
    for (int book = 1; book <= 29; ++book) WriteFile(desk + "/" + BookFileName("", book), "the desk's own\r\n");
    WriteImporter(0);
    c.arrange();
    EXPECT_FALSE(Prepare({Kind::Named, desk}, c.path, c.isInstalled));
    EXPECT_NE(messages.find(c.said), std::string::npos) << messages;
    // The list ends there: the line ends, or its reason follows.
    const std::string lacking = "the desk " + desk + " lacks " + c.missing;
    EXPECT_TRUE(messages.find(lacking + "\n") != std::string::npos || messages.find(lacking + ";") != std::string::npos ||
                messages.find(lacking + ", and") != std::string::npos)
        << messages;
    EXPECT_EQ(messages.find("is ready"), std::string::npos) << messages;
    EXPECT_EQ(ReadFile(desk + "/BOOK29"), "the desk's own\r\n");
    EXPECT_FALSE(fs::exists(desk + "/MIRACLE.DAT"));
  }
}

TEST_F(PrepareDeskTest, WhatCannotBePreparedIsSaidAndLeavesNothingBehind) {
  const std::string desk = (scratch.path() / "new-desk").string();
  // The text package missing: one message naming it, and no desk made.
  EXPECT_FALSE(Prepare({Kind::UserDesk, desk}, withoutBible));
  EXPECT_EQ(messages,
            "scroll-desk: the King James text is not installed: install the Debian package bible-kjv (apt install "
            "bible-kjv), then start scroll-desk again\n");
  EXPECT_FALSE(fs::exists(desk));
  EXPECT_EQ(ImporterCalls(), "");

  // An importer that fails at once: its failure is said, with no list of all 66 books.
  WriteImporter(1, 0);
  EXPECT_FALSE(Prepare({Kind::UserDesk, desk}, withBible));
  EXPECT_NE(messages.find("could not be imported into " + desk), std::string::npos) << messages;
  EXPECT_EQ(messages.find("lacks"), std::string::npos) << messages;

  fs::remove(installed.importer);
  EXPECT_FALSE(Prepare({Kind::Named, (scratch.path() / "other").string()}, withBible));
  EXPECT_NE(messages.find("cannot start the importer"), std::string::npos) << messages;

  // Without an install tree a named desk must exist and hold the 66 books.
  EXPECT_FALSE(Prepare({Kind::Named, (scratch.path() / "missing").string()}, withBible, false));
  EXPECT_NE(messages.find("does not exist"), std::string::npos) << messages;
  const fs::path plain = scratch.path() / "plain";
  fs::create_directories(plain);
  EXPECT_FALSE(Prepare({Kind::Named, plain.string()}, withBible, false));
  EXPECT_NE(messages.find("the desk " + plain.string() + " lacks BOOK01-BOOK66;"), std::string::npos) << messages;
  EXPECT_TRUE(fs::is_empty(plain));
  for (int book = 1; book <= BookCount; ++book) WriteFile(plain / BookFileName("", book), "");
  EXPECT_TRUE(Prepare({Kind::Named, plain.string()}, withBible, false)) << messages;
  EXPECT_EQ(messages, "");
}

TEST(BookFileListTest, NamesRunsOfThreeOrMoreAsARange) {
  EXPECT_EQ(BookFileList({}), "");
  EXPECT_EQ(BookFileList({43}), "BOOK43");
  EXPECT_EQ(BookFileList({1, 2}), "BOOK01, BOOK02");
  EXPECT_EQ(BookFileList({5, 30, 31, 32, 66}), "BOOK05, BOOK30-BOOK32, BOOK66");
  BooksPresent present{};
  for (int book = 1; book <= 29; ++book) present[static_cast<std::size_t>(book)] = true;
  EXPECT_EQ(BookFileList(MissingBooks(present)), "BOOK30-BOOK66");
}

}  // namespace
}  // namespace sd::test

namespace sd::test {
namespace {

// A translation on a drive whose record names older rules (its book files in code page 437) is imported again
// by the installed program's importer, once per directory; a current one, a record that is none of ours and a
// build-tree program import nothing; a failed import says that the drive keeps its earlier one.
TEST_F(PrepareDeskTest, AnImportOfOlderRulesIsImportedAgain) {
  const fs::path old = scratch.path() / "RV1909", current = scratch.path() / "WEB", odd = scratch.path() / "odd";
  for (const fs::path& directory : {old, current, odd}) fs::create_directories(directory);
  WriteFile(old / ".sword-import", "spaRV1909eb 1.0 rules-2 31084\n");
  WriteFile(current / ".sword-import", "engWEB2015eb 426.0 rules-3 31098\n");
  WriteFile(odd / ".sword-import", "--help 1.0 rules-1 5\n");
  const ScopedEnvironment d("SCROLLDESK_DRIVE_D", old.string());
  const ScopedEnvironment e("SCROLLDESK_DRIVE_E", current.string());
  const ScopedEnvironment f("SCROLLDESK_DRIVE_F", old.string());
  const ScopedEnvironment g("SCROLLDESK_DRIVE_G", odd.string());
  // The stand-in importer only logs how it was started.
  auto importerExits = [&](int status) {
    WriteScript(installed.importer, "echo \"$@\" >>'" + importerLog.string() + "'\nexit " + std::to_string(status) + "\n");
  };
  importerExits(0);
  auto renew = [&](bool isInstalled) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    RenewOutdatedImports(isInstalled ? std::optional(installed) : std::nullopt, stream, {current.string()});
    std::fclose(stream);
    messages = std::string(buffer, size);
    std::free(buffer);
  };
  renew(false);
  EXPECT_EQ(ImporterCalls(), "");
  renew(true);
  EXPECT_EQ(ImporterCalls(), "--sword spaRV1909eb " + old.string() + "\n");
  EXPECT_EQ(messages.find("scroll-desk: drive D " + old.string() + " holds an import of spaRV1909eb made before"), 0u)
      << messages;
  EXPECT_EQ(messages.find("keeps the earlier import"), std::string::npos) << messages;
  importerExits(1);
  renew(true);
  EXPECT_NE(messages.find("spaRV1909eb could not be imported again; drive D keeps the earlier import"),
            std::string::npos)
      << messages;
}

}  // namespace
}  // namespace sd::test
