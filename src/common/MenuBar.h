// Row 1 of the search program: the menu bar line with the hot letters of the five titles.
#pragma once

#include "common/SharedState.h"

namespace sd {

// The menu bar line with the hot letters of the five titles in the first-letter colour.
void RedrawMenuBar(const SharedState& shared);

}  // namespace sd
