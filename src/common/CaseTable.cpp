// The case table, built from ICU's character data.
#include "common/CaseTable.h"

#include <array>
#include <atomic>
#include <memory>
#include <cstring>
#include <mutex>
#include <numeric>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include "console/Utf8.h"

namespace sd {

namespace {

// A character a search that ignores accents leaves out (a combining mark).
constexpr char32_t Removed = 0xFFFFFFFF;
constexpr char32_t LastBmp = 0xFFFF;
constexpr char32_t GreekCapitalSigma = U'\u03A3', GreekFinalSigma = U'\u03C2';

char32_t UpperOf(char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); }
// Lower case for text whose case is ignored: the case folding first, so ς and σ, ϐ and β are one letter.
char32_t FoldedLowerOf(char32_t c) {
  return static_cast<char32_t>(u_tolower(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT)));
}

// The character without its combining marks: its canonical decomposition without them, composed again (so
// a Hangul syllable, which decomposes into letters, stays whole). A decomposition that leaves more than one
// character keeps the character as it is.
char32_t BareOf(char32_t c) {
  const UChar32 character = static_cast<UChar32>(c);
  if (u_charType(character) == U_NON_SPACING_MARK) return Removed;
  UErrorCode error = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&error);
  const UNormalizer2* nfc = unorm2_getNFCInstance(&error);
  if (U_FAILURE(error)) return c;
  constexpr int32_t Room = 32;
  UChar decomposed[Room];
  const int32_t length = unorm2_getDecomposition(nfd, character, decomposed, Room, &error);
  if (U_FAILURE(error) || length <= 0) return c;
  UChar kept[Room];
  int32_t keptLength = 0;
  for (int32_t i = 0; i < length;) {
    UChar32 part;
    U16_NEXT(decomposed, i, length, part);
    if (u_charType(part) != U_NON_SPACING_MARK) U16_APPEND_UNSAFE(kept, keptLength, part);
  }
  if (keptLength == 0) return Removed;
  UChar composed[Room];
  const int32_t composedLength = unorm2_normalize(nfc, kept, keptLength, composed, Room, &error);
  if (U_FAILURE(error) || composedLength <= 0) return c;
  UChar32 single;
  int32_t at = 0;
  U16_NEXT(composed, at, composedLength, single);
  return at == composedLength ? static_cast<char32_t>(single) : c;
}

char32_t MapCharacter(char32_t c, TextFolding folding) {
  if (folding.letterCase == LetterCase::Upper) c = UpperOf(c);
  if (folding.letterCase == LetterCase::Lower) c = FoldedLowerOf(c);
  return folding.accentsIgnored ? BareOf(c) : c;
}

// One table for each way of folding, for the characters of the Basic Multilingual Plane, made a page of 256
// characters at a time as text needs it (an English text needs none, a Spanish one two); the characters
// beyond (rare: Deseret, Adlam, ...) are asked of ICU as they come.
constexpr int FoldingCount = 6;
constexpr std::size_t PageSize = 256, PageCount = (LastBmp + 1) / PageSize;

class FoldTable {
 public:
  explicit FoldTable(int index) : folding_{static_cast<LetterCase>(index / 2), index % 2 == 1} {}
  char32_t at(char32_t c) {  // c within the plane
    const char32_t* page = pages_[c / PageSize].load(std::memory_order_acquire);
    if (!page) page = build(c / PageSize);
    return page[c % PageSize];
  }

 private:
  const char32_t* build(std::size_t index) {
    const std::lock_guard<std::mutex> lock(building_);
    if (const char32_t* page = pages_[index].load(std::memory_order_acquire)) return page;
    auto fresh = std::make_unique<char32_t[]>(PageSize);
    for (std::size_t i = 0; i < PageSize; ++i) {
      const char32_t c = static_cast<char32_t>(index * PageSize + i);
      fresh[i] = c < 0x80 ? c : MapCharacter(c, folding_);
    }
    const char32_t* page = fresh.get();
    kept_.push_back(std::move(fresh));
    pages_[index].store(page, std::memory_order_release);
    return page;
  }
  TextFolding folding_;
  std::array<std::atomic<const char32_t*>, PageCount> pages_{};
  std::mutex building_;
  std::vector<std::unique_ptr<char32_t[]>> kept_;
};

FoldTable* TableFor(TextFolding folding) {
  static std::array<FoldTable, FoldingCount> tables{FoldTable(0), FoldTable(1), FoldTable(2),
                                                    FoldTable(3), FoldTable(4), FoldTable(5)};
  return &tables[static_cast<std::size_t>(folding.letterCase) * 2 + folding.accentsIgnored];
}

std::size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The ASCII letters a..z (or A..Z) of eight bytes changed at once; bytes beyond ASCII are left alone. A byte
// is a letter when its low seven bits lie within first..last and its high bit is clear; the sums are made on
// the low seven bits, so they cannot carry from one byte into the next.
std::uint64_t AsciiWordCase(std::uint64_t word, LetterCase letterCase) {
  constexpr std::uint64_t Ones = 0x0101010101010101ULL, HighBits = 0x8080808080808080ULL;
  const bool down = letterCase == LetterCase::Lower;
  const std::uint64_t first = down ? 'A' : 'a', last = down ? 'Z' : 'z';
  const std::uint64_t low = word & ~HighBits;
  const std::uint64_t atLeastFirst = low + (0x80 - first) * Ones;
  const std::uint64_t beyondLast = low + (0x80 - last - 1) * Ones;
  const std::uint64_t letters = atLeastFirst & ~beyondLast & ~word & HighBits;
  return down ? word + (letters >> 2) : word - (letters >> 2);
}

char AsciiCase(char c, LetterCase letterCase) {
  if (letterCase == LetterCase::Upper && c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  if (letterCase == LetterCase::Lower && c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  return c;
}

// The character at `text` (not ASCII): two- and three-byte forms read here, the rest by the one decoder.
Utf8Character CharacterAt(const char* text, std::size_t left) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && (byte(1) & 0xC0) == 0x80)
    return {Utf8Character::Status::Valid, static_cast<char32_t>(((lead & 0x1F) << 6) | (byte(1) & 0x3F)), 2};
  if (lead >= 0xE0 && lead <= 0xEF && left >= 3 && (byte(1) & 0xC0) == 0x80 && (byte(2) & 0xC0) == 0x80) {
    const char32_t c = static_cast<char32_t>(((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
    if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) return {Utf8Character::Status::Valid, c, 3};
  }
  return DecodeUtf8({text, left});
}

char32_t Mapped(char32_t c, FoldTable* table, TextFolding folding) {
  return c <= LastBmp ? table->at(c) : MapCharacter(c, folding);
}

// Writes a character over one of the same length in UTF-8 (two to four bytes).
void WriteUtf8(char* at, char32_t c, std::size_t length) {
  static constexpr unsigned char Lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  for (std::size_t i = length - 1; i > 0; --i, c >>= 6) at[i] = static_cast<char>(0x80 | (c & 0x3F));
  at[0] = static_cast<char>(Lead[length] | c);
}

}  // namespace

std::size_t FoldInPlace(char* text, std::size_t length, TextFolding folding) {
  if (!folding.changesText()) return std::string_view::npos;
  const LetterCase letterCase = folding.letterCase;
  FoldTable* table = TableFor(folding);
  constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
  // Folds the character beyond ASCII at `at`; false where its folded form has another length. Two-byte
  // characters (Latin, Greek, Cyrillic, Armenian, Hebrew), the most of them, are read and written here.
  const auto foldCharacter = [&](std::size_t at) __attribute__((always_inline)) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < length && (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80) {
      const char32_t c = static_cast<char32_t>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3F));
      const char32_t mapped = table->at(c);
      if (mapped == c) return true;
      if (mapped < 0x80 || mapped >= 0x800) return false;  // another length, or left out
      text[at] = static_cast<char>(0xC0 | (mapped >> 6));
      text[at + 1] = static_cast<char>(0x80 | (mapped & 0x3F));
      return true;
    }
    const Utf8Character character = CharacterAt(text + at, length - at);
    if (character.status != Utf8Character::Status::Valid) return true;
    const char32_t mapped = Mapped(character.codePoint, table, folding);
    if (mapped == character.codePoint) return true;
    if (mapped == Removed || Utf8Length(mapped) != character.length) return false;
    WriteUtf8(text + at, mapped, character.length);
    return true;
  };
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + i, 8);
    if (letterCase != LetterCase::AsTyped) {
      const std::uint64_t changed = AsciiWordCase(word, letterCase);
      std::memcpy(text + i, &changed, 8);
    }
    if (!(word & HighBits)) continue;
    // Then the characters beyond ASCII that begin among these eight bytes: their first bytes, 11xxxxxx (a
    // character's other bytes, 10xxxxxx, never begin one).
    for (std::uint64_t leads = word & (word << 1) & HighBits; leads != 0; leads &= leads - 1) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(leads)) / 8;
      if (!foldCharacter(at)) return at;
    }
  }
  for (; i < length; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) text[i] = AsciiCase(text[i], letterCase);
    else if (byte >= 0xC0 && !foldCharacter(i)) return i;
  }
  return std::string_view::npos;
}

void FoldInto(std::string_view text, TextFolding folding, std::string& out, std::vector<std::uint32_t>* origins) {
  FoldTable* table = folding.changesText() ? TableFor(folding) : nullptr;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t before = out.size();
    std::size_t taken = 1;
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      // A run of ASCII at once: each byte is one character.
      std::size_t end = i;
      while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
      out.append(text.substr(i, end - i));
      if (folding.letterCase != LetterCase::AsTyped)
        for (std::size_t k = before; k < out.size(); ++k) out[k] = AsciiCase(out[k], folding.letterCase);
      if (origins) {
        const std::size_t from = origins->size();
        origins->resize(from + (end - i));
        std::iota(origins->begin() + static_cast<std::ptrdiff_t>(from), origins->end(), static_cast<std::uint32_t>(i));
      }
      i = end;
      continue;
    } else {
      const Utf8Character character = CharacterAt(text.data() + i, text.size() - i);
      taken = character.status == Utf8Character::Status::Incomplete ? text.size() - i : character.length;
      if (character.status != Utf8Character::Status::Valid || !table) {
        out.append(text.substr(i, taken));
      } else if (const char32_t mapped = Mapped(character.codePoint, table, folding); mapped != Removed) {
        AppendUtf8(out, mapped);
      }
    }
    if (origins) origins->insert(origins->end(), out.size() - before, static_cast<std::uint32_t>(i));
    i += taken;
  }
}

std::string Folded(std::string_view text, TextFolding folding) {
  std::string folded;
  folded.reserve(text.size());
  FoldInto(text, folding, folded);
  return folded;
}

namespace {

// The characters of UTF-8 text one by one; a byte that is no UTF-8 comes as itself, unchanged by anyone.
template <typename Each>
void ForEachCharacter(std::string_view text, Each each) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Character character = DecodeUtf8(text.substr(i));
    const std::size_t taken = character.status == Utf8Character::Status::Incomplete ? text.size() - i : character.length;
    each(text.substr(i, taken), character.status == Utf8Character::Status::Valid ? character.codePoint : Removed);
    i += taken;
  }
}

bool IsLetter(char32_t c) { return c != Removed && u_isalpha(static_cast<UChar32>(c)); }

}  // namespace

std::string LowerCased(std::string_view text) {
  std::string lowered;
  bool afterLetter = false;
  std::string_view rest = text;
  ForEachCharacter(text, [&](std::string_view bytes, char32_t c) {
    rest.remove_prefix(bytes.size());
    if (c == Removed) {
      lowered.append(bytes);
    } else if (c == GreekCapitalSigma && afterLetter &&
               (rest.empty() || !IsLetter(DecodeUtf8(rest).status == Utf8Character::Status::Valid
                                              ? DecodeUtf8(rest).codePoint
                                              : Removed))) {
      AppendUtf8(lowered, GreekFinalSigma);
    } else {
      AppendUtf8(lowered, static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))));
    }
    afterLetter = IsLetter(c);
  });
  return lowered;
}

std::string FirstLetterRaised(std::string_view text) {
  std::string raised;
  bool looking = true;
  ForEachCharacter(text, [&](std::string_view bytes, char32_t c) {
    if (!looking || c == Removed) {
      raised.append(bytes);
      return;
    }
    const UChar32 character = static_cast<UChar32>(c);
    if (u_isalpha(character)) {
      AppendUtf8(raised, static_cast<char32_t>(u_totitle(character)));
      looking = false;
      return;
    }
    // Spaces and the punctuation that opens a word (¿ ¡ " ( « “ and dashes) are passed over on the way to
    // the first letter; anything else, an apostrophe too, means the text starts with no letter to raise.
    const std::int8_t type = u_charType(character);
    looking = u_isUWhiteSpace(character) || type == U_START_PUNCTUATION || type == U_INITIAL_PUNCTUATION ||
              type == U_DASH_PUNCTUATION || c == U'\u00BF' || c == U'\u00A1' || c == U'"';
    raised.append(bytes);
  });
  return raised;
}

bool IsWordCharacter(char32_t c) {
  const UChar32 character = static_cast<UChar32>(c);
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return u_isalnum(character) || (U_GET_GC_MASK(character) & U_GC_M_MASK) != 0;
}

bool JoinsPreviousCharacter(char32_t c) {
  if (c < 0x300) return c == 0xAD;  // the soft hyphen is the only format character below the marks
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_MN_MASK | U_GC_ME_MASK | U_GC_CF_MASK)) != 0;
}

std::string NormalisedNfc(std::string_view text) {
  UErrorCode error = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&error);
  if (U_FAILURE(error)) return std::string(text);
  // Through UTF-16, which ICU's normaliser takes: only a text with a character beyond ASCII changes.
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(text);
  std::u16string utf16;
  bool valid = true;
  ForEachCharacter(text, [&](std::string_view, char32_t c) {
    if (c == Removed) valid = false;
    else if (c < 0x10000) utf16 += static_cast<char16_t>(c);
    else {
      utf16 += static_cast<char16_t>(0xD7C0 + (c >> 10));
      utf16 += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
  });
  if (!valid) return std::string(text);
  std::u16string normalised(utf16.size() * 3 + 1, u'\0');
  const int32_t length = unorm2_normalize(nfc, reinterpret_cast<const UChar*>(utf16.data()),
                                          static_cast<int32_t>(utf16.size()),
                                          reinterpret_cast<UChar*>(normalised.data()),
                                          static_cast<int32_t>(normalised.size()), &error);
  if (U_FAILURE(error)) return std::string(text);
  std::string result;
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT(normalised.data(), i, length, c);
    AppendUtf8(result, static_cast<char32_t>(c));
  }
  return result;
}

}  // namespace sd
