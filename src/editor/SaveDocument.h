// Writing the editor's document to a file: its lines as CR LF lines, and the file replaced only by a complete
// copy.
#pragma once

#include <string>
#include <string_view>

#include "common/SharedState.h"
#include "editor/EditorState.h"

namespace sd {

// The bytes of the document's lines 1 to EndLine - 1, each with CR LF behind it, trailing spaces kept. A
// page-break line is written as the marker text it holds (a file line of a lone form feed became that marker
// when it was loaded).
std::string DocumentBytes(const SharedState& shared, const EditorState& editor);

// Writes the bytes as the named file (a DOS-style name, resolved as every name is) by ReplaceFile, or raises the
// failure and leaves an existing file as it was. A target the user may not write (for root: by its permission
// bits) is refused with failure 70; a directory, FIFO or device of that name with failure 75.
void SaveDocumentAs(std::string_view name, std::string_view bytes);

}  // namespace sd
