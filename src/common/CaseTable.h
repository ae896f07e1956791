// The one case table of the program, from the Unicode character data: simple case mapping and folding for
// every script with case (Latin with all its accents, Greek with its final sigma, Cyrillic, Armenian, ...),
// and the letters without their accents for a search that ignores them. Text is UTF-8; a byte that is no
// UTF-8 is kept as it is. ASCII and the Latin-1 letters (À-ÿ) of a long text are turned 32 bytes at a time
// where the processor has AVX2, ASCII eight bytes at a time elsewhere; any other character through a table
// built once from ICU on first use, never by a call into ICU per character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

enum class LetterCase { AsTyped, Upper, Lower };

// How a search turns the text of the books and its patterns alike before comparing them.
struct TextFolding {
  LetterCase letterCase = LetterCase::AsTyped;
  bool accentsIgnored = false;  // letters without their combining marks (é as e, ά as α, Hebrew without points)
  bool changesText() const { return letterCase != LetterCase::AsTyped || accentsIgnored; }
};

// Folds the text in place as far as every character keeps its length in UTF-8 (almost every text: ASCII, the
// accented Latin letters, Greek, Cyrillic). Returns where the first character that would change its length
// begins, with everything before it folded and nothing beyond ASCII from it on (ASCII letters of the same
// 32 bytes may be folded already, which folding again leaves as they are); npos when all was folded.
std::size_t FoldInPlace(char* text, std::size_t length, TextFolding folding);

// Appends the folded text to `out`. With `origins`, also appends for every byte appended the offset within
// `text` of the character it comes from, so places in the folded text lead back to places in the text.
void FoldInto(std::string_view text, TextFolding folding, std::string& out,
              std::vector<std::uint32_t>* origins = nullptr);
std::string Folded(std::string_view text, TextFolding folding);

// Upper case, and lower case as typed in a search (a capital sigma at a word's end becomes the final ς, as
// Greek writes it), character by character.
inline std::string UpperCased(std::string_view text) { return Folded(text, {LetterCase::Upper}); }
std::string LowerCased(std::string_view text);

// The text with its first letter in title case (ǆ as ǅ, á as Á), after any spaces and punctuation that lead
// it (¿ ¡ " ( and the space a word mark makes); the text itself when no letter comes first.
std::string FirstLetterRaised(std::string_view text);

// Whether a character belongs to a word: a letter, a digit or a combining mark.
bool IsWordCharacter(char32_t c);
// Whether a character is drawn with the one before it, never on its own: a combining mark or a format character.
bool JoinsPreviousCharacter(char32_t c);

// The text in Unicode normal form C (é as one character, as text entering the program is kept).
std::string NormalisedNfc(std::string_view text);

}  // namespace sd
