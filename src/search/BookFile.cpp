// Reading a book file for the scan.
#include "search/BookFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Settings.h"
#include "services/Failure.h"
#include "services/FileServices.h"

namespace sd {

namespace {

char LineEndOf(std::string_view data) {
  return data.find('\r') == std::string_view::npos && data.find('\n') != std::string_view::npos ? '\n' : '\r';
}

// Applies the case mode to the bytes and, at the end of the file, closes the last line; the new length.
std::size_t Prepare(char* bytes, std::size_t got, int caseMode, bool endOfFile, char lineEnd) {
  if (caseMode == CaseUpper) UpperCaseInPlace(bytes, got);
  if (caseMode == CaseLower) LowerCaseInPlace(bytes, got);
  if (!endOfFile || got == 0) return got;
  const std::string_view data(bytes, got);
  const bool closed = lineEnd == '\n' ? data.back() == '\n' : data.back() == '\r' || data.ends_with("\r\n");
  if (!closed) bytes[got++] = lineEnd;
  return got;
}

}  // namespace

bool BookFile::open(const std::string& name) {
  close();
  const auto path = ResolveExisting(name);
  if (!path) return false;
  // Only a regular file is a book: a directory, FIFO or device of that name is a book that is not there.
  fd_ = OpenRegularFile(*path, O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat info {};
  errno = 0;
  if (::fstat(fd_, &info) != 0) RaiseErrno(errno ? errno : EIO);
  size_ = info.st_size;
  return true;
}

std::string_view BookFile::chunkAt(off_t offset, int caseMode, bool& last) {
  if (size_ <= WholeFileLimit) {
    if (offset == 0) {
      char* bytes = wholeFile_.reserve(static_cast<std::size_t>(size_) + 1);
      const std::size_t got = read(bytes, static_cast<std::size_t>(size_), 0);
      lineEnd_ = LineEndOf({bytes, got});
      loaded_ = Prepare(bytes, got, caseMode, true, lineEnd_);
      loadedData_ = std::min<std::size_t>(loaded_, static_cast<std::size_t>(size_));
    }
    const std::size_t from = std::min(static_cast<std::size_t>(offset), loadedData_);
    const std::size_t got = std::min<std::size_t>(ChunkBytes, loadedData_ - from);
    last = from + got >= loadedData_;
    return {wholeFile_.data() + from, last ? loaded_ - from : got};
  }
  char* bytes = oneChunk_.reserve(ChunkBytes + 1);
  const std::size_t got = read(bytes, ChunkBytes, offset);
  if (offset == 0) lineEnd_ = LineEndOf({bytes, got});
  last = offset + static_cast<off_t>(got) >= size_;
  return {bytes, Prepare(bytes, got, caseMode, last, lineEnd_)};
}

void BookFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// A read that reaches the size the file had when opened is not followed by one more that could only find its
// end.
std::size_t BookFile::read(char* buffer, std::size_t count, off_t offset) {
  std::size_t got = 0;
  while (got < count) {
    errno = 0;
    const ssize_t n = ::pread(fd_, buffer + got, count - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseErrno(errno ? errno : EIO);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (offset + static_cast<off_t>(got) >= size_) break;
  }
  return got;
}

}  // namespace sd
