// What the tool tests compare of a directory: every file in it with its bytes.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "harness/Harness.h"

namespace sd::test {

// The files of the directory by name, with their bytes; empty when there is no such directory.
inline std::map<std::string, std::string> FilesIn(const std::filesystem::path& directory) {
  std::map<std::string, std::string> files;
  if (std::filesystem::is_directory(directory))
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

}  // namespace sd::test
