// The part of a run's state that every subsystem reads and writes: the settings, the fixed texts of the menu
// bar, the two screen snapshots, the text store and the book table kept in it, and which error trap is active.
// Each subsystem keeps its own state beside it; the program's whole state holds them all.
#pragma once

#include <array>
#include <chrono>
#include <string>

#include "common/BookTable.h"
#include "common/FixedTexts.h"
#include "common/Settings.h"
#include "console/Screen.h"
#include "services/Printer.h"
#include "services/StringStore.h"

namespace sd {

enum class ActiveTrap { Shell, Editor };

struct SharedState {
  Settings settings;
  std::array<std::string, MenuCount> menuTitles;
  std::array<std::string, QuickHelpLineCount> quickHelpLines;
  std::string menuBarLine;
  ScreenBuffer ScreenBuffer1 = BlankScreenBuffer();
  ScreenBuffer ScreenBuffer2 = BlankScreenBuffer();
  FarStringStore store;
  BookTable books;
  ActiveTrap trap = ActiveTrap::Shell;
  // How long a printout may stall before it ends with "Printer Not Ready"; the run's own value (Program).
  std::chrono::milliseconds printerStallTimeout = DefaultPrinterStallTimeout;
};

}  // namespace sd
