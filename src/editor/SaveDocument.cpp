// Saving the document: the bytes of its lines in the form its file came in, and the file written so that a
// failure leaves the old one.
#include "editor/SaveDocument.h"

#include <algorithm>

#include "editor/FileLines.h"
#include "editor/EditorDocument.h"
#include "services/FileReplacing.h"

namespace sd {

namespace {

constexpr std::string_view CrLf = "\r\n", Lf = "\n", Cr = "\r";

}  // namespace

std::string DocumentBytes(const SharedState& shared, const EditorState& editor) {
  const TextFileForm& form = editor.fileForm;
  const std::string_view ownEnd = form.lineFeedEnds ? Lf : CrLf;
  std::string bytes = form.byteOrderMark ? std::string(Utf8ByteOrderMark) : std::string();
  const int last = std::min(editor.EndLine - 1, MaxDocumentLines);
  for (int line = 1; line <= last; ++line) {
    // Every line as it stands: a line the user did not change is the file's bytes again.
    const std::string text = LineText(shared, editor, line);
    bytes += form.utf8 ? text : CodePageBytes(text);
    LineEnd end = LineEndOf(editor, line);
    // Only the last line may go without a line end (a line of the file's end that is no longer last ends).
    // An empty last line too, which without its end would be no line at all.
    if ((line < last || text.empty()) && end == LineEnd::None) end = LineEnd::Own;
    if (line == last && end == LineEnd::Continues) end = LineEnd::Own;
    switch (end) {
      case LineEnd::Lf: bytes += Lf; break;
      case LineEnd::CrLf: bytes += CrLf; break;
      case LineEnd::Cr: bytes += Cr; break;
      case LineEnd::None:
      case LineEnd::Continues: break;
      case LineEnd::Own:
        // A user's file whose last line had no line end keeps it so; the program's own form ends every line,
        // and so does an empty last line, which without its end would be no line at all.
        if (line < last || form.lastLineEnded || form.isOwnForm() || text.empty()) bytes += ownEnd;
        break;
    }
  }
  // What of the file the document had no room for follows as it was.
  return bytes + editor.leftOut.bytes;
}

void SaveDocumentAs(std::string_view name, std::string_view bytes) { ReplaceFile(ReplaceTargetFor(name), bytes); }

}  // namespace sd
