// The dialogs' input field.
#include "console/InputField.h"

#include <algorithm>

#include "console/Console.h"
#include "console/FieldCharacters.h"
#include "console/Keys.h"

namespace sd {

namespace {

const std::vector<Tone> Warning{{800, 1}, {600, 1}, {800, 1}};

struct Field {
  int row, column, width, foreground, background;
  std::string text;
  // Stays within 1 to length() + 1, where the last value is the append position just behind the
  // text. In a full field that puts the cursor one column past the field's right edge.
  int index = 1;  // cursor position in the text, 1-based
  bool insert = false;

  int length() const { return static_cast<int>(text.size()); }
  void placeCursor() const { Locate(row, column + index - 1); }
  // Rewrites the text from position `from` on, with one blank behind it, cursor hidden meanwhile.
  void rewriteFrom(int from) const {
    ShowCursor(false);
    Locate(row, column + from - 1);
    SetColours(foreground, background);
    std::string tail = text.substr(from - 1);
    // The blank wipes the character left over when the text has shrunk by one. A text that fills
    // the width gets none, as it would land outside the field.
    if (from - 1 + static_cast<int>(tail.size()) < width) tail += ' ';
    WriteText(tail);
    // Uses `index`, not `from`, so a caller that moves the index after the rewrite has to place
    // the cursor again.
    placeCursor();
    ShowCursor(true);
  }
};

}  // namespace

// Skips blanks leftwards, then the word's letters: in "ab cd", index 6 gives 4 and index 4 gives
// 1.
int PreviousWordStart(const std::string& text, int index) {
  int i = std::min(index, static_cast<int>(text.size()) + 1) - 1;  // the character left of the cursor
  while (i >= 1 && text[i - 1] == ' ') --i;
  while (i >= 2 && text[i - 2] != ' ') --i;
  // With nothing but blanks on the left, or at index 1, the scan ends at 0.
  return std::max(i, 1);
}

// In "ab cd", index 1 gives 4 and index 4 gives 6, which is length + 1. From there the result
// equals the index, which the caller takes as no move.
int NextWordStart(const std::string& text, int index) {
  const int length = static_cast<int>(text.size());
  int i = index;
  while (i <= length && text[i - 1] != ' ') ++i;
  while (i <= length && text[i - 1] == ' ') ++i;
  return i;
}

void InputField(int row, int column, int width, int foreground, int background, int& exitCode, std::string& text) {
  // Cutting the text to the width keeps the padding count below from going negative.
  Field field{row, column, width, foreground, background, text.substr(0, static_cast<std::size_t>(width))};
  SetColours(foreground, background);
  ShowCursor(false);
  Locate(row, column);
  WriteText(field.text + std::string(width - field.length(), ' '));
  SetCursorShape(OvertypeCursor);
  field.placeCursor();
  ShowCursor(true);
  exitCode = ExitEnter;

  bool warn = false;
  for (bool done = false; !done;) {
    // Sounded one pass late, so the screen and cursor are already up to date when the tones start.
    if (warn) {
      PlayTones(Warning);
      warn = false;
    }
    const Key key = WaitKey();
    const int length = field.length();
    int& i = field.index;
    if (!IsExtended(key)) {
      const unsigned char c = static_cast<unsigned char>(key[0]);
      if (c == keychar::Enter) {
        done = true;
      } else if (c == keychar::Tab) {
        exitCode = ExitTab;
        done = true;
      } else if (c == keychar::Esc) {
        exitCode = ExitEsc;
        done = true;
      } else if (c == keychar::Backspace) {
        if (i == 1) {
          warn = true;
        } else {
          // With "abc" and index 3, this removes "b" at offset 1; the index drops to 2 before the
          // rewrite, which then writes "c" and a blank from there.
          field.text.erase(i - 2, 1);
          --i;
          field.rewriteFrom(i);
        }
      } else if (FieldTakesCharacter(c)) {
        // True only when the text is full and the cursor is behind it, so typing is refused in
        // both modes.
        if (i > width) {
          warn = true;
        } else if (i == length + 1) {
          field.text += static_cast<char>(c);
          field.rewriteFrom(i);
          ++i;
          field.placeCursor();
        } else if (!field.insert) {
          field.text[i - 1] = static_cast<char>(c);
          field.rewriteFrom(i);
          ++i;
          field.placeCursor();
        } else if (length < width) {
          field.text.insert(field.text.begin() + (i - 1), static_cast<char>(c));
          field.rewriteFrom(i);
          ++i;
          field.placeCursor();
        } else {
          // A full field refuses insertion even inside the text, where overtyping still works.
          warn = true;
        }
      } else {
        warn = true;
      }
      continue;
    }
    switch (ExtendedCode(key)) {
      case dos::Right:
        if (i + 1 <= length + 1) ++i; else warn = true;
        break;
      case dos::Left:
        if (i - 1 >= 1) --i; else warn = true;
        break;
      case dos::Del:
        if (i <= length) {
          field.text.erase(i - 1, 1);
          field.rewriteFrom(i);
        } else {
          warn = true;
        }
        break;
      case dos::Ins:
        field.insert = !field.insert;
        SetCursorShape(field.insert ? InsertCursor : OvertypeCursor);
        break;
      case dos::End:
        if (i < length + 1) i = length + 1;
        break;
      case dos::Up:
      case dos::Down:
      case dos::PgUp:
      case dos::PgDn:
      case dos::CtrlEnd:
        exitCode = ExtendedCode(key);
        done = true;
        break;
      case dos::CtrlLeft: {
        const int target = PreviousWordStart(field.text, i);
        if (target == i) warn = true; else i = target;
        break;
      }
      case dos::CtrlRight: {
        const int target = NextWordStart(field.text, i);
        if (target == i) warn = true; else i = target;
        break;
      }
      default:
        warn = true;
    }
    field.placeCursor();
  }
  // The shape is reset so that insert mode does not outlast this field; the cursor is left hidden
  // for the caller.
  ShowCursor(false);
  SetCursorShape(OvertypeCursor);
  // Written back on every exit, Esc included, so a caller that wants to discard the edit must
  // check `exitCode`.
  text = field.text;
}

}  // namespace sd
