// The editor's one-line edit routine: every document line and every prompt of the editor is edited with it.
// It draws a text in a field, moves, overtypes, inserts and deletes within the field, keeps the " Col ##"
// ruler on row 1 up to date, and ends on any key its caller has to act on, handing back that key's code.
#pragma once

#include <string>

#include "console/Keys.h"

namespace sd {

// How a LineField call ended, as the editor's LastKey holds it: one of these codes, or the extended code of the
// key that ended it (dos::Up, dos::F2, ...). Tab, Ctrl-Enter and Esc keep their character codes; Enter is 0.
enum LineFieldEnd : int {
  EnterKey = 0,
  TabKey = keychar::Tab,
  CtrlEnterKey = keychar::CtrlEnter,
  EscKey = keychar::Esc,
  EndKey = 998,   // End: the text comes back with one place-holder character at its end
  WrapKey = 999,  // a character was typed beyond the field and added to the text
};

// What LineField keeps between calls; it belongs to the editor's state, so discarding that state resets it.
struct EditorFieldState {
  bool InsertMode = false;  // false: overtype; set back to false by every return
  bool warningPending = false;  // a refused key: the warning sounds before the next key is read
};

// Edits `text` in the field of `width` characters at (row, column) in the given colours.
// `key` in: the key that ended the previous call; after EndKey, or WrapKey with a text, the cursor starts
// behind the text, otherwise on the field's first column. `key` out: the code that ended this call
// (EnterKey, TabKey, CtrlEnterKey, EscKey, an extended code, EndKey or WrapKey).
// `text` out: the edited text; after EndKey with one place-holder character (the letter O) at its end, after
// WrapKey with the typed character at its end.
// A text longer than the width is edited cut to its first `width` characters; the rest is returned here,
// untouched, so the caller can keep it (empty when the text fitted).
std::string LineField(EditorFieldState& state, int row, int column, int width, int foreground, int background,
                      int& key, std::string& text);

}  // namespace sd
