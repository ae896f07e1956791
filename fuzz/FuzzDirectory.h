// A private temporary directory for the targets that touch the file system, made once per process and
// removed with everything in it when the process ends: a target never leaves a file anywhere else.
#pragma once

#include <string>

namespace sd::fuzz {

// The directory's absolute path, without a trailing "/".
const std::string& FuzzDirectory();

// Writes the bytes as the file `name` inside the directory and gives its absolute path.
std::string WriteFuzzFile(const std::string& name, const std::string& bytes);
// The bytes of a file, given by its path.
std::string ReadFuzzFile(const std::string& path);

}  // namespace sd::fuzz
