// The editor's windows and ways out: the exit question, leaving to the word-search program or the title
// screen, the memory check, the DOS shell and the two reference files.
#include <string>
#include <string_view>

#include "common/MessageWindow.h"
#include "console/Console.h"
#include "console/SavedScreen.h"
#include "editor/EditorCommands.h"
#include "editor/EditorEntry.h"
#include "editor/HelpWindows.h"
#include "editor/UnsavedChanges.h"
#include "services/Processes.h"

namespace sd {

namespace {

constexpr std::string_view ExitQuestion = "EXIT SCROLL-DESK EDITOR?   (Y/N)";

CommandResult GoToWordSearch(SharedState& shared, EditorState& editor) {
  shared.settings.startFlag = std::string(1, 'X');  // the word-search program's main screen
  return LeaveEditor(shared, editor, {Place::Reinitialise});
}

CommandResult ReferenceFile(SharedState& shared, EditorState& editor, const std::string& name,
                            void (*showWindow)(const ColourScheme&)) {
  if (editor.DocumentName != name) {
    if (!MayGiveUpDocument(shared, editor)) return std::nullopt;
    return LeaveEditor(shared, editor, {Place::Editor, 0, name});
  }
  // The file is open already: its list window, until a key.
  const SavedScreen under;
  showWindow(shared.settings.colours);
  WaitKey();
  return std::nullopt;
}

}  // namespace

CommandResult ExitDialog(SharedState& shared, EditorState& editor) {
  // A document with unsaved changes says so under the question: one question, never two. The word-search
  // program draws its own screen: after Y the window stays until it does.
  if (!AskInExitWindow(shared, ExitQuestion, editor.unsavedChanges ? ChangesNote : std::string_view(), true))
    return std::nullopt;
  return GoToWordSearch(shared, editor);
}

CommandResult LeaveToWordSearch(SharedState& shared, EditorState& editor) {
  if (!MayGiveUpDocument(shared, editor)) return std::nullopt;
  return GoToWordSearch(shared, editor);
}

CommandResult LeaveToTitleScreen(SharedState& shared, EditorState& editor) {
  if (!MayGiveUpDocument(shared, editor)) return std::nullopt;
  return LeaveEditor(shared, editor, {Place::Startup});
}

CommandResult MemoryCheck(SharedState& shared, EditorState&) {
  // What the store can still take: the text a document may yet grow by.
  ShowBytesFree(shared);
  SetColours(shared.settings.colours.MenuFg, shared.settings.colours.MenuBg);
  return std::nullopt;
}

CommandResult DosShell(SharedState& shared, EditorState&) {
  static constexpr const char* Banner = "YOU ARE IN DOS.  TYPE  EXIT  TO RETURN TO SCROLL-DESK";
  SavedScreen editing;
  SetColours(7, 0);
  ClearScreen();
  WriteLine(Banner);
  // The interpreter runs on the terminal's own screen; the banner is its first line there too.
  RunInteractiveShell(Banner);
  editing.restore();
  SetColours(shared.settings.colours.MenuFg, shared.settings.colours.MenuBg);
  return std::nullopt;
}

CommandResult MiracleFile(SharedState& shared, EditorState& editor) {
  return ReferenceFile(shared, editor, "MIRACLE.DAT", MiraclesWindow);
}

CommandResult ParableFile(SharedState& shared, EditorState& editor) {
  return ReferenceFile(shared, editor, "PARABLE.DAT", ParablesWindow);
}

}  // namespace sd
