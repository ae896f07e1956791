// Text as the screen shows it: UTF-8 normalised to NFC and cut into the characters of its cells, each one or
// two columns wide. The one place that knows how wide a character is on the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/Screen.h"

namespace sd {

// What stands for what cannot be shown: bytes that are no UTF-8, C1 controls, unassigned characters, line and
// paragraph separators, and a format character with nothing before it to join.
constexpr char32_t ReplacementCharacter = U'\uFFFD';
// The base a combining mark with nothing before it is drawn on, as Unicode shows a lone mark.
constexpr char32_t DottedCircle = U'\u25CC';

// One character of the screen: its base, the combining marks drawn on it, and the columns it takes.
struct DisplayCharacter {
  char32_t character;
  CellMarks marks;
  int columns;  // 1, or 2 for East Asian Wide and Fullwidth characters
  bool operator==(const DisplayCharacter&) const = default;
};

// The characters of UTF-8 text in NFC. Combining marks (Mn, Me) join the character before them, format
// characters (Cf) join it unseen; neither ever takes a cell of its own. C0 controls and DEL show as the code
// page's symbols for their bytes, as control bytes always have.
std::vector<DisplayCharacter> DisplayCharacters(std::string_view utf8);

// The columns the text takes on the screen.
int DisplayColumns(std::string_view utf8);

// The columns one code point takes where it follows a character: 0 for a combining mark or a format character
// (it joins the character before it), 2 for a wide one, else 1. What DisplayColumns counts, character by
// character, for text in NFC.
int CodePointColumns(char32_t c);

// A character a key may type: every assigned character that is no control (C0, DEL, C1), no surrogate and no
// line or paragraph separator. Combining marks and format characters are typed too; they join the character
// before them when shown.
bool IsTypedCharacter(char32_t c);

// Combining marks (Mn, Me) and format characters (Cf): they take no cell and join the character before them.
bool JoinsCharacterBefore(char32_t c);

// UTF-8 text normalised to NFC (as it came where ICU's data is missing); bytes that are no UTF-8 stay as they are.
std::string NfcText(std::string_view utf8);

}  // namespace sd
