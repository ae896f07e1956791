// The search program's main screen.
#include "shell/MainScreen.h"

#include "console/Console.h"
#include "common/FixedTexts.h"

namespace sd {

void DrawMainScreen(const ProgramState& state) {
  const ColourScheme& c = state.settings.colours;
  RedrawMenuBar(state);
  WriteAt(25, 1, std::string(ScreenColumns, ' '), c.MenuFg, c.MenuBg);
  WriteAt(25, 23, MainScreenBottomText, c.MenuBg, c.MenuFg);
  // The pattern fills rows 2 to 24 only, so the bottom line already written on row 25 stays.
  for (int row = 2; row <= 24; ++row)
    WriteAt(row, 1, std::string(ScreenColumns, static_cast<char>(c.PatternChar)), c.PatternFg, c.PatternBg);
}

Next ShowMainScreen(ProgramState& state, bool firstForm) {
  if (firstForm) ForgetSearch(state.search);
  DrawMainScreen(state);
  // Kept before the menu opens over it: QuitEntry brings this copy back before it asks its
  // question.
  SaveScreen(state.ScreenBuffer1);
  return {Place::Menu, 0};
}

}  // namespace sd
