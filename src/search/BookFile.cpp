// Reading a book file for the scan.
#include "search/BookFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Settings.h"
#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/Text.h"

namespace sd {

namespace {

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

BooksPresent BooksPresentOnDrive(const std::string& directory, const std::string& drive) {
  if (const std::optional<BooksPresent> listed = BookFilesIn(directory)) return *listed;
  BooksPresent present{};
  for (int book = 1; book <= BookCount; ++book) present[book] = FileExists(BookFileName(drive, book));
  return present;
}

bool BookFile::open(const std::string& name) {
  close();
  // Only a regular file is a book: a directory, FIFO or device of that name is a book that is not there.
  struct stat info {};
  fd_ = OpenExistingForReading(name, info);
  if (fd_ < 0) return false;
  size_ = info.st_size;
  return true;
}

std::string_view BookFile::chunkAt(off_t offset, int caseMode, bool& last) {
  const bool inWindow = windowLoaded_ && offset >= windowStart_ &&
                        (windowAtEnd_ || offset + ChunkBytes <= windowStart_ + static_cast<off_t>(windowData_));
  if (!inWindow) loadWindow(offset, caseMode);
  const std::size_t from = std::min(static_cast<std::size_t>(offset - windowStart_), windowData_);
  const std::size_t got = std::min<std::size_t>(ChunkBytes, windowData_ - from);
  last = windowAtEnd_ && from + got >= windowData_;
  return {window_.data() + from, last ? windowBytes_ - from : got};
}

void BookFile::loadWindow(off_t offset, int caseMode) {
  char* bytes = window_.reserve(WindowBytes + 1);
  const std::size_t got = read(bytes, WindowBytes, offset);
  if (offset == 0) lineEnd_ = wholeFileLineEnd({bytes, got});
  windowStart_ = offset;
  windowData_ = got;
  windowAtEnd_ = got < WindowBytes || offset + static_cast<off_t>(got) >= size_;
  windowBytes_ = Prepare(bytes, got, caseMode, windowAtEnd_, lineEnd_);
  windowLoaded_ = true;
}

// A CR in the first window settles it; without one, the rest of the file is looked through for a CR (a file
// prepared on Unix, or an odd one) before its lines are taken as ended by LF.
char BookFile::wholeFileLineEnd(std::string_view firstWindow) {
  if (firstWindow.find('\r') != std::string_view::npos) return '\r';
  bool lineFeed = firstWindow.find('\n') != std::string_view::npos;
  if (size_ <= WholeFileLimit) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(WindowBytes);
    for (off_t at = static_cast<off_t>(firstWindow.size()); at < size_;) {
      const std::size_t got = read(buffer.get(), WindowBytes, at);
      if (got == 0) break;
      const std::string_view more(buffer.get(), got);
      if (more.find('\r') != std::string_view::npos) return '\r';
      lineFeed = lineFeed || more.find('\n') != std::string_view::npos;
      at += static_cast<off_t>(got);
    }
  }
  return lineFeed ? '\n' : '\r';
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
    const ssize_t n = PreadRetrying(fd_, buffer + got, count - got, offset + static_cast<off_t>(got));
    if (n < 0) RaiseFailedCall(errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (offset + static_cast<off_t>(got) >= size_) break;
  }
  return got;
}

}  // namespace sd
