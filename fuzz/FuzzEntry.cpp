// The libFuzzer entry of one target: FUZZ_TARGET names its check.
#include <cstdio>
#include <cstdlib>

#include "FuzzChecks.h"

namespace sd::fuzz {

void FuzzFailure(const char* property) {
  std::fprintf(stderr, "fuzz check failed: %s\n", property);
  std::abort();
}

}  // namespace sd::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sd::fuzz::FUZZ_TARGET(data, size);
}
