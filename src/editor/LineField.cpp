// The editor's line field.
#include "editor/LineField.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Console.h"
#include "console/Cp437.h"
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

// Writes the part of the text a field shows: a fixed field its first `width` characters, padded with blanks,
// and the rest behind it as far as the screen's edge; a scrolling field the characters from `firstShown` on.
void DrawFieldText(FieldView view, int row, int column, int width, const std::string& text, int firstShown) {
  Locate(row, column);
  const std::size_t shownWidth = static_cast<std::size_t>(width);
  if (view == FieldView::Scrolling) {
    const std::string shown = text.substr(std::min(static_cast<std::size_t>(firstShown), text.size()), shownWidth);
    WriteText(shown + std::string(shownWidth - shown.size(), ' '));
    return;
  }
  const std::string shown = text.substr(0, shownWidth);
  std::string cells = shown + std::string(shownWidth - shown.size(), ' ');
  if (text.size() > shownWidth) cells += text.substr(shownWidth);
  const int room = std::max(LastScreenColumn - column + 1, 0);
  WriteText(std::string_view(cells).substr(0, static_cast<std::size_t>(room)));
}

struct Field {
  EditorFieldState& state;
  FieldView view;
  int row, column, width, foreground, background;
  std::string text;
  int index = 1;       // cursor position in the text, 1-based; at most length + 1
  int firstShown = 0;  // the scrolling view's first character shown

  bool scrolling() const { return view == FieldView::Scrolling; }
  int length() const { return static_cast<int>(text.size()); }
  bool onCharacter() const { return index <= length(); }
  // The position just behind the text a fixed field shows: the wrap position once the field is full.
  int behindShown() const { return std::min(length(), width) + 1; }
  // The last position the cursor may take.
  int lastIndex() const { return scrolling() ? length() + 1 : behindShown(); }
  int screenColumn() const { return column + index - 1 - firstShown; }
  void placeCursor() const { Locate(row, screenColumn()); }
  void publish() const {
    LiveField& live = state.live;
    live.active = true;
    live.view = view;
    live.row = row;
    live.column = column;
    live.width = width;
    live.foreground = foreground;
    live.background = background;
    live.text = text;
    live.firstShown = firstShown;
    live.index = index;
  }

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
  void draw() const {
    SetColours(foreground, background);
    DrawFieldText(view, row, column, width, text, firstShown);
  }
  // A scrolling field moves its view so that the cursor's cell lies in the field; true when it moved.
  bool scrollToCursor() {
    if (!scrolling()) return false;
    const int before = firstShown;
    if (index - 1 < firstShown) firstShown = index - 1;
    if (index - 1 >= firstShown + width) firstShown = index - std::max(width, 1);
    return firstShown != before;
  }
  // Shows the text after a change from the cursor on, with the cursor hidden meanwhile; the cursor ends at
  // `cursorIndex`. After a deletion one blank behind the text wipes the character that moved left.
  void rewriteFromCursor(int cursorIndex, bool wipeBehind) {
    ShowCursor(false);
    SetColours(foreground, background);
    if (scrolling()) {
      index = cursorIndex;
      scrollToCursor();
      draw();
    } else {
      placeCursor();
      std::string cells = text.substr(static_cast<std::size_t>(index - 1)) + (wipeBehind ? " " : "");
      const int room = std::max(LastScreenColumn - screenColumn() + 1, 0);
      WriteText(std::string_view(cells).substr(0, static_cast<std::size_t>(room)));
      index = cursorIndex;
    }
    placeCursor();
    ShowCursor(true);
  }
  // Writes the one character at the cursor and moves the cursor on.
  void writeAndAdvance() {
    SetColours(foreground, background);
    placeCursor();
    WriteText(text.substr(static_cast<std::size_t>(index - 1), 1));
    ++index;
    if (scrollToCursor()) draw();
    placeCursor();
  }
  void moveTo(int newIndex) {
    index = newIndex;
    if (scrollToCursor()) draw();
  }
  void warn() { state.warningPending = true; }

  // Ctrl-Right: behind the next space from the cursor on; the first column when there is none, or when that
  // would lie beyond the screen or beyond what a fixed field edits.
  void nextWord() {
    const std::size_t space = index <= length() ? text.find(' ', static_cast<std::size_t>(index - 1)) : std::string::npos;
    const int k = space == std::string::npos ? 0 : static_cast<int>(space) + 1;
    const bool outside = k == 0 || (scrolling() ? k + 1 > lastIndex() : column + k > LastScreenColumn || k + 1 > lastIndex());
    moveTo(outside ? 1 : k + 1);
  }
  // Ctrl-Left: behind the nearest space from two left of the cursor back; the first column when there is none.
  void previousWord() {
    const int start = index - 2;
    const std::size_t space = start >= 1 ? text.rfind(' ', static_cast<std::size_t>(start - 1)) : std::string::npos;
    moveTo(space == std::string::npos ? 1 : static_cast<int>(space) + 2);
  }
};

// Acts on a two-byte key; true when it ends the call with `key` set.
bool ExtendedKeyEnds(Field& field, int code, int& key) {
  switch (code) {
    case dos::Right:
      if (field.onCharacter() && field.index < field.lastIndex()) field.moveTo(field.index + 1); else field.warn();
      return false;
    case dos::Left:
      if (field.index > 1) field.moveTo(field.index - 1); else field.warn();
      return false;
    case dos::Del:
      if (field.onCharacter()) {
        field.text.erase(static_cast<std::size_t>(field.index - 1), 1);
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
        field.text.erase(static_cast<std::size_t>(field.index - 2), 1);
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
  const auto at = static_cast<std::size_t>(field.index - 1);
  if (!field.scrolling() && field.index > field.width) {
    // The column just outside the field: the caller wraps the line. The character goes where the cursor
    // stands, before the rest of a line longer than the field.
    field.text.insert(at, 1, typed);
    key = WrapKey;
    return true;
  }
  // A fixed field holds `width` characters; a scrolling one its own most.
  const int room = field.scrolling() ? MostScrollingFieldCharacters : field.width;
  if (!field.onCharacter()) {
    if (field.length() >= room) {
      field.warn();
      return false;
    }
    field.text += typed;
    field.writeAndAdvance();
  } else if (!field.state.InsertMode) {
    field.text[at] = typed;
    field.writeAndAdvance();
  } else if (field.length() < room) {
    field.text.insert(at, 1, typed);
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
    state.live.active = false;
  }
};

}  // namespace

void LineField(EditorFieldState& state, int row, int column, int width, int foreground, int background, int& key,
               std::string& text, FieldView view) {
  width = std::max(width, 0);
  Field field{state, view, row, column, width, foreground, background, text};
  if (view == FieldView::Scrolling && field.length() > MostScrollingFieldCharacters)
    field.text.resize(static_cast<std::size_t>(MostScrollingFieldCharacters));
  LeaveInOvertype leave{state};
  const int resumeIndex = std::exchange(state.wrapResumeIndex, 0);

  ShowCursor(false);
  ShowShape(state.InsertMode);
  if (key == EndKey || (key == WrapKey && !field.text.empty())) field.index = field.lastIndex();
  if (key == WrapKey && resumeIndex >= 1) field.index = std::min(resumeIndex, field.lastIndex());
  field.scrollToCursor();
  field.draw();
  field.writeRuler();
  ShowCursor(true);
  key = EnterKey;

  for (bool done = false; !done;) {
    if (state.warningPending) {
      PlayTones(Warning);
      state.warningPending = false;
    }
    field.updateRulerNumber();
    field.publish();
    const Key pressed = WaitKey();
    if (IsExtended(pressed)) {
      done = ExtendedKeyEnds(field, ExtendedCode(pressed), key);
    } else if (const auto byte = Cp437ByteForTyped(KeyCharacter(pressed))) {
      // The lines hold code page bytes until the editor's own change makes them UTF-8, which replaces this.
      done = CharacterKeyEnds(field, *byte, key);
    }
    field.placeCursor();
  }
  text = field.text;
}

void DrawLiveField(const LiveField& field) {
  SetColours(field.foreground, field.background);
  DrawFieldText(field.view, field.row, field.column, field.width, field.text, field.firstShown);
}

}  // namespace sd
