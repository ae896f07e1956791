// Writing result lines to the work file or a stream.
#include "search/WorkFile.h"

#include <cerrno>

#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/OwnFiles.h"
#include "services/FileLock.h"

namespace sd {

namespace {

// A result line as the files hold it: ended by CR LF.
void AddLine(std::string& lines, std::string_view line) { lines.append(line).append("\r\n"); }

// Lines are sent in blocks of this size and at the end of each flush.
constexpr std::size_t WriteBlockBytes = 16384;

}  // namespace

// The copy is resolved as the work file's name is and replaces whatever stands at it (a FIFO of that name is
// replaced rather than written to, which could hold the search up). The work file is the program's own: only
// the user's own links are followed to it, and another user's file at its name is replaced, never written.
WorkFileSink::WorkFileSink(std::string_view name)
    : copy_([&] {
        const auto path = ResolveForCreate(name);
        if (!path) Raise(PathNotFound);
        return OwnFileTarget(*path, OtherThanAFile::Replaced);
      }()) {}

void WorkFileSink::writeLine(std::string_view line) {
  AddLine(buffer_, line);
  if (buffer_.size() >= WriteBlockBytes) {
    copy_.write(buffer_);
    buffer_.clear();
  }
}

// The lines that did not go are dropped with a failure, so they are never written twice.
void WorkFileSink::endFlush() {
  std::string lines;
  lines.swap(buffer_);
  copy_.write(lines);
}

void WorkFileSink::endResults() {
  endFlush();
  copy_.commit();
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

std::string WorkFileNameAt(int number) {
  if (number <= 1) return WorkFileName;
  return "{PRNSYS}" + std::to_string(number) + ".FIL";
}

std::optional<std::string> ClaimWorkFile(WorkFileClaim& claim) {
  if (claim.lock.held()) return std::nullopt;
  for (int number = 1; number <= WorkFileNameCount; ++number) {
    const std::string name = WorkFileNameAt(number);
    const auto path = ResolveForCreate(name);
    if (!path) Raise(PathNotFound);
    HeldLock lock = TryExclusiveLock(LockFileFor(ParentOf(*path), BaseNameOf(*path)));
    if (!lock.held()) continue;
    claim.name = name;
    claim.lock = std::move(lock);
    if (number == 1) return std::nullopt;
    return WorkFileNameAt(1);
  }
  Raise(PathFileAccessError, "the work files " + WorkFileNameAt(1) + " to " + WorkFileNameAt(WorkFileNameCount) +
                                 " are all in use by other searches");
}

}  // namespace sd
