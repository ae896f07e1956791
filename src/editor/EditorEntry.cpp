// Entering the editor, starting a document, and leaving.
#include "editor/EditorEntry.h"

#include "common/ConfigFile.h"
#include "common/MessageWindow.h"
#include "console/Console.h"
#include "console/SavedScreen.h"
#include "editor/EditLoop.h"
#include "editor/EditorDocument.h"
#include "editor/EditorScreen.h"
#include "editor/EditorTexts.h"
#include "editor/LoadLines.h"
#include "services/FileServices.h"

namespace sd {

namespace {

constexpr MessageWindow NotFoundWindow{{20, 8, 55, 10}, WindowOptions::Shadowed, 9, 24};
constexpr int NotFoundSeconds = 2;

// The named file cannot be opened: its name and " NOT FOUND!" for two seconds, then an unnamed document.
void ReportNotFound(SharedState& shared, EditorState& editor) {
  const ColourScheme& c = shared.settings.colours;
  const SavedScreen under;
  DrawMessage(NotFoundWindow, editor.DocumentName + " NOT FOUND!", c.Window2Fg, c.Window2Bg);
  WaitSeconds(NotFoundSeconds);
  editor.DocumentName.clear();
}

}  // namespace

void EnterEditor(SharedState& shared, EditorState& editor) {
  editor.PageBreakText = PageBreakText;
  // The caller's reset cleared the settings; without the file they keep their defaults.
  ReadConfigFile(shared.settings);
  const ColourScheme& c = shared.settings.colours;
  SetColours(c.MenuFg, c.MenuBg);
  ClearScreen();
  shared.ScreenBuffer1 = BlankScreenBuffer();
  shared.ScreenBuffer2 = BlankScreenBuffer();
  editor.LeftMargin = 2;
  editor.RightMargin = 80;
  editor.leftMarginText = "2";
  editor.rightMarginText = "80";
  editor.FieldWidth = editor.RightMargin - editor.LeftMargin;
  editor.DirectoryMask = "*.*";
  StartDocument(shared, editor);
}

void StartDocument(SharedState& shared, EditorState& editor) {
  ClearLines(editor);
  editor.fileForm = TextFileForm{};  // a new document is written as UTF-8 with LF line ends
  editor.loadedFile.reset();
  shared.store.ResetStringStore();
  shared.trap = ActiveTrap::Editor;
  WriteHeaderRow(shared);
  editor.CursorRow = FirstDocumentRow;
  editor.CurrentLine = 1;
  editor.TabSize = 5;
  editor.tabSizeText = "5";
  if (!editor.DocumentName.empty()) {
    if (FileExists(editor.DocumentName)) {
      LoadLines(shared, editor, editor.DocumentName);
    } else {
      ReportNotFound(shared, editor);
    }
  }
  SetCursorShape(OvertypeCursor);
  const ColourScheme& c = shared.settings.colours;
  SetColours(c.MenuFg, c.MenuBg);
}

Next LeaveEditor(SharedState& shared, EditorState& editor, Next next) {
  shared.store.ReleaseStringStore();
  editor = EditorState{};
  shared.trap = ActiveTrap::Shell;
  return next;
}

Next RunEditor(SharedState& shared, EditorState& editor, const std::string& documentName) {
  editor = EditorState{};
  editor.DocumentName = documentName;
  EnterEditor(shared, editor);
  return EditLoop(shared, editor);
}

}  // namespace sd
