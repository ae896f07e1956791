// The edit loop and its key table.
#include "editor/EditLoop.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "console/Console.h"
#include "console/Keys.h"
#include "console/TerminalHangUp.h"
#include "editor/Blocks.h"
#include "editor/DirectoryBrowser.h"
#include "editor/DocumentHistory.h"
#include "editor/EditorDocument.h"
#include "editor/EditorScreen.h"
#include "editor/FileCommands.h"
#include "editor/FindPrintDate.h"
#include "editor/HelpWindows.h"
#include "editor/LineField.h"
#include "editor/LineText.h"
#include "services/Failure.h"

namespace sd {

namespace {

CommandResult ShowHelpIndex(SharedState& shared, EditorState& editor);

struct KeyCommand {
  int key;
  EditorCommand command;
};

// Every key the loop acts on. Keys not listed (Home, End, Tab and Alt-L, already done by the pass, and the
// Alt keys without a meaning) only begin the next pass.
constexpr KeyCommand KeyTable[] = {
    {EnterKey, NextLine},
    {CtrlEnterKey, NextLine},
    {EscKey, ExitDialog},
    {WrapKey, WordWrap},
    {dos::AltP, PrintBlock},
    {dos::AltA, TabSet},
    {dos::AltS, DosShell},
    {dos::AltD, DirectoryBrowser},
    {dos::AltZ, InsertDate},
    {dos::AltX, DashLine},
    {dos::AltC, CenterLine},
    {dos::AltB, MarkBlock},
    {dos::AltN, InsertBlock},
    {dos::AltM, MarginSet},
    {dos::AltK, SplitLine},
    {dos::AltJ, JoinLines},
    {PasteEndKey, InsertPaste},
    {dos::AltU, UndoChange},
    {dos::AltR, RedoChange},
    {dos::F1, ShowHelpIndex},
    {dos::F2, FindInDocument},
    {dos::F3, InsertLine},
    {dos::F4, DeleteLine},
    {dos::F5, PrintDocument},
    {dos::F6, ShowDateTime},
    {dos::F7, ClearDocument},
    {dos::F8, LoadFile},
    {dos::F9, MergeFile},
    {dos::F10, SaveFile},
    {dos::Up, LineUp},
    {dos::PgUp, PageUp},
    {dos::Down, LineDown},
    {dos::PgDn, PageDown},
    {dos::CtrlF1, DirectoryBrowser},  // without the pattern prompt
    {dos::AltF1, LeaveToWordSearch},
    {dos::AltF2, LeaveToTitleScreen},
    {dos::AltF3, MemoryCheck},
    {dos::AltF4, MiracleFile},
    {dos::AltF5, ParableFile},
    {dos::CtrlEnd, BottomRow},
    {dos::CtrlPgDn, LastPage},
    {dos::CtrlHome, TopRow},
    {dos::CtrlPgUp, FirstPage},
};

EditorCommand CommandOf(int key) {
  const auto found = std::find_if(std::begin(KeyTable), std::end(KeyTable),
                                  [key](const KeyCommand& entry) { return entry.key == key; });
  return found == std::end(KeyTable) ? nullptr : found->command;
}

// The key that closes the help index acts at once, as if it had ended the line; F1 there only closes it.
CommandResult ShowHelpIndex(SharedState& shared, EditorState& editor) {
  editor.LastKey = HelpIndex(shared.settings.colours, shared.ScreenBuffer2);
  if (editor.LastKey == dos::F1) return std::nullopt;
  return DispatchKey(shared, editor, editor.LastKey);
}

// A hang-up while the line is edited: the text typed so far, as the field held it when it waited for the key,
// becomes the line, so that the document kept at the top has it. A store that takes no more keeps the line as
// it was.
void KeepLineBeingEdited(SharedState& shared, EditorState& editor) {
  try {
    StoreLine(shared, editor, editor.CurrentLine, editor.field.live.text);
  } catch (const Failure&) {
  }
}

}  // namespace

CommandResult DispatchKey(SharedState& shared, EditorState& editor, int key) {
  const EditorCommand command = CommandOf(key);
  return command ? command(shared, editor) : std::nullopt;
}

CommandResult EditPass(SharedState& shared, EditorState& editor) {
  const ColourScheme& c = shared.settings.colours;
  SetColours(c.MenuFg, c.MenuBg);
  // Held to 4000 before Row shows it.
  editor.CurrentLine = std::clamp(editor.CurrentLine, 1, MaxDocumentLines);
  WriteStatusRow(shared, editor);
  TakeInLine(editor, editor.CurrentLine);
  BeginStep(shared, editor);

  const std::string stored = LineText(shared, editor, editor.CurrentLine);
  // A page break is edited as the line it shows; left as it was, it stays a form feed.
  const std::string pageBreak = TextShownFor(editor, std::string(FormFeedLine));
  std::string text = stored == FormFeedLine ? pageBreak : stored;
  editor.FieldWidth = editor.RightMargin - editor.LeftMargin;
  int key = editor.LastKey;
  try {
    LineField(editor.field, editor.CursorRow, editor.LeftMargin, editor.FieldWidth, LineForeground(c, text),
              c.MenuBg, key, text);
  } catch (const TerminalHangUp&) {
    KeepLineBeingEdited(shared, editor);
    throw;
  }
  editor.LastKey = key;
  EndFoundText(shared, editor);
  if (key == EndKey && !text.empty()) text.pop_back();  // the place-holder of End
  if (key == TabKey) {
    text.append(static_cast<std::size_t>(std::max(editor.TabSize, 0)), ' ');
    editor.LastKey = EndKey;  // the next pass starts behind the spaces
  }
  if (key == dos::AltL) {
    text.clear();
    BlankField(shared, editor, editor.CursorRow);
  }
  if (key == CtrlEnterKey || text == FormFeedLine || (stored == FormFeedLine && text == pageBreak)) {
    text.assign(1, FormFeedLine[0]);
  }
  StoreLine(shared, editor, editor.CurrentLine, text);
  if (text == FormFeedLine) ShowLine(shared, editor, editor.CursorRow, editor.CurrentLine);
  editor.currentText = LineText(shared, editor, editor.CurrentLine);
  SetColours(c.MenuFg, c.MenuBg);
  if (editor.LastKey == EndKey) EndOfLine(shared, editor);
  CommandResult next = DispatchKey(shared, editor, editor.LastKey);
  EndStep(shared, editor);
  return next;
}

Next EditLoop(SharedState& shared, EditorState& editor) {
  for (;;) {
    if (CommandResult next = EditPass(shared, editor)) return *next;
  }
}

}  // namespace sd
