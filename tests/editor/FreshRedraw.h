// The editor's screen drawn afresh from its state alone, and the comparison with the screen the editor built
// key by key: the two must agree in every cell, colour and the cursor whenever the line field waits for a key.
#pragma once

#include <optional>
#include <string>

#include "common/SharedState.h"
#include "console/Screen.h"
#include "editor/EditorState.h"

namespace sd::test {

// The screen a fresh drawing of the state shows while the line field waits: the status or prompt row, the
// header and the page, with the field as it stands. The prompt's label is taken from the screen given when
// it shows one of the editor's prompts, since the state does not keep it.
Screen FreshEditorScreen(const SharedState& shared, const EditorState& editor, const Screen& shown);

// The first difference between the screen shown and a fresh drawing ("row 4 column 80: ..."), or none.
std::optional<std::string> RedrawDifference(const SharedState& shared, const EditorState& editor,
                                            const Screen& shown);

}  // namespace sd::test
