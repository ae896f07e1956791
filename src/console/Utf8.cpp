// Decoding and writing one UTF-8 character.
#include "console/Utf8.h"

namespace sd {

Utf8Character DecodeUtf8(std::string_view bytes) {
  using Status = Utf8Character::Status;
  const unsigned char lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Status::Valid, lead, 1};
  std::size_t length;
  char32_t value;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII; F5 and above
  // would exceed U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
  } else {
    return {Status::Invalid, 0, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {Status::Incomplete, 0, 0};
    const unsigned char next = static_cast<unsigned char>(bytes[i]);
    // The offending byte is not counted, so E2 41 gives length 1 and the caller can decode 41 as a
    // character next.
    if ((next & 0xC0) != 0x80) return {Status::Invalid, 0, i};
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  // Indexed by sequence length, so the first two entries are only padding. E0 80 80 decodes to 0,
  // below 0x800, and is refused as overlong.
  static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return {Status::Invalid, 0, length};
  return {Status::Valid, value, length};
}

void AppendUtf8(std::string& bytes, char32_t c) {
  if (c < 0x80) {
    bytes.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
    bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // The lead byte takes the bits above the low twelve: 0x20AC becomes E2 82 AC.
    bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
    bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c <= 0x10FFFF) {
    bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
    bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace sd
