// The scripted terminal of the tests.
#include "console/MemoryTerminal.h"

#include <algorithm>

namespace sd {

void MemoryTerminal::type(std::string_view text) {
  for (char c : text) press(Key(1, c));
}

void MemoryTerminal::present(const Screen& screen) {
  presented = screen;
  ++presents;
  if (recordPresents) presentedScreens.push_back(screen);
}

Key MemoryTerminal::readKey(int timeoutMs) {
  while (!script_.empty()) {
    Step& step = script_.front();
    if (step.idleMs <= 0) {
      Key key = step.key;
      script_.pop_front();
      if (recordScreensAtKeys) screensAtKeys.push_back(presented);
      return key;
    }
    // An idle step: a waiting read sleeps through it; a polling read sees its timeout pass with no key.
    // A read that does not wait at all still lets a little time pass, so a polling loop moves on.
    const double slice = timeoutMs < 0 ? step.idleMs : std::min<double>(step.idleMs, std::max(timeoutMs, 10));
    clock_.advanceMilliseconds(slice);
    step.idleMs -= slice;
    if (step.idleMs <= 0) script_.pop_front();
    if (timeoutMs >= 0) return Key{};
  }
  throw ScriptDry();
}

}  // namespace sd
