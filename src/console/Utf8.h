// Decoding one UTF-8 character (typed keys arrive in it, and so do command-line arguments) and writing one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sd {

struct Utf8Character {
  enum class Status { Valid, Incomplete, Invalid } status;
  char32_t codePoint;  // for Valid
  std::size_t length;  // bytes taken (Valid) or to pass over (Invalid); 0 when Incomplete
};

// The character at the start of `bytes` (not empty). Incomplete when the bytes end inside a sequence that
// could still be valid. Invalid for a byte that starts no character (length 1), a sequence broken by a byte
// that is no continuation (length up to that byte, which may start anew), and overlong forms, surrogates and
// values above U+10FFFF (their whole length).
Utf8Character DecodeUtf8(std::string_view bytes);

// Appends the UTF-8 bytes of a code point (one up to U+10FFFF; nothing for a larger value).
void AppendUtf8(std::string& bytes, char32_t c);

}  // namespace sd
