// A text file read as the editor's document lines: its line ends, its end mark, page breaks, tabs, UTF-8 text
// turned into the code page, and the word wrap that breaks lines longer than the field into several lines.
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
constexpr std::uint64_t MostFileBytesRead = std::uint64_t{16} << 20;
constexpr int TabStopColumns = 8;
// What a character of a UTF-8 file becomes when the code page lacks it: ■.
constexpr char MissingCharacterStandIn = '\xFE';

// What the reading may produce.
struct LineReading {
  int fieldWidth;                // lines longer than this are broken
  int maxLines;                  // reading stops once this many lines are produced
  std::string_view pageBreakText;  // what a line holding only a form feed becomes
  // The store's room for new lines, or a negative number when room is not watched. Reading stops before a
  // file line when less than `LowMemoryBytes` of it remain; each line produced takes its length plus the
  // store's record overhead.
  long bytesFree = -1;
  // Reading stops, before the next piece, once this many bytes of the file have been taken in: far more than a
  // document of 4000 lines can hold, so only a file that is no document (NUL characters, which are dropped, for
  // gigabytes) reads this far.
  std::uint64_t maxFileBytes = MostFileBytesRead;
  // Asked before each piece after the first; reading stops when it says no (the user pressed Esc). Ordinary
  // documents are read in one piece and never ask.
  std::function<bool()> mayGoOn = {};
};

struct FileLines {
  std::string text;                 // the lines one after another
  std::vector<std::uint32_t> ends;  // where each line ends in `text`
  bool stoppedForMemory = false;    // lines were left unread because the store's room ran low
  bool stoppedForSize = false;      // the file went on beyond the bytes a document can hold
  bool stoppedByUser = false;       // reading was stopped by the user
  TextFileForm form;                // how the file was written, for saving it back so
  int replaced = 0;                 // characters of a UTF-8 file the code page lacks, now the stand-in
  std::uint64_t bytesTaken = 0;     // the bytes of the file that were looked at
  std::optional<FileIdentity> identity;  // the file read, as it was when it was opened

  int count() const { return static_cast<int>(ends.size()); }
  std::string_view line(int index) const;
};

// Reads the named file (a DOS-style name, resolved as every file name is) as document lines:
// - a line ends at CR, at CR LF and at a lone LF; a last line without a line end counts too;
// - the file ends at its end or at its first Ctrl-Z; NUL characters are dropped;
// - a tab becomes spaces up to the next multiple of 8 columns of its file line;
// - a file whose lines are valid UTF-8 holding at least one character of several bytes is UTF-8 text: each
//   character becomes its code page byte, or the stand-in when the code page lacks it (counted); a byte-order
//   mark at its start is no character. Any other file is taken byte for byte;
// - the form records which line end most lines had, LF or CR LF (a lone CR counting as CR LF; a UTF-8 file
//   without any line end as LF), and whether the last line had one;
// - a line whose whole text is one form feed becomes the page-break text, which is never broken; so does a
//   piece of a broken line that is one form feed, and a line that is the page-break text (as a saved
//   document holds it) is not broken either;
// - a line longer than the field width is broken at the last space from the field width down to position 40
//   (the space ends the first piece), else after position 39; a field narrower than 40 breaks at its width.
//   The rest is examined again. A field width below 1 keeps lines whole up to the store's 255 characters.
// Only a regular file is opened, and nothing waits on it; a file that cannot be opened or read raises its
// failure before any line is returned. The file is read in large pieces and no further than needed.
FileLines ReadFileLines(const std::string& name, const LineReading& reading);

// The width at which reading breaks lines for a field width: the field width, or the store's 255 characters
// when the field is narrower than 1 or wider than the store keeps.
int WrapWidth(int fieldWidth);

}  // namespace sd
