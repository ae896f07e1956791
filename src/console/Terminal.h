// What a terminal back end does for the program: present the screen model, deliver keys, sound tones, and
// hand the terminal to another program and back (the part the process services see). The ncursesw back end serves real terminals; the in-memory
// one serves the tests.
#pragma once

#include <string>
#include <vector>

#include "console/Keys.h"
#include "console/Screen.h"
#include "services/TerminalHandOver.h"

namespace sd {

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
  // Waits up to timeoutMs milliseconds (negative: without limit) for one key; empty when none came. A hang-up
  // or a terminal that is gone throws TerminalHangUp (console/TerminalHangUp.h).
  virtual Key readKey(int timeoutMs) = 0;
  // Sounds one beep or warning, given as its tones.
  virtual void sound(const std::vector<Tone>& tones) = 0;
  // Drops every key typed so far and not yet read (keys pressed while the program was busy with a printout).
  virtual void discardTypeAhead() {}
  // Restores the terminal for good, before the program ends.
  virtual void shutdown() = 0;
};

}  // namespace sd
