// The book field and the search string, as the screen's prompts and the batch search's arguments read them:
// a request that is taken names books within 1-66 in order and a string of at most 40 characters of UTF-8 in
// normal form C with no control character and no "~", prepared as the screen prepares it; a refusal shows no
// control character on the terminal.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "common/BookTable.h"
#include "common/CaseTable.h"
#include "console/Utf8.h"
#include "search/BatchSearch.h"
#include "search/SearchInput.h"

namespace sd::fuzz {

namespace {

bool BooksInOrder(const BookSelection& books) {
  return books.firstBook >= 1 && books.lastBook <= BookCount && books.firstBook <= books.lastBook &&
         books.bookStep >= 1;
}

// Nothing a terminal would take as a control: no C0 byte, no DEL, no C1 character in UTF-8.
bool ShowsNoControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return false;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      return false;
  }
  return true;
}

void CheckPatterns(std::string_view searchString, int caseMode) {
  const SearchPatterns patterns = PreparePatterns(searchString, caseMode);
  const bool bar = searchString.find('|') != std::string_view::npos;
  // A case change keeps the length of ASCII; beyond it a character's case may take more or fewer bytes.
  const bool ascii = std::all_of(searchString.begin(), searchString.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii)
    FUZZ_EXPECT(patterns.pattern1.size() + patterns.pattern2.size() + (bar ? 1 : 0) == searchString.size());
  (void)SearchStringUsable(patterns, searchString);
}

}  // namespace

int FuzzSearchInput(const std::uint8_t* data, std::size_t size) {
  // The arguments, cut at NUL bytes (as a command line holds them).
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      arguments.emplace_back();
    else
      arguments.back() += static_cast<char>(data[i]);
  }

  const std::string& field = arguments.front();
  const BookSelection books = ParseBookField(field);
  if (BookSelectionProblem(field, books).empty()) FUZZ_EXPECT(BooksInOrder(books));
  (void)ReadNumberPrefix(field);
  for (int caseMode = CaseSensitive; caseMode <= CaseMixed; ++caseMode) CheckPatterns(field, caseMode);

  const BatchArguments parsed = ParseBatchArguments(arguments);
  if (parsed.request) {
    const BatchRequest& request = *parsed.request;
    FUZZ_EXPECT(parsed.error.empty());
    FUZZ_EXPECT(BooksInOrder(request.books));
    FUZZ_EXPECT(request.caseMode >= CaseSensitive && request.caseMode <= CaseMixed);
    const int characters = CharacterCount(request.searchString);
    FUZZ_EXPECT(characters >= 1 && characters <= SearchStringMaxLength);
    // The string is UTF-8 as the book files hold their text, in normal form C, with nothing the field refuses.
    FUZZ_EXPECT(NormalisedNfc(request.searchString) == request.searchString);
    FUZZ_EXPECT(ShowsNoControl(request.searchString) && request.searchString.find('~') == std::string::npos);
    for (std::string_view rest = request.searchString; !rest.empty();) {
      const Utf8Character character = DecodeUtf8(rest);
      FUZZ_EXPECT(character.status == Utf8Character::Status::Valid);
      if (character.status != Utf8Character::Status::Valid) break;
      rest.remove_prefix(character.length);
    }
    FUZZ_EXPECT(SearchStringUsable(request.patterns, request.searchString));
    const SearchPatterns prepared = PreparePatterns(request.searchString, request.caseMode);
    FUZZ_EXPECT(prepared.pattern1 == request.patterns.pattern1 && prepared.pattern2 == request.patterns.pattern2);
  } else if (!parsed.help) {
    FUZZ_EXPECT(!parsed.error.empty());
  }
  FUZZ_EXPECT(ShowsNoControl(VisibleText(parsed.error)));
  for (const std::string& argument : arguments) FUZZ_EXPECT(ShowsNoControl(VisibleText(argument)));
  return 0;
}

}  // namespace sd::fuzz
