// The exclusive locks that keep one work file to one instance.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "harness/Harness.h"
#include "harness/OrdinaryUser.h"
#include "services/Failure.h"
#include "services/FileLock.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

TEST(FileLockTest, OneHolderAtATimeUntilItLetsGo) {
  ScratchDirectory directory;
  const std::string lockFile = LockFileFor(".", "{PRNSYS}.FIL");
  EXPECT_EQ(lockFile, "./.{PRNSYS}.FIL.scroll-desk-lock");
  {
    const HeldLock first = TryExclusiveLock(lockFile);
    EXPECT_TRUE(first.held());
    // A second open of the lock file, as another process makes it, finds the lock taken.
    EXPECT_FALSE(TryExclusiveLock(lockFile).held());
    EXPECT_TRUE(TryExclusiveLock(LockFileFor(".", "{PRNSYS}2.FIL")).held());
  }
  EXPECT_TRUE(TryExclusiveLock(lockFile).held());
  EXPECT_EQ(fs::file_size(lockFile), 0u);  // never written
}

// What stands at the lock file's name and is no lock file of the user's own is never followed or waited on.
TEST(FileLockTest, ALinkOrAFifoAtTheNameIsRefusedInWords) {
  ScratchDirectory directory;
  WriteFile("victim", "the victim's file\n");
  const struct {
    const char* what;
    std::function<void()> plant;
    int number;
    const char* detail;
  } cases[] = {
      {"a link to a file", [] { fs::create_symlink("victim", ".A.scroll-desk-lock"); }, PermissionDenied,
       "the lock file .A.scroll-desk-lock is a symbolic link"},
      {"a dangling link", [] { fs::create_symlink("planted", ".A.scroll-desk-lock"); }, PermissionDenied,
       "the lock file .A.scroll-desk-lock is a symbolic link"},
      {"a FIFO", [] { ASSERT_EQ(mkfifo(".A.scroll-desk-lock", 0644), 0); }, PathFileAccessError,
       "the lock file .A.scroll-desk-lock is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(".A.scroll-desk-lock");
    c.plant();
    try {
      (void)TryExclusiveLock(LockFileFor(".", "A"));
      ADD_FAILURE() << "taken";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), c.number);
      EXPECT_EQ(failure.detail(), c.detail);
    }
    EXPECT_EQ(ReadFile("victim"), "the victim's file\n");
    EXPECT_FALSE(fs::exists("planted"));
  }
}

// In a desk shared by a group, the lock file another user made (mode 0644) still takes this user's lock.
TEST(FileLockTest, AnotherUsersLockFileStillLocks) {
  ScratchDirectory directory;
  const std::string lockFile = LockFileFor(".", "{PRNSYS}.FIL");
  WriteFile(lockFile, "");
  ASSERT_EQ(chmod(lockFile.c_str(), 0644), 0);
  ASSERT_EQ(chmod(".", 0777), 0);
  const OrdinaryUser user({});
  if (!user.problem().empty()) GTEST_SKIP() << user.problem();
  if (geteuid() == 0) GTEST_SKIP() << "run as root without becoming another user, every file is writable";
  ASSERT_NE(faccessat(AT_FDCWD, lockFile.c_str(), W_OK, AT_EACCESS), 0) << "the lock file is writable";
  const HeldLock first = TryExclusiveLock(lockFile);
  EXPECT_TRUE(first.held());
  EXPECT_FALSE(TryExclusiveLock(lockFile).held());
}

}  // namespace
}  // namespace sd::test
