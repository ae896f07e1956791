// One printout on the printer port, as every part of the program prints: the search results, the order form,
// a form feed, the editor's document and blocks.
#pragma once

#include <functional>

#include "common/SharedState.h"
#include "services/Printer.h"

namespace sd {

// Opens the printer port, lets `print` write, closes it. A printer that takes nothing for the stall limit
// (printerStallTimeout) ends the printout with the "Printer Not Ready" window over ScreenBuffer1 (false). Keys typed while printing
// are dropped on every way out, so none acts afterwards. Other failures are raised.
bool Printout(SharedState& shared, const std::function<void(PrinterOutput&)>& print);

}  // namespace sd
