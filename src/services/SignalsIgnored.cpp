// Ignoring signals for a scope.
#include "services/SignalsIgnored.h"

namespace sd {

SignalsIgnored::SignalsIgnored(std::initializer_list<int> signals) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  saved_.reserve(signals.size());
  for (const int signal : signals) {
    Saved entry{signal, {}};
    // Only signals whose handling was really changed are recorded for restoring.
    if (sigaction(signal, &ignore, &entry.action) == 0) saved_.push_back(entry);
  }
}

SignalsIgnored::~SignalsIgnored() {
  // Newest first: a signal listed twice was saved the second time as ignored, so its original
  // handling must be restored last.
  for (auto entry = saved_.rbegin(); entry != saved_.rend(); ++entry) sigaction(entry->signal, &entry->action, nullptr);
}

}  // namespace sd
