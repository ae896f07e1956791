// The unsaved-changes question.
#include "editor/UnsavedChanges.h"

#include "console/Console.h"
#include "console/SavedScreen.h"

namespace sd {

namespace {

// Puts a yes-or-no question in a window over the current screen and takes one key as the answer; a
// document with nothing unsaved passes without the window or a key.
constexpr Rectangle ExitWindow{20, 8, 60, 10};
constexpr int QuestionRow = 9, NoteRow = 10, QuestionColumn = 24;
constexpr std::string_view ChangesWillBeLost = "UNSAVED CHANGES WILL BE LOST!  (Y/N)";

}  // namespace

bool AskInExitWindow(const SharedState& shared, std::string_view question, std::string_view note,
                     bool keepScreenOnYes) {
  const ColourScheme& c = shared.settings.colours;
  // Must be taken before the window is drawn, since its destructor puts back what it saved unless
  // keep() was called.
  SavedScreen under;
  DrawWindow(ExitWindow, {FrameStyle::Double, WindowOptions::Shadowed, c.Window2Fg, c.Window2Bg});
  WriteAt(QuestionRow, QuestionColumn, question, c.Window2Fg, c.Window2Bg);
  if (!note.empty()) WriteAt(NoteRow, QuestionColumn, note, c.Window2Fg, c.Window2Bg);
  const Key answer = WaitKey();
  // Esc, Enter and any other key count as no.
  const bool yes = answer == "Y" || answer == "y";
  if (yes && keepScreenOnYes) under.keep();
  SetColours(c.MenuFg, c.MenuBg);
  return yes;
}

bool MayGiveUpDocument(const SharedState& shared, const EditorState& editor) {
  // With the defaults there is no note, and the window goes even after Y.
  return !editor.unsavedChanges || AskInExitWindow(shared, ChangesWillBeLost);
}

}  // namespace sd
