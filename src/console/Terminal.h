// What a terminal back end does for the program: present the screen model, deliver keys, sound tones, and
// hand the terminal to another program and back. The ncursesw back end serves real terminals; the in-memory
// one serves the tests.
#pragma once

#include <string>
#include <vector>

#include "console/Screen.h"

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

// A text at a place of the 80x25 screen (row and column from 1).
struct TextAt {
  int row = 1;
  int column = 1;
  std::string text;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the model; only cells that changed since the last call need to reach the terminal.
  virtual void present(const Screen& screen) = 0;
  // Waits up to timeoutMs milliseconds (negative: without limit) for one key; empty when none came.
  virtual Key readKey(int timeoutMs) = 0;
  // Sounds one beep or warning, given as its tones.
  virtual void sound(const std::vector<Tone>& tones) = 0;
  // Hands the terminal, in its normal mode, to a shell or command, and takes it back afterwards; the next
  // present redraws every cell.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // Drops every key typed so far and not yet read (keys pressed while the program was busy with a printout).
  virtual void discardTypeAhead() {}
  // Hands the terminal over to a program started in place of this one: restored as for suspend(), with the
  // notice (when it has text) shown on the normal screen, so that it stays in sight until that program draws.
  // Should the program fail to start after all, resume() takes the terminal back.
  virtual void handOverForExec(const TextAt& notice) {
    (void)notice;
    suspend();
  }
  // Restores the terminal for good, before the program ends.
  virtual void shutdown() = 0;
};

}  // namespace sd
