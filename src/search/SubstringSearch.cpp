// Substring search by blocks of 16 or 32 positions (SSE2, or AVX2 where the processor has it): a position can
// only start a pattern where the text holds two chosen bytes of the pattern (its rarest) at their places
// behind it, so both are compared for a whole block of positions at once and only those candidates are
// compared whole. A pattern and its capitalised form differ in one place, where either byte is allowed, so
// one pass finds both. Without SSE2, and for the last positions of a text, memmem does the work.
#include "search/SubstringSearch.h"

#include "services/Processor.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace sd {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// How often a byte stands in the text, roughly: the space most, then the lower-case letters in the order of
// their frequency in English; capitals, digits and signs are rare.
constexpr std::array<int, 256> Commonness = [] {
  std::array<int, 256> commonness{};
  constexpr std::string_view LettersByFrequency = "etaohnisrdlumwfcygbpvkjxqz";
  for (std::size_t rank = 0; rank < LettersByFrequency.size(); ++rank)
    commonness[static_cast<unsigned char>(LettersByFrequency[rank])] = 50 - static_cast<int>(rank);
  commonness[' '] = 100;
  return commonness;
}();

std::size_t FindWithMemmem(std::string_view text, std::string_view pattern, std::size_t from) {
  const void* hit = ::memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : npos;
}

std::size_t FindEitherWithMemmem(std::string_view text, std::string_view one, std::string_view other,
                                 std::size_t from) {
  const std::size_t a = FindWithMemmem(text, one, from);
  if (one == other) return a;
  // The first of the two: the second search need not look beyond the first one's hit.
  const std::size_t limit = a == npos ? text.size() : std::min(text.size(), a + other.size() - 1);
  return std::min(a, FindWithMemmem(text.substr(0, limit), other, from));
}

#if defined(__SSE2__)
bool Matches(const char* candidate, std::string_view one, std::string_view other) {
  return std::memcmp(candidate, one.data(), one.size()) == 0 ||
         (one != other && std::memcmp(candidate, other.data(), other.size()) == 0);
}

// Tests whole blocks of candidate starts from `at` (the pattern behind each lies inside the text) and leaves
// `at` where the blocks end; the first match, or npos. Written once for both vector widths.
#define SD_BLOCK_SEARCH(Vector, width, load, set1, cmpeq, orv, andv, movemask)                                 \
  const std::size_t length = one.size();                                                                      \
  const Vector firstOne = set1(one[first]), firstOther = set1(other[first]);                                  \
  const Vector secondOne = set1(one[second]), secondOther = set1(other[second]);                              \
  const char* const data = text.data();                                                                       \
  for (; at + width + length - 1 <= text.size(); at += width) {                                               \
    const Vector atFirst = load(reinterpret_cast<const Vector*>(data + at + first));                          \
    const Vector atSecond = load(reinterpret_cast<const Vector*>(data + at + second));                        \
    const Vector hits = andv(orv(cmpeq(atFirst, firstOne), cmpeq(atFirst, firstOther)),                       \
                             orv(cmpeq(atSecond, secondOne), cmpeq(atSecond, secondOther)));                  \
    for (unsigned mask = static_cast<unsigned>(movemask(hits)); mask != 0; mask &= mask - 1) {                \
      const std::size_t candidate = at + static_cast<std::size_t>(__builtin_ctz(mask));                       \
      if (Matches(data + candidate, one, other)) return candidate;                                            \
    }                                                                                                         \
  }                                                                                                           \
  return npos;

std::size_t BlocksSse2(std::string_view text, std::string_view one, std::string_view other, std::size_t first,
                       std::size_t second, std::size_t& at) {
  SD_BLOCK_SEARCH(__m128i, 16, _mm_loadu_si128, _mm_set1_epi8, _mm_cmpeq_epi8, _mm_or_si128, _mm_and_si128,
                  _mm_movemask_epi8)
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) std::size_t BlocksAvx2(std::string_view text, std::string_view one,
                                                        std::string_view other, std::size_t first,
                                                        std::size_t second, std::size_t& at) {
  SD_BLOCK_SEARCH(__m256i, 32, _mm256_loadu_si256, _mm256_set1_epi8, _mm256_cmpeq_epi8, _mm256_or_si256,
                  _mm256_and_si256, _mm256_movemask_epi8)
}

bool UseAvx2() { return ProcessorHasAvx2(); }
#else
std::size_t BlocksAvx2(std::string_view text, std::string_view one, std::string_view other, std::size_t first,
                       std::size_t second, std::size_t& at) {
  return BlocksSse2(text, one, other, first, second, at);
}
bool UseAvx2() { return false; }
#endif
#undef SD_BLOCK_SEARCH
#endif  // __SSE2__

}  // namespace

PatternFinder::PatternFinder(std::string_view one, std::string_view other) : one_(one), other_(other) {
  if (other_.size() != one_.size()) other_ = one_;
  // The two places with the rarest bytes, so few positions of a verse pass both: for "love" the "l" and the
  // "v"; spaces, everywhere in a verse, only when nothing else is left.
  const auto commonness = [&](std::size_t i) {
    return std::max(Commonness[static_cast<unsigned char>(one_[i])],
                    Commonness[static_cast<unsigned char>(other_[i])]);
  };
  if (one_.empty()) return;
  for (std::size_t i = 1; i < one_.size(); ++i)
    if (commonness(i) < commonness(firstAnchor_)) firstAnchor_ = i;
  secondAnchor_ = firstAnchor_ == 0 ? one_.size() - 1 : 0;
  for (std::size_t i = 0; i < one_.size(); ++i)
    if (i != firstAnchor_ && commonness(i) < commonness(secondAnchor_)) secondAnchor_ = i;
}

std::size_t PatternFinder::find(std::string_view text, std::size_t from) const {
  const std::size_t length = one_.size();
  if (from > text.size() || length > text.size() - from) return npos;
  if (length == 0) return from;
#if defined(__SSE2__)
  std::size_t at = from;
  const std::size_t found = UseAvx2() ? BlocksAvx2(text, one_, other_, firstAnchor_, secondAnchor_, at)
                                      : BlocksSse2(text, one_, other_, firstAnchor_, secondAnchor_, at);
  if (found != npos) return found;
  return FindEitherWithMemmem(text, one_, other_, at);
#else
  return FindEitherWithMemmem(text, one_, other_, from);
#endif
}

std::size_t FindSubstring(std::string_view text, std::string_view pattern, std::size_t from) {
  return PatternFinder(pattern, pattern).find(text, from);
}

}  // namespace sd
