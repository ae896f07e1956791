// The characters the input fields (the dialogs' and the editor's line field) take as typing: the printable
// codes from space to "}". Every other character key (controls, "~", DEL and the codes above 127) is refused
// with the warning.
#pragma once

namespace sd {

constexpr bool FieldTakesCharacter(unsigned char c) { return c >= 32 && c <= 125; }

}  // namespace sd
