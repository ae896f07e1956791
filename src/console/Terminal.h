// What a terminal back end does for the program: present the screen model, deliver keys, sound tones, and
// hand the terminal to another program and back (the part the process services see). The ncursesw back end serves real terminals; the in-memory
// one serves the tests.
#pragma once

#include <string>
#include <vector>

#include "console/Screen.h"
#include "services/TerminalHandOver.h"

namespace sd {

// A key as the program sees it: one character, or code 0 followed by the extended key code.
using Key = std::string;

inline Key ExtendedKey(int code) { return Key{'\0', static_cast<char>(code)}; }
inline bool IsExtended(const Key& key) { return key.size() > 1; }
// The extended code of a key, 0 for an ordinary one.
inline int ExtendedCode(const Key& key) {
  return key.size() > 1 ? static_cast<unsigned char>(key.back()) : 0;
}

// One tone of a sound: frequency in hertz and length in ticks of the 18.2 Hz clock.
struct Tone {
  int hertz = 0;
  double ticks = 0;
  bool operator==(const Tone&) const = default;
};

class Terminal : public TerminalHandOver {
 public:
  virtual ~Terminal() = default;
  // Shows the model; only cells that changed since the last call need to reach the terminal.
  virtual void present(const Screen& screen) = 0;
  // Waits up to timeoutMs milliseconds (negative: without limit) for one key; empty when none came.
  virtual Key readKey(int timeoutMs) = 0;
  // Sounds one beep or warning, given as its tones.
  virtual void sound(const std::vector<Tone>& tones) = 0;
  // Drops every key typed so far and not yet read (keys pressed while the program was busy with a printout).
  virtual void discardTypeAhead() {}
  // Restores the terminal for good, before the program ends.
  virtual void shutdown() = 0;
};

}  // namespace sd
