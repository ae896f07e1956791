// The editor's loader: reads a file as document lines and hands them to the document, showing on row 1 what it
// does and, for the two reference files, their list window.
#include "editor/LoadLines.h"

#include "editor/EditorScreen.h"

#include <algorithm>
#include <string_view>

#include "common/MessageWindow.h"
#include "console/Console.h"
#include "console/Keys.h"
#include "console/SavedScreen.h"
#include "editor/EditorDocument.h"
#include "editor/FileLines.h"
#include "editor/HelpWindows.h"
#include "services/Text.h"

namespace sd {
namespace {

constexpr std::string_view LoadingText = "Loading ";
constexpr std::string_view ContinueText = "PRESS A KEY TO TO CONTINUE";
constexpr int ContinueColumn = 29;
constexpr MessageWindow LowMemoryWindow{{15, 8, 65, 10}, WindowOptions::Shadowed, 9, 20};
constexpr std::string_view LowMemoryText = "Not enough memory to load entire file";
constexpr int LowMemorySeconds = 2;
constexpr std::string_view TooLongText = "Loading stopped after 16 MB: the document is never saved over the file";
constexpr std::string_view StoppedText = "Loading stopped by Esc: the document is never saved over the file";
static_assert(MostFileBytesRead == 16 << 20, "TooLongText names the limit");
constexpr int StoppedSeconds = 2;
constexpr MessageWindow LeftOutWindow{{6, 8, 75, 11}, WindowOptions::Shadowed, 9, 8};
constexpr int LeftOutSeconds = 3;

struct ReferenceFile {
  std::string_view name;
  void (*window)(const ColourScheme&);
};
// Compared exactly: another case or a path in front is an ordinary document.
constexpr ReferenceFile ReferenceFiles[] = {{"MIRACLE.DAT", MiraclesWindow}, {"PARABLE.DAT", ParablesWindow}};

const ReferenceFile* ReferenceFileNamed(std::string_view name) {
  for (const ReferenceFile& file : ReferenceFiles)
    if (file.name == name) return &file;
  return nullptr;
}

// "Loading " blinking, then the name as far as the prompt row holds it (column 80 is no part of it).
void ShowLoading(const ColourScheme& colours, std::string_view name) {
  SetColours(colours.MenuFg, colours.MenuBg);
  ClearPromptRow();
  WriteAt(1, 1, LoadingText, colours.MenuFg + BlinkingForeground, colours.MenuBg);
  const int nameColumn = static_cast<int>(LoadingText.size()) + 1;
  WriteAt(1, nameColumn, name.substr(0, ScreenColumns - nameColumn), colours.MenuFg, colours.MenuBg);
}

void ShowLowMemory(const ColourScheme& colours) {
  DrawMessage(LowMemoryWindow, LowMemoryText, colours.MenuBg, colours.MenuFg);
  WaitSeconds(LowMemorySeconds);
  SetColours(colours.MenuFg, colours.MenuBg);
}

// A read that stopped before the file's end says so on row 1 for a moment: the document holds only the start of
// the file.
void ShowStoppedEarly(const ColourScheme& colours, const FileLines& lines) {
  if (!lines.stoppedForSize && !lines.stoppedByUser) return;
  SetColours(colours.MenuFg, colours.MenuBg);
  ClearPromptRow();
  WriteAt(1, 1, lines.stoppedForSize ? TooLongText : StoppedText, colours.MenuFg, colours.MenuBg);
  Beep();
  WaitSeconds(StoppedSeconds);
}

// Lines of the file the document had no room for: a window says how many for a moment. A load keeps them to
// write back behind the document; a merge cannot.
void ShowLeftOut(const SharedState& shared, const StoredLines& stored, bool merged) {
  if (stored.linesLeftOut == 0) return;
  const std::string count = FormatNumber(stored.linesLeftOut) + (stored.linesLeftOut == 1 ? " line" : " lines");
  const std::vector<std::string> rows =
      merged ? std::vector<std::string>{count + " of the file could not be merged:", "the document has no room for them."}
             : std::vector<std::string>{count + " of the file were not loaded: the document has no room.",
                                        "Saving over the file writes them back behind the document."};
  const ColourScheme& colours = shared.settings.colours;
  const SavedScreen under;
  DrawMessageRows(LeftOutWindow, rows, colours.MenuBg, colours.MenuFg);
  WaitSeconds(LeftOutSeconds);
  SetColours(colours.MenuFg, colours.MenuBg);
}

// A document read from its first line takes the form of its file; lines appended to a document keep its form,
// and its last line is now the appended file's.
void TakeFileForm(EditorState& editor, int firstLine, const FileLines& lines) {
  if (firstLine == 1)
    editor.fileForm = lines.form;
  else if (lines.count() > 0)
    editor.fileForm.lastLineEnded = lines.form.lastLineEnded;
}

// A long read looks at the keyboard between its pieces: Esc stops it.
LineReading ReadingFor(const EditorState& editor, int firstLine) {
  LineReading reading{editor.FieldWidth, MaxDocumentLines - firstLine + 1};
  reading.mayGoOn = [] { return PollKey() != EscapeKey; };
  return reading;
}

int ValidFirstLine(int firstLine) { return std::max(firstLine, 1); }

}  // namespace

int FirstLoadLine(int endLine) { return endLine >= 3 ? endLine : 1; }

int LoadLinesInto(SharedState& shared, EditorState& editor, const std::string& name, int firstLine) {
  const ColourScheme& colours = shared.settings.colours;
  firstLine = ValidFirstLine(firstLine);
  ShowLoading(colours, name);
  const ReferenceFile* reference = ReferenceFileNamed(name);
  if (reference) reference->window(colours);

  LineReading reading = ReadingFor(editor, firstLine);
  reading.bytesFree = shared.store.BytesFree();
  const FileLines lines = ReadFileLines(name, reading);
  // A store that takes no more ends loading as low room does: the lines before stay.
  const StoredLines stored = StoreFileLines(shared, editor, firstLine, lines);
  TakeFileForm(editor, firstLine, lines);
  if (firstLine == 1) editor.loadedFile = lines.identity;
  if (lines.stoppedForMemory || stored.storeFull) ShowLowMemory(colours);
  ShowStoppedEarly(colours, lines);
  ShowLeftOut(shared, stored, firstLine > 1);

  ClearPromptRow();
  if (reference) {
    WriteAt(1, ContinueColumn, ContinueText, colours.MenuFg, colours.MenuBg);
    Beep();
    WaitKey();
  }
  return stored.next;
}

int AppendLinesInto(SharedState& shared, EditorState& editor, const std::string& name, int firstLine) {
  firstLine = ValidFirstLine(firstLine);
  const FileLines lines = ReadFileLines(name, ReadingFor(editor, firstLine));
  const StoredLines stored = StoreFileLines(shared, editor, firstLine, lines);
  TakeFileForm(editor, firstLine, lines);
  if (stored.storeFull) ShowLowMemory(shared.settings.colours);
  ShowStoppedEarly(shared.settings.colours, lines);
  ShowLeftOut(shared, stored, true);
  return stored.next;
}

void ClosingRedisplay(const SharedState& shared, EditorState& editor) {
  const ColourScheme& c = shared.settings.colours;
  ClearTextArea(c.MenuFg, c.MenuBg);
  ClearPromptRow();
  editor.CursorRow = FirstDocumentRow;
  editor.CurrentLine = 1;
  RedrawRows(shared, editor, FirstDocumentRow, 1);
}

void LoadLines(SharedState& shared, EditorState& editor, const std::string& name) {
  editor.FieldWidth = editor.RightMargin - editor.LeftMargin;
  LoadLinesInto(shared, editor, name, FirstLoadLine(editor.EndLine));
  ClosingRedisplay(shared, editor);
}

}  // namespace sd
