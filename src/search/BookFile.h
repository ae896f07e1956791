// A book file as the scan reads it: opened once, read in chunks of 27,000 bytes with the case mode applied,
// its last line closed by a line end.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <sys/types.h>

#include "common/BookTable.h"
#include "common/CaseTable.h"
#include "search/SearchInput.h"

namespace sd {

constexpr int ChunkBytes = 27000;

// Which of the books 1-66 have a file in the directory, from one read of it (names in any case, as the book
// files are opened). Where the directory cannot be read, every book is looked for on `drive` ("C:") on its own.
BooksPresent BooksPresentOnDrive(const std::string& directory, const std::string& drive);

// Memory for the bytes of a book, kept by the scan from book to book so that it is allocated and touched once.
class ByteBuffer {
 public:
  char* reserve(std::size_t bytes) {
    if (bytes > capacity_) {
      bytes_ = std::make_unique_for_overwrite<char[]>(bytes);
      capacity_ = bytes;
    }
    return bytes_.get();
  }
  char* data() const { return bytes_.get(); }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
};

// The open book file, closed on every way out of the book, and its chunks.
class BookFile {
 public:
  explicit BookFile(ByteBuffer& window) : window_(window) {}
  ~BookFile() { close(); }
  BookFile(const BookFile&) = delete;
  BookFile& operator=(const BookFile&) = delete;

  // Opens the file when it is there, as FileExists tests it: the name resolves, the file opens for reading
  // (without waiting, should it be a FIFO) and is no directory. The test is made on the file then read, so the
  // name is resolved and the file opened once.
  bool open(const std::string& name);

  // The chunk of up to 27,000 bytes of the file at `offset`, folded as asked; `last` tells whether it reaches
  // the end of the file. The file's last line ends at the end of the data unless a line end ends it, also
  // after a lone LF in a CR LF file: the last chunk then has a line end added.
  // The file is read a window of several chunks at a time, so most chunks are views that cost no system
  // call; the window is small enough to stay in the processor's cache while it is scanned. Folded text
  // almost always keeps the length of the file's; where it does not (accents left out, a rare letter whose
  // other case is longer in UTF-8) the window is folded into a copy that knows where each byte came from.
  std::string_view chunkAt(off_t offset, TextFolding folding, bool& last);
  std::string_view chunkAt(off_t offset, int caseMode, bool& last) {
    return chunkAt(offset, BookTextFolding(caseMode, false), last);
  }
  // The file offset of byte `at` of a chunk (`at` may be its size: the offset behind it).
  off_t fileOffset(std::string_view chunk, std::size_t at) const;
  // A stretch of a chunk as the results show it: the text folded in case as the search folds it, but with the
  // accents of the file where the search leaves them out. Either the stretch itself or a copy in `buffer`.
  std::string_view shown(std::string_view stretch, std::string& buffer) const;

  // The character that ends a line: CR, or LF in a file that holds no CR at all (a book file is looked at
  // whole for that; a file over 8 MB as far as its first window shows).
  char lineEnd() const { return lineEnd_; }
  // The size the file had when it was opened.
  off_t size() const { return size_; }

 private:
  void close();
  void loadWindow(off_t offset, TextFolding folding);
  std::size_t foldedIndex(std::size_t windowOffset) const;
  std::size_t windowOffsetOf(std::size_t foldedAt) const;
  char wholeFileLineEnd(std::string_view firstWindow);
  std::size_t read(char* buffer, std::size_t count, off_t offset);

  static constexpr std::size_t WindowBytes = 4 * ChunkBytes;
  static constexpr off_t WholeFileLimit = 8 << 20;
  ByteBuffer& window_;
  int fd_ = -1;
  off_t size_ = 0;
  bool windowLoaded_ = false;
  off_t windowStart_ = 0;       // the file offset of the window's first byte
  std::size_t windowData_ = 0;  // bytes of the window read from the file
  std::size_t windowBytes_ = 0; // of which a closing line end added at the end of the file
  bool windowAtEnd_ = false;    // the window reaches the end of the file
  char lineEnd_ = '\r';
  // The window folded into a copy, when it is; the window itself then keeps the file's bytes unless only the
  // case was folded.
  bool foldedCopy_ = false;
  TextFolding folding_;
  std::string folded_;
  std::vector<std::uint32_t> origins_;  // for each byte of the copy, the window offset it comes from
};

}  // namespace sd
