// The in-memory terminal back end for tests: keys come from a script, presented screens, sounds and
// hand-overs are recorded. A script that runs dry ends the test with ScriptDry instead of waiting forever.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/Terminal.h"
#include "services/Clock.h"

namespace sd {

class ScriptDry : public std::runtime_error {
 public:
  ScriptDry() : std::runtime_error("the key script ran dry while the program waited for a key") {}
};

class MemoryTerminal : public Terminal {
 public:
  explicit MemoryTerminal(FakeClock& clock) : clock_(clock) {}

  // Script steps, taken in order.
  void press(const Key& key) { script_.push_back({key, 0, false}); }
  // A key typed while the program is busy: also seen by reads that do not wait (a running search polls for
  // Esc that way). Other keys reach only reads that wait.
  void pressWhileBusy(const Key& key) { script_.push_back({key, 0, true}); }
  void press(int extendedCode) { press(ExtendedKey(extendedCode)); }
  // Each character of the text as one key.
  void type(std::string_view text);
  // Time passes with no key: polling reads see nothing for this many milliseconds.
  void idle(double milliseconds) { script_.push_back({Key{}, milliseconds, false}); }
  // A hang-up by the signal (SIGHUP also stands for a terminal that is gone): this read and every later one,
  // waiting or not, throw TerminalHangUp, as the terminal back end does.
  void hangUp(int signalNumber) { script_.push_back({Key{}, 0, false, signalNumber}); }
  bool scriptEmpty() const { return script_.empty(); }
  // Runs before every read that waits for a key, with the screen as the program left it (a check that the
  // screen is what it should be, for example).
  std::function<void()> beforeWaitingRead;

  void present(const Screen& screen) override;
  Key readKey(int timeoutMs) override;
  void sound(const std::vector<Tone>& tones) override { sounds.push_back(tones); }
  void suspend() override { ++suspends; suspended = true; }
  void resume() override { ++resumes; suspended = false; }
  void shutdown() override { shutDown = true; }
  void handOverForExec(const TextAt& notice) override {
    execNotices.push_back(notice);
    suspend();
  }
  // Keys typed while busy that are still waiting at the front of the script are dropped.
  void discardTypeAhead() override;
  int typeAheadDiscarded = 0;

  // What the tests read back.
  Screen presented;  // the last screen presented
  // A row of the last screen presented as UTF-8 text.
  std::string rowText(int row) const { return ScreenTextUtf8(presented, row, 1, ScreenColumns); }
  int presents = 0;
  // The screen as it was shown when each key was read (switch off for scripts of very many keys).
  bool recordScreensAtKeys = true;
  std::vector<Screen> screensAtKeys;
  // Every screen presented, when switched on (for windows that are up only during a pause).
  bool recordPresents = false;
  std::vector<Screen> presentedScreens;
  std::vector<std::vector<Tone>> sounds;
  int suspends = 0;
  int resumes = 0;
  bool suspended = false;
  bool shutDown = false;
  std::vector<TextAt> execNotices;  // one per hand-over to a program started in place of this one

 private:
  struct Step {
    Key key;
    double idleMs;
    bool typedAhead;
    int hangUpSignal = 0;
  };
  FakeClock& clock_;
  std::deque<Step> script_;
};

}  // namespace sd
