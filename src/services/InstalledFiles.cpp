// The install tree around the running program, and the user's own desk.
#include "services/InstalledFiles.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sd {

namespace {

// The build sets SCROLLDESK_DATA_FROM_PROGRAM (the data directory's path from the program's directory, as the
// install directories make it) and SCROLLDESK_IMPORTER_NAME (the importer's installed name).

constexpr const char* DeskFolderName = "scroll-desk";

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
  return {};
}

}  // namespace

std::string ProgramDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path().string();
}

std::optional<InstalledFiles> InstalledFilesBeside(const std::string& programDirectory) {
  if (programDirectory.empty()) return std::nullopt;
  const std::filesystem::path directory(programDirectory);
  std::error_code error;
  const std::filesystem::path data = (directory / SCROLLDESK_DATA_FROM_PROGRAM).lexically_normal();
  if (!std::filesystem::is_directory(data, error)) return std::nullopt;
  return InstalledFiles{data.string(), (directory / SCROLLDESK_IMPORTER_NAME).string()};
}

std::string UserDeskDirectory() {
  // Relative values of XDG_DATA_HOME are to be ignored, as the base directory rules say.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
    return (std::filesystem::path(data) / DeskFolderName).string();
  const std::string home = HomeDirectory();
  if (home.empty()) return {};
  return (std::filesystem::path(home) / ".local" / "share" / DeskFolderName).string();
}

}  // namespace sd
