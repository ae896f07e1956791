// The block commands: marking a run of whole lines (Alt-B), which ends by keeping the block (Esc), cutting it
// (Del) or printing it (Alt-P); inserting the kept block before the current line (Alt-N), as often as wanted;
// and printing the kept block (Alt-P). The block is a snapshot: its table holds its own copies of the lines.
#pragma once

#include "editor/EditorCommands.h"

namespace sd {

// Alt-B: the block prompt on row 1, then marking from the current line until Esc, Del, Alt-P, Down past the
// line after the end, or the 1000th line.
CommandResult MarkBlock(SharedState&, EditorState&);
// Alt-N: the block's lines before the current line, which moves down with everything after it. Refused with
// a beep, nothing inserted, when the document would pass line 4000.
CommandResult InsertBlock(SharedState&, EditorState&);
// Alt-P: the kept block on the printer.
CommandResult PrintBlock(SharedState&, EditorState&);

}  // namespace sd
