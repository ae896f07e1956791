// File descriptors: opening and writing that go on after a signal interrupts them, and a guard that closes a
// descriptor on every way out of its scope.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace sd {

// open(2), tried again while a signal interrupts it. The descriptor, or -1 with errno set.
int OpenRetrying(const char* path, int flags, mode_t mode = 0);

// Writes all the bytes, going on after partial writes and interruptions. False with errno set when the file
// takes fewer: the write's own errno, or ENOSPC for a write that took nothing (a full disk).
bool WriteAll(int fd, std::string_view bytes);

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close reports that the data did not arrive.
  bool close();

 private:
  int fd_;
};

}  // namespace sd
