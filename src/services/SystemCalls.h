// The system calls of the program's writing paths: opening, writing, syncing, truncating, closing and renaming
// files. Every writer goes through these, so a test can make one particular call fail the way a full disk, a
// failing device or a refused permission makes it fail, and check what the program does then. Unarmed, each
// is the plain system call behind one flag test.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <vector>

namespace sd {

// The kinds of call counted separately. Opens count when they may write or create: making a unique temporary
// file is one, opening only to read is not.
// A directory's sync (the entries made or renamed in it) counts apart from a file's.
enum class SystemCall : int { Open, Write, Close, Rename, Sync, Truncate, SyncDirectory, KindCount };

// What the tests arm: per kind, the number of calls made since the last reset and the call (1 for the first)
// that fails with `error` instead of running. A failing close still releases the descriptor, as close(2)
// always does on Linux.
struct InjectedFaults {
  bool active = false;  // counting; off, the calls run straight through
  std::array<int, static_cast<std::size_t>(SystemCall::KindCount)> made{};
  std::array<int, static_cast<std::size_t>(SystemCall::KindCount)> failAt{};
  std::array<int, static_cast<std::size_t>(SystemCall::KindCount)> error{};
  std::array<bool, static_cast<std::size_t>(SystemCall::KindCount)> lasting{};  // every later call fails too
  std::vector<SystemCall> sequence;  // every call counted, in the order made
  // Called before each counted call is made, with its number (1 for the first of any kind): a test stops the
  // process there to see what a kill at that step leaves.
  void (*beforeCall)(std::size_t call) = nullptr;
};

extern InjectedFaults Faults;

// Starts counting from zero with nothing armed, or stops and clears everything.
void StartCountingCalls();
void StopInjectingFaults();
// Makes the n-th call of the kind from now fail with errno `error`; `lasting`, every call after it as well (a
// disk that stays full).
void ArmFault(SystemCall kind, int nth, int error, bool lasting = false);
int CallsMade(SystemCall kind);
// The calls counted since counting started, in the order made.
const std::vector<SystemCall>& CallSequence();

namespace detail {
// True when this call is the armed one; errno is then set to the armed error.
bool FailsNow(SystemCall kind);
}  // namespace detail

int SysOpen(const char* path, int flags, mode_t mode = 0);
// mkostemp(3): the unique name is written into `pattern`.
int SysMakeTemporary(char* pattern, int flags);
ssize_t SysWrite(int fd, const void* bytes, std::size_t count);
int SysClose(int fd);
int SysRename(const char* from, const char* to);
int SysFsync(int fd);
int SysFdatasync(int fd);
// fsync(2) of an open directory.
int SysFsyncDirectory(int fd);
int SysFtruncate(int fd, off_t length);

}  // namespace sd
