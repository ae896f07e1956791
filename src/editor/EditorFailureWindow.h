// The window of a failure that an editor command handles itself: the editor trap's look, but after a key the
// screen comes back and editing goes on with the document as it was.
#pragma once

#include <string>
#include <vector>

#include "common/SharedState.h"
#include "services/Failure.h"

namespace sd {

// "Cannot find file NAME" for failure 53, "  Error #  N: " and the failure's words for any other.
std::vector<std::string> EditorFailureRows(const Failure& failure, const std::string& name);
// The window with the rows; the caller waits for the key and puts the screen back.
void DrawEditorFailure(const SharedState& shared, const std::vector<std::string>& rows);
// The window for the failure; waits for a key, then restores the screen.
void ShowEditorFailure(SharedState& shared, const Failure& failure, const std::string& name);

}  // namespace sd
