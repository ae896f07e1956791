// Code page 437: the glyph of every cell byte as a Unicode code point, a plain ASCII stand-in for terminals
// whose locale cannot show those glyphs, and the way back from a typed character to its byte.
#pragma once

#include <cstdint>
#include <optional>

namespace sd {

// The glyph of a cell byte. 0x00 shows as a space, 0x01-0x1F and 0x7F as the DOS symbols, 0xFF as a
// no-break space.
char32_t Cp437Glyph(std::uint8_t byte);

// A printable ASCII character (0x20-0x7E) that stands for the byte where UTF-8 output is not available:
// ASCII as itself, letters with accents as the bare letter, single lines '-' and '|', double horizontal
// lines '=', corners and junctions '+', shades '.', ':', '#', solid blocks '#', other symbols a look-alike.
char Cp437AsciiFallback(std::uint8_t byte);

// The byte a typed character stands for: printable ASCII and control codes as themselves, and a character
// with a glyph in 0x80-0xFF as that byte. Characters whose glyph lives in 0x01-0x1F or 0x7F (a typed '♥'
// or '⌂') give nothing, so typing a symbol can never act as a control key.
std::optional<std::uint8_t> Cp437ByteForTyped(char32_t codePoint);

}  // namespace sd
