// File-Save and Merge File-Save: the prompts on row 1, the copy of the work file to the named file, and the
// appending of its lines to an existing file.
#include "search/SaveResults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>
#include <algorithm>

#include "console/Console.h"
#include "common/MessageWindow.h"
#include "console/InputField.h"
#include "search/SearchState.h"
#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileReplacing.h"
#include "services/FileServices.h"
#include "services/RewriteInPlace.h"
#include "services/SystemCalls.h"
#include "services/Text.h"
#include "common/MenuBar.h"

namespace sd {

namespace {

constexpr int TargetNameWidth = 30;

// Where the copy is written and with which permissions: an existing file is replaced where it really lies
// (through a symbolic link, the file linked to) and keeps its permissions; a new file gets the usual ones.
struct SaveTarget {
  std::string path;  // absolute, so the name is never read as a DOS name a second time
  mode_t mode = 0;
  bool exists = false;
  bool otherLinks = false;  // further hard links share the file: only writing it in place keeps them
};

std::optional<SaveTarget> SaveTargetFor(std::string_view name, const struct stat& work) {
  const auto resolved = ResolveForCreate(name);
  if (!resolved || CutAtNul(name).empty()) return std::nullopt;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(*resolved, error);
  if (error) return std::nullopt;
  SaveTarget target{absolute.string(), NewFileMode()};
  struct stat existing;
  if (stat(target.path.c_str(), &existing) != 0) {
    if (errno != ENOENT) return std::nullopt;
    return target;
  }
  // Only a plain file is replaced: renaming over a directory fails anyway, and over a device or pipe it would
  // remove the device node instead of writing to it.
  if (!S_ISREG(existing.st_mode)) return std::nullopt;
  if (existing.st_dev == work.st_dev && existing.st_ino == work.st_ino) {
    target.path.clear();  // the work file itself
    return target;
  }
  char real[PATH_MAX];
  if (!realpath(target.path.c_str(), real)) return std::nullopt;
  target.path = real;
  target.mode = existing.st_mode & 07777;
  target.exists = true;
  target.otherLinks = existing.st_nlink > 1;
  if (!UserMayWrite(target.path, existing)) return std::nullopt;
  return target;
}

// A new, hidden file beside the target, for the copy to be completed in before it replaces the target.
std::optional<std::string> CreateTemporaryBeside(const SaveTarget& target) {
  std::string name = ParentOf(target.path) + "/." + BaseNameOf(target.path) + ".XXXXXX";
  const int fd = SysMakeTemporary(name.data(), O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  bool ready = fchmod(fd, target.mode) == 0;
  if (SysClose(fd) != 0) ready = false;
  if (!ready) {
    unlink(name.c_str());
    return std::nullopt;
  }
  return name;
}

// Makes the file's bytes durable; a delayed write error shows up here rather than after the rename.
bool SyncFile(const std::string& path) {
  Descriptor file(OpenRegularFile(path, O_RDONLY));
  return file.get() >= 0 && SysFsync(file.get()) == 0 && file.close();
}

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
  ShowMessage(state, {{20, 11, 61, 13}, WindowOptions::Plain, 12, 21}, targetName + " DOES NOT EXIST!  TRY AGAIN.");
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
  std::string bytes;
  char buffer[65536];
  for (;;) {
    errno = 0;
    const ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RaiseFailedCall(errno);
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

// Writes the copy straight into the target, as the user asked, where a copy beside it cannot replace it.
// The errors of a directory where no new file may be made, as against a disk that is full.
bool DirectoryRefusesNewFiles(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// An existing target gets the work file's bytes and date where it lies, its old bytes put back if that fails;
// a new one is a plain copy, removed again if it is not complete.
bool SaveInPlace(const SaveTarget& target, const struct stat& work) {
  if (!target.exists) {
    if (CopyFile(WorkFileName, target.path) == 0 && SyncFile(target.path)) return true;
    unlink(target.path.c_str());
    return false;
  }
  try {
    RewriteInPlace(target.path, ReadWholeFile(WorkFileName), &work.st_mtim);
    return true;
  } catch (const Failure&) {
    return false;
  }
}

// The copy is made in a temporary file beside the target and renamed over it only when complete, so a full
// disk or a failed read leaves an existing file as it was (and no partial file behind). Where that cannot
// work, the target is written in place: a directory that takes no new file, or a target with further hard
// links, which the rename would part from the new content.
bool SaveWorkFileAs(std::string_view name) {
  const auto workPath = ResolveExisting(WorkFileName);
  struct stat work;
  if (!workPath || stat(workPath->c_str(), &work) != 0 || !S_ISREG(work.st_mode)) return false;
  const auto target = SaveTargetFor(name, work);
  if (!target) return false;
  // Saving the work file onto itself: it already is the copy, with its own date and time.
  if (target->path.empty()) return true;
  if (target->otherLinks) return SaveInPlace(*target, work);
  errno = 0;
  const auto temporary = CreateTemporaryBeside(*target);
  // Only a directory that refuses new files sends the copy in place: a full disk must not cut the target.
  if (!temporary) return DirectoryRefusesNewFiles(errno) && SaveInPlace(*target, work);
  // CopyFile gives the copy the work file's modification time; the rename keeps it.
  const bool copied = CopyFile(WorkFileName, *temporary) == 0 && SyncFile(*temporary);
  errno = 0;
  if (copied && SysRename(temporary->c_str(), target->path.c_str()) == 0) return true;
  const int renameError = errno;
  unlink(temporary->c_str());
  // A complete copy that cannot be renamed into place (the target is a mount point, say) goes in place.
  return copied && (renameError == EXDEV || renameError == EBUSY) && SaveInPlace(*target, work);
}

// The work file is read whole before the target is opened: merging it into itself appends one copy and ends,
// and a missing work file fails before anything is written. A failure while appending cuts the target back
// to its old length, so it is left as it was.
void AppendWorkFileTo(std::string_view name) {
  std::string appended;
  for (const std::string& line : SplitTextLines(ReadWholeFile(WorkFileName))) {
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

Next FileSave(SharedState& state, std::string& targetName) {
  if (!AskTargetName(state, targetName, "Enter drive/path and filename to save:", 40)) return BackToFileMenu(state);
  WriteRow1(state, "Saving to file " + targetName);
  if (!SaveWorkFileAs(targetName)) ShowDiskError(state);
  return BackToFileMenu(state);
}

Next MergeFileSave(SharedState& state, std::string& targetName) {
  if (!AskTargetName(state, targetName, "Enter drive/path and filename to merge:", 41)) return BackToFileMenu(state);
  // Merging never creates a file.
  if (!FileExists(targetName)) {
    ShowDoesNotExist(state, targetName);
    return BackToFileMenu(state);
  }
  WriteRow1(state, "Appending to file " + targetName);
  AppendWorkFileTo(targetName);
  return BackToFileMenu(state);
}

}  // namespace sd
