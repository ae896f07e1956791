// Saving the document: the bytes of its lines, and the file written so that a failure leaves the old one.
#include "editor/SaveDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "editor/EditorDocument.h"
#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileReplacing.h"
#include "services/FileServices.h"
#include "services/RewriteInPlace.h"
#include "services/SystemCalls.h"

namespace sd {

namespace {

constexpr std::string_view LineEnd = "\r\n";

struct SaveTarget {
  std::string path;  // absolute; through a symbolic link, the file linked to
  mode_t mode = 0;
  bool exists = false;
  bool otherLinks = false;  // further hard links share the file: only writing it in place keeps them
};

SaveTarget SaveTargetFor(std::string_view name) {
  const auto resolved = ResolveForCreate(name);
  if (!resolved) Raise(PathNotFound);
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(*resolved, error);
  if (error) Raise(BadFileName);
  SaveTarget target{absolute.string(), NewFileMode()};
  struct stat existing;
  if (stat(target.path.c_str(), &existing) != 0) {
    if (errno != ENOENT) RaiseErrno(errno);
    return target;
  }
  // Renaming over a directory fails anyway, and over a device or FIFO it would remove the node.
  if (!S_ISREG(existing.st_mode)) Raise(PathFileAccessError);
  char real[PATH_MAX];
  if (!realpath(target.path.c_str(), real)) RaiseErrno(errno);
  target.path = real;
  target.mode = existing.st_mode & 07777;
  target.exists = true;
  target.otherLinks = existing.st_nlink > 1;
  if (!UserMayWrite(target.path, existing)) Raise(PermissionDenied);
  return target;
}

// A new, hidden file beside the target with the target's permissions; its descriptor, or -1 with errno set.
int CreateTemporaryBeside(const SaveTarget& target, std::string& name) {
  name = ParentOf(target.path) + "/." + BaseNameOf(target.path) + ".XXXXXX";
  const int fd = SysMakeTemporary(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  if (fchmod(fd, target.mode) != 0) {
    const int error = errno;
    SysClose(fd);
    unlink(name.c_str());
    errno = error;
    return -1;
  }
  return fd;
}

// The rename is made durable too, as far as the directory lets itself be synced.
void SyncDirectoryOf(const std::string& path) {
  Descriptor directory(OpenRetrying(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) (void)SysFsync(directory.get());
}

}  // namespace

std::string DocumentBytes(const SharedState& shared, const EditorState& editor) {
  std::string bytes;
  const int last = std::min(editor.EndLine - 1, MaxDocumentLines);
  for (int line = 1; line <= last; ++line) {
    // Every line as it stands, the page-break marker line too: a loaded form feed is saved as the marker.
    bytes += LineText(shared, editor, line);
    bytes += LineEnd;
  }
  return bytes;
}

void SaveDocumentAs(std::string_view name, std::string_view bytes) {
  const SaveTarget target = SaveTargetFor(name);
  if (target.otherLinks) return RewriteInPlace(target.path, bytes);
  std::string temporary;
  errno = 0;
  Descriptor file(CreateTemporaryBeside(target, temporary));
  if (file.get() < 0) {
    // The directory takes no new file: an existing target can still be written where it lies.
    if (target.exists) return RewriteInPlace(target.path, bytes);
    RaiseFailedCall(errno);
  }
  errno = 0;
  const bool written = WriteAll(file.get(), bytes) && SysFsync(file.get()) == 0 && file.close();
  const int error = errno;
  if (written && SysRename(temporary.c_str(), target.path.c_str()) == 0) {
    SyncDirectoryOf(target.path);
    return;
  }
  const int renameError = errno;
  unlink(temporary.c_str());
  if (!written) RaiseFailedCall(error);
  // A complete copy that cannot be renamed into place (the target is a mount point, say) goes in place.
  if (target.exists) return RewriteInPlace(target.path, bytes);
  RaiseFailedCall(renameError);
}

}  // namespace sd
