// Printing: the results of the last search with a heading and page breaks (Print entry 1), and the order
// form "ORDER.FRM" (Print entry 2). Both run after the printer check has found the printer ready.
#pragma once

#include "shell/Program.h"

namespace sd {

// Afterwards the Print menu is open.
Next PrintSearchFile(ProgramState& state);
// Afterwards the Print menu is open; when "ORDER.FRM" is missing, its window and then the File menu.
Next PrintOrderForm(ProgramState& state);

inline constexpr const char* OrderFormName = "ORDER.FRM";

}  // namespace sd
