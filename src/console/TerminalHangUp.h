// The end a hang-up asks for: a SIGHUP or SIGTERM, or a terminal that is gone, met while the program waits for
// a key. Thrown from the key wait and caught only at the top of the program, which keeps a changed document and
// then ends as the signal ends a program. It is no Failure and no std::exception, so nothing on the way takes it
// for an ordinary error; code on the way that holds something unfinished (the line being edited) adds it and
// throws it on.
#pragma once

namespace sd {

struct TerminalHangUp {
  int signalNumber;  // SIGHUP for a terminal that is gone
};

}  // namespace sd
