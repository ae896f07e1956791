// The characters the fields take as typing.
#pragma once

#include "console/DisplayText.h"

namespace sd {

// The input fields take every character a key may type (any script, wide characters and emoji, combining
// marks), except "~", which they have always refused.
inline bool FieldTakesTypedCharacter(char32_t c) { return c != U'~' && IsTypedCharacter(c); }

// The code page rule of the fields that still hold code page 437 bytes: the printable ASCII codes from space to
// "}", and the letters and signs of code page 437 (the accented letters, ñ Ñ, ç Ç, ü Ü, ¿ ¡, £ ¥, the Greek
// letters, ± ° ² and the like). Every other byte is refused with the warning: controls, "~", DEL, the shades,
// line-drawing and block characters, the halves of the integral sign, the square and the no-break space.
constexpr bool FieldTakesCharacter(unsigned char c) {
  if (c >= 32 && c <= 125) return true;
  if (c >= 0x80 && c <= 0xAF) return true;  // Ç ü é ... á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
  if (c >= 0xE0 && c <= 0xF3) return true;  // α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩ ≡ ± ≥ ≤
  return c >= 0xF6 && c <= 0xFD;            // ÷ ≈ ° ∙ · √ ⁿ ²
}

}  // namespace sd
