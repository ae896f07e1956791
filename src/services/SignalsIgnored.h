// Signals ignored for the life of a scope: while a child has the terminal (Ctrl-C is for the child), while
// bytes go to a printer command that may stop reading (a write fails with EPIPE instead of ending the program).
#pragma once

#include <signal.h>

#include <initializer_list>
#include <vector>

namespace sd {

// Ignores the signals while it lives, then gives each back the handling it had.
class SignalsIgnored {
 public:
  explicit SignalsIgnored(std::initializer_list<int> signals);
  ~SignalsIgnored();
  SignalsIgnored(const SignalsIgnored&) = delete;
  SignalsIgnored& operator=(const SignalsIgnored&) = delete;

 private:
  struct Saved {
    int signal;
    struct sigaction action;
  };
  std::vector<Saved> saved_;
};

}  // namespace sd
