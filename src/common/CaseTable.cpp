// The case table, built from ICU's character data.
#include "common/CaseTable.h"

#include <array>
#include <atomic>
#include <memory>
#include <cstring>
#include <mutex>
#include <numeric>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include "console/Utf8.h"
#include "services/Processor.h"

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
  // A two-byte character (U+0080-U+07FF, by its UTF-8 lead and trail byte with their marker bits dropped)
  // folded as its two UTF-8 bytes, lead first; OtherLength where its folded form has another length.
  // Filled from the pages as characters come, so the text's common letters cost one load each.
  std::uint16_t twoByte(unsigned char lead, unsigned char trail) {
    const std::size_t index = static_cast<std::size_t>(((lead & 0x1F) << 6) | (trail & 0x3F));
    const std::uint16_t known = twoBytes_[index].load(std::memory_order_relaxed);
    return known != Unfilled ? known : fillTwoByte(index);
  }
  static constexpr std::uint16_t Unfilled = 0, OtherLength = 1;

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
  std::uint16_t fillTwoByte(std::size_t index) {
    const char32_t mapped = at(static_cast<char32_t>(index));
    const std::uint16_t value = mapped < 0x80 || mapped >= 0x800 || mapped == Removed
                                    ? OtherLength
                                    : static_cast<std::uint16_t>(((0xC0 | (mapped >> 6)) << 8) | 0x80 | (mapped & 0x3F));
    twoBytes_[index].store(value, std::memory_order_relaxed);
    return value;
  }
  static constexpr std::size_t TwoByteCharacters = 0x800;
  TextFolding folding_;
  std::array<std::atomic<const char32_t*>, PageCount> pages_{};
  std::array<std::atomic<std::uint16_t>, TwoByteCharacters> twoBytes_{};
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

#if defined(__x86_64__)
// The Latin-1 letters (lead C3: À-ÿ, most of the text of the Latin scripts beyond ASCII) are folded 32 bytes
// at a time: their trail byte changes by a table of 64, read with byte shuffles, and the lead stays. A letter
// whose fold changes its lead (ÿ to Ÿ) and the characters of other leads go one by one.
struct LatinTrails {
  // The folded trail of each trail byte (by its low six bits), in four shuffle tables of 16, each twice (the
  // shuffle reads each half of a vector on its own); 0 where the fold changes the lead or the length.
  alignas(32) unsigned char folded[4][32];
};
constexpr unsigned char LatinLead = 0xC3;

LatinTrails LatinTrailsOf(FoldTable* table) {
  LatinTrails trails{};
  for (unsigned trail = 0x80; trail < 0xC0; ++trail) {
    const std::uint16_t folded = table->twoByte(LatinLead, static_cast<unsigned char>(trail));
    const bool sameLead = folded != FoldTable::OtherLength && (folded >> 8) == LatinLead;
    const unsigned index = trail & 0x3F;
    trails.folded[index / 16][index % 16] = trails.folded[index / 16][16 + index % 16] =
        sameLead ? static_cast<unsigned char>(folded & 0xFF) : 0;
  }
  return trails;
}

// What the fold of a block of 32 bytes needs, in registers.
struct LatinBlockFold {
  __m256i first, letterSpan, caseBit, lowFour, topTwo, trailMark, zero, lead, table0, table1, table2, table3;
};

// The ASCII letters of a block folded.
__attribute__((target("avx2"), always_inline)) inline __m256i AsciiFolded(const LatinBlockFold& k, __m256i bytes) {
  const __m256i fromFirst = _mm256_sub_epi8(bytes, k.first);
  const __m256i letters = _mm256_cmpeq_epi8(_mm256_min_epu8(fromFirst, k.letterSpan), fromFirst);
  return _mm256_xor_si256(bytes, _mm256_and_si256(letters, k.caseBit));
}

// Folds the block at `text` (ASCII and Latin-1 letters) without a branch; the leads left to the character
// fold, in the order of the text, as bits of the block from the byte before it on. `before` is the previous
// block as read.
__attribute__((target("avx2"), always_inline)) inline std::uint64_t FoldLatinBlock(const LatinBlockFold& k, char* text,
                                                                                    __m256i& before) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
  const __m256i previous = _mm256_alignr_epi8(bytes, _mm256_permute2x128_si256(before, bytes, 0x21), 15);
  before = bytes;
  const __m256i top = _mm256_and_si256(bytes, k.topTwo);
  const __m256i latin = _mm256_and_si256(_mm256_cmpeq_epi8(top, k.trailMark), _mm256_cmpeq_epi8(previous, k.lead));
  // The trail's bits 4 and 5 choose the table (moved to the top bit of each byte for the blends).
  const __m256i low = _mm256_and_si256(bytes, k.lowFour);
  const __m256i bit4 = _mm256_slli_epi16(bytes, 3), bit5 = _mm256_slli_epi16(bytes, 2);
  const __m256i foldedTrail = _mm256_blendv_epi8(
      _mm256_blendv_epi8(_mm256_shuffle_epi8(k.table0, low), _mm256_shuffle_epi8(k.table1, low), bit4),
      _mm256_blendv_epi8(_mm256_shuffle_epi8(k.table2, low), _mm256_shuffle_epi8(k.table3, low), bit4), bit5);
  const __m256i unfoldable = _mm256_and_si256(latin, _mm256_cmpeq_epi8(foldedTrail, k.zero));
  const __m256i out = _mm256_blendv_epi8(AsciiFolded(k, bytes), foldedTrail, _mm256_andnot_si256(unfoldable, latin));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(text), out);
  const __m256i otherLead = _mm256_andnot_si256(_mm256_cmpeq_epi8(bytes, k.lead), _mm256_cmpeq_epi8(top, k.topTwo));
  const std::uint64_t others = static_cast<std::uint32_t>(_mm256_movemask_epi8(otherLead));
  const std::uint64_t unfolded = static_cast<std::uint32_t>(_mm256_movemask_epi8(unfoldable));
  // Bit b stands for the byte b - 1 of the block, so an unfolded trail's lead (the byte before it) has the
  // trail's bit, and the lead before the first byte comes first.
  return (others << 1) | unfolded;
}

// Folds whole blocks of 32 bytes from `reached`, leaving `reached` behind them; the characters that are not
// Latin-1 letters go to `foldCharacter`. Returns where a character of another length begins, or npos. Blocks
// go in groups of eight: a group all ASCII (a whole English text) takes the short way, the rest of a text
// beyond ASCII the whole way without a branch to mispredict.
template <typename FoldCharacter>
__attribute__((target("avx2"))) std::size_t FoldBlocksAvx2(char* text, std::size_t length, LetterCase letterCase,
                                                             const LatinTrails& trails, std::size_t& reached,
                                                             FoldCharacter foldCharacter) {
  constexpr std::size_t Block = 32, Group = 8 * Block;
  std::size_t at = reached;  // a local copy: the stores through `text` could otherwise alias it
  const __m256i* tables = reinterpret_cast<const __m256i*>(trails.folded);
  const LatinBlockFold k{_mm256_set1_epi8(letterCase == LetterCase::Lower ? 'A' : 'a'), _mm256_set1_epi8(25),
                         _mm256_set1_epi8(0x20), _mm256_set1_epi8(0x0F), _mm256_set1_epi8(static_cast<char>(0xC0)),
                         _mm256_set1_epi8(static_cast<char>(0x80)), _mm256_setzero_si256(),
                         _mm256_set1_epi8(static_cast<char>(LatinLead)), _mm256_load_si256(tables),
                         _mm256_load_si256(tables + 1), _mm256_load_si256(tables + 2), _mm256_load_si256(tables + 3)};
  __m256i before = k.zero;
  alignas(32) char read[Block];  // the block as read, while its leads are folded one by one
  const auto leadsLeft = [&](std::size_t block, std::uint64_t leads) {
    for (; leads != 0; leads &= leads - 1) {
      const std::size_t where = block + static_cast<std::size_t>(__builtin_ctzll(leads)) - 1;
      if (!foldCharacter(where)) {
        // Nothing beyond ASCII is folded from there on: the block behind it gets its bytes back.
        const std::size_t from = where + 1 - block;
        std::memcpy(text + where + 1, read + from, Block - from);
        return where;
      }
    }
    return std::string_view::npos;
  };
  while (at + Block <= length) {
    if (at + Group <= length) {
      __m256i any = k.zero;
      for (std::size_t b = 0; b < Group; b += Block)
        any = _mm256_or_si256(any, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at + b)));
      if (_mm256_movemask_epi8(any) == 0) {
        for (std::size_t b = 0; b < Group; b += Block) {
          __m256i* place = reinterpret_cast<__m256i*>(text + at + b);
          _mm256_storeu_si256(place, AsciiFolded(k, _mm256_loadu_si256(place)));
        }
        before = k.zero;  // ASCII: no lead for the next block
        at += Group;
        continue;
      }
    }
    const std::size_t end = std::min(at + Group, length - (length - at) % Block);
    for (; at < end; at += Block)
      if (const std::uint64_t leads = FoldLatinBlock(k, text + at, before)) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(read), before);
        if (const std::size_t stopped = leadsLeft(at, leads); stopped != std::string_view::npos) return stopped;
      }
  }
  reached = at;
  // A Latin-1 lead that ends the last block has its trail behind it, which the loops after this fold with it.
  if (at > 0 && at < length && static_cast<unsigned char>(_mm256_extract_epi8(before, 31)) == LatinLead &&
      !foldCharacter(at - 1))
    return at - 1;
  return std::string_view::npos;
}

#endif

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
    const unsigned char trail = at + 1 < length ? static_cast<unsigned char>(text[at + 1]) : 0;
    if (lead >= 0xC2 && lead <= 0xDF && (trail & 0xC0) == 0x80) {
      const std::uint16_t folded = table->twoByte(lead, trail);
      if (folded == FoldTable::OtherLength) return false;  // another length, or left out
      text[at] = static_cast<char>(folded >> 8);
      text[at + 1] = static_cast<char>(folded & 0xFF);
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
#if defined(__x86_64__)
  if (letterCase != LetterCase::AsTyped && !folding.accentsIgnored && ProcessorHasAvx2()) {
    const std::size_t stopped = FoldBlocksAvx2(text, length, letterCase, LatinTrailsOf(table), i, foldCharacter);
    if (stopped != std::string_view::npos) return stopped;
  }
#endif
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
