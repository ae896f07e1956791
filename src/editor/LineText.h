// A document line as the screen shows it: UTF-8 text cut into the characters the cursor steps over, each with
// the columns it takes. A tab stays a tab in the text and takes the columns up to the next multiple of 8 from
// the line's start; bytes that are no UTF-8 stay in the text and take one column each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

constexpr int TabStopColumns = 8;
constexpr char TabCharacter = '\t';
constexpr std::string_view FormFeedLine = "\f";

// One character of a line: its bytes in the text and its columns on the screen (a combining mark travels with
// the character before it).
struct LineCharacter {
  std::size_t begin = 0, length = 0;
  int column = 0, columns = 0;  // 0-based from the line's start
  bool tab = false;
};

std::vector<LineCharacter> LineCharacters(std::string_view text);
// The columns the whole line takes.
int LineColumns(std::string_view text);
// The line with its tabs as the spaces they show as: what is written to the screen.
std::string ShownLine(std::string_view text);
// The longest start of the text that takes at most `columns` columns and `bytes` bytes, in bytes, ending at a
// character's end.
std::size_t FittingBytes(std::string_view text, int columns, std::size_t bytes);

}  // namespace sd
