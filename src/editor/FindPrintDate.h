// Find (F2), Print Document (F5) and Date and Time (F6): the editor's commands on row 1 that look through,
// print or stamp the document without changing its lines.
#pragma once

#include <string>

#include "editor/EditorCommands.h"
#include "services/Clock.h"

namespace sd {

// F2: asks for the text (kept for the next F2) and looks for it, capitals and small letters differing, from
// the current line down to the document's end. A match shows its line on row 3 with the text in reverse, and
// editing goes on at the line after it; no match leaves everything as it was.
CommandResult FindInDocument(SharedState&, EditorState&);
// F5: prints lines 1 to EndLine on the printer port, each after LeftMargin - 1 spaces, a page-break line as a
// form feed, and a closing form feed. Esc stops the job after the line being sent.
CommandResult PrintDocument(SharedState&, EditorState&);
// F6: the date and the time of day on row 1 until a key.
CommandResult ShowDateTime(SharedState&, EditorState&);

// The found text in reverse at its place, as F2 shows it.
void ShowFoundText(const SharedState& shared, const EditorState::FoundText& found);
// The key after F2: the found text's row shows its line in the line's own colours again.
void EndFoundText(const SharedState& shared, EditorState& editor);

// "06-01-1990": month, day and four-digit year.
std::string DateShown(const LocalTime& time);
// The 12-hour time with its suffix: "09:15am ", "12:30am ", "1:05pm ".
std::string TimeShown(const LocalTime& time);

}  // namespace sd
