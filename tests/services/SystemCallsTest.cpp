// The seam of the writing paths' system calls: counting per kind, the armed call failing with its errno and
// no other, a failed close that still releases the descriptor, and reading opens left uncounted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "harness/Harness.h"
#include "services/FileDescriptors.h"
#include "services/SystemCalls.h"

namespace sd::test {
namespace {

class SystemCallsTest : public ::testing::Test {
 protected:
  ~SystemCallsTest() override { StopInjectingFaults(); }
  ScratchDirectory directory;
};

TEST_F(SystemCallsTest, OnlyTheArmedCallOfItsKindFails) {
  const int fd = SysOpen("a.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  StartCountingCalls();
  ArmFault(SystemCall::Write, 2, ENOSPC);
  EXPECT_TRUE(WriteAll(fd, "one "));
  errno = 0;
  EXPECT_FALSE(WriteAll(fd, "two "));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(WriteAll(fd, "three"));
  EXPECT_EQ(CallsMade(SystemCall::Write), 3);
  EXPECT_EQ(CallsMade(SystemCall::Close), 0);
  EXPECT_EQ(SysClose(fd), 0);
  EXPECT_EQ(ReadFile("a.txt"), "one three");
}

TEST_F(SystemCallsTest, AFailedCloseReleasesTheDescriptor) {
  const int fd = SysOpen("a.txt", O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  StartCountingCalls();
  ArmFault(SystemCall::Close, 1, EIO);
  errno = 0;
  EXPECT_EQ(SysClose(fd), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);  // closed all the same
}

TEST_F(SystemCallsTest, OpensOnlyForReadingAreNotCounted) {
  WriteFile("a.txt", "text");
  StartCountingCalls();
  ArmFault(SystemCall::Open, 1, EACCES);
  Descriptor reading(OpenRetrying("a.txt", O_RDONLY));
  EXPECT_GE(reading.get(), 0);
  EXPECT_EQ(CallsMade(SystemCall::Open), 0);
  errno = 0;
  EXPECT_LT(OpenRetrying("a.txt", O_WRONLY), 0);
  EXPECT_EQ(errno, EACCES);
  std::string pattern = "b.XXXXXX";
  const int made = SysMakeTemporary(pattern.data(), O_CLOEXEC);  // the second open: not armed
  EXPECT_GE(made, 0);
  SysClose(made);
  EXPECT_EQ(CallsMade(SystemCall::Open), 2);
}

TEST_F(SystemCallsTest, StoppingClearsTheCountsAndTheArmedFault) {
  StartCountingCalls();
  ArmFault(SystemCall::Rename, 1, EIO);
  StopInjectingFaults();
  WriteFile("a.txt", "text");
  EXPECT_EQ(SysRename("a.txt", "b.txt"), 0);
  EXPECT_EQ(CallsMade(SystemCall::Rename), 0);
  EXPECT_EQ(ReadFile("b.txt"), "text");
}

}  // namespace
}  // namespace sd::test
