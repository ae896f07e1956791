// The real text for the tests that use it. Under ctest a fixture imports it once per run and names its
// directory in SCROLLDESK_TEST_TEXT; a test program run on its own imports it once for itself.
#include "harness/RealText.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "harness/ChildProcess.h"

namespace sd::test {

namespace {

bool HoldsAllBooks(const std::filesystem::path& directory) {
  std::error_code error;
  return std::filesystem::is_regular_file(directory / "BOOK01", error) &&
         std::filesystem::is_regular_file(directory / "BOOK66", error);
}

// The importer fails where the bible program is not installed; what it made by then goes.
std::optional<std::filesystem::path> ImportForThisProcess() {
  const std::filesystem::path target =
      std::filesystem::temp_directory_path() / ("scroll-desk-kjv-" + std::to_string(::getpid()));
  if (RunProcess(SCROLLDESK_IMPORTER, {target.string()}).status != 0) {
    std::error_code ignored;
    std::filesystem::remove_all(target, ignored);
    return std::nullopt;
  }
  // Removed when the test program ends.
  static struct Cleanup {
    std::filesystem::path path;
    ~Cleanup() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } cleanup{target};
  return target;
}

}  // namespace

std::optional<std::filesystem::path> RealTextDirectory() {
  static const std::optional<std::filesystem::path> directory = []() -> std::optional<std::filesystem::path> {
    // The fixture ran: its directory holds the books, or it found no text to import.
    if (const char* prepared = std::getenv("SCROLLDESK_TEST_TEXT"); prepared && *prepared) {
      if (HoldsAllBooks(prepared)) return std::filesystem::path(prepared);
      return std::nullopt;
    }
    return ImportForThisProcess();
  }();
  return directory;
}

bool PutRealTextInto(const std::filesystem::path& directory) {
  const auto source = RealTextDirectory();
  if (!source) return false;
  for (const auto& entry : std::filesystem::directory_iterator(*source)) {
    const std::filesystem::path target = directory / entry.path().filename();
    std::error_code error;
    std::filesystem::create_hard_link(entry.path(), target, error);
    if (error) std::filesystem::copy_file(entry.path(), target, std::filesystem::copy_options::overwrite_existing);
  }
  return true;
}

}  // namespace sd::test
