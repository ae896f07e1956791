// Saving the document: the bytes of its lines, and the file written so that a failure leaves the old one.
#include "editor/SaveDocument.h"

#include <algorithm>

#include "editor/EditorDocument.h"
#include "services/FileReplacing.h"

namespace sd {

namespace {

constexpr std::string_view LineEnd = "\r\n";

}  // namespace

std::string DocumentBytes(const SharedState& shared, const EditorState& editor) {
  std::string bytes;
  const int last = std::min(editor.EndLine - 1, MaxDocumentLines);
  for (int line = 1; line <= last; ++line) {
    // Every line as it stands, the page-break marker line too: a loaded form feed is saved as the marker.
    bytes += LineText(shared, editor, line);
    bytes += LineEnd;
  }
  return bytes;
}

void SaveDocumentAs(std::string_view name, std::string_view bytes) { ReplaceFile(ReplaceTargetFor(name), bytes); }

}  // namespace sd
