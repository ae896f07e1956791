// The key decoder over any byte stream, as the terminal reads it: in pieces of any size, each decoded as far
// as it goes while more may come. The keys must not depend on where the reads cut the stream, every decode
// must move on, and the bytes kept waiting for the rest of a sequence stay few.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "console/DisplayText.h"
#include "console/KeyDecoder.h"

namespace sd::fuzz {

namespace {

// The most bytes a sequence may hold while the decoder still waits for its end: its longest sequence
// behind a second ESC (Alt through ESC ESC).
constexpr std::size_t MaxPendingBytes = 257;

// Decodes what `pending` holds as far as it goes, appending the keys; with `final` nothing more comes.
void Drain(std::string& pending, bool final, std::vector<Key>& keys) {
  while (!pending.empty()) {
    const DecodedKey decoded = DecodeKeyBytes(pending, !final);
    if (decoded.status == DecodeStatus::NeedMore) {
      FUZZ_EXPECT(!final);
      // Only a paste, whose end has not come yet, waits with more.
      FUZZ_EXPECT(pending.size() <= MaxPendingBytes || pending.starts_with("\x1b[200~"));
      return;
    }
    FUZZ_EXPECT(decoded.consumed >= 1 && decoded.consumed <= pending.size());
    if (decoded.status == DecodeStatus::Key) {
      // A key is an ASCII code, 0 and an extended code, one printable character in UTF-8, or a paste.
      const bool character = !IsExtended(decoded.key) && KeyCharacter(decoded.key) != 0 &&
                             CharacterKey(KeyCharacter(decoded.key)) == decoded.key;
      FUZZ_EXPECT(IsExtended(decoded.key) || decoded.key.size() == 1 || IsPaste(decoded.key) ||
                  (character && IsTypedCharacter(KeyCharacter(decoded.key))));
      keys.push_back(decoded.key);
    }
    pending.erase(0, decoded.consumed);
  }
}

}  // namespace

int FuzzKeyDecoder(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the reads cut the rest.
  unsigned cuts = data[0] | 1u;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<Key> whole;
  std::string pending(stream);
  Drain(pending, false, whole);
  Drain(pending, true, whole);

  std::vector<Key> pieces;
  pending.clear();
  for (std::size_t at = 0; at < stream.size();) {
    cuts = cuts * 1103515245u + 12345u;
    const std::size_t length = 1 + (cuts >> 16) % 8;
    pending.append(stream.substr(at, length));
    at += length;
    Drain(pending, false, pieces);
  }
  Drain(pending, true, pieces);
  FUZZ_EXPECT(pieces == whole);

  for (const Key& key : whole) (void)WithAlt(key);
  return 0;
}

}  // namespace sd::fuzz
