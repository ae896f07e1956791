// The document's lines.
#include "editor/EditorDocument.h"

#include <algorithm>

namespace sd {

namespace {

bool InTable(int line) { return line >= 1 && line <= MaxDocumentLines; }

}  // namespace

std::string LineText(const SharedState& shared, const EditorState& editor, int line) {
  if (!InTable(line)) return {};
  return shared.store.FetchString(editor.LineTable[static_cast<std::size_t>(line)]);
}

void StoreLine(SharedState& shared, EditorState& editor, int line, std::string_view text) {
  if (!InTable(line)) return;
  editor.LineTable[static_cast<std::size_t>(line)] = shared.store.StoreString(text);
}

bool OpenLine(SharedState& shared, EditorState& editor, int line) {
  if (!InTable(line)) return false;
  // Every slot from `line` to the line after the end (which may hold text typed there) moves down.
  const int last = std::min(std::max(editor.EndLine, line), MaxDocumentLines);
  if (last == MaxDocumentLines &&
      (editor.EndLine > MaxDocumentLines || !LineText(shared, editor, MaxDocumentLines).empty()))
    return false;
  auto& slots = editor.LineTable;
  for (int i = std::min(last, MaxDocumentLines - 1); i >= line; --i)
    slots[static_cast<std::size_t>(i + 1)] = slots[static_cast<std::size_t>(i)];
  slots[static_cast<std::size_t>(line)] = 0;
  editor.EndLine = std::min(editor.EndLine + 1, MaxDocumentLines + 1);
  return true;
}

void RemoveLine(EditorState& editor, int line) {
  if (!InTable(line)) return;
  auto& slots = editor.LineTable;
  const int last = std::min(std::max(editor.EndLine, line), MaxDocumentLines);
  for (int i = line; i <= last; ++i)
    slots[static_cast<std::size_t>(i)] = i < MaxDocumentLines ? slots[static_cast<std::size_t>(i + 1)] : 0;
  editor.EndLine = std::max(editor.EndLine - 1, 0);
}

}  // namespace sd
