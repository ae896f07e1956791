// Printing: the results of the last search with a heading and page breaks (Print entry 1), and the order
// form "ORDER.FRM" (Print entry 2). Both run after the printer check has found the printer ready.
#pragma once

#include <functional>
#include <string_view>

#include "common/Navigation.h"
#include "common/Printout.h"
#include "common/SharedState.h"
#include "search/SearchState.h"

namespace sd {

// The heading of a search printout, from the work file's first line: "Search String: " and the two patterns
// of a word search, blanks only after a chapter-and-verse lookup. Without such a line, the search in memory.
std::string PrintoutHeading(std::string_view firstLine, const SearchState& search);

// Afterwards the Print menu is open.
Next PrintSearchFile(SharedState& shared, const SearchState& search);
// Afterwards the Print menu is open; when "ORDER.FRM" is missing, its window and then the File menu.
Next PrintOrderForm(SharedState& shared);

inline constexpr const char* OrderFormName = "ORDER.FRM";

}  // namespace sd
