// An environment variable set (or removed) for one scope: the old value, or its absence, comes back when the
// scope ends on any way out, so no test leaves its environment to the tests after it.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace sd::test {

class ScopedEnvironment {
 public:
  // Sets the variable, or removes it when the value is nullopt.
  ScopedEnvironment(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) previous_ = old;
    if (value)
      setenv(name_.c_str(), value->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ~ScopedEnvironment() {
    if (previous_)
      setenv(name_.c_str(), previous_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace sd::test
