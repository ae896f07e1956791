// The terminal description (terminfo entry) of TERM, asked before ncurses takes the terminal over.
#pragma once

namespace sd {

// True when TERM names a terminal description that exists and can place the cursor: without one the program
// cannot run, and a terminal that cannot place the cursor (TERM=dumb) would run it invisibly. The description
// is released again, so a refusal leaves nothing allocated.
bool CanDriveTerminal();

}  // namespace sd
