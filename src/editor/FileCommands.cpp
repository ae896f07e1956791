// Load, Merge and Save: their prompts on row 1, the overwrite question, and the failure window that keeps the
// document.
#include "editor/FileCommands.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "common/BookTable.h"

#include "common/MessageWindow.h"
#include "console/Console.h"
#include "console/SavedScreen.h"
#include "editor/ChangedOnDisk.h"
#include "editor/EditorDocument.h"
#include "editor/EditorFailureWindow.h"
#include "editor/EditorScreen.h"
#include "editor/FileLines.h"
#include "editor/LineField.h"
#include "editor/LoadLines.h"
#include "editor/SaveDocument.h"
#include "editor/UnsavedChanges.h"
#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/Text.h"

namespace sd {

namespace {

constexpr int PromptRow = 1;
// The name fields reach up to the " Col ##" ruler that the line field keeps at column 70; a longer name
// scrolls in its field and is edited whole.
constexpr int RulerColumn = 70;
constexpr int LoadColumn = 16, MergeColumn = 17, SaveColumn = 16;
constexpr MessageWindow OverlayWindow{{20, 8, 55, 10}, WindowOptions::Shadowed, 9, 24};
constexpr std::string_view OverlayQuestion = "Overlay existing file?  Y/N";

// The row is cleared first: no character of the status row may stand behind the prompt.
void ShowPrompt(const ColourScheme& c, std::string_view label) {
  SetColours(c.MenuFg, c.MenuBg);
  ClearPromptRow();
  WriteAt(PromptRow, 1, label, c.MenuFg, c.MenuBg);
}

// Edits the name in the field from `column` to the ruler. End puts the cursor behind the name and edits again;
// every other key but Esc accepts. The name keeps what was typed, also with Esc.
bool AskFileName(SharedState& shared, EditorState& editor, int column, std::string& name) {
  const ColourScheme& c = shared.settings.colours;
  int key = editor.LastKey;
  for (;;) {
    LineField(editor.field, PromptRow, column, RulerColumn - column, c.MenuFg, c.MenuBg, key, name,
              FieldView::Scrolling);
    if (key == EndKey && !name.empty()) name.pop_back();  // the place-holder of End
    if (key != EndKey) break;
  }
  editor.LastKey = key;
  SetColours(c.MenuFg, c.MenuBg);
  return key != EscKey;
}

}  // namespace

bool IsNoName(std::string_view name) { return name.find_first_not_of(' ') == std::string_view::npos; }

namespace {

// The failure opening the file for reading would raise, or nothing when it opens.
std::optional<Failure> OpenFailure(const std::string& name) {
  const auto path = ResolveExisting(name);
  if (!path) return Failure(PathNotFound);
  Descriptor file(OpenRegularFile(*path, O_RDONLY));
  if (file.get() < 0) return Failure(FailureForErrno(errno), errno);
  return std::nullopt;
}

bool OverlayConfirmed(const SharedState& shared) {
  const ColourScheme& c = shared.settings.colours;
  const Key key = ShowMessage(OverlayWindow, OverlayQuestion, c.Window2Fg, c.Window2Bg);
  return key == "Y" || key == "y";
}

// Writing over an existing file: the document's own file changed by someone else since it was loaded asks
// whether to overwrite that change; any other file whether to overlay it. One question, never two.
bool OverwriteConfirmed(const SharedState& shared, const EditorState& editor) {
  return ChangedSinceLoaded(editor, editor.DocumentName) ? OverwriteOfChangeConfirmed(shared)
                                                         : OverlayConfirmed(shared);
}

}  // namespace

CommandResult LoadFile(SharedState& shared, EditorState& editor) {
  const ColourScheme& c = shared.settings.colours;
  ShowPrompt(c, "Load Filename:");
  // The document, name included, stays as it is, and on the screen, until the new file has opened.
  std::string name = editor.DocumentName;
  if (!AskFileName(shared, editor, LoadColumn, name) || IsNoName(name)) {
    ClosingRedisplay(shared, editor);
    return std::nullopt;
  }
  if (const std::optional<Failure> failure = OpenFailure(name)) {
    ShowEditorFailure(shared, *failure, name);
    ClosingRedisplay(shared, editor);
    return std::nullopt;
  }
  if (!MayGiveUpDocument(shared, editor)) {
    ClearPromptRow();  // back to editing where it was
    return std::nullopt;
  }
  // The old lines become dead copies the store takes back when it needs room; they are kept until the new
  // file has been read, which happens before anything of it is stored, so a read failure gives them back.
  const SetAsideLines oldLines = SetLinesAside(editor);
  const std::string oldName = editor.DocumentName;
  editor.DocumentName = name;
  try {
    LoadLines(shared, editor, editor.DocumentName);
  } catch (const Failure& failure) {
    // The file opened but could not be read: the document is the one it was.
    PutLinesBack(editor, oldLines);
    editor.DocumentName = oldName;
    ShowEditorFailure(shared, failure, name);
    ClosingRedisplay(shared, editor);
  }
  return std::nullopt;
}

CommandResult MergeFile(SharedState& shared, EditorState& editor) {
  const ColourScheme& c = shared.settings.colours;
  ShowPrompt(c, "Merge Filename:");
  if (AskFileName(shared, editor, MergeColumn, editor.MergeName) && !IsNoName(editor.MergeName)) {
    editor.FieldWidth = editor.RightMargin - editor.LeftMargin;
    try {
      // A file that cannot be opened or read fails before any line of the document is changed.
      AppendLinesInto(shared, editor, editor.MergeName, editor.EndLine);
    } catch (const Failure& failure) {
      ShowEditorFailure(shared, failure, editor.MergeName);
    }
  }
  ClosingRedisplay(shared, editor);
  return std::nullopt;
}

namespace {

constexpr MessageWindow RefusedSaveWindow{{8, 8, 73, 11}, WindowOptions::Shadowed, 9, 10};
constexpr std::string_view OtherNameEnding = ".TXT";

// The name alone, without its directory or drive.
std::string_view FileNameOf(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\:");
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

// Why the document may not be written under the name, or nothing when it may: a desk's book file is never
// written by the editor, and a file the document holds only the start of is never written over.
std::vector<std::string> SaveRefusal(const EditorState& editor, const std::string& name) {
  if (BookOfFileName(FileNameOf(name)) != 0)
    return {"BOOK01 to BOOK66 are the desk's book files: the editor never", "writes them. Save the document under another name."};
  if (!editor.leftOut.wholeFile && IsDocumentsFile(editor, name))
    return {"The file was not read to its end: the document is not saved", "over it. Save the document under another name."};
  return {};
}

// A code page document holding characters the code page lacks: they would be written as ■. Asked once, before
// the file is written; true to go on.
bool LackingCharactersAccepted(const SharedState& shared, const EditorState& editor) {
  if (editor.fileForm.utf8) return true;
  int lacking = 0;
  for (int line = 1; line < std::min(editor.EndLine, MaxDocumentLines + 1); ++line)
    lacking += CharactersCodePageLacks(LineText(shared, editor, line));
  if (lacking == 0) return true;
  const ColourScheme& c = shared.settings.colours;
  const std::vector<std::string> rows = {
      FormatNumber(lacking) + (lacking == 1 ? " character" : " characters") + " the file's code page lacks",
      "would be saved as \xFE. Save anyway? (Y/N)"};
  const SavedScreen under;
  DrawMessageRows(RefusedSaveWindow, rows, c.Window2Fg, c.Window2Bg);
  const Key answer = WaitKey();
  return answer == "Y" || answer == "y";
}

}  // namespace

CommandResult SaveFile(SharedState& shared, EditorState& editor) {
  const ColourScheme& c = shared.settings.colours;
  ShowPrompt(c, "Save Filename:");
  // What is typed names the document, also when nothing is saved afterwards.
  bool accepted = AskFileName(shared, editor, SaveColumn, editor.DocumentName);
  // A name it may not be saved under is refused, and the prompt offers another.
  for (std::vector<std::string> refusal; accepted && !IsNoName(editor.DocumentName) &&
                                         !(refusal = SaveRefusal(editor, editor.DocumentName)).empty();) {
    DrawMessageRows(RefusedSaveWindow, refusal, c.Window2Fg, c.Window2Bg);
    WaitKey();
    ClosingRedisplay(shared, editor);
    editor.DocumentName += OtherNameEnding;
    ShowPrompt(c, "Save Filename:");
    editor.LastKey = EndKey;  // the offered name is edited, not replaced by the first key
    accepted = AskFileName(shared, editor, SaveColumn, editor.DocumentName);
  }
  if (accepted && !IsNoName(editor.DocumentName) && LackingCharactersAccepted(shared, editor) &&
      (!FileExists(editor.DocumentName) || OverwriteConfirmed(shared, editor))) {
    WriteAt(PromptRow, 1, "Save", c.MenuFg + BlinkingForeground, c.MenuBg);
    try {
      SaveDocumentAs(editor.DocumentName, DocumentBytes(shared, editor));
      MarkSaved(editor);
      RememberSavedFile(editor, editor.DocumentName);
    } catch (const Failure& failure) {
      ShowEditorFailure(shared, failure, editor.DocumentName);
    }
  }
  SetColours(c.MenuFg, c.MenuBg);
  ClearPromptRow();
  return std::nullopt;
}

}  // namespace sd
