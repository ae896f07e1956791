// Replacing a file by a complete new copy. The bytes go to a temporary file beside the target, are made durable
// and renamed over it, so a failure at any step leaves the old file as it was. Where a copy cannot be renamed
// over the target (a file with further hard links, which the rename would part from the new content; a
// directory that takes no new file; a target the rename cannot replace), the target is rewritten in place with
// its old bytes kept for a failure. Also what the replacement needs to know of the file and its directory.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <functional>
#include <string>
#include <string_view>

namespace sd {

// What stands at the target's name when it is no regular file: a file the user names must be one (renaming over
// a directory fails, over a device or FIFO it would remove the node instead of writing to it), while a file of
// the program's own replaces whatever took its name.
enum class OtherThanAFile { Refused, Replaced };

// Where the copy goes and with which permissions: an existing file is replaced where it really lies (through a
// symbolic link, the file linked to) and keeps its permissions; a new file gets the usual ones, also one that a
// dangling link names, which is made where the link points. A link planted by someone else in a directory
// that everyone may write (/tmp) is not followed: failure 70, as the kernel refuses to open through it.
struct ReplaceTarget {
  std::string path;  // absolute, so the name is never read as a DOS name a second time
  mode_t mode = 0;
  bool exists = false;      // an existing regular file, which can also be rewritten in place
  bool otherLinks = false;  // further hard links share the file: only writing it in place keeps them
  bool writable = true;     // the user could change the existing file (UserMayWrite)
  dev_t device = 0;         // the existing file's identity
  ino_t inode = 0;
};

// The target at a path (already resolved as DOS names are); raises 75 for something other than a file under
// the Refused rule, the failure of its errno when it cannot be looked at.
ReplaceTarget ReplaceTargetAt(const std::string& path, OtherThanAFile other = OtherThanAFile::Refused);
// The same for a DOS-style name, resolved for creating: 76 when its drive does not exist.
ReplaceTarget ReplaceTargetFor(std::string_view name);

// Writes `bytes` as the target's new content, made durable with the rename that puts it in place; with
// `modified`, the file gets that modification time. Raises the failure of the step that failed and leaves an
// existing file as it was, no temporary file behind; a target the user may not write is refused with 70. The
// temporary copies that earlier saves of the file left (killed before their rename) are removed.
// With InPlace::Never (the importer's book files) the file is only ever replaced by a renamed copy: further hard
// links part from it, and where no copy can be made or renamed the failure is raised.
enum class InPlace { WhereNeeded, Never };
void ReplaceFile(const ReplaceTarget& target, std::string_view bytes, const timespec* modified = nullptr,
                 InPlace inPlace = InPlace::WhereNeeded);

// The file that the path names through symbolic links as its last part, also one that a link names but that
// does not exist yet (a dangling link's file is made where it points). `check` sees each link before it is
// followed and raises when it may not be.
using LinkCheck = std::function<void(const std::string& link, const struct stat& info)>;
std::string LinkedFile(std::string path, const LinkCheck& check);

// A replacement written in pieces, as they come (the flushes of a search): the temporary copy beside the target
// is made at once and takes each piece; commit() makes it durable and renames it over the target. One dropped
// before its commit is removed, the target left as it was. The target is only ever replaced by the renamed copy
// (as with InPlace::Never), and one the user may not write is refused with 70 before anything is made.
class PiecewiseReplacement {
 public:
  explicit PiecewiseReplacement(const ReplaceTarget& target);
  ~PiecewiseReplacement();
  PiecewiseReplacement(const PiecewiseReplacement&) = delete;
  PiecewiseReplacement& operator=(const PiecewiseReplacement&) = delete;
  // Appends the bytes; raises the failure of the write.
  void write(std::string_view bytes);
  // Puts the copy in place; raises the failure of the step that failed, the copy removed.
  void commit();

 private:
  void abandon();
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
};

// The mode a new file gets: 0666 less the process's umask.
mode_t NewFileMode();

// Whether the user could change the existing file in place. Renaming a copy over it needs only the
// directory's permission, so this is asked first: a file the user may not write is never replaced. For root,
// who may write anything, the permission bits of the owner, group or others decide, so a read-only file stays
// read-only for every user.
bool UserMayWrite(const std::string& path, const struct stat& info);

}  // namespace sd
