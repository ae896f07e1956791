// Reading a book file for the scan.
#include "search/BookFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <numeric>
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

// At the end of the file, closes the last line; the new length.
std::size_t CloseLastLine(char* bytes, std::size_t got, bool endOfFile, char lineEnd) {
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

std::string_view BookFile::chunkAt(off_t offset, TextFolding folding, bool& last) {
  const bool inWindow = windowLoaded_ && offset >= windowStart_ && folding.letterCase == folding_.letterCase &&
                        folding.accentsIgnored == folding_.accentsIgnored &&
                        (windowAtEnd_ || offset + ChunkBytes <= windowStart_ + static_cast<off_t>(windowData_));
  if (!inWindow) loadWindow(offset, folding);
  const std::size_t from = std::min(static_cast<std::size_t>(offset - windowStart_), windowData_);
  const std::size_t got = std::min<std::size_t>(ChunkBytes, windowData_ - from);
  last = windowAtEnd_ && from + got >= windowData_;
  if (!foldedCopy_) return {window_.data() + from, last ? windowBytes_ - from : got};
  const std::size_t foldedFrom = foldedIndex(from);
  const std::size_t foldedTo = last ? folded_.size() : foldedIndex(from + got);
  return std::string_view(folded_).substr(foldedFrom, foldedTo - foldedFrom);
}

off_t BookFile::fileOffset(std::string_view chunk, std::size_t at) const {
  const char* base = foldedCopy_ ? folded_.data() : window_.data();
  const std::size_t inWindow = static_cast<std::size_t>(chunk.data() - base) + at;
  return windowStart_ + static_cast<off_t>(std::min(foldedCopy_ ? windowOffsetOf(inWindow) : inWindow, windowData_));
}

std::string_view BookFile::shown(std::string_view stretch, std::string& buffer) const {
  if (!foldedCopy_ || !folding_.accentsIgnored) return stretch;
  const std::size_t start = static_cast<std::size_t>(stretch.data() - folded_.data());
  const std::size_t from = windowOffsetOf(start), to = std::min(windowOffsetOf(start + stretch.size()), windowData_);
  const std::string_view file(window_.data() + from, to - from);
  if (folding_.letterCase == LetterCase::AsTyped) return file;
  buffer.clear();
  FoldInto(file, {folding_.letterCase, false}, buffer);
  return buffer;
}

// The first byte of the copy that comes from the window offset or one behind it.
std::size_t BookFile::foldedIndex(std::size_t windowOffset) const {
  return static_cast<std::size_t>(std::lower_bound(origins_.begin(), origins_.end(), windowOffset) - origins_.begin());
}

std::size_t BookFile::windowOffsetOf(std::size_t foldedAt) const {
  return foldedAt < origins_.size() ? origins_[foldedAt] : windowData_;
}

void BookFile::loadWindow(off_t offset, TextFolding folding) {
  char* bytes = window_.reserve(WindowBytes + 1);
  const std::size_t got = read(bytes, WindowBytes, offset);
  if (offset == 0) lineEnd_ = wholeFileLineEnd({bytes, got});
  windowStart_ = offset;
  windowData_ = got;
  windowAtEnd_ = got < WindowBytes || offset + static_cast<off_t>(got) >= size_;
  folding_ = folding;
  windowLoaded_ = true;
  // Accents left out, the window keeps the file's bytes for the results; a fold of the case alone is made in
  // place as far as the lengths allow (for most texts all the way).
  const std::size_t inPlace = folding.accentsIgnored ? 0 : FoldInPlace(bytes, got, folding);
  foldedCopy_ = inPlace != std::string_view::npos;
  if (!foldedCopy_) {
    windowBytes_ = CloseLastLine(bytes, got, windowAtEnd_, lineEnd_);
    return;
  }
  windowBytes_ = CloseLastLine(bytes, got, windowAtEnd_, lineEnd_);
  const std::string_view data(bytes, windowBytes_);
  folded_.reserve(data.size() + data.size() / 8);
  origins_.reserve(data.size() + data.size() / 8);
  folded_.assign(data.substr(0, inPlace));
  origins_.resize(inPlace);
  std::iota(origins_.begin(), origins_.end(), 0u);
  const std::size_t copied = folded_.size();
  FoldInto(data.substr(inPlace), folding, folded_, &origins_);
  for (std::size_t i = copied; i < origins_.size(); ++i) origins_[i] += static_cast<std::uint32_t>(inPlace);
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
