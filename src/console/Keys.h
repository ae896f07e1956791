// The keys as the program sees them, and the codes of every key it acts on, named once for all screens: a key
// is one typed character in UTF-8 (any script, one code point), or code 0 followed by the extended code of the
// BIOS keyboard table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/Utf8.h"

namespace sd {

using Key = std::string;

// The key of an ASCII character code (a letter, a digit, Enter, Esc ...).
inline Key CharacterKey(char code) { return Key(1, code); }
// The key of a typed character.
inline Key CharacterKey(char32_t codePoint) {
  Key key;
  AppendUtf8(key, codePoint);
  return key;
}
inline bool IsCharacter(const Key& key, char code) { return key.size() == 1 && key[0] == code; }
inline Key ExtendedKey(int code) { return Key{'\0', static_cast<char>(code)}; }
inline bool IsExtended(const Key& key) { return key.size() == 2 && key[0] == '\0'; }
// The extended code of a key, 0 for an ordinary one.
inline int ExtendedCode(const Key& key) { return IsExtended(key) ? static_cast<unsigned char>(key[1]) : 0; }
// The character of an ordinary key, 0 for an extended or empty one.
inline char32_t KeyCharacter(const Key& key) {
  if (key.empty() || IsExtended(key)) return 0;
  const Utf8Character character = DecodeUtf8(key);
  return character.status == Utf8Character::Status::Valid ? character.codePoint : 0;
}
// The ASCII character of a key (what the menus compare with their letters and digits), '\0' for any other.
inline char AsciiOfKey(const Key& key) { return key.size() == 1 ? key[0] : '\0'; }

// The keys that typing a UTF-8 text gives, one for each character; a byte that is no UTF-8 is a key of its own.
inline std::vector<Key> KeysOfText(std::string_view text) {
  std::vector<Key> keys;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character character = DecodeUtf8(text.substr(at));
    const std::size_t length = character.status == Utf8Character::Status::Valid ? character.length : 1;
    keys.emplace_back(text.substr(at, length));
    at += length;
  }
  return keys;
}

// A bracketed paste: the pasted text whole as one key, so that none of it is read as keys or commands.
inline constexpr char PasteMark = '\xFF';
inline Key PasteKey(std::string_view text) { return Key{'\0', PasteMark} + std::string(text); }
inline bool IsPaste(const Key& key) { return key.size() > 2 && key[0] == '\0' && key[1] == PasteMark; }
inline std::string_view PastedText(const Key& key) { return IsPaste(key) ? std::string_view(key).substr(2) : std::string_view(); }

// Character codes of the one-byte keys the fields and menus act on.
namespace keychar {
constexpr char Backspace = 8, Tab = 9, CtrlEnter = 10, Enter = 13, Esc = 27;
}

// Extended codes of the two-byte keys.
namespace dos {
constexpr int ShiftTab = 15, AltR = 19, AltU = 22, AltP = 25, AltA = 30, AltS = 31, AltD = 32, AltJ = 36, AltK = 37, AltL = 38, AltZ = 44, AltX = 45, AltC = 46,
              AltB = 48, AltN = 49, AltM = 50, F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
              F9 = 67, F10 = 68, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
              PgDn = 81, Ins = 82, Del = 83, ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104, AltF2 = 105, AltF3 = 106,
              AltF4 = 107, AltF5 = 108, CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118,
              CtrlHome = 119, CtrlPgUp = 132, F11 = 133, F12 = 134;
}

// The Esc key (also the first byte of every escape sequence).
inline const Key EscapeKey = CharacterKey(keychar::Esc);

}  // namespace sd
