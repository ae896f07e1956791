// The editor's commands, one group per file, each started by the edit loop's key table. A command changes the
// document and the screen and returns to the loop: nothing for the next pass, or the place the program goes
// to when the editor is left.
#pragma once

#include <optional>

#include "common/Navigation.h"
#include "common/SharedState.h"
#include "editor/EditorState.h"

namespace sd {

using CommandResult = std::optional<Next>;
using EditorCommand = CommandResult (*)(SharedState&, EditorState&);

// Moves (MoveCommands.cpp).
CommandResult NextLine(SharedState&, EditorState&);  // Enter, Ctrl-Enter: never splits the line
CommandResult LineUp(SharedState&, EditorState&);
CommandResult LineDown(SharedState&, EditorState&);
CommandResult PageUp(SharedState&, EditorState&);
CommandResult PageDown(SharedState&, EditorState&);
CommandResult FirstPage(SharedState&, EditorState&);
CommandResult LastPage(SharedState&, EditorState&);
CommandResult TopRow(SharedState&, EditorState&);
CommandResult BottomRow(SharedState&, EditorState&);

// Line commands (LineCommands.cpp).
CommandResult WordWrap(SharedState&, EditorState&);
// End: the cursor goes behind the line's last piece; a line wider than the field is held as pieces that fit
// first (still one line of the file).
CommandResult EndOfLine(SharedState&, EditorState&);
CommandResult SplitLine(SharedState&, EditorState&);  // Alt-K: the line becomes two at the cursor
CommandResult JoinLines(SharedState&, EditorState&);  // Alt-J: the next line joins this one
CommandResult InsertLine(SharedState&, EditorState&);
CommandResult DeleteLine(SharedState&, EditorState&);
CommandResult InsertDate(SharedState&, EditorState&);
CommandResult DashLine(SharedState&, EditorState&);
CommandResult CenterLine(SharedState&, EditorState&);
CommandResult ClearDocument(SharedState&, EditorState&);
// A paste (PasteCommand.cpp): its text put in at the cursor, each line break opening a new line.
CommandResult InsertPaste(SharedState&, EditorState&);

// The tab and margin prompts (PromptCommands.cpp).
CommandResult TabSet(SharedState&, EditorState&);
CommandResult MarginSet(SharedState&, EditorState&);

// Windows, the shell and the ways out (ProgramCommands.cpp).
CommandResult ExitDialog(SharedState&, EditorState&);
CommandResult LeaveToWordSearch(SharedState&, EditorState&);
CommandResult LeaveToTitleScreen(SharedState&, EditorState&);
CommandResult MemoryCheck(SharedState&, EditorState&);
CommandResult DosShell(SharedState&, EditorState&);
CommandResult MiracleFile(SharedState&, EditorState&);
CommandResult ParableFile(SharedState&, EditorState&);

// Half-to-even rounding, as the editor's numbers are rounded (36.5 gives 36, 33.5 gives 34).
int RoundHalfEven(double value);

}  // namespace sd
