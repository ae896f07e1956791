// Code page 437: the glyph of every cell byte as a Unicode code point, a plain ASCII stand-in for terminals
// whose locale cannot show those glyphs, and the way back from a typed character to its byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sd {

// The glyph of a cell byte. 0x00 shows as a space, 0x01-0x1F and 0x7F as the DOS symbols, 0xFF as a
// no-break space.
char32_t Cp437Glyph(std::uint8_t byte);

// The byte whose glyph a character is, the way back of Cp437Glyph: 0x20 for a space (0x00 is never given),
// nothing for a character the code page lacks.
std::optional<std::uint8_t> Cp437ByteOfGlyph(char32_t glyph);

// A printable ASCII character (0x20-0x7E) that stands for the byte where UTF-8 output is not available:
// ASCII as itself, letters with accents as the bare letter, single lines '-' and '|', double horizontal
// lines '=', corners and junctions '+', shades '.', ':', '#', solid blocks '#', other symbols a look-alike.
char Cp437AsciiFallback(std::uint8_t byte);

// The bare ASCII letter that stands for a Latin letter of U+00C0-U+00FF the code page lacks (Á, Í, Ó, Ú, Õ,
// ã ...): how imported texts write it. '\0' for every other character (the code page's own letters, the signs
// × and ÷).
char Cp437BareLetter(char32_t codePoint);

// The byte a typed character stands for: printable ASCII and control codes as themselves, a character with a
// glyph in 0x80-0xFF as that byte, and a Latin letter the code page lacks as its bare letter (a typed Á finds
// the A an imported text has). Characters whose glyph lives in 0x01-0x1F or 0x7F (a typed '♥' or '⌂') give
// nothing, so typing a symbol can never act as a control key.
std::optional<std::uint8_t> Cp437ByteForTyped(char32_t codePoint);

// Text given in UTF-8 (a command-line argument) in the code page, each character turned as a typed one is.
// `bytes` holds the text up to `badAt`, where the first character without a byte or the first bytes that are
// no UTF-8 begin (`badLength` bytes of them); `badAt` is npos when the whole text was turned.
struct CodePageText {
  std::string bytes;
  std::size_t badAt = std::string_view::npos;
  std::size_t badLength = 0;
};
CodePageText Cp437FromUtf8(std::string_view utf8);

// Code page text in UTF-8, for messages on a terminal: every byte as its glyph.
std::string Utf8FromCp437(std::string_view bytes);

// The byte a character of a UTF-8 text file becomes: ASCII, control codes included, as itself, and a character
// with a glyph in 0x80-0xFF as that byte. Nothing for every other character, the glyphs of 0x01-0x1F and 0x7F
// among them: in a file those bytes are control codes (line ends, the end mark), not the symbols.
std::optional<std::uint8_t> Cp437TextByte(char32_t codePoint);

// Code page text as the lines of a UTF-8 text file, the way back of Cp437TextByte: ASCII as itself, every byte
// of 0x80-0xFF as its glyph.
std::string Utf8TextFromCp437(std::string_view bytes);

// UTF-8 text as code page text, the way back of Utf8TextFromCp437: each character by Cp437TextByte, and '?'
// for a character without a byte or a byte that is no UTF-8 (text that came from code page text has none).
std::string Cp437TextFromUtf8(std::string_view utf8);

}  // namespace sd
