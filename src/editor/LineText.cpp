// The characters of a document line and their columns.
#include "editor/LineText.h"

#include "console/DisplayText.h"
#include "console/Utf8.h"

#include <utility>

namespace sd {

namespace {

// The character that begins at byte `at`, at column `column`, with the marks that follow it.
LineCharacter CharacterAt(std::string_view text, std::size_t at, int column) {
  // An invalid sequence counts as one byte, so decoding starts afresh at the very next byte and no
  // later text is swallowed with it.
  const auto decode = [&](std::size_t from, char32_t& c) {
    const Utf8Character decoded = DecodeUtf8(text.substr(from));
    const bool valid = decoded.status == Utf8Character::Status::Valid;
    c = valid ? decoded.codePoint : ReplacementCharacter;
    return std::pair{valid, valid ? decoded.length : std::size_t{1}};
  };
  char32_t c = 0;
  const auto [valid, length] = decode(at, c);
  // At column 10 a tab takes 8 - 2 = 6 columns and ends at 16; at column 8 it takes a full 8.
  // Returning here keeps marks from joining a tab: one that follows it becomes a character of its
  // own.
  if (valid && c == U'\t') return {at, 1, column, TabStopColumns - column % TabStopColumns, true};
  const int columns = valid ? CodePointColumns(c) : 1;
  LineCharacter character{at, length, column, columns == 0 ? 1 : columns, false};
  // Marks join the character before them; a mark at the line's start stands on its own.
  while (character.begin + character.length < text.size()) {
    char32_t next = 0;
    const auto [nextValid, nextLength] = decode(character.begin + character.length, next);
    if (!nextValid || next == U'\t' || CodePointColumns(next) != 0) break;
    character.length += nextLength;
  }
  return character;
}

}  // namespace

// Tab widths depend on the column reached, so the walk has to start at the line's start and carry
// the column along. The characters lie end to end and cover every byte.
std::vector<LineCharacter> LineCharacters(std::string_view text) {
  std::vector<LineCharacter> characters;
  int column = 0;
  for (std::size_t at = 0; at < text.size();) {
    characters.push_back(CharacterAt(text, at, column));
    column += characters.back().columns;
    at += characters.back().length;
  }
  return characters;
}

// The last character's end is the line's width: "ab" and a tab give 2 + 6 = 8.
int LineColumns(std::string_view text) {
  const std::vector<LineCharacter> characters = LineCharacters(text);
  return characters.empty() ? 0 : characters.back().column + characters.back().columns;
}

std::string ShownLine(std::string_view text) {
  if (text.find(TabCharacter) == std::string_view::npos) return std::string(text);
  std::string shown;
  for (const LineCharacter& character : LineCharacters(text)) {
    if (character.tab)
      shown.append(static_cast<std::size_t>(character.columns), ' ');
    else
      shown.append(text.substr(character.begin, character.length));
  }
  return shown;
}

// Columns count from 0 at the text's start, so tabs come out right only for text that begins a
// line.
std::size_t FittingBytes(std::string_view text, int columns, std::size_t bytes) {
  int column = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const LineCharacter character = CharacterAt(text, at, column);
    // The test comes before the advance, so a character that would cross either limit is left out
    // whole, marks included: "ab" and a tab within 7 columns gives 2 bytes.
    if (character.column + character.columns > columns || at + character.length > bytes) break;
    at += character.length;
    column += character.columns;
  }
  return at;
}

}  // namespace sd
