// Reading what the user types for a search: numbers as numeric literals are read, the book field (one book,
// a range "A-B" or a pair "A&B") and the search string (alternatives "|", word boundaries "*", case mode).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/CaseTable.h"

namespace sd {

// The number at the start of a text: leading spaces skipped, then the longest prefix that forms a number,
// rounded to the nearest integer; 0 when there is none. Blanks between digits end the number.
int ReadNumberPrefix(std::string_view text);

struct BookSelection {
  int firstBook = 0;
  int lastBook = 0;
  int bookStep = 1;
};
BookSelection ParseBookField(std::string_view text);
// Why the books typed as `text` name no search, or empty when they do: every book must lie within 1-66 and
// the first must not come after the last. One rule for the book prompt and the batch search.
std::string BookSelectionProblem(std::string_view text, const BookSelection& books);

struct SearchPatterns {
  std::string pattern1;
  std::string pattern2;  // empty when the string has no "|"
};
// Splits at the first "|", turns a leading and then a trailing "*" of each alternative into a space, and
// applies the case mode (lower case for modes 3 and 4, upper case for mode 2; modes 2 and 3 fold case as the
// book text is folded, so ς and σ are one letter) and, on request, leaves out the accents. The string is UTF-8.
SearchPatterns PreparePatterns(std::string_view searchString, int caseMode, bool accentsIgnored = false);
// How the book text is folded for a search in this case mode.
TextFolding BookTextFolding(int caseMode, bool accentsIgnored);
// A search string is refused when an alternative it gives has nothing but spaces: "*", "|love", "love|*".
bool SearchStringUsable(const SearchPatterns& patterns, std::string_view searchString);

}  // namespace sd
