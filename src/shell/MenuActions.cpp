// The entries of the pull-down menus, one row each: label, the value shown behind it, quick key and action.
#include "shell/MenuActions.h"

#include "common/FixedTexts.h"
#include "console/Console.h"
#include "console/Cp437.h"
#include "console/Keys.h"
#include "search/ChapterVerse.h"
#include "search/TranslationRecord.h"
#include "search/PrintResults.h"
#include "search/SaveResults.h"
#include "search/WordSearch.h"
#include "services/Processes.h"
#include "shell/ColourMenu.h"
#include "shell/Options.h"
#include "shell/PullDownMenus.h"
#include "shell/StartUpOptions.h"
#include "shell/Startup.h"
#include "shell/TitleScreen.h"

namespace sd {

namespace {

using Result = std::optional<Next>;

// Indexed by caseMode - 1: mode 1 shows "Sensitive" and mode 4 "Mixed Case".
constexpr std::array<std::string_view, 4> CaseModeNames{"Sensitive", "UPPER CASE", "lower case", "Mixed Case"};

// The printing entries run only with the printer ready; otherwise the Print menu opens again.
template <Next (*Print)(ProgramState&)>
Result WhenPrinterReady(ProgramState& state) {
  if (!PrinterCheck(state)) return Next{Place::Menu, PrintMenu};
  return Print(state);
}

// WhenPrinterReady takes a function of the state alone as its template argument, so this wrapper
// supplies the search request as the second argument.
Next PrintSearchFileEntry(ProgramState& state) { return PrintSearchFile(state, state.search); }
Next PrintOrderFormEntry(ProgramState& state) { return PrintOrderForm(state); }

// Makes the printer check itself instead of going through WhenPrinterReady, which needs a function
// returning a Next: after the feed there is no place to go to, and the result is empty.
Result FormFeedEntry(ProgramState& state) {
  if (!PrinterCheck(state)) return Next{Place::Menu, PrintMenu};
  SendFormFeed(state);
  return std::nullopt;
}

// The scheme is a template argument so that each table row can hold a plain function. Menu order
// is not scheme order: "Color Screen 1" applies scheme 2, while "Mono Screen" applies scheme 1.
template <int Scheme>
Result SchemeEntry(ProgramState& state) {
  return ApplyScheme(state, Scheme);
}

template <int Companion>
[[noreturn]] Result CompanionEntry(ProgramState&) {
  // There is no return statement although the type is Result: the function is marked noreturn, so
  // LaunchInPlace must not come back, and running past this line would be undefined behaviour.
  LaunchInPlace(CompanionPrograms[Companion]);
}

// Adapts an action that returns a plain Next to the optional result the table expects. An entry
// made this way therefore always names a next place and never gives an empty result.
template <Next (*Run)(ProgramState&)>
Result Entry(ProgramState& state) {
  return Run(state);
}

Result WordSearchEntry(ProgramState& state) { return StartWordSearch(state, state.search); }
Result ChapterVerseEntry(ProgramState& state) {
  return StartChapterVerseSearch(state, state.search, state.saveTargetName);
}
// Passes on the same work file name that MergeFileSaveEntry uses and that ViewEditSearchEntry
// opens in the editor, so all three entries act on the current search's file.
Result FileSaveEntry(ProgramState& state) {
  return FileSave(state, state.search.workFile.name, state.saveTargetName);
}
Result MergeFileSaveEntry(ProgramState& state) {
  return MergeFileSave(state, state.search.workFile.name, state.saveTargetName);
}

// The editor on a document: the top discards the program state on the way in.
Result EditorEntry(ProgramState&) { return Next{Place::Editor, 0, ""}; }
Result MiraclesEntry(ProgramState&) { return Next{Place::Editor, 0, "MIRACLE.DAT"}; }
Result ParablesEntry(ProgramState&) { return Next{Place::Editor, 0, "PARABLE.DAT"}; }
Result ViewEditSearchEntry(ProgramState& state) { return Next{Place::Editor, 0, state.search.workFile.name}; }

Result TitleScreenEntry(ProgramState& state) {
  state.settings.startFlag.clear();
  return Next{Place::TitleScreen};
}

Result QuitEntry(ProgramState& state) {
  // Puts back the main screen as ShowMainScreen kept it, so the question appears over that screen
  // and not over an open menu. Declining opens the Run Programs menu again.
  RestoreScreen(state.ScreenBuffer1);
  if (ConfirmQuitInSearchProgram(state)) return ProgramExit(state);
  return Next{Place::Menu, RunProgramsMenu};
}

// The stored number runs against the label: 0 means "On", and any other value shows as "Off".
std::string SearchDisplayValue(const Settings& settings) { return settings.searchDisplay == 0 ? "On" : "Off"; }
std::string DataDriveValue(const Settings& settings) { return DriveDisplay(static_cast<char>(settings.dataDriveLetter)); }
// The compare drive, on the Search menu's bottom frame below the data drive; nothing without one.
std::string CompareDriveNote(const Settings& settings) {
  // An empty text means no compare drive. Returning here also keeps the next line from taking a
  // first letter that is not there.
  if (settings.compareDrive.empty()) return "";
  // The two bytes are the code page 437 frame pieces that join the note to the menu's bottom line.
  // The space after \xB4 also ends the escape: a "C" directly behind it would be read as a further
  // hex digit.
  return "\xB4 Compare: " + DriveDisplay(settings.compareDrive[0]) + " \xC3";
}
std::string CaseModeValue(const Settings& settings) {
  // The range is tested before the array is indexed, so a mode outside 1 to 4 shows no value
  // instead of reading past the names. Mode 2 takes index 1, "UPPER CASE".
  return settings.caseMode >= 1 && settings.caseMode <= 4 ? std::string(CaseModeNames[settings.caseMode - 1]) : "";
}
// The setting is held as UTF-8, while the screen texts here are code page 437 bytes, so it is
// converted for display.
std::string PrinterPortValue(const Settings& settings) { return Cp437TextFromUtf8(settings.printerPort); }
std::string SoundValue(const Settings& settings) { return settings.soundOn() ? "On" : "Off"; }
std::string AccentsValue(const Settings& settings) { return settings.matching.accentsIgnored ? "Ignored" : "Kept"; }
std::string WholeWordsValue(const Settings& settings) { return settings.matching.wholeWords ? "On" : "Off"; }
std::string CommandValue(const Settings& settings) { return CommandLabel(settings.externalCommand); }

// The first entry of the menus, in menu order, that `matches`; null when none does.
template <class Matches>
const MenuEntry* FindEntry(const Matches& matches) {
  // The table holds vectors and is filled while the program starts, so no lookup may run from
  // another file's static initialiser. The pointer returned refers into the table itself and stays
  // valid while the program runs.
  for (const PullDown& pullDown : PullDowns)
    for (const MenuEntry& entry : pullDown.entries)
      if (matches(entry)) return &entry;
  return nullptr;
}

}  // namespace

// action, label, value, value column, quick key, run
const std::array<PullDown, MenuCount> PullDowns{{
    {5, 3, 32, 9, 5,
     {
         {MenuAction::WordSearch, " Word/Phrase Search ", nullptr, 0, dos::F10, WordSearchEntry},
         {MenuAction::ChapterVerseSearch, " Chapter & Verse Search ", nullptr, 0, dos::F9, ChapterVerseEntry},
         {MenuAction::Miracles, " Miracles of Christ ", nullptr, 0, 0, MiraclesEntry},
         {MenuAction::Parables, " Parables of Christ ", nullptr, 0, 0, ParablesEntry},
         {MenuAction::SearchDisplay, " Search Display: ", SearchDisplayValue, 0, dos::F4, Entry<ToggleSearchDisplay>},
         {MenuAction::SearchDrive, " Search on Drive: ", DataDriveValue, 0, dos::F2, Entry<NextDataDrive>},
         {MenuAction::CaseSearch, " Case Search: ", CaseModeValue, 0, dos::F7, Entry<NextCaseMode>},
     },
     CompareDriveNote},
    {14, 3, 31, 5, 14,
     {
         {MenuAction::FileSave, " File-Save ", nullptr, 0, 0, FileSaveEntry},
         {MenuAction::MergeFileSave, " Merge File-Save ", nullptr, 0, 0, MergeFileSaveEntry},
         {MenuAction::ViewEditSearch, " View/Edit Search ", nullptr, 0, dos::F5, ViewEditSearchEntry},
     }},
    {21, 3, 40, 6, 21,
     {
         {MenuAction::PrintSearchFile, " Search File ", nullptr, 0, 0, WhenPrinterReady<PrintSearchFileEntry>},
         {MenuAction::PrintOrderForm, " Order Form ", nullptr, 0, 0, WhenPrinterReady<PrintOrderFormEntry>},
         {MenuAction::FormFeed, " Form Feed ", nullptr, 0, 0, FormFeedEntry},
         {MenuAction::TogglePort, " Toggle Port: ", PrinterPortValue, 35, 0, Entry<TogglePrinterPort>},
     }},
    {29, 3, 47, 13, 29,
     {
         {MenuAction::ColourMenu, " Color Option Menu ", nullptr, 0, 0, Entry<ShowColourMenu>},
         {MenuAction::ColourScreen1, " Color Screen 1 ", nullptr, 0, 0, SchemeEntry<2>},
         {MenuAction::ColourScreen2, " Color Screen 2 ", nullptr, 0, 0, SchemeEntry<3>},
         {MenuAction::ColourScreen3, " Color Screen 3 ", nullptr, 0, 0, SchemeEntry<4>},
         {MenuAction::MonoScreen, " Mono Screen ", nullptr, 0, 0, SchemeEntry<1>},
         {MenuAction::EditorSetUp, " Editor Set-up ", nullptr, 0, 0, Entry<ExternalCommandSetUp>},
         {MenuAction::ToggleSound, " Toggle Sound ", SoundValue, 0, 0, Entry<ToggleSound>},
         {MenuAction::DosShell, " DOS Shell ", nullptr, 0, 0, Entry<CommandShell>},
         {MenuAction::Accents, " Accents: ", AccentsValue, 0, 0, Entry<ToggleAccents>},
         {MenuAction::WholeWords, " Whole Words: ", WholeWordsValue, 0, 0, Entry<ToggleWholeWords>},
         {MenuAction::StartUpOptions, " Start-Up Options ", nullptr, 0, 0, Entry<RunStartUpOptions>},
     }},
    {39, 3, 66, 9, 39,
     {
         {MenuAction::Editor, " Scroll-Desk Editor ", nullptr, 0, dos::F3, EditorEntry},
         {MenuAction::SubjectStudyManager, " Subject Study Manager ", nullptr, 0, 0, CompanionEntry<0>},
         {MenuAction::StudyCreatorToolkit, " Study Creator Toolkit ", nullptr, 0, 0, CompanionEntry<1>},
         {MenuAction::InteractiveWorkbook, " Interactive Workbook ", nullptr, 0, dos::F8, CompanionEntry<2>},
         {MenuAction::Shell, " Shell ", CommandValue, 0, dos::F6, Entry<RunExternalCommand>},
         {MenuAction::MainMenu, " Main Menu Scroll-Desk 5.0 ", nullptr, 0, 0, TitleScreenEntry},
         {MenuAction::Quit, " Quit And Return to DOS ", nullptr, 0, 0, QuitEntry},
     }},
}};

// Menus count from 0 but items from 1: menu 0 with item 2 runs entries[1], the chapter and verse
// search. A menu out of range opens the Search menu instead.
std::optional<Next> RunMenuEntry(ProgramState& state, int menu, int item) {
  if (menu < 0 || menu >= MenuCount) return Next{Place::Menu, SearchMenu};
  const std::vector<MenuEntry>& entries = PullDowns[menu].entries;
  // An item out of range opens the same menu again. Menu 1 has three entries, so items 0 and 4
  // both end here.
  if (item < 1 || item > static_cast<int>(entries.size())) return Next{Place::Menu, menu};
  return entries[item - 1].run(state);
}

const MenuEntry* EntryFor(MenuAction action) {
  return FindEntry([action](const MenuEntry& entry) { return entry.action == action; });
}

const MenuEntry* EntryOfQuickKey(int code) {
  // Zero marks an entry without a quick key. Without the first test a code of 0 would match the
  // first such entry, Miracles, and open its document.
  return FindEntry([code](const MenuEntry& entry) { return entry.quickKey != 0 && entry.quickKey == code; });
}

// Finds the entry by its action, so a caller does not depend on where the entry stands in the
// menus. An action without an entry runs nothing and gives an empty result, just as a completed
// form feed does.
std::optional<Next> RunMenuAction(ProgramState& state, MenuAction action) {
  const MenuEntry* entry = EntryFor(action);
  return entry ? entry->run(state) : std::nullopt;
}

}  // namespace sd
