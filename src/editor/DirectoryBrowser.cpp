// The directory browser: the pattern prompt, the list of files in its window with the moving highlight, and
// loading the chosen file. A file that cannot be loaded is reported in a window and the document stays.
#include "editor/DirectoryBrowser.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "console/Console.h"
#include "console/SavedScreen.h"
#include "editor/EditorFailureWindow.h"
#include "editor/EditorScreen.h"
#include "editor/LineField.h"
#include "editor/LoadLines.h"
#include "editor/UnsavedChanges.h"
#include "services/DirectorySearch.h"
#include "services/Failure.h"
#include "services/FileServices.h"

namespace sd {
namespace {

constexpr std::size_t MostFilesListed = 300;
constexpr int PromptRow = 1, MaskColumn = 18, MaskWidth = 50;
constexpr std::string_view PathPrompt = "List drive/path:";
constexpr std::string_view ListPrompt = "Press ESC to exit or arrow keys to select a file:";
constexpr std::string_view NoFilesText = "No Files";
constexpr std::string_view EveryFile = "*.*";

// The list window's interior, and the columns the names take within it.
constexpr int ListLeft = 32, ListTop = 4, ListRight = 46, ListBottom = 23;
constexpr int NameColumn = 34, NameWidth = ListRight - NameColumn + 1;
constexpr int RowsShown = ListBottom - ListTop + 1;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveOnly(std::string_view path) {
  return path.size() == 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// The current drive and its current directory, as a path the browser can put a pattern behind.
std::string CurrentPath() {
  std::string drive = " ";
  CurrentDrive(drive);
  std::string directory(64, '\0');
  int length = 0;
  CurrentDirectory(directory, length);
  std::string path = drive.substr(0, 1) + ":/" + directory.substr(0, static_cast<std::size_t>(length));
  if (length > 0) path += '/';
  return path;
}

// A bare drive ("D:") stays as it is: "D:*.*" is that drive's directory, while "D:/" would be the root.
void EndWithSeparator(std::string& path) {
  if (path.empty() || IsSeparator(path.back()) || IsDriveOnly(path)) return;
  path += '/';
}

// A name fits the 13 columns of the list; a longer one shows its first 12 characters and "~".
std::string ShownName(const std::string& name) {
  if (static_cast<int>(name.size()) <= NameWidth) return name;
  return name.substr(0, NameWidth - 1) + "~";
}

// The list in its window and the highlight: entry `i` on row `r`. The window always shows the entries from
// i - (r - 4) on, one a row.
struct ListWindow {
  const ColourScheme& c;
  std::vector<std::string> entries;  // entry 0: the pattern, the window's title; 1 to count: the names
  bool noFiles = false;
  int i = 1, r = ListTop;

  int count() const { return static_cast<int>(entries.size()) - 1; }
  int topEntry() const { return i - (r - ListTop); }
  int lastShown() const { return std::min(topEntry() + RowsShown - 1, count()); }

  void write(int entry, int row, int foreground, int background) const {
    if (entry >= 1 && entry <= count()) WriteAt(row, NameColumn, ShownName(entries[entry]), foreground, background);
  }
  void highlight() const {
    write(i, r, c.MenuFg, c.MenuBg);
    SetColours(c.MenuBg, c.MenuFg);
  }
  void unhighlight() const { write(i, r, c.MenuBg, c.MenuFg); }

  // The window drawn afresh with the first entries, the prompt, and the highlight on entry 1.
  void drawFromTop() {
    DrawWindow({ListLeft, ListTop, ListRight, ListBottom}, {FrameStyle::Double, WindowOptions::Plain, c.MenuBg, c.MenuFg},
               entries[0]);
    for (int row = ListTop; row <= ListBottom; ++row) write(row - ListTop + 1, row, c.MenuBg, c.MenuFg);
    SetColours(c.FirstLetterFg, c.MenuBg);
    ClearPromptRow();
    WriteAt(PromptRow, 1, ListPrompt, c.FirstLetterFg, c.MenuBg);
    i = 1;
    r = ListTop;
  }
  void blank() const {
    DrawWindow({ListLeft + 1, ListTop + 1, ListRight - 1, ListBottom - 1},
               {FrameStyle::Blank, WindowOptions::Plain, c.MenuBg, c.MenuFg});
  }
  // The blanked list shows the entries from `first` on; the highlight goes to the first one.
  void showFrom(int first) {
    blank();
    for (int row = ListTop; row <= ListBottom; ++row) write(first + row - ListTop, row, c.MenuBg, c.MenuFg);
    i = first;
    r = ListTop;
  }

  void down() {
    unhighlight();
    ++i;
    ++r;
    if (i > count()) {
      drawFromTop();
    } else if (r > ListBottom) {
      ScrollUp({NameColumn, ListTop, ListRight, ListBottom}, 1);
      r = ListBottom;
    }
  }
  void up() {
    if (i <= 1) return;
    unhighlight();
    --i;
    --r;
    if (r < ListTop) {
      ScrollDown({NameColumn, ListTop, ListRight, ListBottom}, 1);
      r = ListTop;
    }
  }
  void pageDown() {
    if (i + 2 * RowsShown - 1 <= count()) {
      showFrom(i + RowsShown);
    } else {
      showFrom(std::max(count() - RowsShown + 1, 1));
    }
  }
  void pageUp() { showFrom(std::max(i - RowsShown, 1)); }
  void end() {
    unhighlight();
    i = count();
    if (count() + ListTop - 1 <= ListBottom) {
      r = count() + ListTop - 1;
      return;
    }
    blank();
    for (int row = ListTop; row < ListBottom; ++row) write(count() - (ListBottom - row), row, c.MenuBg, c.MenuFg);
    r = ListBottom;
  }
  void lastRow() {
    unhighlight();
    const int last = lastShown();
    r += last - i;
    i = last;
  }
  void firstRow() {
    if (r <= ListTop) return;
    unhighlight();
    i = topEntry();
    r = ListTop;
  }
};

// Runs the list until it is closed; the chosen entry, or "" without a choice.
std::string ChooseFrom(ListWindow& list) {
  list.drawFromTop();
  for (;;) {
    list.highlight();
    const Key key = WaitKey();
    if (list.noFiles) return "";
    if (!IsExtended(key)) {
      if (key == EscapeKey) return "";
      if (IsCharacter(key, keychar::Enter)) return list.entries[static_cast<std::size_t>(list.i)];
      continue;
    }
    switch (ExtendedCode(key)) {
      case dos::Down: list.down(); break;
      case dos::Up: list.up(); break;
      case dos::PgDn: list.pageDown(); break;
      case dos::PgUp: list.pageUp(); break;
      case dos::Home: list.drawFromTop(); break;
      case dos::End: list.end(); break;
      case dos::CtrlEnd: list.lastRow(); break;
      case dos::CtrlHome: list.firstRow(); break;
      default: break;
    }
  }
}

// The pattern prompt; false when it is left with Esc. End only moves the cursor behind the text.
bool AskPattern(const ColourScheme& c, EditorState& editor) {
  int key = editor.LastKey;
  for (;;) {
    LineField(editor.field, PromptRow, MaskColumn, MaskWidth, c.MenuFg, c.MenuBg, key, editor.DirectoryMask,
              FieldView::Scrolling);
    if (key == EndKey && !editor.DirectoryMask.empty()) editor.DirectoryMask.pop_back();  // the place-holder
    if (key != EndKey) break;
  }
  editor.LastKey = key;
  SetColours(c.MenuFg, c.MenuBg);
  return key != EscKey;
}

}  // namespace

std::vector<std::string> ListFiles(const std::string& pattern) {
  std::vector<std::string> names;
  int result = 0;
  FindFirstFile(pattern, 0, result);
  while (result == 0 && names.size() < MostFilesListed) {
    std::string name(12, ' ');
    int length = 0;
    FoundName(name, length);
    names.push_back(name.substr(0, static_cast<std::size_t>(std::max(length, 0))));
    FindNextFile(result);
  }
  // std::string compares its characters as unsigned codes, and a name that begins another comes first.
  std::sort(names.begin(), names.end());
  return names;
}

std::string BrowserPathOf(const std::string& pattern) {
  const auto separator = std::find_if(pattern.rbegin(), pattern.rend(), IsSeparator);
  if (separator != pattern.rend()) return pattern.substr(0, static_cast<std::size_t>(pattern.rend() - separator));
  if (pattern.size() >= 2 && IsDriveOnly(std::string_view(pattern).substr(0, 2))) return pattern.substr(0, 2);
  return "";
}

void LoadChosenFile(SharedState& shared, EditorState& editor, const std::string& name) {
  const std::string previousName = editor.DocumentName;
  // A file added behind a document's lines leaves the document its name: a save writes the document's file.
  const bool appended = FirstLoadLine(editor.EndLine) != 1;
  editor.DocumentName = name;
  SavedScreen before;
  try {
    LoadLines(shared, editor, editor.DocumentName);
    if (appended) editor.DocumentName = previousName;
    before.keep();
  } catch (const Failure& failure) {
    before.restore();
    editor.DocumentName = previousName;
    ShowEditorFailure(shared, failure, name);
    const ColourScheme& c = shared.settings.colours;
    SetColours(c.MenuFg, c.MenuBg);
    ClearPromptRow();
  }
}

CommandResult DirectoryBrowser(SharedState& shared, EditorState& editor) {
  const ColourScheme& c = shared.settings.colours;
  SavedScreen editing;
  SetColours(c.MenuFg, c.MenuBg);
  ClearPromptRow();
  WriteAt(PromptRow, 1, PathPrompt, c.MenuFg, c.MenuBg);
  if (editor.BrowserPath.empty()) editor.BrowserPath = CurrentPath();
  EndWithSeparator(editor.BrowserPath);
  editor.DirectoryMask = editor.BrowserPath + std::string(EveryFile);

  if (editor.LastKey != dos::CtrlF1 && !AskPattern(c, editor)) {
    ClearPromptRow();
    return std::nullopt;
  }
  editor.BrowserPath = BrowserPathOf(editor.DirectoryMask);

  ListWindow list{c, {editor.DirectoryMask}};
  for (std::string& name : ListFiles(editor.DirectoryMask)) list.entries.push_back(std::move(name));
  if (list.count() == 0) {
    list.entries.emplace_back(NoFilesText);
    list.noFiles = true;
  }
  const std::string chosen = ChooseFrom(list);

  editing.restore();
  SetColours(c.MenuFg, c.MenuBg);
  ClearPromptRow();
  if (chosen.empty()) {
    editor.DocumentName.clear();
    return std::nullopt;
  }
  // A document of one line or none is replaced by the file rather than added to.
  if (FirstLoadLine(editor.EndLine) == 1 && !MayGiveUpDocument(shared, editor)) return std::nullopt;
  LoadChosenFile(shared, editor, editor.BrowserPath + chosen);
  return std::nullopt;
}

}  // namespace sd
