// The notice at the start of a run that names the recovery copies an earlier run left: the old bytes of files
// whose save in place was cut short, and documents unsaved when the program was ended, kept beside their files
// (or in the desk or the temporary directory).
#pragma once

#include <string>
#include <vector>

#include "common/SharedState.h"

namespace sd {

// Shows where the copies are, in a window over the screen, and waits for a key; nothing when there are none.
// Long paths take several rows; copies beyond what the window holds are counted.
void ShowRecoveryNotice(SharedState& state, const std::vector<std::string>& copies);

}  // namespace sd
