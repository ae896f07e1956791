// The window the editor shows when one of its commands fails but the document can be kept: the look of the
// editor's error trap, a key to close it, and the screen as it was before.
#pragma once

#include <string>

#include "common/SharedState.h"

namespace sd {

// "Cannot find file " and the name for failure 53, else "  Error #  N  ", in the trap's window; waits for a
// key and restores the screen. The colours are MenuFg on MenuBg afterwards.
void ShowEditorFailure(SharedState& shared, int failureNumber, const std::string& name);

}  // namespace sd
