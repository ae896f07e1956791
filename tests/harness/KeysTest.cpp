// The tests' key notation: what it sends a pseudo-terminal is what the key decoder reads back as the same key.
#include "harness/Keys.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "console/KeyDecoder.h"

namespace sd::test {
namespace {

// The keys the bytes decode to, each decoded as arriving complete.
std::vector<Key> Decoded(std::string_view bytes) {
  std::vector<Key> keys;
  while (!bytes.empty()) {
    const DecodedKey decoded = DecodeKeyBytes(bytes, false);
    if (decoded.status == DecodeStatus::Key) keys.push_back(decoded.key);
    bytes.remove_prefix(decoded.consumed);
  }
  return keys;
}

TEST(Keys, XtermBytesDecodeToTheKeysTheyStandFor) {
  for (const int code : ExtendedCodesWithXtermBytes()) {
    const Keys keys = Keys().press(code).type("x");
    EXPECT_EQ(Decoded(keys.xtermBytes()), keys.keys()) << "extended code " << code;
  }
  // Text beyond ASCII goes as UTF-8 and comes back as the same characters, one key each; Enter, Tab and
  // Backspace as they are.
  const Keys text = Keys().type("café Über θεός 神\xf0\x9f\x98\x80\r\t\b").press(EscapeKey);
  EXPECT_EQ(text.size(), 21u);
  EXPECT_EQ(Decoded(text.xtermBytes()), text.keys());
}

TEST(Keys, EscCanOnlyBeSentLast) {
  EXPECT_THROW(Keys().type("\x1by").xtermBytes(), std::logic_error);
  EXPECT_THROW(Keys().press(999).xtermBytes(), std::logic_error);
  EXPECT_THROW(Keys().type("\xff").xtermBytes(), std::logic_error);  // a byte that is no UTF-8 is no key
}

}  // namespace
}  // namespace sd::test
