// The writing paths' system calls, with the faults a test armed.
#include "services/SystemCalls.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace sd {

// Each wrapper asks detail::FailsNow before it makes the real call; when that call is due to fail,
// the wrapper returns -1 with errno set, as the system would. The counters, the armed faults and
// the call sequence share this one global, so a test's order matters: StartCountingCalls, then
// ArmFault, then the writer under test, then CallsMade and CallSequence, and StopInjectingFaults
// last, since it wipes the results too.
InjectedFaults Faults;

namespace {

std::size_t Index(SystemCall kind) { return static_cast<std::size_t>(kind); }

// Opening only to read (a book, a file looked for) is no step of writing a file.
bool WritesOrCreates(int flags) { return (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0; }

}  // namespace

void StartCountingCalls() {
  // The fresh value also drops beforeCall and any armed fault, so both must be set after this.
  Faults = InjectedFaults{};
  Faults.active = true;
}

void StopInjectingFaults() { Faults = InjectedFaults{}; }

void ArmFault(SystemCall kind, int nth, int error, bool lasting) {
  Faults.active = true;
  // The target is an absolute count: with 3 writes already made, nth 2 stores 5. Arming the same
  // kind again replaces the earlier fault.
  Faults.failAt[Index(kind)] = Faults.made[Index(kind)] + nth;
  Faults.error[Index(kind)] = error;
  Faults.lasting[Index(kind)] = lasting;
}

int CallsMade(SystemCall kind) { return Faults.made[Index(kind)]; }

const std::vector<SystemCall>& CallSequence() { return Faults.sequence; }

namespace detail {

bool FailsNow(SystemCall kind) {
  const std::size_t i = Index(kind);
  const int call = ++Faults.made[i];
  Faults.sequence.push_back(kind);
  if (Faults.beforeCall) Faults.beforeCall(Faults.sequence.size());
  // A failAt of 0 means unarmed. With failAt 5, calls 1 to 4 run and call 5 fails; call 6 fails
  // only when lasting.
  if (Faults.failAt[i] == 0 || call < Faults.failAt[i] || (call > Faults.failAt[i] && !Faults.lasting[i])) return false;
  errno = Faults.error[i];
  return true;
}

}  // namespace detail

int SysOpen(const char* path, int flags, mode_t mode) {
  // The flag test comes before FailsNow, because asking FailsNow already counts the call.
  if (Faults.active && WritesOrCreates(flags) && detail::FailsNow(SystemCall::Open)) return -1;
  return ::open(path, flags, mode);
}

int SysMakeTemporary(char* pattern, int flags) {
  if (Faults.active && detail::FailsNow(SystemCall::Open)) return -1;
  return ::mkostemp(pattern, flags);
}

ssize_t SysWrite(int fd, const void* bytes, std::size_t count) {
  if (Faults.active && detail::FailsNow(SystemCall::Write)) return -1;
  return ::write(fd, bytes, count);
}

int SysClose(int fd) {
  if (Faults.active && detail::FailsNow(SystemCall::Close)) {
    // The real close may overwrite errno, so the armed error is kept and put back for the caller.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return ::close(fd);
}

int SysRename(const char* from, const char* to) {
  if (Faults.active && detail::FailsNow(SystemCall::Rename)) return -1;
  return std::rename(from, to);
}

int SysFsync(int fd) {
  if (Faults.active && detail::FailsNow(SystemCall::Sync)) return -1;
  return ::fsync(fd);
}

int SysFdatasync(int fd) {
  if (Faults.active && detail::FailsNow(SystemCall::Sync)) return -1;
  return ::fdatasync(fd);
}

int SysFsyncDirectory(int fd) {
  if (Faults.active && detail::FailsNow(SystemCall::SyncDirectory)) return -1;
  return ::fsync(fd);
}

int SysFtruncate(int fd, off_t length) {
  if (Faults.active && detail::FailsNow(SystemCall::Truncate)) return -1;
  return ::ftruncate(fd, length);
}

}  // namespace sd
