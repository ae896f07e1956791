// The key notation of every test: a script of keys written as a user types them, text one key per character
// and extended keys by their code. The same script drives the in-memory terminal and, as the bytes an xterm
// sends for it, the built program in a pseudo-terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/KeyDecoder.h"
#include "console/MemoryTerminal.h"
#include "console/Terminal.h"
#include "editor/EditorKeys.h"

namespace sd::test {

struct Keys {
  std::vector<Key> keys;

  Keys& type(std::string_view text) {
    for (char c : text) keys.push_back(Key(1, c));
    return *this;
  }
  Keys& press(int extendedCode, int times = 1) {
    for (int i = 0; i < times; ++i) keys.push_back(ExtendedKey(extendedCode));
    return *this;
  }
  Keys& press(const Key& key) {
    keys.push_back(key);
    return *this;
  }
  Keys& then(const Keys& more) {
    keys.insert(keys.end(), more.keys.begin(), more.keys.end());
    return *this;
  }
  std::size_t size() const { return keys.size(); }

  // Puts the keys at the end of the terminal's script, in order.
  void scriptOn(MemoryTerminal& terminal) const {
    for (const Key& key : keys) terminal.press(key);
  }
  // What an xterm sends for the keys: text as UTF-8, extended keys as their escape sequences, Alt-letters as
  // ESC and the letter. Esc may only come last: whatever followed it at once would be read as Alt with it.
  // Throws std::logic_error for a key an xterm has no bytes for.
  std::string xtermBytes() const;
};

// The extended codes the xterm bytes know, for the check that the key decoder reads each of them back.
std::vector<int> ExtendedCodesWithXtermBytes();

}  // namespace sd::test
