// The key codes of the editor: what LineField hands back as the ending key (the editor's LastKey), the
// character codes of the one-byte keys it compares, and the extended codes the key decoder does not name.
// The extended codes the decoder names (dos::End, dos::CtrlLeft, ...) are used from there.
#pragma once

#include "console/KeyDecoder.h"

namespace sd {

// Ending keys as LineField returns them: Tab, Ctrl-Enter and Esc by their character code, two-byte keys by
// their extended code, and two codes of its own.
constexpr int EnterKey = 0;
constexpr int TabKey = 9;
constexpr int CtrlEnterKey = 10;
constexpr int EscKey = 27;
constexpr int EndKey = 998;   // End: the text comes back with one place-holder character at its end
constexpr int WrapKey = 999;  // a character was typed beyond the field and added to the text

namespace editorkey {

// Character codes of one-byte keys.
constexpr int Backspace = 8, Tab = 9, CtrlEnter = 10, Enter = 13, Esc = 27;
// The characters that can be typed into a line: space to "}"; "~" and everything above are refused.
constexpr int FirstTyped = 32, LastTyped = 125;

// Extended codes beside those of the key decoder.
constexpr int AltP = 25, AltA = 30, AltS = 31, AltD = 32, AltL = 38, AltX = 45, AltC = 46, AltB = 48, AltN = 49,
              AltM = 50;
constexpr int F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67;
constexpr int AltF2 = 105, AltF3 = 106, AltF4 = 107, AltF5 = 108;

}  // namespace editorkey
}  // namespace sd
