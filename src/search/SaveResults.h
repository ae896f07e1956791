// Taking the results of the last search further: File-Save copies the work file (the instance's, "{PRNSYS}.FIL"
// or the one it keeps apart) to a file the user names, Merge File-Save appends it to an existing file. Both
// prompts share the one target name of the run (ProgramState::saveTargetName).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Navigation.h"
#include "common/SharedState.h"

namespace sd {

// File entry 1 and File entry 2; afterwards the File menu is open.
Next FileSave(SharedState& shared, const std::string& workFile, std::string& targetName);
Next MergeFileSave(SharedState& shared, const std::string& workFile, std::string& targetName);

// Replaces (or creates) the named file with a copy of the work file named first that keeps its modification time. The old
// file is replaced only once the copy is complete, so a failure never leaves it truncated. True when done
// (also when the name is the work file itself, which already holds the copy); false on any failure.
bool SaveWorkFileAs(std::string_view workFile, std::string_view name);

// Appends every line of the work file named first, its first included, to the existing named file, each line ended by
// CR LF. On a failure the file is cut back to its old length and the failure is raised: a missing work file
// is failure 53; an empty work file appends nothing.
void AppendWorkFileTo(std::string_view workFile, std::string_view name);

// The lines of a text: a line ends at CR (an LF right behind it is skipped) or at a lone LF; a last line
// without a line end counts too, so an empty text has no lines.
std::vector<std::string> SplitTextLines(std::string_view bytes);
// The whole content of the named file (resolved as DOS names are); failures raised, 53 for a missing file.
std::string ReadWholeFile(std::string_view name);

}  // namespace sd
