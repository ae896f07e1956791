// The rows of the search program's pull-down menus (PullDowns), and running an entry by its place or by what
// it does.
#pragma once

#include <optional>

#include "shell/Program.h"
#include "shell/PullDownMenus.h"

namespace sd {

// Runs entry `item` (1-based) of `menu`. Returns where to go next; nullopt when the menu stays open as it is
// (the form feed).
std::optional<Next> RunMenuEntry(ProgramState& state, int menu, int item);

// The entry that does `action`, wherever it stands in the menus; null when no entry does.
const MenuEntry* EntryFor(MenuAction action);
// The entry a function key F2-F10 (its extended code) runs from any menu; null when the key runs none.
const MenuEntry* EntryOfQuickKey(int code);

// Runs the entry that does `action`, as RunMenuEntry does; nullopt also when no entry does it.
std::optional<Next> RunMenuAction(ProgramState& state, MenuAction action);

}  // namespace sd
