// The rows of the search program's pull-down menus (PullDowns) and running an entry by its place.
#pragma once

#include <optional>

#include "shell/Program.h"

namespace sd {

// Runs entry `item` (1-based) of `menu`. Returns where to go next; nullopt when the menu stays open as it is
// (the form feed).
std::optional<Next> RunMenuEntry(ProgramState& state, int menu, int item);

}  // namespace sd
