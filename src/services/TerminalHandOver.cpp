// The registered terminal.
#include "services/TerminalHandOver.h"

namespace sd {

namespace {
TerminalHandOver* registered = nullptr;
}  // namespace

TerminalHandOver* CurrentTerminalHandOver() { return registered; }
void SetTerminalHandOver(TerminalHandOver* terminal) { registered = terminal; }

}  // namespace sd
