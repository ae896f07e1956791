// "SEARCH.CFG" from any bytes: reading never fails but by running out of data, and what the program writes
// for the settings it read reads back to the same settings, without a value replaced.
#include <string_view>

#include "FuzzChecks.h"
#include "common/ConfigFile.h"
#include "services/Failure.h"

namespace sd::fuzz {

namespace {

bool SameFileSettings(const Settings& a, const Settings& b) {
  return a.colours == b.colours && a.externalCommand == b.externalCommand && a.caseMode == b.caseMode &&
         a.sound == b.sound && a.searchDisplay == b.searchDisplay && a.printerPort == b.printerPort;
}

}  // namespace

int FuzzConfigFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Settings settings;
  try {
    ParseConfig(bytes, settings);
  } catch (const Failure& failure) {
    FUZZ_EXPECT(failure.number() == InputPastEnd);
    return 0;
  }
  const std::string written = FormatConfig(settings);
  Settings again;
  bool clean = false;
  try {
    clean = ParseConfig(written, again);
  } catch (const Failure&) {
    FUZZ_EXPECT(!"the written file reads back");
  }
  FUZZ_EXPECT(clean);
  FUZZ_EXPECT(SameFileSettings(settings, again));
  FUZZ_EXPECT(FormatConfig(again) == written);
  return 0;
}

}  // namespace sd::fuzz
