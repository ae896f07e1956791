// The form a document's file came in, which saving writes back: UTF-8 text (ASCII is UTF-8 too) or the bytes of
// code page 437, each line with the line end it had, and a byte-order mark where the file began with one.
#pragma once

#include <cstdint>
#include <string_view>

namespace sd {

// The byte-order mark some editors put at the start of a UTF-8 file.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// How a document line ends in its file. A line longer than the field is held as several lines of the document,
// each but the last continuing on the next: saved, they are one line again.
enum class LineEnd : std::uint8_t {
  Own,        // a line of the editor's: the file's most common line end
  Lf,         // as read: LF, CR LF, a lone CR, or no line end at the file's end
  CrLf,
  Cr,
  None,
  Continues,  // no line end: the file's line goes on in the next document line
};

struct TextFileForm {
  bool utf8 = true;            // UTF-8 text; else each byte of the file is a code page 437 character
  bool byteOrderMark = false;  // the UTF-8 text began with a byte-order mark, which is no character of it
  bool lineFeedEnds = true;    // the file's lines end mostly in LF alone (a new document's lines do)
  bool lastLineEnded = true;   // the file's last line had a line end

  // Code page 437 with CR LF line ends: the form of the program's own files.
  bool isOwnForm() const { return !utf8 && !lineFeedEnds; }
};

}  // namespace sd
