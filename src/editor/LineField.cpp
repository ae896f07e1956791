// The editor's line field.
#include "editor/LineField.h"

#include <algorithm>
#include <vector>

#include "console/Console.h"
#include "console/FieldCharacters.h"

namespace sd {

namespace {

// The refused-key warning: two tones of one clock tick each.
const std::vector<Tone> Warning{{800, 1}, {600, 1}};

constexpr int RulerRow = 1, RulerColumn = 70, RulerNumberColumn = 75;
constexpr int LastScreenColumn = 80;

// The extended codes that end the call and come back as the key; every other extended code is refused.
struct CodeRange {
  int first, last;
};
constexpr CodeRange EndingCodes[] = {
    {dos::AltP, dos::F10},          // Alt with letters from P on, digits or punctuation; F1 to F10
    {dos::Home, dos::PgUp},         // Home, Up, PgUp
    {dos::Down, dos::PgDn},         // Down, PgDn
    {dos::CtrlF1, dos::CtrlF1},
    {dos::AltF1, dos::AltF5},       // Alt-F1 to Alt-F5
    {dos::CtrlEnd, dos::CtrlHome},  // Ctrl-End, Ctrl-PgDn, Ctrl-Home
    {dos::CtrlPgUp, dos::CtrlPgUp},
};

bool EndsTheField(int code) {
  return std::any_of(std::begin(EndingCodes), std::end(EndingCodes),
                     [code](const CodeRange& range) { return code >= range.first && code <= range.last; });
}

void ShowShape(bool insertMode) {
  SetCursorShape(insertMode ? InsertCursor : OvertypeCursor);
}

// The two-column number of the ruler, right-aligned.
std::string RulerNumber(int column) {
  std::string number = std::to_string(column);
  if (number.size() < 2) number.insert(0, 2 - number.size(), ' ');
  return number;
}

struct Field {
  EditorFieldState& state;
  int row, column, width, foreground, background;
  std::string text;
  int index = 1;  // cursor position in the text, 1-based; at most length + 1

  int length() const { return static_cast<int>(text.size()); }
  bool onCharacter() const { return index <= length(); }
  int screenColumn() const { return column + index - 1; }
  void placeCursor() const { Locate(row, screenColumn()); }

  void writeRuler() const {
    SetColours(foreground, background);
    Locate(RulerRow, RulerColumn);
    WriteText(" Col " + RulerNumber(screenColumn()));
    placeCursor();
  }
  void updateRulerNumber() const {
    SetColours(foreground, background);
    Locate(RulerRow, RulerNumberColumn);
    WriteText(RulerNumber(screenColumn()));
    placeCursor();
  }
  // Rewrites the text from the cursor to its end, with the cursor hidden meanwhile; the cursor ends at
  // `cursorIndex`. After a deletion one blank behind the text wipes the character that moved left.
  void rewriteFromCursor(int cursorIndex, bool wipeBehind) {
    ShowCursor(false);
    SetColours(foreground, background);
    placeCursor();
    WriteText(text.substr(index - 1) + (wipeBehind ? " " : ""));
    index = cursorIndex;
    placeCursor();
    ShowCursor(true);
  }
  // Writes the one character at the cursor and moves the cursor on.
  void writeAndAdvance() {
    SetColours(foreground, background);
    placeCursor();
    WriteText(text.substr(index - 1, 1));
    ++index;
    placeCursor();
  }
  void warn() { state.warningPending = true; }

  // Ctrl-Right: behind the next space from the cursor on; the first column when there is none, or when that
  // would lie beyond the screen.
  void nextWord() {
    const std::size_t space = index <= length() ? text.find(' ', index - 1) : std::string::npos;
    const int k = space == std::string::npos ? 0 : static_cast<int>(space) + 1;
    index = (k == 0 || column + k > LastScreenColumn) ? 1 : k + 1;
  }
  // Ctrl-Left: behind the nearest space from two left of the cursor back; the first column when there is none.
  void previousWord() {
    const int start = index - 2;
    const std::size_t space = start >= 1 ? text.rfind(' ', start - 1) : std::string::npos;
    index = space == std::string::npos ? 1 : static_cast<int>(space) + 2;
  }
};

// Acts on a two-byte key; true when it ends the call with `key` set.
bool ExtendedKeyEnds(Field& field, int code, int& key) {
  switch (code) {
    case dos::Right:
      if (field.onCharacter()) ++field.index; else field.warn();
      return false;
    case dos::Left:
      if (field.index > 1) --field.index; else field.warn();
      return false;
    case dos::Del:
      if (field.onCharacter()) {
        field.text.erase(field.index - 1, 1);
        field.rewriteFromCursor(field.index, true);
      } else {
        field.warn();
      }
      return false;
    case dos::Ins:
      field.state.InsertMode = !field.state.InsertMode;
      ShowShape(field.state.InsertMode);
      return false;
    case dos::CtrlRight:
      field.nextWord();
      return false;
    case dos::CtrlLeft:
      field.previousWord();
      return false;
    case dos::End:
      field.text += static_cast<char>(dos::End);  // the place-holder the caller drops
      key = EndKey;
      return true;
    default:
      if (EndsTheField(code)) {
        key = code;
        return true;
      }
      field.warn();
      return false;
  }
}

// Acts on a one-byte key; true when it ends the call with `key` set.
bool CharacterKeyEnds(Field& field, unsigned char c, int& key) {
  switch (c) {
    case keychar::Enter:
      key = EnterKey;
      return true;
    case keychar::Tab:
    case keychar::CtrlEnter:
    case keychar::Esc:
      key = c;  // TabKey, CtrlEnterKey, EscKey: their end codes are their character codes
      return true;
    case keychar::Backspace:
      // Never joins lines: at the first position there is nothing to remove.
      if (field.index > 1) {
        field.text.erase(field.index - 2, 1);
        --field.index;
        field.rewriteFromCursor(field.index, true);
      } else {
        field.warn();
      }
      return false;
    default:
      break;
  }
  if (!FieldTakesCharacter(static_cast<unsigned char>(c))) {
    field.warn();
    return false;
  }
  const char typed = static_cast<char>(c);
  if (field.index > field.width) {
    // The column just outside the field: the caller wraps the line.
    field.text += typed;
    key = WrapKey;
    return true;
  }
  if (!field.onCharacter()) {
    field.text += typed;
    field.writeAndAdvance();
  } else if (!field.state.InsertMode) {
    field.text[field.index - 1] = typed;
    field.writeAndAdvance();
  } else if (field.length() < field.width) {
    field.text.insert(field.text.begin() + (field.index - 1), typed);
    field.rewriteFromCursor(field.index + 1, false);
  } else {
    field.warn();
  }
  return false;
}

// Leaves the cursor hidden in the overtype shape and overtype mode on, however the call ends.
struct LeaveInOvertype {
  EditorFieldState& state;
  ~LeaveInOvertype() {
    ShowCursor(false);
    SetCursorShape(OvertypeCursor);
    state.InsertMode = false;
  }
};

}  // namespace

std::string LineField(EditorFieldState& state, int row, int column, int width, int foreground, int background,
                      int& key, std::string& text) {
  width = std::max(width, 0);
  std::string tail;
  if (static_cast<int>(text.size()) > width) tail = text.substr(static_cast<std::size_t>(width));
  Field field{state, row, column, width, foreground, background, text.substr(0, static_cast<std::size_t>(width))};
  LeaveInOvertype leave{state};

  SetColours(foreground, background);
  ShowCursor(false);
  ShowShape(state.InsertMode);
  Locate(row, column);
  WriteText(field.text + std::string(static_cast<std::size_t>(width - field.length()), ' '));
  if (key == EndKey || (key == WrapKey && !field.text.empty())) field.index = field.length() + 1;
  field.writeRuler();
  ShowCursor(true);
  key = EnterKey;

  for (bool done = false; !done;) {
    if (state.warningPending) {
      PlayTones(Warning);
      state.warningPending = false;
    }
    field.updateRulerNumber();
    const Key pressed = WaitKey();
    if (pressed.size() == 2) {
      done = ExtendedKeyEnds(field, ExtendedCode(pressed), key);
    } else if (pressed.size() == 1) {
      done = CharacterKeyEnds(field, static_cast<unsigned char>(pressed[0]), key);
    }
    field.placeCursor();
  }
  text = field.text;
  return tail;
}

}  // namespace sd
