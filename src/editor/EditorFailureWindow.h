// The window of a failure that an editor command handles itself: the editor trap's look, but after a key the
// screen comes back and editing goes on with the document as it was.
#pragma once

#include <string>

#include "common/SharedState.h"

namespace sd {

// "Cannot find file NAME" for failure 53, "  Error #  N  " for any other.
std::string EditorFailureMessage(int failureNumber, const std::string& name);
// The window with the message; the caller waits for the key and puts the screen back.
void DrawEditorFailure(const SharedState& shared, const std::string& message);
// The window for the failure; waits for a key, then restores the screen.
void ShowEditorFailure(SharedState& shared, int failureNumber, const std::string& name);

}  // namespace sd
