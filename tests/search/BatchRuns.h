// Helpers of the batch command tests: the built program run as a script runs it (harness/ChildProcess.h),
// capturing what a batch run writes in process, and showing where two outputs part.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "harness/ChildProcess.h"

namespace sd::test {

// Where two outputs part: the line number and both lines (the whole outputs are too long to show).
inline std::string FirstDifference(const std::string& batch, const std::string& screen) {
  std::size_t at = 0;
  while (at < batch.size() && at < screen.size() && batch[at] == screen[at]) ++at;
  const std::size_t lineStart = batch.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
  const auto lineAt = [from](const std::string& text) { return text.substr(from, text.find('\r', from) - from); };
  const auto line = std::count(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(from), '\n') + 1;
  return "line " + std::to_string(line) + ": batch \"" + lineAt(batch) + "\", screen \"" + lineAt(screen) + "\"";
}

// What `run` writes to the stream it is given, and the status it returns.
inline std::pair<int, std::string> Captured(const std::function<int(std::FILE*)>& run) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  const int status = run(out);
  std::fclose(out);
  std::string bytes(buffer, size);
  std::free(buffer);
  return {status, bytes};
}

}  // namespace sd::test
