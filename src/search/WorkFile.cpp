// Writing result lines to the work file or a stream.
#include "search/WorkFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "services/Failure.h"
#include "services/FileServices.h"

namespace sd {

namespace {

// errno is cleared before every write, so a failure reports its own cause and never one left by an earlier
// call (a stale ENOENT would turn a full disk into "file not found").
void WriteWithLineEnd(std::FILE* file, std::string_view line) {
  errno = 0;
  if (fwrite_unlocked(line.data(), 1, line.size(), file) != line.size() || fwrite_unlocked("\r\n", 1, 2, file) != 2)
    RaiseErrno(errno ? errno : EIO);
}

}  // namespace

AppendingFileSink::~AppendingFileSink() {
  if (file_) std::fclose(file_);
}

void AppendingFileSink::writeLine(std::string_view line) {
  if (!file_) {
    const auto path = ResolveForCreate(name_);
    if (!path) Raise(PathNotFound);
    // Only a regular file is the work file: a FIFO of that name must not hold the search up.
    const int fd = OpenRegularFile(*path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC);
    if (fd < 0) RaiseErrno(errno ? errno : EIO);
    file_ = fdopen(fd, "ab");
    if (!file_) {
      const int error = errno;
      ::close(fd);
      RaiseErrno(error ? error : EIO);
    }
  }
  WriteWithLineEnd(file_, line);
}

void AppendingFileSink::endFlush() {
  if (!file_) return;
  std::FILE* file = file_;
  file_ = nullptr;
  errno = 0;
  const bool flushed = std::fflush(file) == 0;
  int error = errno;
  errno = 0;
  const bool closed = std::fclose(file) == 0;
  if (flushed) error = errno;
  if (!flushed || !closed) RaiseErrno(error ? error : EIO);
}

void StreamSink::writeLine(std::string_view line) {
  if (!pending_) pending_ = std::make_unique_for_overwrite<char[]>(PendingBytes);
  // A line longer than the room (never a result line) goes out after what was gathered.
  if (line.size() + 2 > PendingBytes - pendingBytes_) {
    drain();
    if (line.size() + 2 > PendingBytes) {
      WriteWithLineEnd(stream_, line);
      return;
    }
  }
  std::memcpy(pending_.get() + pendingBytes_, line.data(), line.size());
  pendingBytes_ += line.size();
  pending_[pendingBytes_++] = '\r';
  pending_[pendingBytes_++] = '\n';
  if (pendingBytes_ >= DrainBytes) drain();
}

void StreamSink::endFlush() {
  drain();
  errno = 0;
  if (std::fflush(stream_) != 0) RaiseErrno(errno ? errno : EIO);
}

void StreamSink::drain() {
  errno = 0;
  const std::size_t bytes = std::exchange(pendingBytes_, 0);
  const bool written = bytes == 0 || fwrite_unlocked(pending_.get(), 1, bytes, stream_) == bytes;
  if (!written) RaiseErrno(errno ? errno : EIO);
}

void DeleteWorkFile() {
  if (!FileExists(WorkFileName)) return;
  if (const auto path = ResolveExisting(WorkFileName)) std::remove(path->c_str());
}

}  // namespace sd
