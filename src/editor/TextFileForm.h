// The form a document's file came in, which saving writes back: a user's UTF-8 text with LF line ends stays
// so, and a file of the program's own form (code page 437, CR LF) stays that.
#pragma once

#include <string_view>

namespace sd {

// The byte-order mark some editors put at the start of a UTF-8 file.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

struct TextFileForm {
  bool utf8 = false;           // UTF-8 text, turned into the code page when read
  bool byteOrderMark = false;  // the UTF-8 text began with a byte-order mark, which is no character of it
  bool lineFeedEnds = false;   // lines end in LF alone
  bool lastLineEnded = true;   // the file's last line had a line end

  // Code page 437 with CR LF line ends: every line is written with its CR LF, the last one too.
  bool isOwnForm() const { return !utf8 && !lineFeedEnds; }
};

}  // namespace sd
