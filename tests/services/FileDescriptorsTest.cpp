// Writing whole buffers, the errno a failed write leaves, and the descriptor guard.
#include "services/FileDescriptors.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "harness/Harness.h"

namespace sd {
namespace {

TEST(FileDescriptors, WriteAllWritesEveryByteOfALargeBuffer) {
  test::ScratchDirectory directory;
  const std::string bytes(1 << 20, 'x');
  const int fd = OpenRetrying("out", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(WriteAll(fd, bytes));
  EXPECT_TRUE(WriteAll(fd, ""));
  close(fd);
  EXPECT_EQ(test::ReadFile("out"), bytes);
}

TEST(FileDescriptors, AFailedWriteLeavesItsOwnErrno) {
  const int full = OpenRetrying("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  errno = EINTR;
  EXPECT_FALSE(WriteAll(full, "text"));
  EXPECT_EQ(errno, ENOSPC);
  close(full);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[1]);
  errno = 0;
  EXPECT_FALSE(WriteAll(ends[1], "text"));
  EXPECT_EQ(errno, EBADF);
  close(ends[0]);
}

TEST(FileDescriptors, TheGuardClosesOnEveryWayOut) {
  int fd = OpenRetrying("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  try {
    Descriptor guard(fd);
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);

  fd = OpenRetrying("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  Descriptor guard(fd);
  EXPECT_TRUE(guard.close());
  EXPECT_EQ(guard.get(), -1);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

TEST(FileDescriptors, OpenRetryingLeavesErrnoOfTheOpen) {
  test::ScratchDirectory directory;
  EXPECT_EQ(OpenRetrying("missing", O_RDONLY), -1);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace sd
