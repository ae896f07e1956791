// The King James outputs stay what they are byte for byte while the text model changes: every batch search and
// lookup of the table writes exactly the bytes (their count and FNV-1a hash) that the program wrote when the
// table was made. The batch output is the work file's content, so this also holds the work file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "harness/ChildProcess.h"
#include "harness/RealText.h"

namespace sd::test {
namespace {

// One row of the table and the parameter of one test. The rows below are brace-initialised in this
// field order, so a new field belongs at the end or every row has to change.
struct KnownOutput {
  std::vector<std::string> arguments;  // before --drive-dir with the real text
  // Compared apart from the hash, so a failure shows at once whether the output grew, shrank or
  // only changed in place.
  std::size_t bytes;
  // Sometimes only this tells outputs apart: "love" in case modes 1, 2 and 3 gives 81356 bytes
  // each time but three different hashes. Equal pairs mean equal output, as for "John 3:16" and
  // "43:3:16".
  std::uint64_t hash;
};

// Runs over the whole view, so zero bytes and CR LF count like other bytes. Each step depends on
// the one before, so two swapped lines change the result although the size stays the same. Empty
// input returns the starting value.
std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char byte : bytes) {
    // Without the cast, a byte from 0x80 up would be sign-extended where char is signed: 0xCD
    // would become 0xFFFFFFFFFFFFFFCD and flip the upper 56 bits too. The XOR has to come before
    // the multiplication; the other order is plain FNV-1, with other hashes.
    hash ^= static_cast<unsigned char>(byte);
    // The product wraps modulo 2^64, which is well defined for an unsigned type and part of the
    // algorithm.
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// All four case modes, alternatives, word marks, punctuation, book ranges and pairs, and lookups of every form.
const KnownOutput KnownOutputs[] = {
    {{"--search", "1-66", "love", "--case", "1"}, 81356, 0xa841b702b2970d0aULL},
    {{"--search", "1-66", "love", "--case", "2"}, 81356, 0x4f38d5053c9b2b8aULL},
    {{"--search", "1-66", "love", "--case", "3"}, 81356, 0xd4c2b260f65b23aaULL},
    {{"--search", "1-66", "love", "--case", "4"}, 81356, 0xa841b702b2970d0aULL},
    {{"--search", "43", "*love*", "--case", "4"}, 2449, 0x1f7ef643d9a4045cULL},
    {{"--search", "40-66", "*love*", "--case", "3"}, 17982, 0xe84162f3b2b89e9bULL},
    {{"--search", "1-66", "LORD", "--case", "1"}, 930620, 0xf2757b9cb1fdaa8bULL},
    {{"--search", "1-66", "lord", "--case", "2"}, 1106388, 0x86a1eda923f38b4cULL},
    {{"--search", "1-66", "Lord", "--case", "3"}, 1106388, 0x7311b9b9f327598cULL},
    {{"--search", "1-66", "lord", "--case", "4"}, 199291, 0x2aef47d9a53f8e7bULL},
    {{"--search", "1-66", "the", "--case", "1"}, 4157343, 0x18c0f30ce1391589ULL},
    {{"--search", "19", "praise", "--case", "4"}, 15890, 0x7492e8774152eedcULL},
    {{"--search", "19", "PRAISE", "--case", "2"}, 15890, 0x04e1fd65f5383b5cULL},
    {{"--search", "1&40", "begat", "--case", "4"}, 5680, 0xe2e952496f6ab811ULL},
    {{"--search", "1&40", "Begat", "--case", "1"}, 219, 0x93d92286b8cf3e15ULL},
    {{"--search", "40-43", "love|hate", "--case", "4"}, 12754, 0x9ab4a7469e65a8bdULL},
    {{"--search", "1-66", "faith|hope", "--case", "3"}, 68003, 0xde820a14cfc766ebULL},
    {{"--search", "45", "*grace*", "--case", "4"}, 2280, 0xc3dfe68c611a57c8ULL},
    {{"--search", "1-5", "*and God said*", "--case", "4"}, 492, 0xd9f0d1370b177c62ULL},
    {{"--search", "1-66", "in the beginning", "--case", "4"}, 8670, 0xb3fa6839901e13d7ULL},
    {{"--search", "1-66", "In the beginning", "--case", "1"}, 5728, 0xaebaaa174aca74c1ULL},
    {{"--search", "1-66", "IN THE BEGINNING", "--case", "2"}, 8670, 0x069f8a16cf3bccd7ULL},
    {{"--search", "66", "*Lamb*", "--case", "1"}, 2454, 0xc500397386284993ULL},
    {{"--search", "20", "wisdom", "--case", "3"}, 5114, 0x38495b1c527284ebULL},
    {{"--search", "23", "*Holy One of Israel*", "--case", "4"}, 200, 0xe4dfb14d3eb9a758ULL},
    {{"--search", "1-39", "*Jesus*", "--case", "4"}, 3150, 0xd1a9a8ba85dab359ULL},
    {{"--search", "40-66", "Jesus Christ", "--case", "4"}, 2222, 0x23b485ac5477e55cULL},
    {{"--search", "1-66", "selah", "--case", "2"}, 14332, 0x3d2e5367c8fdfdebULL},
    {{"--search", "19", "Selah", "--case", "1"}, 7918, 0xbdcfa73644f4dc74ULL},
    {{"--search", "1-66", "*love*|*charity*", "--case", "4"}, 35281, 0xdef43cb2f4f3b71cULL},
    {{"--search", "62", "love", "--case", "4"}, 3794, 0x5207160ebdfd9b9fULL},
    {{"--search", "1-66", "Zz", "--case", "4"}, 44736, 0x8b3e6766dc880c62ULL},
    {{"--search", "1-66", "'s", "--case", "4"}, 272416, 0xd1d9013d40a6f679ULL},
    {{"--search", "1-66", ";", "--case", "1"}, 1416151, 0x0821260ac9c86fc8ULL},
    {{"--search", "1-66", "?", "--case", "1"}, 387960, 0x918665afacabf846ULL},
    {{"--search", "1-66", "(", "--case", "1"}, 41558, 0x524fe2f4fad7de8aULL},
    {{"--search", "44", "*Paul*", "--case", "4"}, 13756, 0xb2b603e7d8888005ULL},
    {{"--search", "1-66", "*a*", "--case", "3"}, 1002812, 0xa1f9dc05fd95a2c4ULL},
    {{"--search", "1-66", "sea", "--case", "4"}, 117642, 0xabd0b5c41e22a352ULL},
    {{"--search", "18", "*Job*", "--case", "1"}, 3562, 0xf209c997e866be70ULL},
    {{"--lookup", "John 3:16"}, 250, 0x8711b47105e9c664ULL},
    {{"--lookup", "43:3:16"}, 250, 0x8711b47105e9c664ULL},
    {{"--lookup", "John 3:16-17"}, 368, 0x114df4143facb5f2ULL},
    {{"--lookup", "Psalms:23:1"}, 147, 0x596fda23895c6004ULL},
    {{"--lookup", "1 John 4:8"}, 157, 0x1818fbc78a92845cULL},
    {{"--lookup", "Ps 119:1-176"}, 14817, 0x09b9f40b04548509ULL},
    {{"--lookup", "Rev 22:21"}, 162, 0xa38917b7c5a9f9feULL},
    {{"--lookup", "Gen 1:1", "Gen 1:2", "Gen 1:3"}, 373, 0x9e020daa03d69c57ULL},
    {{"--lookup", "1:1:1-31"}, 4482, 0xa2627a0dcd64e157ULL},
    {{"--lookup", "19:117:1-2", "--case", "2"}, 288, 0x010d08dfec4123e6ULL},
    {{"--lookup", "Jude 1:1-25"}, 3875, 0x75f2631d8e4f1278ULL},
    {{"--lookup", "Obadiah 1:1-21"}, 3900, 0xcd4fb7d38c8f90ceULL},
    {{"--lookup", "Matt 5:3-12"}, 992, 0xd5137f7164aa3680ULL},
    {{"--lookup", "Romans 8:28"}, 233, 0x8639f24021b9670fULL},
    {{"--lookup", "John 99:1"}, 120, 0x8f1af595ace5d8d8ULL},
    {{"--lookup", "Song 1:1"}, 143, 0xc5509755a6cacff7ULL},
};

class KingJamesOutputs : public ::testing::TestWithParam<KnownOutput> {};

TEST_P(KingJamesOutputs, AreByteForByteAsBefore) {
  // Looked up inside the test body, so without the text each row is still listed and reported as
  // skipped, not failed.
  const auto text = RealTextDirectory();
  if (!text) GTEST_SKIP() << "the real text is not available (Debian package bible-kjv)";
  // A copy, because GetParam() returns a const reference to the row.
  std::vector<std::string> arguments = GetParam().arguments;
  arguments.insert(arguments.end(), {"--drive-dir", text->string()});
  const ProcessRun run = RunBinary(arguments);
  // EXPECT, not ASSERT, so that the hash is still compared after a wrong size. The program's error
  // output is only shown on failure and is not part of the comparison.
  EXPECT_EQ(run.out.size(), GetParam().bytes) << run.err;
  EXPECT_EQ(Fnv1a(run.out), GetParam().hash) << run.err;
}

// GoogleTest accepts only unique names of letters, digits and underscores. The leading index makes
// them unique: the searches for ";", "?" and "(" differ in nothing else once their signs have
// become "_". A row inserted in the middle renumbers those after it.
std::string CaseName(const ::testing::TestParamInfo<KnownOutput>& info) {
  std::string name = std::to_string(info.index);
  // The arguments are joined without a separator, so the first row is named
  // "0__search1_66love__case1".
  for (const std::string& argument : info.param.arguments)
    for (const char c : argument) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// CaseName replaces the default names, which are the bare indexes, so a failing test's name shows
// its search.
INSTANTIATE_TEST_SUITE_P(Table, KingJamesOutputs, ::testing::ValuesIn(KnownOutputs), CaseName);

}  // namespace
}  // namespace sd::test
