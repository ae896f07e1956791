/*
 * Gives the file-based checks one scratch directory per process, so they can write, overwrite and
 * read back files by name. The directory is made on the first call that needs it and shared by
 * later calls. A name may contain a subdirectory, but that must already exist, because only the
 * file itself is created here.
 */
#include "FuzzDirectory.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace sd::fuzz {

namespace {

class PrivateDirectory {
 public:
  PrivateDirectory() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string and holds
    // the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "scroll-desk-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
  }
  ~PrivateDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

const std::string& FuzzDirectory() {
  static const PrivateDirectory directory;
  return directory.path();
}

std::string WriteFuzzFile(const std::string& name, const std::string& bytes) {
  const std::string path = FuzzDirectory() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush pushes buffered bytes out first, so a failed write shows here and not unnoticed in
  // the destructor.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
  return path;
}

std::string ReadFuzzFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace sd::fuzz
