// The one-line entry field of the dialogs: overwrite or insert typing, cursor keys, Backspace and Delete,
// ending on Enter, Tab, Esc or a navigation key. Keys that cannot act sound a short three-tone warning.
#pragma once

#include <string>

#include "console/Keys.h"

namespace sd {

// Exit codes besides the extended key codes 72 Up, 80 Down, 73 PgUp, 81 PgDn and 117 Ctrl-End.
enum InputFieldExit : int { ExitEnter = 0, ExitTab = keychar::Tab, ExitEsc = keychar::Esc };

// Edits `text` (at most `width` characters) at (row, column) in the given colours until the field ends; the
// key that ended it comes back in `exitCode`.
void InputField(int row, int column, int width, int foreground, int background, int& exitCode, std::string& text);

// The word moves of Ctrl-Left and Ctrl-Right: the cursor index (1-based, at most length + 1) after the move.
// Ctrl-Left goes to the start of the word before the cursor; Ctrl-Right to the start of the next word, or just
// behind the text when there is none.
int PreviousWordStart(const std::string& text, int index);
int NextWordStart(const std::string& text, int index);

}  // namespace sd
