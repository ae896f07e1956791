// A text file read as the editor's document lines: each line's text as it was (UTF-8, or the characters of a
// code page 437 file) with its own line end, long lines held as several document lines, and whatever the
// document has no room for kept aside as the file's bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/TextFileForm.h"
#include "services/FileIdentity.h"

namespace sd {

constexpr long LowMemoryBytes = 10000;
constexpr int MostPiecesOfALine = 4000;
constexpr std::uint64_t MostFileBytesRead = std::uint64_t{16} << 20;

// What the reading may produce.
struct LineReading {
  int fieldWidth;  // a file line wider than this (in columns) is held as several document lines
  int maxLines;    // the most document lines produced; the file lines beyond them are kept aside
  // The store's room for new lines, or a negative number when room is not watched. Reading stops before a
  // file line when less than `LowMemoryBytes` of it remain; each line produced takes its length plus the
  // store's record overhead.
  long bytesFree = -1;
  // Reading stops, before the next piece, once this many bytes of the file have been taken in: far more than a
  // document of 4000 lines can hold, so only a file that is no document reads this far.
  std::uint64_t maxFileBytes = MostFileBytesRead;
  // Asked before each piece after the first; reading stops when it says no (the user pressed Esc). Ordinary
  // documents are read in one piece and never ask.
  std::function<bool()> mayGoOn = {};
};

struct FileLines {
  std::string text;                 // the lines one after another
  std::vector<std::uint32_t> ends;  // where each line ends in `text`
  std::vector<LineEnd> lineEnds;    // how each line ended in the file (Continues: the next goes on with it)
  bool stoppedForMemory = false;    // lines were left aside because the store's room ran low
  bool stoppedForSize = false;      // the file went on beyond the bytes a document can hold
  bool stoppedByUser = false;       // reading was stopped by the user
  TextFileForm form;                // how the file was written, for saving it back so
  std::uint64_t bytesTaken = 0;     // the bytes of the file that were read
  // The file's bytes behind the last line produced (the lines there was no room for, and a Ctrl-Z end mark with
  // what follows it), exactly as they were; and how many lines they hold.
  std::string rest;
  int linesLeftOut = 0;
  std::optional<FileIdentity> identity;  // the file read, as it was when it was opened

  int count() const { return static_cast<int>(ends.size()); }
  std::string_view line(int index) const;
  // The whole file was read: `rest` holds all that is not in the lines.
  bool readWhole() const { return !stoppedForSize && !stoppedByUser; }
};

// Reads the named file (a DOS-style name, resolved as every file name is) as document lines:
// - a line ends at LF, at CR LF and at a lone CR, and keeps which; a last line without a line end counts too;
// - the text ends at the file's end or at its first Ctrl-Z, which with what follows it is kept in `rest`;
// - a file whose text is UTF-8 (ASCII included; a few bytes that are no UTF-8 among its characters stay as they
//   are) is taken as it is, a byte-order mark at its start being no character; any other file is code page
//   437, each byte above ASCII becoming its character;
// - the form records which line end most lines had (a file without any as LF) and whether the last had one;
// - a line wider than the field is held as several lines of at most the field's columns and the store's 255
//   bytes, each broken behind a space where the second half of it has one, else at its width;
// - a file line is taken whole or not at all: where the lines or the store's room run out, it and every line
//   after it stay in `rest`.
// Only a regular file is opened, and nothing waits on it; a file that cannot be opened or read raises its
// failure before any line is returned.
FileLines ReadFileLines(const std::string& name, const LineReading& reading);

// The columns at which reading breaks lines for a field width: the field width, or 255 when the field is
// narrower than 1.
int WrapWidth(int fieldWidth);

// A line's UTF-8 text as the bytes of a code page 437 file, the way back of reading one: ASCII and bytes that are
// no UTF-8 as they are, each character the code page has as its byte, any other as the stand-in ■.
std::string CodePageBytes(std::string_view text, int* lacking = nullptr);
// How many characters of the text the code page lacks: those CodePageBytes writes as the stand-in (and counts
// into `lacking` when given).
int CharactersCodePageLacks(std::string_view text);
constexpr char MissingCharacterStandIn = '\xFE';

// The document lines one file line of UTF-8 text becomes at this wrap width: the byte length of each. No more
// than `mostPieces` + 1 are counted out (the last then holds the rest).
std::vector<std::size_t> LinePieces(std::string_view text, int wrapWidth, int mostPieces = MostPiecesOfALine);

}  // namespace sd
