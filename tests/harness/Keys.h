// The key notation of every test: a script of keys written as a user types them, text in UTF-8 one key per
// character and extended keys by their code. The same script drives the in-memory terminal and, as the bytes an xterm
// sends for it, the built program in a pseudo-terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/Keys.h"
#include "console/MemoryTerminal.h"
#include "console/Terminal.h"

namespace sd::test {

struct Keys {
  struct Step {
    Key key;
    bool whileBusy = false;  // typed while the program is busy: also seen by reads that do not wait
  };
  std::vector<Step> steps;

  Keys& type(std::string_view text) {
    for (Key& key : KeysOfText(text)) steps.push_back({std::move(key)});
    return *this;
  }
  Keys& press(int extendedCode, int times = 1) {
    for (int i = 0; i < times; ++i) steps.push_back({ExtendedKey(extendedCode)});
    return *this;
  }
  Keys& press(const Key& key) {
    steps.push_back({key});
    return *this;
  }
  // A key typed while the program is busy (a running search polls for Esc that way).
  Keys& whileBusy(const Key& key) {
    steps.push_back({key, true});
    return *this;
  }
  Keys& then(const Keys& more) {
    steps.insert(steps.end(), more.steps.begin(), more.steps.end());
    return *this;
  }
  std::size_t size() const { return steps.size(); }
  std::vector<Key> keys() const {
    std::vector<Key> keys;
    for (const Step& step : steps) keys.push_back(step.key);
    return keys;
  }

  // Puts the keys at the end of the terminal's script, in order.
  void scriptOn(MemoryTerminal& terminal) const {
    for (const Step& step : steps) step.whileBusy ? terminal.pressWhileBusy(step.key) : terminal.press(step.key);
  }
  // What an xterm sends for the keys: text as UTF-8, extended keys as their escape sequences, Alt-letters as
  // ESC and the letter. Esc may only come last: whatever followed it at once would be read as Alt with it.
  // Throws std::logic_error for a key an xterm has no bytes for.
  std::string xtermBytes() const;
};

// The extended codes the xterm bytes know, for the check that the key decoder reads each of them back.
std::vector<int> ExtendedCodesWithXtermBytes();

}  // namespace sd::test
