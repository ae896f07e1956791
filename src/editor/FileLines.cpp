// Reading a text file as the editor's document lines, in large pieces, with the word wrap of long lines.
#include "editor/FileLines.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/StringStore.h"
#include "services/Text.h"

namespace sd {
namespace {

constexpr char CarriageReturn = 13, LineFeed = 10, FormFeed = 12, EndOfFileMark = 26, Nul = 0;
constexpr std::size_t ReadPieceBytes = 1 << 16;

// The number of characters of the first piece of a text longer than the width (1-based break position).
std::size_t BreakPosition(std::string_view text, int width) {
  if (width < LowestBreakPosition) return static_cast<std::size_t>(width);
  for (int position = width; position >= LowestBreakPosition; --position)
    if (text[position - 1] == ' ') return static_cast<std::size_t>(position);
  return CutPosition;
}

// Turns the bytes of the file, piece by piece, into document lines. The current file line is kept only as
// far as it is not yet broken off, so a file line of any length takes no more than a field's width.
class LineBuilder {
 public:
  LineBuilder(const LineReading& reading, FileLines& lines)
      : reading_(reading), width_(WrapWidth(reading.fieldWidth)), lines_(lines), bytesFree_(reading.bytesFree) {}

  // False once reading is over: the end mark, the line limit, the store's room or the byte limit reached, or the
  // user stopped it.
  bool take(std::string_view bytes) {
    if (!mayTakeMore()) return false;
    bytesTaken_ += bytes.size();
    for (const char byte : bytes) {
      if (skipLineFeed_) {
        skipLineFeed_ = false;
        if (byte == LineFeed) continue;
      }
      if (byte == EndOfFileMark) {
        finish();
        return false;
      }
      if (!lineStarted_ && !beginLine()) return false;
      switch (byte) {
        case CarriageReturn:
          skipLineFeed_ = true;
          [[fallthrough]];
        case LineFeed:
          endLine();
          break;
        case Nul:
          break;
        default:
          pending_.push_back(byte);
          while (static_cast<int>(pending_.size()) > width_ && !full() && !mayBeMarker()) breakOff();
      }
      if (full()) return false;
    }
    return true;
  }

  // The file's end: a last line without a line end is a line too.
  void finish() {
    if (lineStarted_ && !full()) endLine();
  }

 private:
  bool full() const { return lines_.count() >= reading_.maxLines; }

  // Before a further piece: the lines read so far stay, the text of a line begun included.
  bool mayTakeMore() {
    if (bytesTaken_ == 0) return true;
    if (bytesTaken_ >= reading_.maxFileBytes)
      lines_.stoppedForSize = true;
    else if (reading_.mayGoOn && !reading_.mayGoOn())
      lines_.stoppedByUser = true;
    else
      return true;
    if (!pending_.empty()) finish();
    return false;
  }

  // A file line begins: it is read only while the store has room for it.
  bool beginLine() {
    if (bytesFree_ >= 0 && bytesFree_ < LowMemoryBytes) {
      lines_.stoppedForMemory = true;
      return false;
    }
    lineStarted_ = true;
    return true;
  }

  // The page-break marker is never broken, also as the text of a saved document: a line is not broken while
  // it may still turn out to be the marker.
  bool mayBeMarker() const {
    return pending_.size() <= reading_.pageBreakText.size() && reading_.pageBreakText.starts_with(pending_);
  }

  void breakOff() {
    const std::size_t position = BreakPosition(pending_, width_);
    produce(std::string_view(pending_).substr(0, position));
    pending_.erase(0, position);
  }

  void endLine() {
    // What was kept whole because it began as the marker and turned out to be none is broken now.
    if (pending_ != reading_.pageBreakText)
      while (static_cast<int>(pending_.size()) > width_ && !full()) breakOff();
    if (!full()) produce(pending_);
    pending_.clear();
    lineStarted_ = false;
  }

  // A line that is one form feed, a whole file line or a piece broken off, is a page break: saved, it would
  // read back as one anyway.
  void produce(std::string_view line) {
    if (line.size() == 1 && line[0] == FormFeed) line = reading_.pageBreakText;
    line = line.substr(0, FarStringStore::MaxTextLength);
    lines_.text.append(line);
    lines_.ends.push_back(static_cast<std::uint32_t>(lines_.text.size()));
    if (bytesFree_ >= 0) bytesFree_ -= static_cast<long>(line.size()) + FarStringStore::RecordOverhead;
  }

  const LineReading& reading_;
  const int width_;
  FileLines& lines_;
  long bytesFree_;
  std::uint64_t bytesTaken_ = 0;  // bytes of the file taken in so far
  std::string pending_;        // the current file line's characters not yet broken off
  bool lineStarted_ = false;   // the current file line has begun (a byte of it was seen)
  bool skipLineFeed_ = false;  // the last byte was a CR, whose LF belongs to the line end
};

}  // namespace

std::string_view FileLines::line(int index) const {
  const std::uint32_t begin = index == 0 ? 0 : ends[index - 1];
  return std::string_view(text).substr(begin, ends[index] - begin);
}

int WrapWidth(int fieldWidth) {
  return fieldWidth < 1 ? FarStringStore::MaxTextLength : std::min(fieldWidth, FarStringStore::MaxTextLength);
}

FileLines ReadFileLines(const std::string& name, const LineReading& reading) {
  const auto path = ResolveExisting(name);
  if (!path) Raise(PathNotFound);
  Descriptor file(OpenRegularFile(*path, O_RDONLY));
  if (file.get() < 0) RaiseErrno(errno);

  FileLines lines;
  if (reading.maxLines <= 0) return lines;
  LineBuilder builder(reading, lines);
  std::string piece(ReadPieceBytes, '\0');
  for (;;) {
    errno = 0;
    const ssize_t got = ReadRetrying(file.get(), piece.data(), piece.size());
    if (got < 0) RaiseFailedCall(errno);
    if (got == 0) {
      builder.finish();
      return lines;
    }
    if (!builder.take(std::string_view(piece.data(), static_cast<std::size_t>(got)))) return lines;
  }
}

}  // namespace sd
