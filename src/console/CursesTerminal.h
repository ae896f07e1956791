// The terminal back end for real terminals, on ncursesw: presents the 80x25 screen model (Unicode characters
// with their marks, wide ones across two cells, the sixteen colours, blink, cursor), reads keys as DOS keys,
// sounds the bell (or real tones on the Linux console), hands the terminal to other programs, and restores it
// on every way out.
#pragma once

#include <bitset>
#include <chrono>
#include <optional>
#include <string>

#include "console/CursorStyleReport.h"
#include "console/KeyDecoder.h"
#include "console/Screen.h"
#include "console/Terminal.h"

struct screen;  // ncurses' SCREEN

namespace sd {

// True when standard input and output are both terminals (the program cannot run otherwise).
bool StdioIsTerminal();

// The escape delay (how long a lone ESC waits for the rest of a key) a setting of ESCDELAY asks for: a whole
// number of milliseconds from 0 to 1000. Anything else (unset, empty, negative, not a number, longer than a
// second) gives the program's own 25 ms.
int EscapeDelayMs(const char* setting);

class CursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output; throws std::runtime_error when ncurses cannot
  // drive it (an unknown TERM, or one that cannot place the cursor, such as TERM=dumb).
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void present(const Screen& screen) override;
  // Throws TerminalHangUp when a hang-up was noted or the terminal is gone.
  Key readKey(int timeoutMs) override;
  void sound(const std::vector<Tone>& tones) override;
  void suspend() override;
  void resume() override;
  void handOverForExec(const TextAt& notice) override;
  void shutdown() override;
  void discardTypeAhead() override;

 private:
  enum class ColourMode { Sixteen, Eight, Mono };
  struct Input {
    enum Kind { Timeout, Character, CursesKey, Resize, Gone } kind;  // Gone: the terminal has gone away
    int value;
  };

  Input readInput(int timeoutMs);
  Key takePendingKey();
  void appendCharacter(int codePoint);
  void learnKeys();
  Key translateCode(int code);
  void handleResize();
  void showSizeNotice();
  void drawCell(int row, int column, const Cell& cell);
  int pairFor(int foreground, int background);
  void setCursorVisibility(int visibility);

  ::screen* screen_ = nullptr;
  CursesKeyTable keys_;
  std::string pendingBytes_;            // bytes of a key still being decoded
  std::optional<int> pendingCode_;      // an ncurses key that arrived while an escape sequence was open
  // When a look without waiting last found no key; such a look stands for EmptyPollValidFor.
  std::chrono::steady_clock::time_point lastEmptyPoll_{};
  int emptyReads_ = 0;  // waits in a row that found the keyboard readable and read nothing
  static constexpr std::chrono::milliseconds EmptyPollValidFor{1};
  Screen last_;                         // the screen last presented, for redraws after a resize or hand-over
  bool fullRedraw_ = true;
  bool tooSmall_ = false;
  bool suspended_ = false;
  bool ended_ = false;
  bool utf8_ = true;
  bool quiet_ = false;
  bool consoleTones_ = false;
  ColourMode colourMode_ = ColourMode::Mono;
  int escapeDelayMs_ = 25;
  int cursorVisibility_ = -1;
  CursorFamily cursorFamily_ = CursorFamily::NoStyles;
  std::bitset<128> pairReady_;
};

}  // namespace sd
