// Turning what a terminal sends into DOS keys: ncurses key codes through a table built for the TERM in use,
// and raw bytes (escape sequences of xterm, tmux/screen, the Linux console and rxvt, Alt as an ESC prefix,
// UTF-8 text) through a decoder that knows when a sequence is still incomplete. Pure functions: keys are just
// data here, nothing reaches the screen.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/Keys.h"

namespace sd {

enum class DecodeStatus {
  Key,       // a key was decoded from the first `consumed` bytes
  Ignored,   // the first `consumed` bytes are no key of the program (unknown sequence, stray byte): drop them
  NeedMore,  // the bytes are the start of a sequence that may still be arriving; nothing consumed
};

struct DecodedKey {
  DecodeStatus status = DecodeStatus::Ignored;
  Key key;                   // set for DecodeStatus::Key only
  std::size_t consumed = 0;  // at least 1 unless NeedMore (or the input was empty)
};

// The terminal's paste mode wraps what is pasted in these.
inline constexpr std::string_view PasteStart = "\x1b[200~", PasteEnd = "\x1b[201~";

// Decodes the key at the start of `bytes`. `moreMayCome` says the bytes came within the escape delay and a
// sequence may still be completed by bytes not read yet; without it every incomplete sequence is settled at
// once (a lone ESC is the Esc key, a cut-off sequence is dropped) and NeedMore is never returned.
// Unknown escape sequences are swallowed whole, up to their final byte, so they never type letters.
// UTF-8 text gives each printable character (IsTypedCharacter) as its key; controls beyond ASCII, unassigned
// characters and bytes that are no UTF-8 are dropped. A paste (PasteStart ... PasteEnd) is one PasteKey; cut
// off, it is what came of it.
DecodedKey DecodeKeyBytes(std::string_view bytes, bool moreMayCome);

// The key as pressed together with Alt (what a key arriving right after a lone ESC means): Alt-letter,
// Alt-digit, Alt-F1..., Alt-Home... Empty when the key has no Alt form.
Key WithAlt(const Key& key);

// Escape sequences worth binding in ncurses (define_key) where the terminfo entry of the TERM lacks them, so
// that ncurses decodes them whole. DecodeKeyBytes gives the key of each.
std::vector<std::string> SequencesToTeachCurses();

// The ncurses key codes (KEY_F(n), KEY_HOME, ... and the extended key names such as kLFT5, whose codes are
// assigned per terminal at run time) to DOS keys.
class CursesKeyTable {
 public:
  // Gives the ncurses key code of a terminfo key capability name ("kLFT5"), 0 when the terminal has none.
  using CapabilityCode = std::function<int(const char* capabilityName)>;

  // The standard codes always; the extended names where `codeOf` finds them.
  explicit CursesKeyTable(const CapabilityCode& codeOf = nullptr);

  void bind(int cursesCode, const Key& key) { keys_[cursesCode] = key; }
  // The DOS key of an ncurses key code; empty when it is no key of the program.
  Key translate(int cursesCode) const;

 private:
  std::unordered_map<int, Key> keys_;
};

}  // namespace sd
