// The editor's own state: the document as a table of store handles, the cursor, the margins and tab size with
// the texts their prompts edit, the line field's state and the block table. One plain struct, so that
// discarding the editor's state is one assignment.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "editor/LineField.h"
#include "editor/TextFileForm.h"
#include "editor/UndoHistory.h"
#include "services/FileIdentity.h"
#include "services/StringStore.h"

namespace sd {

constexpr int MaxDocumentLines = 4000;
constexpr int MaxBlockLines = 1000;
static_assert(HistoryLines == MaxDocumentLines);
// The text area: rows 3 to 25 show the lines TopLine to TopLine + 22.
constexpr int FirstDocumentRow = 3, LastDocumentRow = 25, DocumentRows = LastDocumentRow - FirstDocumentRow + 1;

struct EditorState {
  // Slot n holds the handle of document line n (0: no text, which reads as an empty line); slot 0 is unused.
  // The table and EndLine change only through the functions of editor/EditorDocument.h.
  using Lines = std::array<Handle, MaxDocumentLines + 1>;
  Lines LineTable{};
  // Slot n's line end in its file; Own for a line of the editor's. Moves with the slot.
  using Ends = std::array<LineEnd, MaxDocumentLines + 1>;
  Ends LineEnds{};
  int EndLine = 0;      // one past the document's last line
  // The bytes of the document's file there was no room for (lines past the document's last, or past the
  // store's room), written back behind the document's lines; and how many lines they hold. Without `wholeFile`
  // the file was not read to its end, and the document is never saved over it.
  struct LeftOut {
    std::string bytes;
    int lines = 0;
    bool wholeFile = true;
  } leftOut;
  // Whether the lines differ from what was loaded, saved or cleared last; kept by editor/EditorDocument.h.
  bool unsavedChanges = false;
  int CurrentLine = 1;  // the line being edited, 1 to 4000
  int CursorRow = FirstDocumentRow;
  int LeftMargin = 2;
  int RightMargin = 80;
  std::string leftMarginText = "2";
  std::string rightMarginText = "80";
  int FieldWidth = 78;  // RightMargin - LeftMargin
  int TabSize = 5;
  std::string tabSizeText = "5";
  std::string DirectoryMask = "*.*";
  int LastKey = 0;  // the key that ended the last LineField call
  std::string DocumentName;
  std::string MergeName;  // the name last typed at the merge prompt, offered again by the next merge
  // The directory browser's drive and directory ("C:/home/me/", "D:"), kept until the next full entry.
  std::string BrowserPath;
  std::string PageBreakText;
  // The text F2 looks for, offered again by the next F2 until the editor is entered afresh.
  std::string FindText;
  // The text F2 found, shown in reverse on its row until the next key.
  struct FoundText {
    bool shown = false;
    int row = 0, column = 0;
    std::string text;  // as much of it as fits on the row
  } foundText;
  // The current line as the last pass stored it, for the commands that act on it.
  std::string currentText;
  EditorFieldState field;
  // How the document's file was written (UTF-8, LF line ends), so that saving writes it back so. A new
  // document has the program's own form.
  TextFileForm fileForm;
  // The document's file as it was when it was loaded or last saved: a save over it after someone else changed
  // it asks first. None for a new document.
  std::optional<FileIdentity> loadedFile;
  // The marked block: slots 1 to BlockCount hold copies of the marked lines.
  std::array<Handle, MaxBlockLines + 1> BlockTable{};
  int BlockCount = 0;
  // Undo and redo; kept by editor/DocumentHistory.h, emptied when another document is loaded or cleared.
  UndoHistory history;

  int TopLine() const { return CurrentLine - CursorRow + FirstDocumentRow; }
};

// Marks every handle the line table and the block table hold, for the store's compaction.
inline void MarkLiveHandles(LiveHandles& live, const EditorState& editor) {
  live.MarkAll(editor.LineTable);
  live.MarkAll(editor.BlockTable);
}

}  // namespace sd
