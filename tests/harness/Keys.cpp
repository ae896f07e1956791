// Keys as the bytes an xterm sends for them.
#include "harness/Keys.h"

#include <stdexcept>
#include <string_view>

#include "harness/PtySession.h"

namespace sd::test {

namespace {

// The bytes are views of string literals, which live as long as the process, so the table owns
// nothing and needs no setup.
struct XtermKey {
  int code;
  std::string_view bytes;
};

// Read in both directions: BytesOf looks a code up here, and ExtendedCodesWithXtermBytes lists the
// codes, so a new entry is at once part of the round-trip test in KeysTest.cpp. A modifier is the
// number after the semicolon, 3 for Alt and 5 for Ctrl: Left is ESC [ D and CtrlLeft is ESC [ 1 ;
// 5 D.
constexpr XtermKey XtermKeys[] = {
    {dos::F1, "\x1bOP"},         {dos::F2, "\x1bOQ"},         {dos::F3, "\x1bOR"},          {dos::F4, "\x1bOS"},
    {dos::F5, "\x1b[15~"},       {dos::F6, "\x1b[17~"},       {dos::F7, "\x1b[18~"},        {dos::F8, "\x1b[19~"},
    {dos::F9, "\x1b[20~"},       {dos::F10, "\x1b[21~"},      {dos::Home, "\x1b[H"},        {dos::Up, "\x1b[A"},
    {dos::PgUp, "\x1b[5~"},      {dos::Left, "\x1b[D"},       {dos::Right, "\x1b[C"},       {dos::End, "\x1b[F"},
    {dos::Down, "\x1b[B"},       {dos::PgDn, "\x1b[6~"},      {dos::Ins, "\x1b[2~"},        {dos::Del, "\x1b[3~"},
    {dos::CtrlF1, "\x1b[1;5P"},  {dos::AltF1, "\x1b[1;3P"},   {dos::AltF2, "\x1b[1;3Q"},    {dos::AltF3, "\x1b[1;3R"},
    {dos::AltF4, "\x1b[1;3S"}, {dos::AltF5, "\x1b[15;3~"},         {dos::CtrlLeft, "\x1b[1;5D"}, {dos::CtrlRight, "\x1b[1;5C"},
    {dos::CtrlEnd, "\x1b[1;5F"}, {dos::CtrlPgDn, "\x1b[6;5~"}, {dos::CtrlHome, "\x1b[1;5H"}, {dos::CtrlPgUp, "\x1b[5;5~"},
};

// Alt-letters by the rows of the keyboard, as their extended codes run.
constexpr struct {
  // Code of the row's first letter; each letter further right is one higher, so the top row covers
  // 16 to 25.
  int firstCode;
  std::string_view letters;
} AltLetterRows[] = {{16, "qwertyuiop"}, {30, "asdfghjkl"}, {44, "zxcvbnm"}};

// Code 31, for example, is not in the table but falls in the row that starts at 30; 31 - 30 = 1
// picks "s", and the result is ESC s. Codes between the rows, such as 26 to 29, match no row and
// reach the throw unless the table has them.
std::string BytesOf(int code) {
  for (const XtermKey& key : XtermKeys)
    if (key.code == code) return std::string(key.bytes);
  for (const auto& row : AltLetterRows)
    if (code >= row.firstCode && code < row.firstCode + static_cast<int>(row.letters.size()))
      return "\x1b" + std::string(1, row.letters[static_cast<std::size_t>(code - row.firstCode)]);
  throw std::logic_error("no xterm bytes for the extended key " + std::to_string(code));
}

}  // namespace

std::string Keys::xtermBytes() const {
  std::string bytes;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Key& key = steps[i].key;
    if (IsExtended(key)) {
      bytes += BytesOf(ExtendedCode(key));
      continue;
    }
    // The check looks at the next step whatever it is, so an extended key after Esc is refused
    // too. whileBusy plays no part here: the bytes carry no timing.
    if (key == EscapeKey && i + 1 < steps.size())
      throw std::logic_error("Esc followed at once by another key reads as Alt with it: send them apart");
    if (KeyCharacter(key) == 0) throw std::logic_error("no xterm bytes for a key that is no UTF-8 character");
    bytes += key;  // a character key is its UTF-8 already
  }
  return bytes;
}

std::vector<int> ExtendedCodesWithXtermBytes() {
  std::vector<int> codes;
  for (const XtermKey& key : XtermKeys) codes.push_back(key.code);
  for (const auto& row : AltLetterRows)
    for (std::size_t i = 0; i < row.letters.size(); ++i) codes.push_back(row.firstCode + static_cast<int>(i));
  return codes;
}

}  // namespace sd::test
