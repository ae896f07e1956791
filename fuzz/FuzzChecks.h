// The checks behind the fuzz targets. Each takes one input and returns 0; a property that does not hold is
// reported through FuzzFailure, which aborts under the fuzzer (so the input is kept) and throws in the replay
// test (so the test names the input and the property).
#pragma once

#include <cstddef>
#include <cstdint>

namespace sd::fuzz {

[[noreturn]] void FuzzFailure(const char* property);

#define FUZZ_EXPECT(condition) \
  do {                         \
    if (!(condition)) ::sd::fuzz::FuzzFailure(#condition); \
  } while (false)

int FuzzKeyDecoder(const std::uint8_t* data, std::size_t size);
int FuzzConfigFile(const std::uint8_t* data, std::size_t size);
int FuzzSearchInput(const std::uint8_t* data, std::size_t size);
int FuzzScanEngine(const std::uint8_t* data, std::size_t size);
int FuzzEditorFiles(const std::uint8_t* data, std::size_t size);
int FuzzPathResolver(const std::uint8_t* data, std::size_t size);

}  // namespace sd::fuzz
