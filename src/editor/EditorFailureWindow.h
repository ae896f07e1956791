// The window of a failure that an editor command handles itself: the editor trap's window, shown until a key,
// after which the screen comes back and editing goes on with the document as it was.
#pragma once

#include <string>

#include "common/SharedState.h"

namespace sd {

// "Cannot find file " and the name for failure 53, "  Error #  N  " for any other.
void ShowEditorFailure(SharedState& shared, int failureNumber, const std::string& name);

}  // namespace sd
