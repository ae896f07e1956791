// The code page 437 tables: Unicode glyph and ASCII stand-in of each of the 256 bytes.
#include "console/Cp437.h"

#include <array>

#include "console/Utf8.h"

namespace sd {
namespace {

// Glyphs of 0x00-0x1F (0x00 drawn as a space).
constexpr std::array<char32_t, 32> LowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // ' ' ☺ ☻ ♥ ♦ ♣ ♠ •
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // ► ◄ ↕ ‼ ¶ § ▬ ↨
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // ↑ ↓ → ← ∟ ↔ ▲ ▼
};

// Glyphs of 0x80-0xFF.
constexpr std::array<char32_t, 128> HighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // Ç ü é â ä à å ç
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // ê ë è ï î ì Ä Å
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // É æ Æ ô ö ò û ù
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // á í ó ú ñ Ñ ª º
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // └ ┴ ┬ ├ ─ ┼ ╞ ╟
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // α ß Γ π Σ σ µ τ
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // Φ Θ Ω δ ∞ φ ε ∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // ° ∙ · √ ⁿ ² ■ no-break space
};

// ASCII stand-ins of 0x00-0x1F, 0x7F (last) and 0x80-0xFF, in the order of the glyph tables.
constexpr char LowFallback[] = " oo*****#o#**dd*><|!PS_|^v><L-^v";
constexpr char DeleteFallback = '^';
constexpr char HighFallback[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?\?!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(sizeof(LowFallback) == 33 && sizeof(HighFallback) == 129);

// Latin letters U+00C0-U+00FF as bare ASCII letters; '\0' marks the signs among them (× ÷). Letters the code
// page has are never looked up here.
constexpr char BareLatinLetters[] =
    "AAAAAAACEEEEIIII"
    "DNOOOOO\0OUUUUYTs"
    "aaaaaaaceeeeiiii"
    "dnooooo\0ouuuuyty";
static_assert(sizeof(BareLatinLetters) == 65);

std::optional<std::uint8_t> HighByteOf(char32_t codePoint) {
  for (std::size_t i = 0; i < HighGlyphs.size(); ++i) {
    if (HighGlyphs[i] == codePoint) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace

char32_t Cp437Glyph(std::uint8_t byte) {
  if (byte < 0x20) return LowGlyphs[byte];
  if (byte == 0x7F) return 0x2302;  // ⌂
  if (byte >= 0x80) return HighGlyphs[byte - 0x80];
  return byte;
}

std::optional<std::uint8_t> Cp437ByteOfGlyph(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return static_cast<std::uint8_t>(glyph);
  if (glyph == 0x2302) return 0x7F;
  for (std::size_t i = 1; i < LowGlyphs.size(); ++i) {
    if (LowGlyphs[i] == glyph) return static_cast<std::uint8_t>(i);
  }
  return HighByteOf(glyph);
}

char Cp437AsciiFallback(std::uint8_t byte) {
  if (byte < 0x20) return LowFallback[byte];
  if (byte == 0x7F) return DeleteFallback;
  if (byte >= 0x80) return HighFallback[byte - 0x80];
  return static_cast<char>(byte);
}

char Cp437BareLetter(char32_t codePoint) {
  if (codePoint < 0xC0 || codePoint > 0xFF || HighByteOf(codePoint)) return '\0';
  return BareLatinLetters[codePoint - 0xC0];
}

std::optional<std::uint8_t> Cp437ByteForTyped(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<std::uint8_t>(codePoint);
  if (const auto byte = HighByteOf(codePoint)) return byte;
  if (const char bare = Cp437BareLetter(codePoint)) return static_cast<std::uint8_t>(bare);
  return std::nullopt;
}

CodePageText Cp437FromUtf8(std::string_view utf8) {
  CodePageText text;
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Character character = DecodeUtf8(utf8.substr(at));
    const std::optional<std::uint8_t> byte =
        character.status == Utf8Character::Status::Valid ? Cp437ByteForTyped(character.codePoint) : std::nullopt;
    if (!byte) {
      text.badAt = at;
      text.badLength = character.status == Utf8Character::Status::Incomplete ? utf8.size() - at : character.length;
      return text;
    }
    text.bytes += static_cast<char>(*byte);
    at += character.length;
  }
  return text;
}

std::optional<std::uint8_t> Cp437TextByte(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<std::uint8_t>(codePoint);
  return HighByteOf(codePoint);
}

std::string Utf8TextFromCp437(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto code = static_cast<std::uint8_t>(byte);
    AppendUtf8(utf8, code < 0x80 ? char32_t{code} : Cp437Glyph(code));
  }
  return utf8;
}

std::string Cp437TextFromUtf8(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Character character = DecodeUtf8(utf8.substr(at));
    const bool valid = character.status == Utf8Character::Status::Valid;
    const auto byte = valid ? Cp437TextByte(character.codePoint) : std::nullopt;
    bytes.push_back(byte ? static_cast<char>(*byte) : '?');
    at += valid || character.status == Utf8Character::Status::Invalid ? character.length : utf8.size() - at;
  }
  return bytes;
}

std::string Utf8FromCp437(std::string_view bytes) {
  std::string utf8;
  for (const char byte : bytes) AppendUtf8(utf8, Cp437Glyph(static_cast<std::uint8_t>(byte)));
  return utf8;
}

}  // namespace sd
