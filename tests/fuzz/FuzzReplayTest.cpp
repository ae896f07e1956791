// Every input of the fuzz targets' corpus and every finding kept as a regression, replayed through the same
// checks the fuzzer runs: a fault once found stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzChecks.h"

namespace sd::fuzz {

void FuzzFailure(const char* property) { throw std::logic_error(std::string("check failed: ") + property); }

namespace {

using Check = int (*)(const std::uint8_t*, std::size_t);

struct Target {
  const char* name;  // its folder under fuzz/corpus and fuzz/regressions
  Check check;
};

std::vector<std::filesystem::path> InputsOf(const std::string& folder) {
  std::vector<std::filesystem::path> inputs;
  const std::filesystem::path root = std::filesystem::path(SCROLLDESK_SOURCE_DIR) / "fuzz" / folder;
  if (!std::filesystem::is_directory(root)) return inputs;
  for (const auto& entry : std::filesystem::directory_iterator(root))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  return inputs;
}

// Runs the check on every file of the folders; returns how many there were.
std::size_t Replay(const Target& target, const std::vector<std::string>& folders) {
  std::size_t replayed = 0;
  for (const std::string& folder : folders) {
    for (const std::filesystem::path& input : InputsOf(folder + "/" + target.name)) {
      std::ifstream in(input, std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      try {
        target.check(bytes.data(), bytes.size());
      } catch (const std::exception& failure) {
        ADD_FAILURE() << input << ": " << failure.what();
      }
      ++replayed;
    }
  }
  return replayed;
}

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

class FuzzReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplayTest, CorpusAndRegressionsPass) {
  EXPECT_GT(Replay(GetParam(), {"corpus", "regressions"}), 0u) << "no seed corpus for " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest,
                         ::testing::Values(Target{"key-decoder", FuzzKeyDecoder}, Target{"config-file", FuzzConfigFile},
                                           Target{"search-input", FuzzSearchInput},
                                           Target{"scan-engine", FuzzScanEngine},
                                           Target{"editor-files", FuzzEditorFiles},
                                           Target{"path-resolver", FuzzPathResolver}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace sd::fuzz
