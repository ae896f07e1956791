// Saving the document: the bytes of its lines in the form its file came in, and the file written so that a
// failure leaves the old one.
#include "editor/SaveDocument.h"

#include <algorithm>

#include "console/Cp437.h"
#include "editor/EditorDocument.h"
#include "services/FileReplacing.h"

namespace sd {

namespace {

constexpr std::string_view CrLf = "\r\n", Lf = "\n";

}  // namespace

std::string DocumentBytes(const SharedState& shared, const EditorState& editor) {
  const TextFileForm& form = editor.fileForm;
  const std::string_view lineEnd = form.lineFeedEnds ? Lf : CrLf;
  std::string bytes = form.byteOrderMark ? std::string(Utf8ByteOrderMark) : std::string();
  const int last = std::min(editor.EndLine - 1, MaxDocumentLines);
  for (int line = 1; line <= last; ++line) {
    // Every line as it stands, the page-break marker line too: a loaded form feed is saved as the marker.
    const std::string text = LineText(shared, editor, line);
    bytes += form.utf8 ? Utf8TextFromCp437(text) : text;
    // A user's file whose last line had no line end keeps it so; the program's own form ends every line, and
    // so does an empty last line, which without its end would be no line at all.
    if (line < last || form.lastLineEnded || form.isOwnForm() || text.empty()) bytes += lineEnd;
  }
  return bytes;
}

void SaveDocumentAs(std::string_view name, std::string_view bytes) { ReplaceFile(ReplaceTargetFor(name), bytes); }

}  // namespace sd
