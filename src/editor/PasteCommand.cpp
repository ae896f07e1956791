// A paste into the document: its text goes in at the cursor as text, in insert and overtype mode alike, each
// line break (CR, LF or CR LF) opening a new line, so nothing of the lines below is written over.
#include <algorithm>
#include <string>
#include <vector>

#include "common/MessageWindow.h"
#include "console/Console.h"
#include "console/SavedScreen.h"
#include "editor/EditorCommands.h"
#include "editor/EditorDocument.h"
#include "editor/EditorScreen.h"
#include "editor/LineText.h"
#include "services/StringStore.h"

namespace sd {

namespace {

// The pasted text's lines; control characters other than tab are no text and are dropped.
std::vector<std::string> PastedLines(std::string_view pasted) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < pasted.size(); ++i) {
    const char c = pasted[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < pasted.size() && pasted[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
      lines.back() += c;
    }
  }
  return lines;
}

// A line of the file as document lines the store can hold: pieces of at most 255 bytes, cut between
// characters, each but the last going on in the next.
void AddAsPieces(std::vector<DocumentLine>& lines, std::string_view text, LineEnd end) {
  constexpr std::size_t Most = FarStringStore::MaxTextLength;
  while (text.size() > Most) {
    std::size_t cut = Most;
    while (cut > 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    lines.push_back({std::string(text.substr(0, cut)), LineEnd::Continues});
    text.remove_prefix(cut);
  }
  lines.push_back({std::string(text), end});
}

constexpr MessageWindow RefusedWindow{{6, 8, 75, 10}, WindowOptions::Shadowed, 9, 8};
constexpr int RefusedSeconds = 3;

// A paste the document has no room for is refused whole, and says so: nothing of it went in.
void ShowPasteRefused(const SharedState& shared, std::size_t pastedLines) {
  const ColourScheme& c = shared.settings.colours;
  const SavedScreen covered;
  DrawMessage(RefusedWindow,
              "The paste of " + std::to_string(pastedLines) + " lines does not fit in the document: nothing pasted",
              c.MenuBg, c.MenuFg);
  WaitSeconds(RefusedSeconds);
}

}  // namespace

CommandResult InsertPaste(SharedState& shared, EditorState& editor) {
  const int line = editor.CurrentLine;
  const std::string text = LineText(shared, editor, line);
  const std::size_t at = std::min(editor.field.pasteAt, text.size());
  const std::vector<std::string> pasted = PastedLines(std::exchange(editor.field.pasted, {}));
  std::vector<DocumentLine> lines;
  for (std::size_t i = 0; i < pasted.size(); ++i) {
    std::string piece = pasted[i];
    if (i == 0) piece.insert(0, text.substr(0, at));
    const bool last = i + 1 == pasted.size();
    if (last) piece += text.substr(at);
    AddAsPieces(lines, piece, last ? LineEndOf(editor, line) : LineEnd::Own);
  }
  const int added = static_cast<int>(lines.size()) - 1;
  const std::size_t tailColumns = LineColumns(std::string_view(text).substr(at));
  if (!ReplaceLines(shared, editor, line, 1, lines, std::max(editor.EndLine, line + 1) + added)) {
    ShowPasteRefused(shared, pasted.size());
    return std::nullopt;
  }
  // The cursor goes behind the pasted text.
  editor.CurrentLine = line + added;
  editor.CursorRow = std::min(editor.CursorRow + added, LastDocumentRow);
  RedrawPage(shared, editor, editor.TopLine(), editor.TopLine() + DocumentRows - 1);
  editor.currentText = LineText(shared, editor, editor.CurrentLine);
  editor.field.wrapResumeIndex =
      std::max(static_cast<int>(LineColumns(editor.currentText)) - static_cast<int>(tailColumns), 0) + 1;
  editor.LastKey = WrapKey;
  return std::nullopt;
}

}  // namespace sd
