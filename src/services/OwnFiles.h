// The program's own files of fixed name (SEARCH.CFG, TEMP.BIB, the printer's file "<port>.PRN"): names that
// anyone who may write the desk knows in advance, so nothing is ever written or truncated through a link or a
// file that another user put there, whatever the directory's mode and also when run by root.
//
// A symbolic link at such a name is followed only while each link is the user's own and the file it leads to is
// the user's own too: a dotfiles setup that links SEARCH.CFG to a file kept elsewhere keeps working, and only
// the user can have made it. A link of another user is refused. A file written from scratch is a new file
// renamed into place (FileReplacing.h), never rewritten in place: a file another user left at the name is
// replaced, not written, and further hard links part from it. A file appended to must be a regular file of the
// user's own with no further hard links.
#pragma once

#include <string>
#include <string_view>

#include "services/FileReplacing.h"

namespace sd {

// The target for replacing the program's own file at `path`: the user's own links followed to the user's own
// file. Raises failure 70 with words for a link of another user, or a link leading to another user's file.
ReplaceTarget OwnFileTarget(const std::string& path, OtherThanAFile other);

// Writes `bytes` as the program's own file at `path`: a copy renamed into place, never written in place.
void ReplaceOwnFile(const std::string& path, std::string_view bytes, OtherThanAFile other = OtherThanAFile::Refused);

// Opens the program's own file at `path` for appending (created when missing, never truncated), without
// blocking: its descriptor, or -1 with errno set when the open itself fails. Raises failure 70 with words for a
// link or a file of another user, a file with further hard links, or something other than a regular file.
int OpenOwnFileForAppending(const std::string& path);

}  // namespace sd
