// The five pull-down menus of the search program: their windows and entries as data, the value shown
// behind some entries, and the key handling shared by all of them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Terminal.h"
#include "shell/Program.h"

namespace sd {

struct PullDown {
  int left, top, right, bottom;  // window interior
  int itemColumn;
  std::vector<std::string_view> entries;  // entry k stands on row k + 2
};

extern const std::array<PullDown, MenuCount> PullDowns;

// The current value written behind an entry (1-based), or "" for entries without one.
std::string EntryValue(const ProgramState& state, int menu, int item);
// The first 19 characters of the external command with trailing spaces removed, then one space.
std::string CommandLabel(const std::string& externalCommand);
// The menu left or right of `menu` in the ring Search, File, Print, Options, Run-Programs.
int NeighbourMenu(int menu, int step);

// Draws the pull-down over the screen and runs its key loop until an action leads elsewhere.
Next OpenMenu(ProgramState& state, int menu);

// The quick-key help window; returns the key that closed it.
Key ShowQuickHelp(ProgramState& state);
// The memory check window, shown for about three seconds.
void ShowMemoryCheck(ProgramState& state);

}  // namespace sd
