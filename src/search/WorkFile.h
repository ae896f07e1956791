// The work file "{PRNSYS}.FIL": each flush of a search appends its lines to it.
#pragma once

#include <cstdio>
#include <string>

#include "search/ScanEngine.h"

namespace sd {

// Appends flushed lines to a text file, opened for each flush and closed at its end; lines end in CR LF.
class AppendingFileSink : public ResultSink {
 public:
  explicit AppendingFileSink(std::string name) : name_(std::move(name)) {}
  ~AppendingFileSink() override;
  void writeLine(std::string_view line) override;
  void endFlush() override;

 private:
  void writeBuffered();

  std::string name_;
  int fd_ = -1;
  std::string buffer_;  // lines not yet written, sent once it holds a few blocks
};

// Writes flushed lines to an open stream (standard output for a batch search). The lines of a flush are
// gathered and written to the stream together, so a line costs a copy and no call into the stream; a failed
// write is raised by the writeLine or endFlush that makes it.
class StreamSink : public ResultSink {
 public:
  explicit StreamSink(std::FILE* stream) : stream_(stream) {}
  void writeLine(std::string_view line) override;
  void endFlush() override;

 private:
  void drain();
  static constexpr std::size_t DrainBytes = 64 * 1024;
  std::FILE* stream_;
  std::string pending_;
};

// Deletes the work file when it exists.
void DeleteWorkFile();

}  // namespace sd
