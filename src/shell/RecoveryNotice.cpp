// The window that names the recovery copies.
#include "shell/RecoveryNotice.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "console/Console.h"
#include "console/Windows.h"
#include "services/RecoveryCopies.h"

namespace sd {

namespace {

// Gathers the path rows first, because their number decides the height of the window, then draws
// it and waits for a key. Copies are taken in the order given and shown whole or not at all; the
// first that does not fit ends the list, and it and those after it appear only as a count.
constexpr int Left = 5, Right = 76, Top = 5;         // the window's interior
constexpr int TextColumn = Left + 1;
// 76 - 5 - 1 = 70 columns, 6 to 75, which leaves one blank column at each side.
constexpr int TextWidth = Right - Left - 1;
constexpr int MostPathRows = 12;

// What the window says of the copies of one kind: for one copy, for several.
struct KindWords {
  RecoveryCopyKind kind;
  std::string_view one, several;
};
constexpr KindWords Headings[] = {
    {RecoveryCopyKind::OldBytes, "A SAVE WAS CUT SHORT.  THE OLD TEXT OF THE FILE IS KEPT IN:",
     "SAVES WERE CUT SHORT.  THE OLD TEXTS OF THE FILES ARE KEPT IN:"},
    {RecoveryCopyKind::UnsavedDocument, "THE PROGRAM WAS ENDED WITH A DOCUMENT UNSAVED.  IT IS KEPT IN:",
     "THE PROGRAM WAS ENDED WITH DOCUMENTS UNSAVED.  THEY ARE KEPT IN:"},
};
constexpr std::string_view OldBytesAdvice = "Remove a copy once the file is as it should be.  Press any key.";
constexpr std::string_view UnsavedAdvice = "Load a copy with F8 and save it; then remove the copy.  Press any key.";
constexpr std::string_view BothAdvice = "Remove a copy once its text is where it should be.  Press any key.";

// The path in pieces of the text width.
std::vector<std::string> Rows(const std::string& path) {
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < path.size(); at += TextWidth) rows.push_back(path.substr(at, TextWidth));
  return rows;
}

// The heading and the paths of one kind's copies, as far as `room` path rows go, then the count of those not
// shown.
void AddSection(std::vector<std::string>& rows, std::string_view heading, const std::vector<std::string>& copies,
                int& room) {
  if (!rows.empty()) rows.emplace_back();
  rows.emplace_back(heading);
  std::size_t shown = 0;
  for (const std::string& copy : copies) {
    const std::vector<std::string> pathRows = Rows(copy);
    // The last row is kept for the count of the copies not shown.
    const int left = room - (shown + 1 < copies.size() ? 1 : 0);
    if (static_cast<int>(pathRows.size()) > left) break;
    rows.insert(rows.end(), pathRows.begin(), pathRows.end());
    room -= static_cast<int>(pathRows.size());
    ++shown;
  }
  if (shown < copies.size()) {
    rows.push_back("and " + std::to_string(copies.size() - shown) + " more");
    --room;
  }
}

}  // namespace

void ShowRecoveryNotice(SharedState& state, const std::vector<std::string>& copies) {
  if (copies.empty()) return;
  std::vector<std::string> rows;
  int room = MostPathRows;
  int kinds = 0;
  bool unsaved = false;
  for (const KindWords& words : Headings) {
    std::vector<std::string> ofKind;
    std::copy_if(copies.begin(), copies.end(), std::back_inserter(ofKind),
                 [&](const std::string& copy) { return KindOfRecoveryCopy(copy) == words.kind; });
    if (ofKind.empty()) continue;
    ++kinds;
    unsaved = unsaved || words.kind == RecoveryCopyKind::UnsavedDocument;
    AddSection(rows, ofKind.size() == 1 ? words.one : words.several, ofKind, room);
  }
  const std::string_view advice = kinds > 1 ? BothAdvice : unsaved ? UnsavedAdvice : OldBytesAdvice;

  const ColourScheme& c = state.settings.colours;
  const int bottom = Top + 3 + static_cast<int>(rows.size());
  DrawWindow({Left, Top, Right, bottom}, {FrameStyle::Double, WindowOptions::Shadowed, c.MenuBg, c.MenuFg});
  Beep();
  int row = Top + 1;
  for (const std::string& text : rows) WriteAt(row++, TextColumn, text, c.MenuBg, c.MenuFg);
  WriteAt(bottom - 1, TextColumn, advice, c.MenuBg, c.MenuFg);
  WaitKey();
}

}  // namespace sd
