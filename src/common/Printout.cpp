// One printout.
#include "common/Printout.h"

#include "common/MessageWindow.h"
#include "console/Console.h"
#include "services/Failure.h"

namespace sd {

// Runs one print job and turns a device timeout into a message and false, while other failures
// pass on to the caller. The close stands inside the try, so a Failure it raises is treated like
// one from printing.
bool Printout(SharedState& shared, const std::function<void(PrinterOutput&)>& print) {
  try {
    PrinterOutput printer(shared.settings.printerPort, shared.printerStallTimeout);
    print(printer);
    printer.close();
  } catch (const Failure& failure) {
    DiscardTypeAhead();
    if (failure.number() != DeviceTimeout) throw;
    RestoreScreen(shared.ScreenBuffer1);
    ShowPrinterNotReady(shared);
    return false;
  }
  DiscardTypeAhead();
  return true;
}

}  // namespace sd
