// The real King James text for tests that need it: imported once per test run with the built importer from
// Debian's bible-kjv, then linked into a test's working directory.
#pragma once

#include <filesystem>
#include <optional>

namespace sd::test {

// The directory holding BOOK01-BOOK66, or nullopt when the text cannot be imported here (the bible program is
// missing); tests then skip.
std::optional<std::filesystem::path> RealTextDirectory();

// Links (or copies) the 66 book files into the directory. False when the text is not available.
bool PutRealTextInto(const std::filesystem::path& directory);

}  // namespace sd::test
