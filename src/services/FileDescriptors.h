// File descriptors: opening, reading and writing that go on after a signal interrupts them, reading a file to
// its end, and a guard that closes a descriptor on every way out of its scope.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace sd {

// open(2), tried again while a signal interrupts it. The descriptor, or -1 with errno set.
int OpenRetrying(const char* path, int flags, mode_t mode = 0);

// read(2) and pread(2), tried again while a signal interrupts them: the bytes read, 0 at the end of the file,
// or -1 with errno set.
ssize_t ReadRetrying(int fd, void* buffer, std::size_t count);
ssize_t PreadRetrying(int fd, void* buffer, std::size_t count, off_t offset);

// The bytes from the descriptor's offset to the end of the file, or its first `limit` bytes; nullopt with
// errno set when a read fails.
std::optional<std::string> ReadAll(int fd, std::size_t limit = std::numeric_limits<std::size_t>::max());

// Writes all the bytes, going on after partial writes and interruptions. False with errno set when the file
// takes fewer: the write's own errno, or ENOSPC for a write that took nothing (a full disk).
bool WriteAll(int fd, std::string_view bytes);

// Makes the directory's entries durable (a file made or renamed in it), as far as the directory lets itself be
// synced: a failure is no reason to undo what was done.
void SyncDirectory(const std::string& directory);

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close reports that the data did not arrive. A close interrupted by a signal
  // has released the descriptor all the same (Linux), and the callers have synced the data before.
  bool close();

 private:
  int fd_;
};

}  // namespace sd
