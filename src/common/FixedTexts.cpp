// The shell's built-in texts.
#include "common/FixedTexts.h"

namespace sd {

// Holds the constant wording of the shell's screens, as tables that code elsewhere reads by index.
// The tables depend on each other by position: a title, its column and the bar text must change
// together, because the titles are painted over the bar.
const std::array<std::string_view, MenuCount> MenuTitleTexts{" Search ", " File ", " Print ", " Options ",
                                                             " Run-Programs "};
// The bar text has its S of "Search" at column 6, so " Search " stands at 5, where its leading
// space falls on the bar's own space.
const std::array<int, MenuCount> MenuTitleColumns{5, 14, 21, 29, 39};
const std::string_view MenuBarText =
    "     Search   File   Print   Options   Run-Programs             F1 = Quick Help ";

const std::array<std::string_view, QuickHelpLineCount> QuickHelpTexts{
    "F1  = Quick-Key Help Screen",
    "F2  = Toggle Data Drive",
    "F3  = Scroll-Desk Editor",
    "F4  = Toggle Display On/Off",
    "F5  = View/Edit Search File",
    "F6  = Shell ",
    "F7  = Change Case Search",
    "F8  = Interactive Workbook",
    "F9  = Chapter & Verse Search",
    "F10 = Word/Phrase Search",
    "Esc = Exit To DOS",
    "Alt-F1 = Quick Exit To DOS",
    "Alt-F2 = Scroll Desk Main Menu",
    "Alt-F3 = Memory Check",
    "Alt-C  = Toggle Compare Drive",
};

// Entry n is at index n - 1.
const std::array<std::string_view, ProgramMenuCount> ProgramMenuEntries{
    "1. W O R D  Search Program", "2. View Search Editor",   "3. Subject Study Manager",
    "4. Subject Study Creator",   "5. Interactive Workbook", "6. Quit & Return to DOS",
};

// Index is the entry number minus 3: entry 4 starts index 1, "SUBBLD.EXE".
const std::array<std::string_view, 3> CompanionPrograms{"SUBJECT.EXE", "SUBBLD.EXE", "WB.EXE"};

const std::string_view MakerNotice = "Scroll-Desk Studies ";  // 20 columns from (14, 11)
const std::string_view ReleaseDate = "JUNE 1, 1990";
const std::string_view MainScreenBottomText = " Scroll-Desk 5.0  *  W O R D  Search ";

}  // namespace sd
