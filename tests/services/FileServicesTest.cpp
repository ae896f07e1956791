// File and drive services: names with drives, backslashes and any case; FileExists; FIFOs and devices refused;
// the current drive.
#include "services/FileServices.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ServiceTestSupport.h"
#include "harness/Harness.h"
#include "services/Failure.h"

namespace sd {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

class FileServicesTest : public ::testing::Test {
 protected:
  FileServicesTest() {
    fs::create_directories("Sub/Deeper");
    fs::create_directories("drive-d/texts");
    WriteFile("notes.txt", "notes");
    WriteFile("Sub/Deeper/Psalm.txt", "psalm");
    WriteFile("drive-d/BOOK01", "1:1 In the beginning");
    WriteFile("locked.txt", "locked");
    chmod("locked.txt", 0444);
  }
  test::ScratchDirectory directory;
  test::ScopedDriveC driveC;
  test::ScopedEnvironment driveD{"SCROLLDESK_DRIVE_D", (fs::current_path() / "drive-d").string()};
  test::ScopedEnvironment driveE{"SCROLLDESK_DRIVE_E", std::nullopt};
};

TEST_F(FileServicesTest, FileExistsAnswersTrueOnlyForReadableFiles) {
  struct Case {
    std::string name;
    bool expected;
  };
  const Case cases[] = {
      {"notes.txt", true},
      {std::string("notes.txt\0junk", 14), true},  // the name ends at its NUL
      {"NOTES.TXT", true},
      {"sub\\deeper\\PSALM.TXT", true},
      {"C:notes.txt", true},
      {"c:Sub/Deeper/Psalm.txt", true},
      {"D:BOOK01", true},
      {"d:book01", true},
      {"locked.txt", true},  // read-only still opens for reading
      {(fs::current_path() / "notes.txt").string(), true},
      {"", false},
      {std::string("\0notes.txt", 10), false},
      {"Sub", false},
      {"Sub/Deeper", false},
      {"missing.txt", false},
      {"E:notes.txt", false},  // a drive that does not exist
      {"missing-dir/notes.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExists(c.name), c.expected) << c.name;
}

// A FIFO (with or without a writer or reader) or a device is no file to read or write: nothing waits on it.
TEST_F(FileServicesTest, FifosAndDevicesAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  EXPECT_FALSE(FileExists("pipe"));
  EXPECT_FALSE(FileExists("/dev/null"));
  const int reader = open("pipe", O_RDONLY | O_NONBLOCK);  // a reader: opening for writing would succeed
  ASSERT_GE(reader, 0);
  errno = 0;
  EXPECT_EQ(OpenRegularFile("pipe", O_WRONLY | O_CREAT | O_TRUNC), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(FailureForErrno(EINVAL), PathFileAccessError);
  close(reader);
  const int fd = OpenRegularFile("notes.txt", O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // a regular file is read as usual
  close(fd);
}

TEST_F(FileServicesTest, NamesResolveWithDrivesAndAnyCase) {
  const std::string here = fs::current_path().string();
  EXPECT_EQ(ResolveExisting("SUB\\DEEPER\\psalm.TXT"), "Sub/Deeper/Psalm.txt");
  EXPECT_EQ(ResolveExisting("D:texts"), here + "/drive-d/texts");
  EXPECT_EQ(ResolveExisting("C:/etc"), "/etc");  // a drive's root is the Unix root
  EXPECT_EQ(ResolveExisting("C:"), ".");
  EXPECT_EQ(ResolveExisting("E:x"), std::nullopt);
  // A new file keeps the name as typed, in directories found whatever their case; an existing file of the
  // name in another case is the one written.
  EXPECT_EQ(ResolveForCreate("sub/deeper/New.Txt"), "Sub/Deeper/New.Txt");
  EXPECT_EQ(ResolveForCreate("NOTES.TXT"), "notes.txt");
  EXPECT_EQ(ResolveForCreate("D:New"), here + "/drive-d/New");
}

TEST_F(FileServicesTest, DriveDirectoryIsReadWhenAsked) {
  EXPECT_EQ(DriveDirectory('C'), "");
  EXPECT_EQ(DriveDirectory('e'), std::nullopt);
  test::ScopedEnvironment driveE("SCROLLDESK_DRIVE_E", "/srv/kjv");
  EXPECT_EQ(DriveDirectory('e'), "/srv/kjv");
  test::ScopedEnvironment driveC("SCROLLDESK_DRIVE_C", "/srv/c");
  EXPECT_EQ(DriveDirectory('C'), "/srv/c");
}

TEST_F(FileServicesTest, SelectDriveTakesOnlyLettersThatNameDrives) {
  std::string drive = "?:";
  CurrentDrive(drive);
  EXPECT_EQ(drive, "C:");
  SelectDrive("d:");
  CurrentDrive(drive);
  EXPECT_EQ(drive, "D:");
  EXPECT_TRUE(FileExists("BOOK01"));  // relative names now lie on drive D
  EXPECT_FALSE(FileExists("notes.txt"));
  EXPECT_TRUE(FileExists("C:notes.txt"));
  for (const char* noDrive : {"E", "e:", "4", "", "$"}) {
    SelectDrive(noDrive);
    CurrentDrive(drive);
    EXPECT_EQ(drive, "D:") << noDrive;
  }
  SelectDrive("C");
  CurrentDrive(drive);
  EXPECT_EQ(drive, "C:");
  SelectDrive("D");
  std::string upper = "?";
  CurrentDrive(upper);
  EXPECT_EQ(upper, "D");
  std::string empty;
  CurrentDrive(empty);  // nothing to write into: left alone
  EXPECT_EQ(empty, "");
}

// What the user sees when a file operation fails: the failure number of the errno the operation really left.
TEST_F(FileServicesTest, FailedFileOperationsShowTheUsersFailureNumbers) {
  const auto openError = [](const char* path, int flags) {
    errno = 0;
    const int fd = open(path, flags | O_CLOEXEC, 0666);
    const int error = errno;
    if (fd >= 0) close(fd);
    return error;
  };
  const auto writeError = [](const char* path) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    errno = 0;
    const bool written = fd >= 0 && write(fd, "x", 1) == 1;
    const int error = errno;
    if (fd >= 0) close(fd);
    return written ? 0 : error;
  };
  struct Case {
    const char* situation;
    int error;
    int shown;
  };
  const Case cases[] = {
      {"a file that is not there: File not found", openError("no-such-file", O_RDONLY), 53},
      {"a file inside a file: Path not found", openError("notes.txt/inner", O_RDONLY), 76},
      {"a directory opened for writing: Path/File access error", openError("Sub", O_WRONLY), 75},
      {"a full disk: Disk full", writeError("/dev/full"), 61},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FailureForErrno(c.error), c.shown) << c.situation << " (errno " << c.error << ")";
  EXPECT_EQ(FailureForErrno(EACCES), 70) << "a file the user may not open: Permission denied";
  // A write that fell short without a reason is a full disk too.
  for (const int error : {0, ENOSPC}) {
    try {
      RaiseWriteFailure(error);
      FAIL() << "RaiseWriteFailure returned";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), 61) << error;
    }
  }
}

}  // namespace
}  // namespace sd

