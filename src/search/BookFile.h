// A book file as the scan reads it: opened once, read in chunks of 27,000 bytes with the case mode applied,
// its last line closed by a line end.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace sd {

constexpr int ChunkBytes = 27000;

// Memory for a book's bytes, kept by the scan from book to book so that it is allocated and touched once.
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
  BookFile(ByteBuffer& wholeFile, ByteBuffer& oneChunk) : wholeFile_(wholeFile), oneChunk_(oneChunk) {}
  ~BookFile() { close(); }
  BookFile(const BookFile&) = delete;
  BookFile& operator=(const BookFile&) = delete;

  // Opens the file when it is there, as FileExists tests it: the name resolves, the file opens for reading
  // (without waiting, should it be a FIFO) and is no directory. The test is made on the file then read, so the
  // name is resolved and the file opened once.
  bool open(const std::string& name);

  // The chunk of up to 27,000 bytes at `offset`, with the case mode applied; `last` tells whether it reaches
  // the end of the file. The file's last line ends at the end of the data unless a line end ends it, also
  // after a lone LF in a CR LF file: the last chunk then has a line end added.
  // A book file (a few hundred kilobytes) is read and turned whole at its first chunk, so its chunks are views
  // that cost no system call and no copy; a very large file is read chunk by chunk.
  std::string_view chunkAt(off_t offset, int caseMode, bool& last);

  // The character that ends a line: CR, or LF in a file that holds no CR at all (as far as its first read
  // shows: the whole of any book file).
  char lineEnd() const { return lineEnd_; }

 private:
  void close();
  std::size_t read(char* buffer, std::size_t count, off_t offset);

  static constexpr off_t WholeFileLimit = 8 << 20;
  ByteBuffer& wholeFile_;
  ByteBuffer& oneChunk_;
  int fd_ = -1;
  off_t size_ = 0;
  std::size_t loaded_ = 0;      // bytes in the whole-file buffer, a closing CR included
  std::size_t loadedData_ = 0;  // of which read from the file
  char lineEnd_ = '\r';
};

}  // namespace sd
