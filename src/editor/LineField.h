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
  PasteEndKey = 997,  // a paste into a document line: the field's state holds its text and where it goes
  EndKey = 998,   // End: the text comes back with one place-holder character at its end
  WrapKey = 999,  // a character was typed beyond the field and added to the text
};

// How a field shows a text longer than itself.
enum class FieldView {
  // A document line: the field edits the line's first `width` characters and the rest stands behind the field
  // as far as the screen's edge; edits in the field move the rest with them.
  Fixed,
  // A name or a pattern: the whole text is edited in the field, which scrolls to keep the cursor in it.
  Scrolling,
};

// The field being edited while LineField waits for a key: what a fresh drawing of the screen shows in it.
struct LiveField {
  bool active = false;
  FieldView view = FieldView::Fixed;
  int row = 0, column = 0, width = 0, foreground = 0, background = 0;
  std::string text;  // the whole text as edited so far
  int firstShown = 0;  // the scrolling view: the text's first column shown, 0-based
  int index = 1;  // the cursor's column in the text, 1-based
};

// What LineField keeps between calls; it belongs to the editor's state, so discarding that state resets it.
struct EditorFieldState {
  bool InsertMode = false;  // false: overtype; set back to false by every return
  bool warningPending = false;  // a refused key: the warning sounds before the next key is read
  // Set by a word wrap that moved a word with the line's rest: the next call with WrapKey starts the cursor
  // at this position (right behind the character typed) instead of behind the field's text. 0: not set.
  int wrapResumeIndex = 0;
  // WrapKey: where the character typed ends in the text (bytes), and whether it was typed in insert mode,
  // which the next call with WrapKey takes up again.
  std::size_t typedEnd = 0;
  std::string textBeforeTyped;  // the text before that character, for a wrap that cannot be done
  bool resumeInsert = false;
  // PasteEndKey: the text pasted and the byte of the line it goes in at.
  std::string pasted;
  std::size_t pasteAt = 0;
  LiveField live;
};

// The key that empties a scrolling field (a name or a pattern prompt): Alt-L, which empties a document line.
constexpr int ClearFieldKey = dos::AltL;

// The most characters a scrolling field holds (a name, a pattern, a text to find).
constexpr int MostScrollingFieldCharacters = 255;

// Edits `text` in the field of `width` characters at (row, column) in the given colours.
// `key` in: the key that ended the previous call; after EndKey, or WrapKey with a text, the cursor starts
// behind the text (in a fixed field, behind the part the field shows), otherwise on the field's first column.
// `key` out: the code that ended this call (EnterKey, TabKey, CtrlEnterKey, EscKey, an extended code, EndKey
// or, in a fixed field only, WrapKey).
// A scrolling field offers its text: the first character typed replaces it, while a movement or deletion key
// first edits it; ClearFieldKey empties it.
// `text` out: the whole edited text; after EndKey with one place-holder character (the letter O) at its end.
// WrapKey: a character was typed just behind the fixed field; it stands there in the text, before the rest
// of a line longer than the field.
void LineField(EditorFieldState& state, int row, int column, int width, int foreground, int background, int& key,
               std::string& text, FieldView view = FieldView::Fixed);

// Draws the live field as LineField shows it, for a fresh drawing of the screen.
void DrawLiveField(const LiveField& field);

}  // namespace sd
