// Writing result lines to the work file or a stream.
#include "search/WorkFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/SystemCalls.h"

namespace sd {

namespace {

// A result line as the files hold it: ended by CR LF.
void AddLine(std::string& lines, std::string_view line) { lines.append(line).append("\r\n"); }

// Lines are sent in blocks of this size and at the end of each flush.
constexpr std::size_t WriteBlockBytes = 16384;

}  // namespace

// A sink dropped on the way out of a failure still hands on what it holds, as far as the file takes it.
AppendingFileSink::~AppendingFileSink() {
  if (fd_ < 0) return;
  (void)!WriteAll(fd_, buffer_);
  SysClose(fd_);
}

void AppendingFileSink::writeLine(std::string_view line) {
  if (fd_ < 0) {
    const auto path = ResolveForCreate(name_);
    if (!path) Raise(PathNotFound);
    // Only a regular file is the work file: a FIFO of that name must not hold the search up.
    errno = 0;
    fd_ = OpenRegularFile(*path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC);
    if (fd_ < 0) RaiseFailedCall(errno);
  }
  AddLine(buffer_, line);
  if (buffer_.size() >= WriteBlockBytes) writeBuffered();
}

// errno is cleared before every write, so a failure reports its own cause and never one left by an earlier
// call (a stale ENOENT would turn a full disk into "file not found"). The lines that did not go are dropped
// with the failure, so they are never written twice.
void AppendingFileSink::writeBuffered() {
  const bool written = WriteAll(fd_, buffer_);
  const int error = errno;
  buffer_.clear();
  if (!written) RaiseWriteFailure(error);
}

void AppendingFileSink::endFlush() {
  if (fd_ < 0) return;
  const int fd = fd_;
  const bool written = WriteAll(fd, buffer_);
  int error = errno;
  buffer_.clear();
  fd_ = -1;
  errno = 0;
  const bool closed = SysClose(fd) == 0;
  if (written) error = errno;
  if (!written || !closed) RaiseWriteFailure(error);
}

void StreamSink::writeLine(std::string_view line) {
  AddLine(pending_, line);
  if (pending_.size() >= DrainBytes) drain();
}

void StreamSink::endFlush() {
  drain();
  errno = 0;
  if (std::fflush(stream_) != 0) RaiseFailedCall(errno);
}

// errno is cleared before the write, so a failure reports its own cause and never one left by an earlier
// call (a stale ENOENT would turn a full disk into "file not found").
void StreamSink::drain() {
  errno = 0;
  const bool written = pending_.empty() || fwrite_unlocked(pending_.data(), 1, pending_.size(), stream_) == pending_.size();
  pending_.clear();
  if (!written) RaiseFailedCall(errno);
}

void DeleteWorkFile() {
  if (!FileExists(WorkFileName)) return;
  if (const auto path = ResolveExisting(WorkFileName)) std::remove(path->c_str());
}

}  // namespace sd
