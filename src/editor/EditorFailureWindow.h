// The window a file command of the editor shows when it fails: the look of the editor's error trap, but the
// document stays and editing goes on after a key.
#pragma once

#include <string>

#include "common/SharedState.h"

namespace sd {

// "Cannot find file " and the name for failure 53, "  Error #  N  " for any other; waits for a key and puts
// the screen back as it was.
void ShowEditorFailure(SharedState& shared, int failureNumber, const std::string& name);

}  // namespace sd
