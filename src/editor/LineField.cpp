// The editor's line field.
#include "editor/LineField.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Console.h"
#include "console/DisplayText.h"
#include "console/Utf8.h"
#include "editor/LineText.h"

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
    {dos::AltR, dos::AltR},         // redo
    {dos::AltU, dos::AltU},         // undo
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

// The text as a field shows it, tabs as spaces.
std::string FieldShown(const std::string& text) { return ShownLine(text); }

// Writes the part of the text a field shows: a fixed field its first `width` columns, padded with blanks, and
// the rest behind it as far as the screen's edge; a scrolling field the columns from `firstShown` on.
void DrawFieldText(FieldView view, int row, int column, int width, const std::string& text, int firstShown) {
  const std::string shown = FieldShown(text);
  const int last = std::min(column + width - 1, LastScreenColumn);
  Locate(row, column);
  WriteText(std::string(static_cast<std::size_t>(std::max(last - column + 1, 0)), ' '));
  if (view == FieldView::Scrolling) {
    const std::size_t from = FittingBytes(shown, firstShown, shown.size());
    Locate(row, column);
    if (width > 0) WriteUtf8Text(std::string_view(shown).substr(from), last);
    return;
  }
  // Behind a fixed field the rest stands as far as the screen's edge.
  Locate(row, column);
  WriteUtf8Text(shown, LastScreenColumn);
}

struct Field {
  EditorFieldState& state;
  FieldView view;
  int row, column, width, foreground, background;
  std::string text;
  int index = 1;       // the cursor's column in the text, 1-based; at most its columns + 1
  int firstShown = 0;  // the scrolling view's first column shown

  bool scrolling() const { return view == FieldView::Scrolling; }
  int length() const { return LineColumns(text); }
  bool onCharacter() const { return index <= length(); }
  // The column just behind the text a fixed field shows: the wrap position once the field is full.
  int behindShown() const { return std::min(length(), width) + 1; }
  // The last column the cursor may take.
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

  // The character under the column (0-based), or none behind the text.
  std::optional<LineCharacter> characterAt(int column0) const {
    for (const LineCharacter& character : LineCharacters(text))
      if (column0 >= character.column && column0 < character.column + character.columns) return character;
    return std::nullopt;
  }
  // A tab under the cursor is edited as the spaces it shows.
  void tabIntoSpaces() {
    const std::optional<LineCharacter> under = characterAt(index - 1);
    if (under && under->tab) text.replace(under->begin, 1, static_cast<std::size_t>(under->columns), ' ');
  }
  // Where the cursor stands in the text's bytes; on a tab's later column, the tab first becomes spaces.
  std::size_t cursorByte(bool tabsAsSpaces) {
    std::optional<LineCharacter> under = characterAt(index - 1);
    if (under && under->tab && (tabsAsSpaces || under->column != index - 1)) {
      tabIntoSpaces();
      under = characterAt(index - 1);
    }
    return under ? under->begin : text.size();
  }
  // The column the cursor goes to from here, one character on or back.
  int nextIndex() const {
    const std::optional<LineCharacter> under = characterAt(index - 1);
    if (!under) return index + 1;
    return under->tab ? index + 1 : under->column + under->columns + 1;
  }
  int previousIndex() const {
    const std::optional<LineCharacter> before = characterAt(index - 2);
    if (!before || before->tab) return index - 1;
    return before->column + 1;
  }
  // The column behind the byte offset (a character's end).
  int indexBehind(std::size_t byte) const { return LineColumns(std::string_view(text).substr(0, byte)) + 1; }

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
    // The view begins at a character's first column.
    if (const std::optional<LineCharacter> at = characterAt(firstShown); at && !at->tab) {
      if (at->column != firstShown) firstShown = at->column + at->columns;
    }
    return firstShown != before;
  }
  // Shows the text after a change, with the cursor hidden meanwhile; the cursor ends at `cursorIndex`. Where
  // a fixed field's text was longer before, the cells it took behind the field are blanked.
  void rewrite(int cursorIndex, int columnsBefore = 0) {
    ShowCursor(false);
    index = cursorIndex;
    scrollToCursor();
    draw();
    const int now = std::max(length(), width);
    if (!scrolling() && columnsBefore > now && column + now <= LastScreenColumn) {
      SetColours(foreground, background);
      Locate(row, column + now);
      WriteText(std::string(static_cast<std::size_t>(std::min(columnsBefore, LastScreenColumn - column + 1) - now), ' '));
    }
    placeCursor();
    ShowCursor(true);
  }
  void moveTo(int newIndex) {
    index = newIndex;
    if (scrollToCursor()) draw();
  }
  void warn() { state.warningPending = true; }

  // Ctrl-Right: behind the next space from the cursor on; the first column when there is none, or when that
  // would lie beyond the screen or beyond what a fixed field edits.
  void nextWord() {
    const std::string shown = FieldShown(text);
    const std::size_t from = FittingBytes(shown, index - 1, shown.size());
    const std::size_t space = index <= length() ? shown.find(' ', from) : std::string::npos;
    const int k = space == std::string::npos ? 0 : LineColumns(std::string_view(shown).substr(0, space)) + 1;
    const bool outside = k == 0 || (scrolling() ? k + 1 > lastIndex() : column + k > LastScreenColumn || k + 1 > lastIndex());
    moveTo(outside ? 1 : k + 1);
  }
  // Ctrl-Left: behind the nearest space from two left of the cursor back; the first column when there is none.
  void previousWord() {
    const std::string shown = FieldShown(text);
    const int start = index - 2;
    const std::size_t upTo = start >= 1 ? FittingBytes(shown, start, shown.size()) : 0;
    const std::size_t space = upTo >= 1 ? shown.rfind(' ', upTo - 1) : std::string::npos;
    moveTo(space == std::string::npos ? 1 : LineColumns(std::string_view(shown).substr(0, space)) + 2);
  }
};

// Acts on a two-byte key; true when it ends the call with `key` set.
bool ExtendedKeyEnds(Field& field, int code, int& key) {
  switch (code) {
    case dos::Right:
      if (field.onCharacter() && field.nextIndex() <= field.lastIndex()) field.moveTo(field.nextIndex()); else field.warn();
      return false;
    case dos::Left:
      if (field.index > 1) field.moveTo(field.previousIndex()); else field.warn();
      return false;
    case dos::Del:
      if (field.onCharacter()) {
        const int before = field.length();
        const std::size_t at = field.cursorByte(true);
        field.text.erase(at, field.characterAt(field.index - 1)->length);
        field.rewrite(field.index, before);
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
bool ControlKeyEnds(Field& field, unsigned char c, int& key) {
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
        const int before = field.length();
        field.index = field.previousIndex();
        const std::size_t at = field.cursorByte(true);
        field.text.erase(at, field.characterAt(field.index - 1)->length);
        field.rewrite(field.index, before);
      } else {
        field.warn();
      }
      return false;
    default:
      field.warn();
      return false;
  }
}

// A typed character, any printable one of any script; true when it ends the call.
bool TypedEnds(Field& field, const std::string& typed, int& key) {
  if (!field.scrolling() && field.index > field.width) {
    // The column just outside the field: the caller wraps the line. The character goes where the cursor
    // stands, before the rest of a line longer than the field.
    field.state.textBeforeTyped = field.text;
    const std::size_t at = field.cursorByte(false);
    field.text.insert(at, typed);
    field.state.typedEnd = at + typed.size();
    key = WrapKey;
    return true;
  }
  const bool insert = field.state.InsertMode || !field.onCharacter();
  const std::size_t at = field.cursorByte(!insert);
  std::string edited = field.text;
  if (insert) {
    edited.insert(at, typed);
  } else {
    edited.replace(at, field.characterAt(field.index - 1)->length, typed);
  }
  if (field.scrolling()) {
    if (edited.size() > static_cast<std::size_t>(MostScrollingFieldCharacters)) {
      field.warn();
      return false;
    }
  } else if (LineColumns(edited) > field.width && (insert || field.index + LineColumns(typed) - 1 > field.width)) {
    // A full line wraps as it does when typed at its end: nothing typed is refused while the document has room.
    field.state.textBeforeTyped = field.text;
    field.text = edited;
    field.state.typedEnd = at + typed.size();
    field.state.resumeInsert = field.state.InsertMode;
    key = WrapKey;
    return true;
  }
  const int before = field.length();
  field.text = edited;
  field.rewrite(field.indexBehind(at + typed.size()), before);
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
  if (view == FieldView::Scrolling && field.text.size() > static_cast<std::size_t>(MostScrollingFieldCharacters))
    field.text.resize(FittingBytes(field.text, MostScrollingFieldCharacters, MostScrollingFieldCharacters));
  LeaveInOvertype leave{state};
  const int resumeIndex = std::exchange(state.wrapResumeIndex, 0);
  if (key == WrapKey) state.InsertMode = std::exchange(state.resumeInsert, false);
  state.resumeInsert = false;

  ShowCursor(false);
  ShowShape(state.InsertMode);
  if (key == EndKey || (key == WrapKey && !field.text.empty())) field.index = field.lastIndex();
  if (key == WrapKey && resumeIndex >= 1) field.index = std::min(resumeIndex, field.lastIndex());
  // A scrolling field offers its text: the first character typed replaces it. After End (which ends the call
  // and comes back) it is being edited.
  bool offered = view == FieldView::Scrolling && key != EndKey && !field.text.empty();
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
    const bool replaceOffered = std::exchange(offered, false);
    if (view == FieldView::Scrolling && ExtendedCode(pressed) == ClearFieldKey) {
      const int before = field.length();
      field.text.clear();
      field.rewrite(1, before);
    } else if (IsPaste(pressed) && view == FieldView::Fixed) {
      // A document line hands the paste on whole: it may open lines.
      state.pasted = PastedText(pressed);
      state.pasteAt = field.cursorByte(false);
      key = PasteEndKey;
      done = true;
    } else if (IsPaste(pressed)) {
      // A name or a pattern takes the paste's first line as if it were typed.
      if (replaceOffered) {
        field.text.clear();
        field.index = 1;
        field.firstShown = 0;
      }
      const std::string_view pasted = PastedText(pressed);
      for (const Key& typed : KeysOfText(pasted.substr(0, pasted.find_first_of("\r\n"))))
        if (IsTypedCharacter(KeyCharacter(typed))) TypedEnds(field, typed, key);
    } else if (IsExtended(pressed)) {
      done = ExtendedKeyEnds(field, ExtendedCode(pressed), key);
    } else if (IsTypedCharacter(KeyCharacter(pressed))) {
      // The name or pattern offered goes as soon as something else is typed; a movement edits it.
      if (replaceOffered) {
        field.text.clear();
        field.index = 1;
        field.firstShown = 0;
      }
      done = TypedEnds(field, pressed, key);
    } else if (pressed.size() == 1) {
      done = ControlKeyEnds(field, static_cast<unsigned char>(pressed[0]), key);
    }
    field.placeCursor();
  }
  // A name or pattern is looked for as typed in NFC; a document line keeps its characters as they came.
  text = view == FieldView::Scrolling && field.text != text ? NfcText(field.text) : field.text;
}

void DrawLiveField(const LiveField& field) {
  SetColours(field.foreground, field.background);
  DrawFieldText(field.view, field.row, field.column, field.width, field.text, field.firstShown);
}

}  // namespace sd
