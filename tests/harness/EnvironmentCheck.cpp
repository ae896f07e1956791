// Every test must leave the environment as it found it (set variables through ScopedEnvironment), so the
// suite passes in any order and in one process. A test that leaves a variable changed fails, naming it.
#include <gtest/gtest.h>

#include <map>
#include <string>

extern "C" char** environ;

namespace sd::test {
namespace {

std::map<std::string, std::string> CurrentEnvironment() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    variables[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
  }
  return variables;
}

std::string ChangedNames(const std::map<std::string, std::string>& before,
                         const std::map<std::string, std::string>& after) {
  std::string names;
  const auto note = [&](const std::string& name) { names += (names.empty() ? "" : ", ") + name; };
  for (const auto& [name, value] : before) {
    const auto now = after.find(name);
    if (now == after.end() || now->second != value) note(name);
  }
  for (const auto& [name, value] : after)
    if (!before.count(name)) note(name);
  return names;
}

class EnvironmentCheck : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { before_ = CurrentEnvironment(); }
  // Runs before the result is printed, so the failure belongs to the test that left the change.
  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::string changed = ChangedNames(before_, CurrentEnvironment());
    if (!changed.empty()) ADD_FAILURE() << "the test left these environment variables changed: " << changed;
  }

 private:
  std::map<std::string, std::string> before_;
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentCheck);
  return true;
}();

}  // namespace
}  // namespace sd::test
