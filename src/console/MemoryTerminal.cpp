// The scripted terminal of the tests.
#include "console/MemoryTerminal.h"

#include <algorithm>

#include "console/TerminalHangUp.h"

namespace sd {

void MemoryTerminal::type(std::string_view text) {
  for (const Key& key : KeysOfText(text)) press(key);
}

void MemoryTerminal::present(const Screen& screen) {
  presented = screen;
  ++presents;
  if (recordPresents) presentedScreens.push_back(screen);
}

void MemoryTerminal::discardTypeAhead() {
  while (!script_.empty() && script_.front().typedAhead) {
    script_.pop_front();
    ++typeAheadDiscarded;
  }
}

Key MemoryTerminal::readKey(int timeoutMs) {
  if (!script_.empty() && script_.front().hangUpSignal != 0) throw TerminalHangUp{script_.front().hangUpSignal};
  if (timeoutMs == 0) {
    // A read that does not wait sees only keys typed while the program was busy.
    if (script_.empty() || !script_.front().typedAhead) return Key{};
    Key key = script_.front().key;
    script_.pop_front();
    if (recordScreensAtKeys) screensAtKeys.push_back(presented);
    return key;
  }
  if (beforeWaitingRead) beforeWaitingRead();
  while (!script_.empty()) {
    Step& step = script_.front();
    if (step.idleMs <= 0) {
      Key key = step.key;
      script_.pop_front();
      if (recordScreensAtKeys) screensAtKeys.push_back(presented);
      return key;
    }
    // An idle step: a waiting read sleeps through it; a polling read sees its timeout pass with no key.
    const double slice = timeoutMs < 0 ? step.idleMs : std::min<double>(step.idleMs, timeoutMs);
    clock_.advanceMilliseconds(slice);
    step.idleMs -= slice;
    if (step.idleMs <= 0) script_.pop_front();
    if (timeoutMs >= 0) return Key{};
  }
  throw ScriptDry();
}

}  // namespace sd
