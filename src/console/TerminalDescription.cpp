// Asking terminfo about TERM without starting ncurses' screen. Kept apart: term.h defines a macro for every
// capability name (tone, lines, columns, ...).
#define NCURSES_WIDECHAR 1
#include "console/TerminalDescription.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace sd {

bool CanDriveTerminal() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  const char* address = tigetstr("cup");
  const bool canPlaceCursor = address != nullptr && address != reinterpret_cast<char*>(-1) && *address != '\0';
  del_curterm(cur_term);
  return canPlaceCursor;
}

}  // namespace sd
