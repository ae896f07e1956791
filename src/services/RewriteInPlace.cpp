// Rewriting a file in place with its old bytes kept: in a recovery copy until the new bytes are durable, and
// put back into the file when the new ones do not all arrive.
#include "services/RewriteInPlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/RecoveryCopies.h"
#include "services/SystemCalls.h"

namespace sd {

namespace {

bool WriteFrom(int fd, off_t offset, std::string_view bytes) {
  return lseek(fd, offset, SEEK_SET) == offset && WriteAll(fd, bytes);
}

// The old bytes take no more room than they had, so putting them back does not need the room that ran out.
// A descriptor already closed (the close was the step that failed) is opened again for it. True when the file
// holds its old bytes again, durably.
bool PutBack(Descriptor& file, const std::string& path, const std::string& old) {
  Descriptor reopened(file.get() >= 0 ? -1 : OpenRegularFile(path, O_WRONLY | O_CLOEXEC));
  const int fd = file.get() >= 0 ? file.get() : reopened.get();
  if (fd < 0) return false;
  return WriteFrom(fd, 0, old) && SysFtruncate(fd, static_cast<off_t>(old.size())) == 0 && SysFsync(fd) == 0;
}

}  // namespace

void RewriteInPlace(const std::string& path, std::string_view bytes, const timespec* modified) {
  Descriptor file(OpenRegularFile(path, O_RDWR | O_CLOEXEC));
  if (file.get() < 0) RaiseFailedCall(errno);
  errno = 0;
  const std::optional<std::string> old = ReadAll(file.get());
  if (!old) RaiseFailedCall(errno);
  const std::vector<std::string> places = RecoveryPlaces(path);
  for (const std::string& place : places) RemoveLeftTemporaryCopies(place, BaseNameOf(path));
  // Killed from here on, the user finds the old bytes in the copy that the note names.
  const KeptOldBytes kept = KeepOldBytes(places, BaseNameOf(path), *old);
  errno = 0;
  bool written = WriteFrom(file.get(), 0, bytes) && SysFtruncate(file.get(), static_cast<off_t>(bytes.size())) == 0;
  if (written && modified) {
    const timespec times[2] = {{0, UTIME_OMIT}, *modified};
    (void)futimens(file.get(), times);
  }
  if (written && SysFsync(file.get()) == 0 && file.close()) return DiscardOldBytes(kept);
  const int error = errno;
  // A first write that took nothing left the file as it was. Otherwise the old bytes go back; where even they
  // cannot, the copy stays for the user and is named at the next start.
  const bool untouched = !written && file.get() >= 0 && lseek(file.get(), 0, SEEK_CUR) == 0;
  if (untouched || PutBack(file, path, *old)) DiscardOldBytes(kept);
  RaiseFailedCall(error);
}

}  // namespace sd
