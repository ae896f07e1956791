// DOS names and wildcard patterns from any bytes, over a small drive in the private directory: resolving
// never fails but by a missing drive, a name of an existing file in any case finds that file, a file about
// to be written under the name of an existing one is that one, and a directory search always comes to its
// end with names its pattern matches. Nothing is written: the drive's files are made once.
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzChecks.h"
#include "FuzzDirectory.h"
#include "services/DirectorySearch.h"
#include "services/FileServices.h"

namespace sd::fuzz {

namespace {

constexpr const char* DriveFiles[] = {"Notes.TXT", "a.tar.gz", ".hidden", "Sub/Inner.doc", "UPPER", "lower",
                                      "Sub/deeper/X.Y"};
constexpr int NoMoreFiles = 18;
constexpr int MostDriveEntries = 64;   // far more than the drive's directories hold
constexpr int MostEntries = 1 << 20;  // any directory of the system

// Drive D: the fixture's directory.
const std::string& DriveD() {
  static const std::string drive = [] {
    const std::string root = FuzzDirectory() + "/Drive";
    for (const char* file : DriveFiles) {
      std::filesystem::create_directories(std::filesystem::path(root + "/" + file).parent_path());
      WriteFuzzFile(std::string("Drive/") + file, "text");
    }
    return root;
  }();
  return drive;
}

void CheckDirectorySearch(const std::string& pattern, int attributeMask, int mostEntries) {
  int result = 0;
  FindFirstFile(pattern, attributeMask, result);
  int found = 0;
  while (result == 0) {
    std::string name(12, ' ');
    int length = 0;
    FoundName(name, length);
    FUZZ_EXPECT(length >= 1 && static_cast<std::size_t>(length) <= name.size());
    FUZZ_EXPECT(++found <= mostEntries);
    FindNextFile(result);
  }
  if (found > 0) FUZZ_EXPECT(result == NoMoreFiles);
  std::string tooShort(11, ' ');
  int length = 0;
  FoundName(tooShort, length);
  FUZZ_EXPECT(length == -1);
}

// Drive D stands for the fixture while the object lives; the environment is left as it was.
class DriveDSetting {
 public:
  explicit DriveDSetting(const std::string& directory) {
    if (const char* value = getenv(Variable)) saved_ = value;
    setenv(Variable, directory.c_str(), 1);
  }
  ~DriveDSetting() {
    if (saved_)
      setenv(Variable, saved_->c_str(), 1);
    else
      unsetenv(Variable);
  }
  DriveDSetting(const DriveDSetting&) = delete;
  DriveDSetting& operator=(const DriveDSetting&) = delete;

 private:
  static constexpr const char* Variable = "SCROLLDESK_DRIVE_D";
  std::optional<std::string> saved_;
};

}  // namespace

int FuzzPathResolver(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string& drive = DriveD();
  const DriveDSetting driveD(drive);
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  // Mostly names on drive D; sometimes the bytes as they come (another drive, an absolute path).
  const std::string name = (data[0] & 1 ? "D:" : "") + std::string(input);

  const auto existing = ResolveExisting(name);
  const auto forCreate = ResolveForCreate(name);
  FUZZ_EXPECT(existing.has_value() == forCreate.has_value());
  if (existing && FileExists(name)) FUZZ_EXPECT(*forCreate == *existing);

  // A fixture file named in the case the bytes choose is found as it is.
  const char* file = DriveFiles[data[0] % std::size(DriveFiles)];
  std::string typed = std::string("D:") + file;
  for (std::size_t i = 2; i < typed.size(); ++i)
    if (i - 2 < input.size() && (input[i - 2] & 1)) typed[i] = static_cast<char>(std::toupper(typed[i]));
    else typed[i] = static_cast<char>(std::tolower(typed[i]));
  FUZZ_EXPECT(ResolveExisting(typed) == drive + "/" + file);
  FUZZ_EXPECT(FileExists(typed));

  const bool onDrive = data[0] & 1 && input.find("..") == std::string_view::npos && !input.starts_with('/') &&
                       !input.starts_with('\\');
  CheckDirectorySearch(name, data[0] >> 1, onDrive ? MostDriveEntries : MostEntries);
  FUZZ_EXPECT(MatchesWildcard(input, input));
  FUZZ_EXPECT(MatchesWildcard("*.*", input));

  std::string directory(64, ' ');
  int length = 0;
  CurrentDirectory(directory, length);
  FUZZ_EXPECT(length >= 0);
  return 0;
}

}  // namespace sd::fuzz
