// A directory of the importer's files replaced whole: the new files are written into a new directory beside the
// target, which then takes the target's place in one step, so the target holds the old files or the new ones and
// never a mix, whatever stops the writing (a failure, a full disk, a kill).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace sd::tools {

// Whether a name in the target directory is one of the files the tool writes there.
using OwnEntry = std::function<bool(std::string_view name)>;

class NewDirectory {
 public:
  // Before anything is read or written: checks that the target is a directory the user may write, holding only
  // the tool's own files (as `isOwn` tells), or that it can be made; and removes what earlier runs that were
  // stopped left beside it. A symbolic link to the target is followed and stays. Throws ToolError saying why the
  // target cannot be replaced.
  NewDirectory(const std::filesystem::path& target, OwnEntry isOwn);
  // Removes the new directory (after putInPlace, the old files it then holds), and the target's parents that
  // make() made when the new directory never took the target's place.
  ~NewDirectory();
  NewDirectory(const NewDirectory&) = delete;
  NewDirectory& operator=(const NewDirectory&) = delete;

  // Makes the new directory, hidden beside the target (and the target's missing parents), and returns where the
  // new files are written.
  const std::filesystem::path& make();
  // The new directory takes the target's place, with the target's permissions; the old files go.
  void putInPlace();

 private:
  std::filesystem::path target_;
  OwnEntry isOwn_;
  std::filesystem::path path_;
  std::filesystem::path firstMadeParent_;  // the outermost parent make() made, if any
  bool placed_ = false;
  int lock_ = -1;  // held open and locked while the directory is being written
};

// The path itself when it is there, else the nearest of its parents that is ("." when none of a relative path's
// parents is): where a missing directory would be made.
std::filesystem::path NearestExisting(const std::filesystem::path& path);

// The name prefix of a target's new directories, in the target's parent: ".WEB.import-".
std::string NewDirectoryPrefix(const std::filesystem::path& target);

}  // namespace sd::tools
