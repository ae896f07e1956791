// Writing the editor's document to a file: its lines in the form its file came in, and the file replaced only
// by a complete copy.
#pragma once

#include <string>
#include <string_view>

#include "common/SharedState.h"
#include "editor/EditorState.h"

namespace sd {

// The bytes of the document's lines 1 to EndLine - 1 in the form of its file, trailing spaces kept: in the
// program's own form code page 437, each line with CR LF behind it; a UTF-8 file's document as UTF-8 (with its
// byte-order mark if it had one), an LF file's with LF, and the last line without a line end when the file's
// had none. A page-break line is written as the marker text it holds (a file line of a lone form feed became
// that marker when it was loaded).
std::string DocumentBytes(const SharedState& shared, const EditorState& editor);

// Writes the bytes as the named file (a DOS-style name, resolved as every name is) by ReplaceFile, or raises the
// failure and leaves an existing file as it was. A target the user may not write (for root: by its permission
// bits) is refused with failure 70; a directory, FIFO or device of that name with failure 75.
void SaveDocumentAs(std::string_view name, std::string_view bytes);

}  // namespace sd
