// Reading a file into the editor's document: a place-holder that reads nothing until the file commands come.
#include "editor/LoadLines.h"

namespace sd {

void LoadLines(SharedState&, EditorState&, const std::string&) {}

}  // namespace sd
