// The environment guard puts back both an old value and the absence of one, also when the scope is left by
// an exception.
#include "harness/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace sd::test {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(ScopedEnvironment, PutsBackTheOldValueOrItsAbsence) {
  const ScopedEnvironment outer("SCROLLDESK_GUARD_TEST", "old");
  {
    const ScopedEnvironment removed("SCROLLDESK_GUARD_TEST", std::nullopt);
    EXPECT_EQ(Variable("SCROLLDESK_GUARD_TEST"), std::nullopt);
  }
  EXPECT_EQ(Variable("SCROLLDESK_GUARD_TEST"), "old");
  try {
    const ScopedEnvironment changed("SCROLLDESK_GUARD_TEST", "new");
    EXPECT_EQ(Variable("SCROLLDESK_GUARD_TEST"), "new");
    throw std::runtime_error("left early");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Variable("SCROLLDESK_GUARD_TEST"), "old");
  {
    const ScopedEnvironment absent("SCROLLDESK_GUARD_TEST_UNSET", "set");
  }
  EXPECT_EQ(Variable("SCROLLDESK_GUARD_TEST_UNSET"), std::nullopt);
}

}  // namespace
}  // namespace sd::test
