// Directory search by DOS wildcard pattern over one directory, the found entry's details, and the current
// directory. One search at a time: each FindFirstFile ends the previous search.
#pragma once

#include <string>
#include <string_view>

namespace sd {

enum FileAttribute : int {
  ReadOnlyAttribute = 1,
  HiddenAttribute = 2,
  SystemAttribute = 4,
  VolumeLabelAttribute = 8,
  DirectoryAttribute = 16,
  ArchiveAttribute = 32,
};

// 0 when an entry was found; 2 no such file, 3 path not found, 18 no more files; -1 for an empty pattern.
void FindFirstFile(std::string_view pattern, int attributeMask, int& result);
// 0 when a further entry was found; 18 when there are no more.
void FindNextFile(int& result);
// Writes the found name over the start of the text (at least 12 characters; a longer Unix name extends it)
// and sets length to the name's length; length -1 and nothing written when the text is shorter than 12.
void FoundName(std::string& name, int& length);

// The current directory of the current drive as an absolute Unix path, without drive letter and without
// leading or trailing "/", followed by a NUL; length 0 for the root directory. A path longer than the text
// extends it.
void CurrentDirectory(std::string& directory, int& length);

// DOS wildcard match on a name ("*" ends the name or extension part, "?" one character), case-insensitive.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace sd
