// The editor's built-in texts: the help index entries, the header row, the page-break marker and the lists of
// the miracles and the parables shown while their reference files load.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sd {

constexpr int EditorHelpCount = 32;
// The key bindings of the help index, shown in pairs (entries 1 and 2 on its first row, and so on).
extern const std::array<std::string_view, EditorHelpCount> EditorHelpTable;

// Row 2 of the editor: the title between double lines, exactly 80 characters.
extern const std::string EditorHeaderText;

// The line that stands for a form feed in a document: 12 characters.
extern const std::string PageBreakText;

constexpr int ReferenceListCount = 19;
extern const std::array<std::string_view, ReferenceListCount> MiraclesList;
extern const std::array<std::string_view, ReferenceListCount> ParablesList;

}  // namespace sd
