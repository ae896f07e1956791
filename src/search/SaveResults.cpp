// File-Save and Merge File-Save: the prompts on row 1, the copy of the work file to the named file, and the
// appending of its lines to an existing file.
#include "search/SaveResults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "console/Console.h"
#include "console/Cp437.h"
#include "common/MessageWindow.h"
#include "console/InputField.h"
#include "search/SearchState.h"
#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileReplacing.h"
#include "services/FileServices.h"
#include "services/SystemCalls.h"
#include "services/Text.h"
#include "common/MenuBar.h"

namespace sd {

namespace {

constexpr int TargetNameWidth = 30;

void WriteRow1(const SharedState& state, std::string_view text) {
  const ColourScheme& c = state.settings.colours;
  WriteAt(1, 1, std::string(ScreenColumns, ' '), c.MenuFg, c.MenuBg);
  WriteAt(1, 2, text, c.MenuFg, c.MenuBg);
}

// The prompt and the field holding the run's target name, which keeps what was typed (also when the field
// ends with Esc), so the next prompt starts with it. False when abandoned with Esc or an empty name.
bool AskTargetName(SharedState& state, std::string& targetName, std::string_view prompt, int fieldColumn) {
  const ColourScheme& c = state.settings.colours;
  WriteRow1(state, prompt);
  int exitCode = 0;
  InputField(1, fieldColumn, TargetNameWidth, c.MenuBg, c.MenuFg, exitCode, targetName);
  // A name of blanks only is no name.
  return exitCode != ExitEsc && targetName.find_first_not_of(' ') != std::string::npos;
}

// The windows wait for a key; then the main screen kept in ScreenBuffer1 comes back.
void ShowDiskError(SharedState& state) {
  ShowMessage(state, {{25, 11, 52, 13}, WindowOptions::Plain, 12, 27}, "DISK ERROR!  TRY AGAIN.");
  RestoreScreen(state.ScreenBuffer1);
}

void ShowDoesNotExist(SharedState& state, const std::string& targetName) {
  // The message window writes code page text: a character of the name it lacks shows as '?'.
  ShowMessage(state, {{20, 11, 61, 13}, WindowOptions::Plain, 12, 21},
              Cp437TextFromUtf8(targetName) + " DOES NOT EXIST!  TRY AGAIN.");
  RestoreScreen(state.ScreenBuffer1);
}

Next BackToFileMenu(const SharedState& state) {
  RedrawMenuBar(state);
  return {Place::Menu, FileMenu};
}

}  // namespace

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(pos, end - pos));
    pos = end;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

std::string ReadWholeFile(std::string_view name) {
  const auto path = ResolveExisting(name);
  if (!path) Raise(PathNotFound);
  // Only a regular file is read: a FIFO or device could hold the program for ever.
  Descriptor file(OpenRegularFile(*path, O_RDONLY));
  if (file.get() < 0) RaiseErrno(errno);
  errno = 0;
  std::optional<std::string> bytes = ReadAll(file.get());
  if (!bytes) RaiseFailedCall(errno);
  return std::move(*bytes);
}

// The copy replaces the target only once it is complete (ReplaceFile), and keeps the work file's date and time.
bool SaveWorkFileAs(std::string_view workFile, std::string_view name) {
  const auto workPath = ResolveExisting(workFile);
  struct stat work;
  if (!workPath || stat(workPath->c_str(), &work) != 0 || !S_ISREG(work.st_mode)) return false;
  if (CutAtNul(name).empty()) return false;
  try {
    const ReplaceTarget target = ReplaceTargetFor(name);
    // Saving the work file onto itself: it already is the copy, with its own date and time.
    if (target.exists && target.device == work.st_dev && target.inode == work.st_ino) return true;
    ReplaceFile(target, ReadWholeFile(workFile), &work.st_mtim);
    return true;
  } catch (const Failure&) {
    return false;
  }
}

// The work file is read whole before the target is opened: merging it into itself appends one copy and ends,
// and a missing work file fails before anything is written. A failure while appending cuts the target back
// to its old length, so it is left as it was.
void AppendWorkFileTo(std::string_view workFile, std::string_view name) {
  std::string appended;
  for (const std::string& line : SplitTextLines(ReadWholeFile(workFile))) {
    appended += line;
    appended += "\r\n";
  }
  if (appended.empty()) return;  // an empty work file: nothing to append, the target stays as it is

  const auto path = ResolveExisting(name);
  if (!path) Raise(PathNotFound);
  Descriptor file(OpenRegularFile(*path, O_WRONLY | O_APPEND));
  if (file.get() < 0) RaiseErrno(errno);
  struct stat before;
  if (fstat(file.get(), &before) != 0) RaiseErrno(errno);
  // The same rule as for saving: a file the user may not change is not changed.
  if (!UserMayWrite(*path, before)) Raise(PermissionDenied);

  errno = 0;
  if (WriteAll(file.get(), appended) && SysFdatasync(file.get()) == 0 && file.close()) return;
  const int error = errno ? errno : EIO;
  if (file.get() >= 0)
    (void)!SysFtruncate(file.get(), before.st_size);
  else
    (void)!truncate(path->c_str(), before.st_size);
  RaiseErrno(error);
}

Next FileSave(SharedState& state, const std::string& workFile, std::string& targetName) {
  if (!AskTargetName(state, targetName, "Enter drive/path and filename to save:", 40)) return BackToFileMenu(state);
  WriteRow1(state, "Saving to file ");
  WriteUtf8Text(targetName);
  if (!SaveWorkFileAs(workFile, targetName)) ShowDiskError(state);
  return BackToFileMenu(state);
}

Next MergeFileSave(SharedState& state, const std::string& workFile, std::string& targetName) {
  if (!AskTargetName(state, targetName, "Enter drive/path and filename to merge:", 41)) return BackToFileMenu(state);
  // Merging never creates a file.
  if (!FileExists(targetName)) {
    ShowDoesNotExist(state, targetName);
    return BackToFileMenu(state);
  }
  WriteRow1(state, "Appending to file ");
  WriteUtf8Text(targetName);
  AppendWorkFileTo(workFile, targetName);
  return BackToFileMenu(state);
}

}  // namespace sd
