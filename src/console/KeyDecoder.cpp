// The key tables and the escape-sequence decoder: terminal bytes and ncurses key codes to DOS keys.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include "console/KeyDecoder.h"
#include "console/Utf8.h"

#include <curses.h>

#include <array>
#include <optional>

#include "console/DisplayText.h"

namespace sd {
namespace {

// Modifier bits as terminals encode them: parameter value = 1 + bits.
constexpr int ShiftBit = 1, AltBit = 2, CtrlBit = 4, MetaBit = 8;

// A key with a DOS code of its own for each modifier (Shift alone gives the plain code for cursor keys).
struct NamedKey {
  int plain, ctrl, alt, shift;
};

enum Named { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kF1 };
constexpr std::array<NamedKey, 22> NamedKeys = {{
    {72, 141, 152, 72},    // Up
    {80, 145, 160, 80},    // Down
    {75, 115, 155, 75},    // Left
    {77, 116, 157, 77},    // Right
    {71, 119, 151, 71},    // Home
    {79, 117, 159, 79},    // End
    {73, 132, 153, 73},    // PgUp
    {81, 118, 161, 81},    // PgDn
    {82, 146, 162, 82},    // Ins
    {83, 147, 163, 83},    // Del
    {59, 94, 104, 84},     // F1
    {60, 95, 105, 85},     // F2
    {61, 96, 106, 86},     // F3
    {62, 97, 107, 87},     // F4
    {63, 98, 108, 88},     // F5
    {64, 99, 109, 89},     // F6
    {65, 100, 110, 90},    // F7
    {66, 101, 111, 91},    // F8
    {67, 102, 112, 92},    // F9
    {68, 103, 113, 93},    // F10
    {133, 137, 139, 135},  // F11
    {134, 138, 140, 136},  // F12
}};

Key NamedWithModifiers(int named, int bits) {
  if (bits < 0) return {};
  const NamedKey& k = NamedKeys[named];
  if (bits & (AltBit | MetaBit)) return ExtendedKey(k.alt);
  if (bits & CtrlBit) return ExtendedKey(k.ctrl);
  if (bits & ShiftBit) return ExtendedKey(k.shift);
  return ExtendedKey(k.plain);
}

// Bits of a modifier parameter: absent, 0 or 1 is none, 2-16 is 1 + the bits. Anything larger is no
// modifier any terminal sends (line noise, a corrupted report): -1, and the key it is attached to is unknown.
constexpr int NoSuchModifier = -1;
int ModifierBits(long parameter) {
  if (parameter <= 1) return 0;
  return parameter <= 16 ? static_cast<int>(parameter - 1) : NoSuchModifier;
}

// Alt-letter codes follow the keyboard rows: Q-P 16-25, A-L 30-38, Z-M 44-50.
int AltLetterCode(char letter) {
  static constexpr std::string_view Rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int RowStart[] = {16, 30, 44};
  const char lower = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
  for (int row = 0; row < 3; ++row) {
    const auto at = Rows[row].find(lower);
    if (at != std::string_view::npos) return RowStart[row] + static_cast<int>(at);
  }
  return 0;
}

// Alt-1 ... Alt-9, Alt-0, Alt--, Alt-= are 120-131.
int AltDigitCode(char c) {
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return 0;
}

Key Char(unsigned char c) { return Key(1, static_cast<char>(c)); }

// The key of a character code with modifiers, as reported by terminals that encode modified keys
// (ESC[code;mods u and ESC[27;mods;code~).
Key ModifiedCharacter(long code, int bits) {
  if (bits < 0) return {};
  const bool alt = bits & (AltBit | MetaBit), ctrl = bits & CtrlBit, shift = bits & ShiftBit;
  if (code == 13) return alt ? ExtendedKey(28) : ctrl ? Char(10) : Char(13);
  if (code == 9) return shift ? ExtendedKey(dos::ShiftTab) : Char(9);
  if (code == 27) return Char(27);
  if (code == 8 || code == 127) return alt ? ExtendedKey(14) : ctrl ? Char(127) : Char(8);
  if (code < 0 || code > 0x10FFFF) return {};
  if (code < 0x20) return Char(static_cast<unsigned char>(code));
  if (code < 0x7F) {
    char c = static_cast<char>(code);
    if (alt) {
      const int altCode = AltLetterCode(c) ? AltLetterCode(c) : AltDigitCode(c);
      return altCode ? ExtendedKey(altCode) : Key{};
    }
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (ctrl) return letter ? Char(static_cast<unsigned char>(c & 0x1F)) : Key{};  // Ctrl-comma: no DOS key
    if (shift && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return Key(1, c);
  }
  const char32_t character = static_cast<char32_t>(code);
  if (alt || ctrl || !IsTypedCharacter(character)) return {};
  return CharacterKey(character);
}

DecodedKey Found(Key key, std::size_t consumed) {
  if (key.empty()) return {DecodeStatus::Ignored, {}, consumed};
  return {DecodeStatus::Key, std::move(key), consumed};
}
DecodedKey Dropped(std::size_t consumed) { return {DecodeStatus::Ignored, {}, consumed}; }
DecodedKey Incomplete() { return {DecodeStatus::NeedMore, {}, 0}; }

unsigned char At(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

// Longest escape sequence waited for; no terminal sends key sequences near this long, and a buffer of junk
// cannot grow past it.
constexpr std::size_t MaxSequence = 256;

// One key that is not an escape sequence: an ASCII byte or one UTF-8 character.
DecodedKey DecodeCharacter(std::string_view bytes, bool moreMayCome) {
  const unsigned char c = At(bytes, 0);
  if (c == 0x7F || c == 0x08) return Found(Char(8), 1);
  if (c == 0x00) return Found(ExtendedKey(3), 1);  // Ctrl-@, as the BIOS reports it
  if (c < 0x80) return Found(Char(c), 1);

  const Utf8Character character = DecodeUtf8(bytes);
  if (character.status == Utf8Character::Status::Incomplete)
    return moreMayCome ? Incomplete() : Dropped(bytes.size());
  // A broken sequence is dropped up to the byte that broke it, which starts anew.
  if (character.status == Utf8Character::Status::Invalid) return Dropped(character.length);
  // Every printable character of any script is a key of its own, as its UTF-8 bytes.
  if (!IsTypedCharacter(character.codePoint)) return Dropped(character.length);
  return Found(Key(bytes.substr(0, character.length)), character.length);
}

// The numeric parameters of a CSI sequence: "1;5" -> {1, 5}; an empty field is 0; for "97:65;2" (a field
// with sub-parameters) the first sub-parameter counts.
std::vector<long> Parameters(std::string_view text) {
  std::vector<long> values{0};
  bool inSubParameter = false;
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
      inSubParameter = false;
    } else if (c == ':') {
      inSubParameter = true;
    } else if (c >= '0' && c <= '9' && !inSubParameter) {
      if (values.back() < 1000000) values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

long Parameter(const std::vector<long>& values, std::size_t i) { return i < values.size() ? values[i] : 0; }

// The named key of a "CSI number ~" sequence (xterm, tmux, the Linux console, rxvt), -1 if none.
int TildeKey(long number) {
  switch (number) {
    case 1: case 7: return kHome;
    case 2: return kIns;
    case 3: return kDel;
    case 4: case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: case 12: case 13: case 14: case 15: return kF1 + static_cast<int>(number - 11);
    case 17: case 18: case 19: case 20: case 21: return kF1 + 5 + static_cast<int>(number - 17);
    case 23: case 24: return kF1 + 10 + static_cast<int>(number - 23);
    default: return -1;
  }
}

// The named key of a cursor or function key final byte (CSI 1;5 D, SS3 P ...), -1 if none.
int LetterKey(unsigned char final) {
  switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': case 'Q': case 'R': case 'S': return kF1 + (final - 'P');
    default: return -1;
  }
}

// The key of a complete CSI sequence, given its parameter text and final byte.
Key CsiKey(std::string_view parameterText, unsigned char final) {
  if (!parameterText.empty() && parameterText[0] >= '<' && parameterText[0] <= '?') return {};  // private replies
  const std::vector<long> p = Parameters(parameterText);
  switch (final) {
    case '~': case '^': case '$': case '@': {
      if (final == '~' && p[0] == 27) return ModifiedCharacter(Parameter(p, 2), ModifierBits(Parameter(p, 1)));
      const int named = TildeKey(p[0]);
      if (named < 0) return {};
      // rxvt marks modifiers with the final byte: ^ Ctrl, $ Shift, @ Ctrl-Shift.
      const int bits = final == '^' ? CtrlBit : final == '$' ? ShiftBit : final == '@' ? CtrlBit | ShiftBit
                                                                                      : ModifierBits(Parameter(p, 1));
      return NamedWithModifiers(named, bits);
    }
    case 'u':
      return ModifiedCharacter(p[0], ModifierBits(Parameter(p, 1)));
    case 'Z':
      return ExtendedKey(dos::ShiftTab);
    case 'a': return parameterText.empty() ? NamedWithModifiers(kUp, 0) : Key{};  // rxvt Shift-arrows
    case 'b': return parameterText.empty() ? NamedWithModifiers(kDown, 0) : Key{};
    case 'c': return parameterText.empty() ? NamedWithModifiers(kRight, 0) : Key{};
    case 'd': return parameterText.empty() ? NamedWithModifiers(kLeft, 0) : Key{};
    default: {
      const int named = LetterKey(final);
      if (named < 0) return {};
      // "1;5D" in xterm and tmux; a bare "5D" from some older terminals.
      const long modifier = p.size() > 1 ? p[1] : p[0];
      return NamedWithModifiers(named, ModifierBits(modifier));
    }
  }
}

// ESC [ ... : bytes[0] is ESC, bytes[1] is '['.
DecodedKey DecodeCsi(std::string_view bytes, bool moreMayCome) {
  const std::size_t size = bytes.size();
  if (size == 2) return moreMayCome ? Incomplete() : Dropped(2);  // Alt-[ has no DOS key
  if (At(bytes, 2) == '[') {  // the Linux console's F1-F5: ESC [ [ A ... ESC [ [ E
    if (size == 3) return moreMayCome ? Incomplete() : Dropped(3);
    const unsigned char f = At(bytes, 3);
    if (f < 0x40 || f > 0x7E) return Dropped(3);
    return Found(f >= 'A' && f <= 'E' ? NamedWithModifiers(kF1 + (f - 'A'), 0) : Key{}, 4);
  }
  std::size_t i = 2;
  for (; i < size && i < MaxSequence; ++i) {
    const unsigned char c = At(bytes, i);
    if (c == '$') break;                          // rxvt's Shift final byte, though it looks intermediate
    if (c >= 0x20 && c <= 0x3F) continue;         // parameters and intermediates
    if (c < 0x40 || c > 0x7E) return Dropped(i);  // a control byte or ESC cuts the sequence off
    break;
  }
  if (i >= MaxSequence) return Dropped(i);
  if (i >= size) return moreMayCome ? Incomplete() : Dropped(size);
  const unsigned char final = At(bytes, i);
  if (final == 'M' && i == 2) {  // an X10 mouse report carries three raw bytes: swallow them too
    if (size < 6) return moreMayCome ? Incomplete() : Dropped(size);
    return Dropped(6);
  }
  return Found(CsiKey(bytes.substr(2, i - 2), final), i + 1);
}

// ESC O ... : bytes[0] is ESC, bytes[1] is 'O'.
DecodedKey DecodeSs3(std::string_view bytes, bool moreMayCome) {
  const std::size_t size = bytes.size();
  if (size == 2) return moreMayCome ? Incomplete() : Found(ExtendedKey(AltLetterCode('o')), 2);  // Alt-O
  std::size_t i = 2;
  while (i < size && i < MaxSequence && At(bytes, i) >= 0x30 && At(bytes, i) <= 0x3F) ++i;  // modifier digits
  if (i >= MaxSequence) return Dropped(i);
  if (i >= size) return moreMayCome ? Incomplete() : Dropped(size);
  const unsigned char final = At(bytes, i);
  if (final < 0x40 || final > 0x7E) {
    return i == 2 ? Found(ExtendedKey(AltLetterCode('o')), 2) : Dropped(i);
  }
  const int bits = ModifierBits(Parameters(bytes.substr(2, i - 2)).back());
  const std::size_t consumed = i + 1;
  if (bits == NoSuchModifier) return Dropped(consumed);
  if (const int named = LetterKey(final); named >= 0) return Found(NamedWithModifiers(named, bits), consumed);
  // rxvt Ctrl-arrows: ESC O a/b/c/d.
  if (final == 'a') return Found(NamedWithModifiers(kUp, CtrlBit), consumed);
  if (final == 'b') return Found(NamedWithModifiers(kDown, CtrlBit), consumed);
  if (final == 'c') return Found(NamedWithModifiers(kRight, CtrlBit), consumed);
  if (final == 'd') return Found(NamedWithModifiers(kLeft, CtrlBit), consumed);
  // The numeric keypad in application mode.
  if (final == 'M') return Found(Char(13), consumed);
  if (final == 'X') return Found(Char('='), consumed);
  static constexpr std::string_view Keypad = "*+,-./0123456789";  // ESC O j ... ESC O y
  if (final >= 'j' && final <= 'y') return Found(Key(1, Keypad[final - 'j']), consumed);
  return Dropped(consumed);
}

DecodedKey DecodeSequence(std::string_view bytes, bool moreMayCome) {
  return At(bytes, 1) == '[' ? DecodeCsi(bytes, moreMayCome) : DecodeSs3(bytes, moreMayCome);
}

}  // namespace

Key WithAlt(const Key& key) {
  if (!IsExtended(key)) {
    // Alt forms exist for ASCII keys only: a character beyond ASCII after ESC is no key.
    if (key.size() != 1) return {};
    const char c = key[0];
    if (const int code = AltLetterCode(c)) return ExtendedKey(code);
    if (const int code = AltDigitCode(c)) return ExtendedKey(code);
    if (c == 8) return ExtendedKey(14);   // Alt-Backspace
    if (c == 13) return ExtendedKey(28);  // Alt-Enter
    return {};
  }
  const int code = ExtendedCode(key);
  for (const NamedKey& named : NamedKeys) {
    if (named.plain == code || named.alt == code) return ExtendedKey(named.alt);
  }
  return {};
}

DecodedKey DecodeKeyBytes(std::string_view bytes, bool moreMayCome) {
  if (bytes.empty()) return Dropped(0);
  if (At(bytes, 0) != 0x1B) return DecodeCharacter(bytes, moreMayCome);
  if (bytes.size() == 1) return moreMayCome ? Incomplete() : Found(Char(27), 1);

  if (bytes.starts_with(PasteStart)) {
    const std::string_view rest = bytes.substr(PasteStart.size());
    const std::size_t end = rest.find(PasteEnd);
    if (end == std::string_view::npos && moreMayCome) return Incomplete();
    const std::string_view text = rest.substr(0, end);
    const std::size_t consumed = end == std::string_view::npos ? bytes.size() : PasteStart.size() + end + PasteEnd.size();
    return text.empty() ? Dropped(consumed) : Found(PasteKey(text), consumed);
  }
  const unsigned char second = At(bytes, 1);
  if (second == '[' || second == 'O') return DecodeSequence(bytes, moreMayCome);
  if (second == 0x1B) {
    // ESC ESC [ ... is a sequence key with Alt (rxvt); any other second ESC starts a key of its own.
    if (bytes.size() == 2) return moreMayCome ? Incomplete() : Found(Char(27), 1);
    const unsigned char third = At(bytes, 2);
    if (third != '[' && third != 'O') return Found(Char(27), 1);
    const DecodedKey inner = DecodeSequence(bytes.substr(1), moreMayCome);
    if (inner.status == DecodeStatus::NeedMore) return Incomplete();
    if (inner.status == DecodeStatus::Ignored) return Dropped(inner.consumed + 1);
    Key alt = WithAlt(inner.key);
    if (alt.empty()) return Found(Char(27), 1);
    return Found(std::move(alt), inner.consumed + 1);
  }
  // Alt as an ESC prefix on one ordinary key.
  const DecodedKey plain = DecodeCharacter(bytes.substr(1), moreMayCome);
  if (plain.status == DecodeStatus::NeedMore) return Incomplete();
  return Found(plain.status == DecodeStatus::Key ? WithAlt(plain.key) : Key{}, plain.consumed + 1);
}

std::vector<std::string> SequencesToTeachCurses() {
  std::vector<std::string> sequences;
  const std::string csi = "\x1b[", ss3 = "\x1bO";
  for (char f = 'A'; f <= 'E'; ++f) sequences.push_back(csi + '[' + f);  // Linux console F1-F5
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24}) {
    sequences.push_back(csi + std::to_string(n) + '~');
  }
  for (char f : std::string_view("ABCDHF")) {
    sequences.push_back(csi + f);
    sequences.push_back(ss3 + f);
  }
  for (char f : std::string_view("PQRS")) sequences.push_back(ss3 + f);
  for (int modifier : {3, 5}) {  // Alt and Ctrl
    for (char f : std::string_view("ABCDHFPQRS")) sequences.push_back(csi + "1;" + std::to_string(modifier) + f);
    for (int n : {2, 3, 5, 6, 15, 17, 18, 19, 20, 21, 23, 24}) {
      sequences.push_back(csi + std::to_string(n) + ';' + std::to_string(modifier) + '~');
    }
  }
  sequences.push_back(csi + "13;5u");
  sequences.push_back(csi + "27;5;13~");
  sequences.push_back(csi + 'Z');
  return sequences;
}

CursesKeyTable::CursesKeyTable(const CapabilityCode& codeOf) {
  const auto named = [](int n, int bits = 0) { return NamedWithModifiers(n, bits); };
  // Function keys by the xterm numbering: F13-F24 Shift, F25-F36 Ctrl, F37-F48 Ctrl-Shift, F49-F60 Alt.
  for (int n = 0; n < 12; ++n) {
    bind(KEY_F(1 + n), named(kF1 + n));
    bind(KEY_F(13 + n), named(kF1 + n, ShiftBit));
    bind(KEY_F(25 + n), named(kF1 + n, CtrlBit));
    bind(KEY_F(37 + n), named(kF1 + n, CtrlBit | ShiftBit));
    bind(KEY_F(49 + n), named(kF1 + n, AltBit));
  }
  const std::pair<int, int> plain[] = {
      {KEY_UP, kUp},       {KEY_DOWN, kDown},   {KEY_LEFT, kLeft},   {KEY_RIGHT, kRight},  {KEY_HOME, kHome},
      {KEY_END, kEnd},     {KEY_PPAGE, kPgUp},  {KEY_NPAGE, kPgDn},  {KEY_IC, kIns},       {KEY_DC, kDel},
      {KEY_A1, kHome},     {KEY_A3, kPgUp},     {KEY_C1, kEnd},      {KEY_C3, kPgDn},      {KEY_FIND, kHome},
      {KEY_SELECT, kEnd},  {KEY_SR, kUp},       {KEY_SF, kDown},     {KEY_SLEFT, kLeft},   {KEY_SRIGHT, kRight},
      {KEY_SHOME, kHome},  {KEY_SEND, kEnd},    {KEY_SPREVIOUS, kPgUp}, {KEY_SNEXT, kPgDn}, {KEY_SIC, kIns},
      {KEY_SDC, kDel},
  };
  for (const auto& [code, n] : plain) bind(code, named(n));
  bind(KEY_BACKSPACE, Char(8));
  bind(KEY_ENTER, Char(13));
  bind(KEY_BTAB, ExtendedKey(dos::ShiftTab));
  if (!codeOf) return;

  // Extended capability names: kLFT5 is Ctrl-Left; the digit is 1 + the modifier bits, as in the sequences.
  const std::pair<const char*, int> stems[] = {{"kUP", kUp},   {"kDN", kDown},  {"kLFT", kLeft}, {"kRIT", kRight},
                                               {"kHOM", kHome}, {"kEND", kEnd}, {"kPRV", kPgUp}, {"kNXT", kPgDn},
                                               {"kIC", kIns},  {"kDC", kDel}};
  for (const auto& [stem, n] : stems) {
    for (int digit = 1; digit <= 8; ++digit) {
      const std::string name = digit == 1 ? std::string(stem) : stem + std::to_string(digit);
      if (const int code = codeOf(name.c_str()); code > 0 && !keys_.count(code)) bind(code, named(n, digit - 1));
    }
  }
}

Key CursesKeyTable::translate(int cursesCode) const {
  const auto found = keys_.find(cursesCode);
  return found == keys_.end() ? Key{} : found->second;
}

}  // namespace sd
