// The editor's screen: the status row, the prompt row, the text area of rows 3 to 25, drawing lines in their
// colours, page redraws, and moving the cursor a line with the margin rectangle scrolling.
#pragma once

#include <string>
#include <string_view>

#include "common/SharedState.h"
#include "editor/EditorState.h"

namespace sd {

// A line that holds "MIRACLE:" or "PARABLE:" (as written) is a heading, drawn in FirstLetterFg.
int LineForeground(const ColourScheme& colours, std::string_view text);

// The mark in the column left of the margin on a row whose line goes on from the row above (one line of the
// file held as several).
inline constexpr std::string_view ContinuationMark = "\xAF";  // »
// What a line's text shows as: a line of one form feed as the page-break line, any other as it is.
std::string TextShownFor(const EditorState& editor, const std::string& text);
// Draws the continuation mark of line n's row, or a blank where it has none (nothing at a left margin of 1).
void ShowContinuationMark(const SharedState& shared, const EditorState& editor, int row, int line);
// Draws line n at (row, LeftMargin) in its colour, tabs as spaces, blank behind it to the screen's right edge,
// with its continuation mark.
void ShowLine(const SharedState& shared, const EditorState& editor, int row, int line);
// Blanks a row from LeftMargin to the screen's edge in MenuFg on MenuBg: the field, and the part of a line
// longer than the field that stood behind it.
void BlankField(const SharedState& shared, const EditorState& editor, int row);
// Rows `fromRow` to 25, each blanked and then drawn with the lines from `firstLine` on.
void RedrawRows(const SharedState& shared, const EditorState& editor, int fromRow, int firstLine);
// Clears the text area and draws the lines `firstLine` to `lastLine` (at most 23) from row 3 on.
void RedrawPage(const SharedState& shared, const EditorState& editor, int firstLine, int lastLine);

// Row 1 from column 1: 79 spaces in the current colours.
void ClearPromptRow();
// Blanks rows 3 to 25 whole.
void ClearTextArea(int foreground, int background);
// The document name as row 1 shows it: whole, or its end behind "..." when it would reach the Row ruler.
std::string NameShownInStatusRow(const std::string& name);
// The document name and "Row ####" on row 1, in MenuFg on MenuBg.
void WriteStatusRow(const SharedState& shared, const EditorState& editor);
// Row 2: the header between double lines, in FirstLetterFg on MenuBg.
void WriteHeaderRow(const SharedState& shared);

// The margin rectangle (rows 3 to 25, LeftMargin to RightMargin) moves by one line; behind it, the parts of
// lines longer than the field follow their lines. TopLine is already the new one.
void ScrollTextUp(const SharedState& shared, const EditorState& editor);
void ScrollTextDown(const SharedState& shared, const EditorState& editor);

// The cursor goes to the next line; on row 25 the text scrolls up instead. False, nothing moved, at line 4000.
bool StepDown(const SharedState& shared, EditorState& editor);

}  // namespace sd
