// Reading the book field and the search string.
#include "search/SearchInput.h"

#include <cctype>
#include <cmath>

#include "common/BookTable.h"
#include "services/Text.h"
#include "common/Settings.h"

namespace sd {

// Works left to right: spaces, one optional sign, digits, then a fraction. Any other character
// ends the number, so "1 2" gives 1, and "- 3" gives 0 because no digit follows the sign directly.
// The sign is applied after rounding, which takes halves away from zero: "2.5" gives 3 and "-2.5"
// gives -3.
int ReadNumberPrefix(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double value = 0;
  bool digits = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, scale /= 10) {
      value += (text[i] - '0') * scale;
      digits = true;
    }
  }
  // A lone sign or point counts as no number.
  if (!digits) return 0;
  // Far beyond any book, chapter or verse; kept inside the 16-bit range the fields were made for.
  value = std::min(std::round(value), 32767.0);
  return static_cast<int>(negative ? -value : value);
}

// "&" is looked for before "-". A side without a number becomes 0, so "-5" reads as books 0 to 5
// and "3-" as 3 to 0, which BookSelectionProblem then refuses.
BookSelection ParseBookField(std::string_view text) {
  BookSelection selection;
  if (const std::size_t amp = text.find('&'); amp != std::string_view::npos) {
    selection.firstBook = ReadNumberPrefix(text.substr(0, amp));
    selection.lastBook = ReadNumberPrefix(text.substr(amp + 1));
    // The step is the distance between the two books, so "40&43" gives step 3 and goes from 40
    // straight to 43. Equal books would give step 0, which never advances, hence 1.
    selection.bookStep = selection.lastBook == selection.firstBook ? 1 : selection.lastBook - selection.firstBook;
  } else if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    selection.firstBook = ReadNumberPrefix(text.substr(0, dash));
    selection.lastBook = ReadNumberPrefix(text.substr(dash + 1));
  } else {
    selection.firstBook = selection.lastBook = ReadNumberPrefix(text);
  }
  return selection;
}

std::string BookSelectionProblem(std::string_view text, const BookSelection& books) {
  const std::string quoted = "\"" + std::string(text) + "\"";
  const auto inTable = [](int book) { return book >= 1 && book <= BookCount; };
  if (!inTable(books.firstBook) || !inTable(books.lastBook))
    return "the books " + quoted + " (" + std::to_string(books.firstBook) + " to " + std::to_string(books.lastBook) +
           ") do not lie within 1-66";
  // Also catches a reversed pair such as "43&40", whose step is negative.
  if (books.firstBook > books.lastBook)
    return "the books " + quoted + " name the first book (" + std::to_string(books.firstBook) +
           ") after the last (" + std::to_string(books.lastBook) + ")";
  return {};
}

namespace {

// A lone "*" becomes one space in the first test, and the second then finds no star. Stars inside
// the pattern stay as they are.
void MarkWordBoundaries(std::string& pattern) {
  if (!pattern.empty() && pattern.front() == '*') pattern.front() = ' ';
  if (!pattern.empty() && pattern.back() == '*') pattern.back() = ' ';
}

bool HasNonSpace(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

}  // namespace

// Modes other than upper and lower leave the letters as typed, though accents can still be left
// out.
TextFolding BookTextFolding(int caseMode, bool accentsIgnored) {
  const LetterCase letterCase =
      caseMode == CaseUpper ? LetterCase::Upper : caseMode == CaseLower ? LetterCase::Lower : LetterCase::AsTyped;
  return {letterCase, accentsIgnored};
}

SearchPatterns PreparePatterns(std::string_view searchString, int caseMode, bool accentsIgnored) {
  SearchPatterns patterns;
  if (const std::size_t bar = searchString.find('|'); bar != std::string_view::npos) {
    // Only the first bar splits: "a|b|c" gives "a" and "b|c".
    patterns.pattern1 = searchString.substr(0, bar);
    patterns.pattern2 = searchString.substr(bar + 1);
  } else {
    patterns.pattern1 = searchString;
  }
  for (std::string* pattern : {&patterns.pattern1, &patterns.pattern2}) {
    MarkWordBoundaries(*pattern);
    // Mixed Case compares with the text as it stands: the pattern in lower case as Greek writes it, final ς
    // and all; the other modes fold the pattern as they fold the text.
    if (caseMode == CaseMixed) *pattern = LowerCased(*pattern);
    *pattern = Folded(*pattern, BookTextFolding(caseMode, accentsIgnored));
  }
  return patterns;
}

// Relies on PreparePatterns having turned boundary stars into spaces.
bool SearchStringUsable(const SearchPatterns& patterns, std::string_view searchString) {
  if (!HasNonSpace(patterns.pattern1)) return false;
  // "love|" passes as a single pattern, since an empty second part counts as not given.
  const bool secondGiven = searchString.find('|') != std::string_view::npos && !patterns.pattern2.empty();
  return !secondGiven || HasNonSpace(patterns.pattern2);
}

}  // namespace sd
