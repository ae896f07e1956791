// Replacing a file: what stands at the name decides where the bytes go, and a copy that cannot be made or
// renamed over an existing file sends the bytes into the file itself.
#include "services/FileReplacing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "services/Failure.h"
#include "services/ServiceTestSupport.h"
#include "services/SystemCalls.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

ino_t InodeOf(const char* path) {
  struct stat info {};
  stat(path, &info);
  return info.st_ino;
}

int RaisedBy(const std::function<void()>& work) {
  try {
    work();
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

// A file the user names must be a file; the program's own file follows a link to a file and replaces
// anything else that took its name, a link to a device as the link. Links are followed to where they point.
TEST(FileReplacing, WhatStandsAtTheNameDecidesWhereTheBytesGo) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    OtherThanAFile rule;
    int failure;                // raised, or 0
    const char* holdsTheBytes;  // the file that then holds the new bytes
  };
  const Case cases[] = {
      {"a link to a file", [] { WriteFile("real", "old"); fs::create_symlink("real", "name"); },
       OtherThanAFile::Replaced, 0, "real"},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("name", 0644), 0); }, OtherThanAFile::Replaced, 0, "name"},
      {"a link to a device", [] { fs::create_symlink("/dev/null", "name"); }, OtherThanAFile::Replaced, 0, "name"},
      // A link that names no file yet, for both: the file is made where it points, and the link stays.
      {"a dangling link", [] { fs::create_symlink("real", "name"); }, OtherThanAFile::Refused, 0, "real"},
      {"a dangling link to the program's file", [] { fs::create_symlink("real", "name"); }, OtherThanAFile::Replaced,
       0, "real"},
      {"a chain of links", [] { fs::create_symlink("second", "name"); fs::create_symlink("real", "second"); },
       OtherThanAFile::Refused, 0, "real"},
      {"a user's FIFO", [] { ASSERT_EQ(mkfifo("name", 0644), 0); }, OtherThanAFile::Refused, PathFileAccessError,
       nullptr},
      {"a user's link to a device", [] { fs::create_symlink("/dev/null", "name"); }, OtherThanAFile::Refused,
       PathFileAccessError, nullptr},
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    c.setUp();
    const auto before = NamesIn(".");
    EXPECT_EQ(RaisedBy([&] { ReplaceFile(ReplaceTargetAt("name", c.rule), "new"); }), c.failure) << c.what;
    // Nothing else: no temporary copy left, and the file a link names is the one made.
    auto expected = before;
    if (c.holdsTheBytes && std::find(expected.begin(), expected.end(), c.holdsTheBytes) == expected.end())
      expected.push_back(c.holdsTheBytes);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn("."), expected) << c.what;
    // Read only once it is a file: a FIFO left in place would hold the test.
    if (c.holdsTheBytes && fs::is_regular_file(c.holdsTheBytes)) {
      EXPECT_EQ(ReadFile(c.holdsTheBytes), "new") << c.what;
    } else if (c.holdsTheBytes) {
      ADD_FAILURE() << c.what << ": " << c.holdsTheBytes << " is no file";
    }
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A link in a directory where everyone may make files (as /tmp) is followed only when it is the user's own or
// the directory owner's: nobody else can plant one there that sends the user's save elsewhere.
TEST(FileReplacing, ALinkSomeoneElsePlantedInASharedDirectoryIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "making a link of another user takes root";
  ScratchDirectory directory;
  fs::create_directory("shared");
  ASSERT_EQ(chmod("shared", 01777), 0);
  ASSERT_EQ(chown("shared", 12345, 12345), 0);
  fs::create_symlink((directory.path() / "victim").string(), "shared/planted");
  ASSERT_EQ(lchown("shared/planted", 23456, 23456), 0);
  fs::create_symlink((directory.path() / "mine").string(), "shared/own");
  ASSERT_EQ(lchown("shared/own", 12345, 12345), 0);  // the directory owner's

  EXPECT_EQ(RaisedBy([] { ReplaceFile(ReplaceTargetFor("shared/planted"), "new"); }), PermissionDenied);
  EXPECT_FALSE(fs::exists("victim"));
  EXPECT_EQ(RaisedBy([] { ReplaceFile(ReplaceTargetFor("shared/own"), "new"); }), 0);
  EXPECT_EQ(ReadFile("mine"), "new");
}

// A directory that takes no new file, or a target the rename cannot replace (a mount point): an existing file
// is written where it lies, a new one cannot be made and the failure is raised.
TEST(FileReplacing, ACopyThatCannotReplaceAnExistingFileIsWrittenInPlace) {
  struct Case {
    SystemCall failing;
    int error;
  };
  for (const Case c : {Case{SystemCall::Open, EACCES}, Case{SystemCall::Rename, EBUSY}}) {
    ScratchDirectory directory;
    WriteFile("old.txt", "the old text");
    const ino_t inode = InodeOf("old.txt");
    StartCountingCalls();
    ArmFault(c.failing, 1, c.error);
    EXPECT_EQ(RaisedBy([] { ReplaceFile(ReplaceTargetFor("old.txt"), "new"); }), 0);
    StartCountingCalls();
    ArmFault(c.failing, 1, c.error);
    EXPECT_EQ(RaisedBy([] { ReplaceFile(ReplaceTargetFor("new.txt"), "new"); }), FailureForErrno(c.error));
    StopInjectingFaults();
    EXPECT_EQ(ReadFile("old.txt"), "new");
    EXPECT_EQ(InodeOf("old.txt"), inode) << "not written in place";
    EXPECT_EQ(NamesIn("."), std::vector<std::string>{"old.txt"});
  }
}

}  // namespace
}  // namespace sd::test
