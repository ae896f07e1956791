// Reading a text file as the editor's document lines, in large pieces, with the word wrap of long lines.
#include "editor/FileLines.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "console/Cp437.h"
#include "console/Utf8.h"
#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/StringStore.h"
#include "services/Text.h"

namespace sd {
namespace {

constexpr char CarriageReturn = 13, LineFeed = 10, FormFeed = 12, Tab = 9, EndOfFileMark = 26, Nul = 0;
constexpr std::size_t ReadPieceBytes = 1 << 16;

bool IsHighByte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

// The number of characters of the first piece of a text longer than the width (1-based break position).
std::size_t BreakPosition(std::string_view text, int width) {
  if (width < LowestBreakPosition) return static_cast<std::size_t>(width);
  for (int position = width; position >= LowestBreakPosition; --position)
    if (text[position - 1] == ' ') return static_cast<std::size_t>(position);
  return CutPosition;
}

// Watches the text of the lines read byte for byte: whether, written out again, it is UTF-8 text (every
// character valid and none cut by a line end, one of several bytes at least).
class Utf8Watch {
 public:
  void take(std::string_view text, bool endsLine) {
    for (const char byte : text) take(byte);
    if (endsLine) lineEnd();
  }
  void lineEnd() {
    if (!partial_.empty()) valid_ = false;
    partial_.clear();
  }
  bool isUtf8Text() const { return valid_ && multiByte_ && partial_.empty(); }

 private:
  void take(char byte) {
    if (!valid_ || (partial_.empty() && !IsHighByte(byte))) return;
    partial_.push_back(byte);
    const Utf8Character character = DecodeUtf8(partial_);
    if (character.status == Utf8Character::Status::Incomplete) return;
    if (character.status == Utf8Character::Status::Invalid) valid_ = false;
    multiByte_ = true;
    partial_.clear();
  }

  std::string partial_;  // the bytes of a character begun
  bool valid_ = true;
  bool multiByte_ = false;
};

// How the bytes of the file become characters: each byte one, or UTF-8 characters turned into the code page.
enum class Characters { Bytes, Utf8 };

// Turns the bytes of the file, piece by piece, into document lines. The current file line is kept only as
// far as it is not yet broken off, so a file line of any length takes no more than a field's width.
class LineBuilder {
 public:
  LineBuilder(const LineReading& reading, Characters characters, FileLines& lines)
      : reading_(reading), width_(WrapWidth(reading.fieldWidth)), characters_(characters), lines_(lines),
        bytesFree_(reading.bytesFree) {}

  // The first bytes of the file are no text (a byte-order mark).
  void skip(std::size_t count) { skip_ = count; }

  // False once reading is over: the end mark, the line limit, the store's room or the byte limit reached, or the
  // user stopped it.
  bool take(std::string_view bytes) {
    if (!mayTakeMore()) return false;
    lines_.bytesTaken += bytes.size();
    for (const char byte : bytes)
      if (!takeByte(byte)) return false;
    return true;
  }

  // The file's end: a last line without a line end is a line too.
  void finish() {
    if (!partial_.empty()) {
      partial_.clear();
      if (lineStarted_ || beginLine()) putStandIn();
    }
    if (lineStarted_ && !full()) {
      endLine();
      lines_.form.lastLineEnded = false;
    }
  }

  bool isUtf8Text() const { return watch_.isUtf8Text(); }

  // Which line end most lines had: LF, or CR LF (a lone CR counted with them); a UTF-8 text without any as LF.
  bool lineFeedEnds(bool utf8) const {
    if (lineFeeds_ + crLineEnds_ == 0) return utf8;
    return lineFeeds_ > crLineEnds_;
  }

 private:
  bool takeByte(char byte) {
    if (skip_ > 0) {
      --skip_;
      return true;
    }
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (byte == LineFeed) return true;
    }
    if (characters_ == Characters::Utf8 && (!partial_.empty() || IsHighByte(byte))) {
      // NUL is dropped wherever it stands, as it is when the file's text is first looked at.
      return byte == Nul || takeUtf8(byte);
    }
    if (byte == EndOfFileMark) {
      finish();
      return false;
    }
    if (!lineStarted_ && !beginLine()) return false;
    switch (byte) {
      case CarriageReturn:
        skipLineFeed_ = true;
        ++crLineEnds_;
        endLine();
        break;
      case LineFeed:
        ++lineFeeds_;
        endLine();
        break;
      case Nul:
        break;
      case Tab:
        // Spaces to the next tab stop of the file line, as other tools show a tab.
        do put(' ');
        while (column_ % TabStopColumns != 0);
        break;
      default:
        put(byte);
    }
    return !full();
  }

  // A byte of a UTF-8 character: the character, once complete, becomes its code page byte or the stand-in. Bytes
  // that are no UTF-8 (the file changed since it was looked at) become the stand-in too; a byte that cut a
  // character short is taken anew.
  bool takeUtf8(char byte) {
    partial_.push_back(byte);
    const Utf8Character character = DecodeUtf8(partial_);
    if (character.status == Utf8Character::Status::Incomplete) return true;
    const std::string rest = partial_.substr(character.length);
    partial_.clear();
    if (!lineStarted_ && !beginLine()) return false;
    const std::optional<std::uint8_t> codePageByte = character.status == Utf8Character::Status::Valid
                                                         ? Cp437TextByte(character.codePoint)
                                                         : std::nullopt;
    if (codePageByte)
      put(static_cast<char>(*codePageByte));
    else
      putStandIn();
    for (const char next : rest)
      if (full() || !takeByte(next)) return false;
    return !full();
  }

  bool full() const { return lines_.count() >= reading_.maxLines; }

  // Before a further piece: the lines read so far stay, the text of a line begun included.
  bool mayTakeMore() {
    if (lines_.bytesTaken == 0) return true;
    if (lines_.bytesTaken >= reading_.maxFileBytes)
      lines_.stoppedForSize = true;
    else if (reading_.mayGoOn && !reading_.mayGoOn())
      lines_.stoppedByUser = true;
    else
      return true;
    if (!pending_.empty()) endLine();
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

  void put(char character) {
    pending_.push_back(character);
    ++column_;
    while (static_cast<int>(pending_.size()) > width_ && !full() && !mayBeMarker()) breakOff();
  }

  void putStandIn() {
    ++lines_.replaced;
    put(MissingCharacterStandIn);
  }

  // The page-break marker is never broken, also as the text of a saved document: a line is not broken while
  // it may still turn out to be the marker.
  bool mayBeMarker() const {
    return pending_.size() <= reading_.pageBreakText.size() && reading_.pageBreakText.starts_with(pending_);
  }

  void breakOff() {
    const std::size_t position = BreakPosition(pending_, width_);
    produce(std::string_view(pending_).substr(0, position), false);
    pending_.erase(0, position);
  }

  void endLine() {
    // What was kept whole because it began as the marker and turned out to be none is broken now.
    if (pending_ != reading_.pageBreakText)
      while (static_cast<int>(pending_.size()) > width_ && !full()) breakOff();
    if (!full()) produce(pending_, true);
    pending_.clear();
    lineStarted_ = false;
    column_ = 0;
    lines_.form.lastLineEnded = true;
  }

  // A line that is one form feed, a whole file line or a piece broken off, is a page break: saved, it would
  // read back as one anyway.
  void produce(std::string_view line, bool endsFileLine) {
    line = line.substr(0, FarStringStore::MaxTextLength);
    if (characters_ == Characters::Bytes) watch_.take(line, endsFileLine);
    if (line.size() == 1 && line[0] == FormFeed) line = reading_.pageBreakText;
    lines_.text.append(line);
    lines_.ends.push_back(static_cast<std::uint32_t>(lines_.text.size()));
    if (bytesFree_ >= 0) bytesFree_ -= static_cast<long>(line.size()) + FarStringStore::RecordOverhead;
  }

  const LineReading& reading_;
  const int width_;
  const Characters characters_;
  FileLines& lines_;
  long bytesFree_;
  std::string pending_;        // the current file line's characters not yet broken off
  int column_ = 0;             // the characters of the current file line so far, tabs as their spaces
  std::string partial_;        // the bytes of a UTF-8 character begun
  std::size_t skip_ = 0;       // bytes at the start that are no text
  bool lineStarted_ = false;   // the current file line has begun (a byte of it was seen)
  bool skipLineFeed_ = false;  // the last byte was a CR, whose LF belongs to the line end
  long lineFeeds_ = 0;         // lines ended by a lone LF
  long crLineEnds_ = 0;        // lines ended by CR LF or a lone CR
  Utf8Watch watch_;            // reading byte for byte: whether the lines read are UTF-8 text
};

bool StartsWithByteOrderMark(int fd) {
  char start[Utf8ByteOrderMark.size()];
  const ssize_t got = PreadRetrying(fd, start, sizeof start, 0);
  if (got < 0) RaiseFailedCall(errno);
  return std::string_view(start, static_cast<std::size_t>(got)) == Utf8ByteOrderMark;
}

// Reads the file from its start through the builder, until the builder has what it takes.
void ReadThrough(int fd, LineBuilder& builder, FileLines& lines) {
  std::string piece(ReadPieceBytes, '\0');
  for (;;) {
    errno = 0;
    const ssize_t got =
        PreadRetrying(fd, piece.data(), piece.size(), static_cast<off_t>(lines.bytesTaken));
    if (got < 0) RaiseFailedCall(errno);
    if (got == 0) {
      builder.finish();
      return;
    }
    if (!builder.take(std::string_view(piece.data(), static_cast<std::size_t>(got)))) return;
  }
}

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
  // The status of the file read, not of whatever the name stands for a moment later.
  struct stat info{};
  if (fstat(file.get(), &info) == 0) lines.identity = IdentityOf(*path, info);
  if (reading.maxLines <= 0) return lines;
  // Read byte for byte first; lines that turn out to be UTF-8 text are read again as such.
  LineBuilder bytes(reading, Characters::Bytes, lines);
  ReadThrough(file.get(), bytes, lines);
  if (!bytes.isUtf8Text()) {
    lines.form.lineFeedEnds = bytes.lineFeedEnds(false);
    return lines;
  }

  // The second reading goes no further than the first where the user or the size limit stopped that one.
  LineReading again = reading;
  if (lines.stoppedByUser || lines.stoppedForSize) {
    again.maxFileBytes = lines.bytesTaken;
    again.mayGoOn = {};
  }
  const bool stoppedByUser = lines.stoppedByUser;
  FileLines text;
  text.identity = lines.identity;
  LineBuilder utf8(again, Characters::Utf8, text);
  text.form.utf8 = true;
  text.form.byteOrderMark = StartsWithByteOrderMark(file.get());
  if (text.form.byteOrderMark) utf8.skip(Utf8ByteOrderMark.size());
  ReadThrough(file.get(), utf8, text);
  text.form.lineFeedEnds = utf8.lineFeedEnds(true);
  if (stoppedByUser) {
    text.stoppedByUser = true;
    text.stoppedForSize = false;
  }
  return text;
}

}  // namespace sd
