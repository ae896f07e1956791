// The one-line entry field of the dialogs: overwrite or insert typing, cursor keys, Backspace and Delete,
// ending on Enter, Tab, Esc or a navigation key. Keys that cannot act sound a short three-tone warning.
// The text is UTF-8 and edited by characters: a character with its combining marks is one, moved over and
// removed whole, and a wide character takes two of the field's columns.
#pragma once

#include <string>
#include <string_view>

#include "console/Keys.h"

namespace sd {

// Exit codes besides the extended key codes 72 Up, 80 Down, 73 PgUp, 81 PgDn and 117 Ctrl-End.
enum InputFieldExit : int { ExitEnter = 0, ExitTab = keychar::Tab, ExitEsc = keychar::Esc };

// A further test a field puts typed characters to (the fields whose text is kept in the code page): false
// refuses the character with the warning.
using FieldCharacterTest = bool (*)(char32_t);

// Edits `text` (UTF-8, at most `width` columns, so at most `width` characters) at (row, column) in the given colours
// until the field ends; the key that ended it comes back in `exitCode`, the text in NFC.
void InputField(int row, int column, int width, int foreground, int background, int& exitCode, std::string& text,
                FieldCharacterTest alsoTakes = nullptr);

// The part of `text` a field of `width` holds when it starts: the whole characters that fit.
std::string FieldText(std::string_view text, int width);

// The word moves of Ctrl-Left and Ctrl-Right: the cursor index (1-based, at most length + 1) after the move.
// Ctrl-Left goes to the start of the word before the cursor; Ctrl-Right to the start of the next word, or just
// behind the text when there is none. `text` has one byte for each character of the field, a space for a space.
int PreviousWordStart(const std::string& text, int index);
int NextWordStart(const std::string& text, int index);

}  // namespace sd
