// Signal actions the program and its tools share: telling an action that runs a handler from the default and
// ignoring ones, and the file-size limit (ulimit -f) turned from a signal that ends the process into a write that
// fails with EFBIG, which the writer reports as any failed write.
#pragma once

#include <signal.h>

namespace sd {

// True when the action runs a function, rather than the default action or ignoring the signal.
bool IsHandler(const struct sigaction& action);

// Catches SIGXFSZ with a handler that does nothing, unless a handler is there already: a write past the limit
// then fails with EFBIG instead of ending the process with the file half written. Caught rather than ignored, so
// programs started from this process begin with the usual disposition.
void LetWritesPastTheSizeLimitFail();

}  // namespace sd
