// Reading a text file as the editor's document lines.
#include "editor/FileLines.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "console/Cp437.h"
#include "console/Utf8.h"
#include "editor/LineText.h"
#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/StringStore.h"

namespace sd {
namespace {

constexpr char CarriageReturn = 13, LineFeed = 10, EndOfFileMark = 26;
constexpr std::size_t ReadPieceBytes = 1 << 16;
constexpr std::size_t MostLineBytes = FarStringStore::MaxTextLength;

bool IsHighByte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

// Reads the file from its start, piece by piece, as far as the reading lets it.
std::string ReadBytes(int fd, const LineReading& reading, FileLines& lines) {
  std::string bytes;
  std::string piece(ReadPieceBytes, '\0');
  for (bool more = false;; more = true) {
    if (lines.bytesTaken >= reading.maxFileBytes) {
      char probe;
      const ssize_t more = PreadRetrying(fd, &probe, 1, static_cast<off_t>(lines.bytesTaken));
      if (more < 0) RaiseFailedCall(errno);
      lines.stoppedForSize = more > 0;
      return bytes;
    }
    // Only a file of more than one piece asks, before each further piece.
    if (more && reading.mayGoOn && !reading.mayGoOn()) {
      lines.stoppedByUser = true;
      return bytes;
    }
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(ReadPieceBytes, reading.maxFileBytes - lines.bytesTaken));
    errno = 0;
    const ssize_t got = PreadRetrying(fd, piece.data(), want, static_cast<off_t>(lines.bytesTaken));
    if (got < 0) RaiseFailedCall(errno);
    if (got == 0) return bytes;
    bytes.append(piece.data(), static_cast<std::size_t>(got));
    lines.bytesTaken += static_cast<std::uint64_t>(got);
    if (static_cast<std::size_t>(got) < want) {
      // Short of a whole piece: the end, unless the file grew meanwhile.
      char probe;
      const ssize_t beyond = PreadRetrying(fd, &probe, 1, static_cast<off_t>(lines.bytesTaken));
      if (beyond < 0) RaiseFailedCall(errno);
      if (beyond == 0) return bytes;
    }
  }
}

// Whether the text is UTF-8: no byte that is no UTF-8, or more characters of several bytes than such bytes (a
// UTF-8 file with a stray byte of another code stays UTF-8, that byte kept as it is).
bool IsUtf8Text(std::string_view text) {
  long multiByte = 0, invalid = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (!IsHighByte(text[at])) {
      ++at;
      continue;
    }
    const Utf8Character decoded = DecodeUtf8(text.substr(at));
    if (decoded.status == Utf8Character::Status::Valid) {
      ++multiByte;
      at += decoded.length;
    } else {
      ++invalid;
      at += std::max<std::size_t>(decoded.length, 1);
    }
  }
  return invalid == 0 || multiByte > invalid;
}

std::string CodePageLine(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    if (IsHighByte(byte))
      AppendUtf8(text, Cp437Glyph(static_cast<std::uint8_t>(byte)));
    else
      text.push_back(byte);
  }
  return text;
}

// One line of the file: its bytes and its line end.
struct FileLine {
  std::size_t begin, length, next;  // `next`: where the line after it begins
  LineEnd end;
};

// The file's next line from `at`; the text ends at `textEnd`.
FileLine NextFileLine(std::string_view bytes, std::size_t at, std::size_t textEnd) {
  const std::size_t stop = bytes.substr(0, textEnd).find_first_of("\r\n", at);
  if (stop == std::string_view::npos) return {at, textEnd - at, textEnd, LineEnd::None};
  if (bytes[stop] == LineFeed) return {at, stop - at, stop + 1, LineEnd::Lf};
  if (stop + 1 < textEnd && bytes[stop + 1] == LineFeed) return {at, stop - at, stop + 2, LineEnd::CrLf};
  return {at, stop - at, stop + 1, LineEnd::Cr};
}

}  // namespace

std::string_view FileLines::line(int index) const {
  const std::uint32_t begin = index == 0 ? 0 : ends[index - 1];
  return std::string_view(text).substr(begin, ends[index] - begin);
}

int CharactersCodePageLacks(std::string_view text) {
  int lacking = 0;
  CodePageBytes(text, &lacking);
  return lacking;
}

std::string CodePageBytes(std::string_view text, int* lacking) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character decoded = DecodeUtf8(text.substr(at));
    if (!IsHighByte(text[at]) || decoded.status != Utf8Character::Status::Valid) {
      bytes.push_back(text[at++]);
      continue;
    }
    const std::optional<std::uint8_t> byte = Cp437ByteOfGlyph(decoded.codePoint);
    const bool has = byte && *byte >= 0x80;
    bytes.push_back(has ? static_cast<char>(*byte) : MissingCharacterStandIn);
    if (!has && lacking) ++*lacking;
    at += decoded.length;
  }
  return bytes;
}

int WrapWidth(int fieldWidth) { return fieldWidth < 1 ? FarStringStore::MaxTextLength : fieldWidth; }

std::vector<std::size_t> LinePieces(std::string_view text, int wrapWidth, int mostPieces) {
  std::vector<std::size_t> pieces;
  for (;;) {
    std::size_t fit = FittingBytes(text, wrapWidth, MostLineBytes);
    if (fit == text.size() || static_cast<int>(pieces.size()) >= mostPieces) break;
    if (fit == 0) fit = std::max<std::size_t>(LineCharacters(text.substr(0, 8)).front().length, 1);
    // A last character wider than the field (a tab in a one-column field) is the last piece itself: no empty
    // piece may follow it, which would save as a line of its own.
    if (fit >= text.size()) break;
    // Behind the last space of the piece's second half: words stay whole where they can.
    const std::size_t space = text.substr(0, fit).rfind(' ');
    const std::size_t length = space != std::string_view::npos && space + 1 > fit / 2 ? space + 1 : fit;
    pieces.push_back(length);
    text.remove_prefix(length);
  }
  pieces.push_back(text.size());
  return pieces;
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
  const std::string bytes = ReadBytes(file.get(), reading, lines);
  const std::size_t textEnd = std::min(bytes.find(EndOfFileMark), bytes.size());
  const std::string_view all(bytes);

  TextFileForm& form = lines.form;
  form.byteOrderMark = all.starts_with(Utf8ByteOrderMark);
  const std::size_t textBegin = form.byteOrderMark ? Utf8ByteOrderMark.size() : 0;
  form.utf8 = IsUtf8Text(all.substr(textBegin, textEnd - textBegin));
  if (!form.utf8) form.byteOrderMark = false;
  const std::size_t first = form.byteOrderMark ? textBegin : 0;

  const int width = WrapWidth(reading.fieldWidth);
  long bytesFree = reading.bytesFree;
  long lineFeeds = 0, otherEnds = 0;
  std::size_t at = first;
  while (at < textEnd) {
    const FileLine fileLine = NextFileLine(all, at, textEnd);
    const std::string_view raw = all.substr(fileLine.begin, fileLine.length);
    const std::string text = form.utf8 ? std::string(raw) : CodePageLine(raw);
    const std::vector<std::size_t> pieces = LinePieces(text, width, reading.maxLines - lines.count());
    if (lines.count() + static_cast<int>(pieces.size()) > reading.maxLines) break;
    const long room = static_cast<long>(text.size() + pieces.size() * FarStringStore::RecordOverhead);
    if (bytesFree >= 0 && bytesFree < LowMemoryBytes) {
      lines.stoppedForMemory = true;
      break;
    }
    bytesFree -= bytesFree >= 0 ? room : 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      lines.text.append(text, begin, pieces[i]);
      begin += pieces[i];
      lines.ends.push_back(static_cast<std::uint32_t>(lines.text.size()));
      lines.lineEnds.push_back(i + 1 < pieces.size() ? LineEnd::Continues : fileLine.end);
    }
    (fileLine.end == LineEnd::Lf ? lineFeeds : otherEnds) += fileLine.end == LineEnd::None ? 0 : 1;
    form.lastLineEnded = fileLine.end != LineEnd::None;
    at = fileLine.next;
  }
  lines.rest = bytes.substr(std::min(at, bytes.size()));
  for (std::size_t line = at; line < textEnd; line = NextFileLine(all, line, textEnd).next) ++lines.linesLeftOut;
  form.lineFeedEnds = lineFeeds + otherEnds == 0 || lineFeeds >= otherEnds;
  return lines;
}

}  // namespace sd
