// The terminal as the process services see it: something that can be handed to another program and taken
// back. The console's terminal back ends are such a thing; the console registers the one it drives, so these
// services need nothing of the console themselves.
#pragma once

#include <string>

namespace sd {

// A text at a place of the 80x25 screen (row and column from 1).
struct TextAt {
  int row = 1;
  int column = 1;
  std::string text;
};

class TerminalHandOver {
 public:
  virtual ~TerminalHandOver() = default;
  // Hands the terminal, in its normal mode, to a shell or command, and takes it back afterwards; the next
  // present redraws every cell.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // Hands the terminal over to a program started in place of this one: restored as for suspend(), with the
  // notice (when it has text) shown on the normal screen, so that it stays in sight until that program draws.
  // Should the program fail to start after all, resume() takes the terminal back.
  virtual void handOverForExec(const TextAt& notice) {
    (void)notice;
    suspend();
  }
};

// The terminal the program runs on, or nullptr (no terminal: nothing to hand over).
TerminalHandOver* CurrentTerminalHandOver();
void SetTerminalHandOver(TerminalHandOver* terminal);

}  // namespace sd
