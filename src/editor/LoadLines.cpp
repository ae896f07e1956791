// The editor's loader: reads a file as document lines and stores them in the line table, showing on row 1
// what it does and, for the two reference files, their list window.
#include "editor/LoadLines.h"

#include "editor/EditorScreen.h"

#include <algorithm>
#include <string_view>

#include "console/Console.h"
#include "console/KeyDecoder.h"
#include "editor/FileLines.h"
#include "editor/HelpWindows.h"
#include "services/Failure.h"

namespace sd {
namespace {

constexpr std::string_view LoadingText = "Loading ";
constexpr std::string_view ContinueText = "PRESS A KEY TO TO CONTINUE";
constexpr int ContinueColumn = 29;
constexpr std::string_view LowMemoryText = "Not enough memory to load entire file";
constexpr int LowMemoryRow = 9, LowMemoryColumn = 20;
constexpr int LowMemorySeconds = 2;
constexpr std::string_view TooLongText = "Loading stopped after 16 MB: not a document; the lines read are kept";
constexpr std::string_view StoppedText = "Loading stopped by Esc; the lines read are kept";
static_assert(MostFileBytesRead == 16 << 20, "TooLongText names the limit");
constexpr int StoppedSeconds = 2;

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

// "Loading " blinking, then the name as far as row 1 holds it.
void ShowLoading(const ColourScheme& colours, std::string_view name) {
  SetColours(colours.MenuFg, colours.MenuBg);
  ClearPromptRow();
  WriteAt(1, 1, LoadingText, colours.MenuFg + 16, colours.MenuBg);
  const int nameColumn = static_cast<int>(LoadingText.size()) + 1;
  WriteAt(1, nameColumn, name.substr(0, ScreenColumns - nameColumn + 1), colours.MenuFg, colours.MenuBg);
}

void ShowLowMemory(const ColourScheme& colours) {
  DrawWindow(15, 8, 65, 10, "", 2, 2, colours.MenuBg, colours.MenuFg);
  Beep();
  WriteAt(LowMemoryRow, LowMemoryColumn, LowMemoryText, colours.MenuBg, colours.MenuFg);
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

struct Stored {
  int next;        // the first line after the last one stored
  bool storeFull;  // a line did not fit into the store
};

// Each handle goes into its slot at once, where the store's owners see it. A store that takes no more (its
// free room can lie in pieces too small for a line) ends loading as low room does: the lines before stay.
Stored StoreLines(FarStringStore& store, LoadTarget& target, const FileLines& lines, int firstLine) {
  Stored stored{firstLine, false};
  try {
    for (int i = 0; i < lines.count(); ++i, ++stored.next)
      target.lineTable[stored.next] = store.StoreString(lines.line(i));
  } catch (const Failure& failure) {
    if (failure.number() != OutOfMemory) throw;
    stored.storeFull = true;
  }
  target.endLine = stored.next;
  return stored;
}

// A long read looks at the keyboard between its pieces: Esc stops it.
LineReading ReadingFor(const LoadTarget& target, int firstLine) {
  LineReading reading{target.fieldWidth, LastDocumentLine - firstLine + 1, target.pageBreakText};
  reading.mayGoOn = [] { return PollKey() != EscapeKey; };
  return reading;
}

int ValidFirstLine(int firstLine) { return std::max(firstLine, 1); }

}  // namespace

int FirstLoadLine(int endLine) { return endLine >= 3 ? endLine : 1; }

int LoadLinesInto(SharedState& shared, LoadTarget target, const std::string& name, int firstLine) {
  const ColourScheme& colours = shared.settings.colours;
  firstLine = ValidFirstLine(firstLine);
  ShowLoading(colours, name);
  const ReferenceFile* reference = ReferenceFileNamed(name);
  if (reference) reference->window(colours);

  LineReading reading = ReadingFor(target, firstLine);
  reading.bytesFree = shared.store.BytesFree();
  const FileLines lines = ReadFileLines(name, reading);
  const Stored stored = StoreLines(shared.store, target, lines, firstLine);
  if (lines.stoppedForMemory || stored.storeFull) ShowLowMemory(colours);
  ShowStoppedEarly(colours, lines);

  ClearPromptRow();
  if (reference) {
    WriteAt(1, ContinueColumn, ContinueText, colours.MenuFg, colours.MenuBg);
    Beep();
    WaitKey();
  }
  return stored.next;
}

int AppendLinesInto(SharedState& shared, LoadTarget target, const std::string& name, int firstLine) {
  firstLine = ValidFirstLine(firstLine);
  const FileLines lines = ReadFileLines(name, ReadingFor(target, firstLine));
  const Stored stored = StoreLines(shared.store, target, lines, firstLine);
  if (stored.storeFull) ShowLowMemory(shared.settings.colours);
  ShowStoppedEarly(shared.settings.colours, lines);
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
  LoadLinesInto(shared, {editor.LineTable, editor.EndLine, editor.FieldWidth, editor.PageBreakText}, name,
                FirstLoadLine(editor.EndLine));
  ClosingRedisplay(shared, editor);
}

}  // namespace sd
