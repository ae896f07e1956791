// Writing whole buffers, the errno a failed write leaves, reading to the end, and the descriptor guard.
#include "services/FileDescriptors.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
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
  // An empty buffer counts as written and adds nothing, as the comparison with the file shows.
  EXPECT_TRUE(WriteAll(fd, ""));
  close(fd);
  EXPECT_EQ(test::ReadFile("out"), bytes);
}

TEST(FileDescriptors, AFailedWriteLeavesItsOwnErrno) {
  const int full = OpenRetrying("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  // A stale EINTR is planted first: WriteAll must judge by the write that failed, not by what
  // errno held before the call. Writes to /dev/full fail with ENOSPC.
  errno = EINTR;
  EXPECT_FALSE(WriteAll(full, "text"));
  EXPECT_EQ(errno, ENOSPC);
  close(full);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[1]);
  errno = 0;
  // The write end is already closed and nothing here opens another descriptor in between, so its
  // number is still unused and the write gives EBADF.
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
  // fcntl fails on a number that is not open, which shows that leaving the try block by the
  // exception closed it.
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);

  fd = OpenRetrying("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  Descriptor guard(fd);
  EXPECT_TRUE(guard.close());
  // After an explicit close the guard gives up the number, which the system may hand to another
  // file.
  EXPECT_EQ(guard.get(), -1);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

// Past the size of one read, up to the limit and no further, and an empty file.
TEST(FileDescriptors, ReadAllReadsToTheEndOrTheLimit) {
  test::ScratchDirectory directory;
  std::string bytes(200000, 'b');
  // The letters repeat every 26 bytes, and 65536 leaves 16 when divided by 26. A block of that
  // size lost or read twice would therefore shift the letters and show up in the comparison.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  test::WriteFile("file", bytes);
  test::WriteFile("empty", "");
  struct Case {
    const char* name;
    std::size_t limit;
    std::string expected;
  };
  const Case cases[] = {
      {"file", std::numeric_limits<std::size_t>::max(), bytes},
      {"file", 65536, bytes.substr(0, 65536)},
      {"file", 100, bytes.substr(0, 100)},
      {"empty", std::numeric_limits<std::size_t>::max(), ""},
  };
  for (const Case& c : cases) {
    Descriptor file(OpenRetrying(c.name, O_RDONLY | O_CLOEXEC));
    const auto read = ReadAll(file.get(), c.limit);
    ASSERT_TRUE(read) << c.name << " " << c.limit;
    EXPECT_EQ(*read, c.expected) << c.name << " " << c.limit;
  }
  errno = 0;
  // A failed read gives no value at all, unlike the empty file above, which gives an empty string.
  EXPECT_FALSE(ReadAll(-1));
  EXPECT_EQ(errno, EBADF);
}

TEST(FileDescriptors, OpenRetryingLeavesErrnoOfTheOpen) {
  test::ScratchDirectory directory;
  EXPECT_EQ(OpenRetrying("missing", O_RDONLY), -1);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace sd
