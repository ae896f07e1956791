// The dialogs' input field.
#include "console/InputField.h"

#include <algorithm>
#include <vector>

#include "console/Console.h"
#include "console/DisplayText.h"
#include "console/FieldCharacters.h"
#include "console/Keys.h"

namespace sd {

namespace {

const std::vector<Tone> Warning{{800, 1}, {600, 1}, {800, 1}};

// The characters of a text, each a base with the combining marks that join it, in UTF-8. A byte that is no
// UTF-8 is a character of its own (it shows as one replacement).
std::vector<std::string> FieldCharacters(std::string_view text) {
  std::vector<std::string> characters;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character decoded = DecodeUtf8(text.substr(at));
    const bool valid = decoded.status == Utf8Character::Status::Valid;
    const std::size_t length = valid ? decoded.length : 1;
    const std::string_view bytes = text.substr(at, length);
    if (valid && JoinsCharacterBefore(decoded.codePoint) && !characters.empty()) characters.back() += bytes;
    else characters.emplace_back(bytes);
    at += length;
  }
  return characters;
}

int ColumnsOf(const std::string& character) { return std::max(1, DisplayColumns(character)); }

// The characters that fit a field of `width`: at most `width` of them in at most `width` columns.
std::vector<std::string> FittingCharacters(std::string_view text, int width) {
  std::vector<std::string> characters = FieldCharacters(text);
  int columns = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    columns += ColumnsOf(characters[i]);
    if (static_cast<int>(i) >= width || columns > width) {
      characters.resize(i);
      break;
    }
  }
  return characters;
}

std::string Joined(const std::vector<std::string>& characters, std::size_t from = 0) {
  std::string text;
  for (std::size_t i = from; i < characters.size(); ++i) text += characters[i];
  return text;
}

struct Field {
  int row, column, width, foreground, background;
  std::vector<std::string> characters;
  int index = 1;  // cursor position in the characters, 1-based
  bool insert = false;

  int length() const { return static_cast<int>(characters.size()); }
  // The columns the characters before position `at` take.
  int columnsBefore(int at) const {
    int columns = 0;
    for (int i = 0; i < at - 1; ++i) columns += ColumnsOf(characters[static_cast<std::size_t>(i)]);
    return columns;
  }
  int columns() const { return columnsBefore(length() + 1); }
  void placeCursor() const { Locate(row, column + columnsBefore(index)); }
  // Rewrites the text from position `from` on and blanks the rest of the field, cursor hidden meanwhile.
  void rewriteFrom(int from) const {
    ShowCursor(false);
    const std::string tail = Joined(characters, static_cast<std::size_t>(from - 1)) +
                             std::string(static_cast<std::size_t>(std::max(0, width - columns())), ' ');
    WriteUtf8At(row, column + columnsBefore(from), tail, foreground, background, column + width - 1);
    placeCursor();
    ShowCursor(true);
  }
  // One byte per character, a space for a space: what the word moves look at.
  std::string wordShape() const {
    std::string shape;
    for (const std::string& character : characters) shape += character == " " ? ' ' : 'x';
    return shape;
  }

  // Puts a typed character at the cursor; false when it does not fit.
  bool type(const std::string& character) {
    const int added = ColumnsOf(character);
    const bool replacing = !insert && index <= length();
    const int removed = replacing ? ColumnsOf(characters[static_cast<std::size_t>(index - 1)]) : 0;
    if (!replacing && length() >= width) return false;
    if (columns() - removed + added > width) return false;
    if (replacing) characters[static_cast<std::size_t>(index - 1)] = character;
    else characters.insert(characters.begin() + (index - 1), character);
    rewriteFrom(index);
    ++index;
    placeCursor();
    return true;
  }
  // A combining mark typed alone joins the character before the cursor; false when there is none.
  bool join(const std::string& mark) {
    if (index == 1) return false;
    std::string& before = characters[static_cast<std::size_t>(index - 2)];
    const int columnsWithout = columns() - ColumnsOf(before);
    if (columnsWithout + ColumnsOf(before + mark) > width) return false;
    before += mark;
    rewriteFrom(index - 1);
    return true;
  }
};

}  // namespace

std::string FieldText(std::string_view text, int width) { return Joined(FittingCharacters(text, width)); }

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

void InputField(int row, int column, int width, int foreground, int background, int& exitCode, std::string& text,
                FieldCharacterTest alsoTakes) {
  Field field{row, column, width, foreground, background, FittingCharacters(text, width)};
  ShowCursor(false);
  WriteUtf8At(row, column, Joined(field.characters) + std::string(static_cast<std::size_t>(width - field.columns()), ' '),
              foreground, background, column + width - 1);
  SetColours(foreground, background);
  SetCursorShape(OvertypeCursor);
  field.placeCursor();
  ShowCursor(true);
  exitCode = ExitEnter;

  bool warn = false;
  for (bool done = false; !done;) {
    if (warn) {
      PlayTones(Warning);
      warn = false;
    }
    const Key key = WaitKey();
    const int length = field.length();
    int& i = field.index;
    if (IsPaste(key)) {
      // The paste's first line, typed: what the field would refuse of it is left out.
      const std::string_view pasted = PastedText(key);
      for (const Key& typed : KeysOfText(pasted.substr(0, pasted.find_first_of("\r\n")))) {
        const char32_t c = KeyCharacter(typed);
        if (!FieldTakesTypedCharacter(c) || (alsoTakes != nullptr && !alsoTakes(c))) continue;
        const bool joins = JoinsCharacterBefore(c) && i > 1;
        if (!(joins ? field.join(typed) : field.type(typed))) warn = true;
      }
      continue;
    }
    if (!IsExtended(key)) {
      const char32_t c = KeyCharacter(key);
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
          field.characters.erase(field.characters.begin() + (i - 2));
          --i;
          field.rewriteFrom(i);
        }
      } else if (FieldTakesTypedCharacter(c) && (alsoTakes == nullptr || alsoTakes(c))) {
        const bool joins = JoinsCharacterBefore(c) && i > 1;
        warn = !(joins ? field.join(key) : field.type(key));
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
          field.characters.erase(field.characters.begin() + (i - 1));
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
        const int target = PreviousWordStart(field.wordShape(), i);
        if (target == i) warn = true; else i = target;
        break;
      }
      case dos::CtrlRight: {
        const int target = NextWordStart(field.wordShape(), i);
        if (target == i) warn = true; else i = target;
        break;
      }
      default:
        warn = true;
    }
    field.placeCursor();
  }
  ShowCursor(false);
  SetCursorShape(OvertypeCursor);
  text = NfcText(Joined(field.characters));
}

}  // namespace sd
