// The fixed texts of the shell screens: menu titles, the menu bar line, quick-key help lines, the title
// screen's program menu and the companion programs it starts.
#pragma once

#include <array>
#include <string_view>

namespace sd {

constexpr int MenuCount = 5;
extern const std::array<std::string_view, MenuCount> MenuTitleTexts;
// Where each title stands on row 1 with its leading space (also where its hot letter is painted).
extern const std::array<int, MenuCount> MenuTitleColumns;
extern const std::string_view MenuBarText;

constexpr int QuickHelpLineCount = 15;
// Line 6 (index 5) is built from the external command when the help is shown.
extern const std::array<std::string_view, QuickHelpLineCount> QuickHelpTexts;

constexpr int ProgramMenuCount = 6;
extern const std::array<std::string_view, ProgramMenuCount> ProgramMenuEntries;
// Entries 3-5 start these companion programs in place of this one.
extern const std::array<std::string_view, 3> CompanionPrograms;

extern const std::string_view MakerNotice;
extern const std::string_view ReleaseDate;
extern const std::string_view MainScreenBottomText;

}  // namespace sd
