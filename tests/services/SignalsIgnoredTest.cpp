// Signals ignored for a scope: ignored inside, and each given back the handling it had, also when scopes nest.
#include "services/SignalsIgnored.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace sd {
namespace {

void Counting(int) {}

void (*HandlerOf(int signal))(int) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

TEST(SignalsIgnored, EachSignalGetsItsHandlingBack) {
  struct sigaction own {}, before {};
  own.sa_handler = Counting;
  sigemptyset(&own.sa_mask);
  sigaction(SIGUSR1, &own, &before);
  const auto second = HandlerOf(SIGUSR2);
  {
    const SignalsIgnored outer{SIGUSR1, SIGUSR2};
    EXPECT_EQ(HandlerOf(SIGUSR1), SIG_IGN);
    EXPECT_EQ(HandlerOf(SIGUSR2), SIG_IGN);
    {
      const SignalsIgnored inner{SIGUSR1};
      EXPECT_EQ(HandlerOf(SIGUSR1), SIG_IGN);
    }
    EXPECT_EQ(HandlerOf(SIGUSR1), SIG_IGN);
  }
  EXPECT_EQ(HandlerOf(SIGUSR1), Counting);
  EXPECT_EQ(HandlerOf(SIGUSR2), second);
  sigaction(SIGUSR1, &before, nullptr);
}

}  // namespace
}  // namespace sd
