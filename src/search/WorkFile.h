// The work file "{PRNSYS}.FIL": a search writes its lines to a copy beside it at every flush, and the copy
// replaces it when the search ends, so a search that fails or is abandoned leaves the previous results whole.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "search/ScanEngine.h"
#include "search/SearchState.h"
#include "services/FileReplacing.h"

namespace sd {

// Writes flushed lines to the new copy of the work file, replacing the work file with it at endResults; lines
// end in CR LF. Dropped before that, the copy is removed.
class WorkFileSink : public ResultSink {
 public:
  explicit WorkFileSink(std::string_view name);
  void writeLine(std::string_view line) override;
  void endFlush() override;
  void endResults() override;

 private:
  PiecewiseReplacement copy_;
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

// The names a work file can have, in the order tried: "{PRNSYS}.FIL", then "{PRNSYS}2.FIL" to "{PRNSYS}9.FIL".
constexpr int WorkFileNameCount = 9;
std::string WorkFileNameAt(int number);

// Takes the lock of the first work file of the series that no other instance holds, once, and names it in the
// claim. Returns the name that was in use when this instance's results go elsewhere; nothing when the usual
// name was free or the claim was made before. Raises with words when every name is in use.
std::optional<std::string> ClaimWorkFile(WorkFileClaim& claim);

}  // namespace sd
