// Signal actions: handlers told apart, and SIGXFSZ caught so that a write past the file-size limit fails.
#include "services/SignalActions.h"

namespace sd {
namespace {

extern "C" void OnFileSizeLimit(int) {}

}  // namespace

bool IsHandler(const struct sigaction& action) {
  if (action.sa_flags & SA_SIGINFO) return action.sa_sigaction != nullptr;
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

void LetWritesPastTheSizeLimitFail() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) != 0 || IsHandler(current)) return;
  struct sigaction action {};
  action.sa_handler = OnFileSizeLimit;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace sd
