// Find, Print Document, and Date and Time.
#include "editor/FindPrintDate.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "common/MessageWindow.h"
#include "common/Printout.h"
#include "console/Console.h"
#include "editor/EditorDocument.h"
#include "editor/EditorFailureWindow.h"
#include "editor/EditorScreen.h"
#include "editor/LineText.h"
#include "editor/LineField.h"
#include "services/Failure.h"
#include "services/Printer.h"

namespace sd {

namespace {

constexpr int PromptRow = 1;
constexpr int FindColumn = 9, FindWidth = 60;
constexpr int MatchRow = FirstDocumentRow, RowAfterMatch = FirstDocumentRow + 1;
constexpr int AbortNoticeColumn = 40;
constexpr int DateColumn = 9, TimeColumn = 58;
constexpr const char* FormFeed = "\f";

// Edits the find text on row 1; false for Esc. End takes the place-holder off and edits on behind the text.
bool AskFindText(SharedState& shared, EditorState& editor) {
  const ColourScheme& c = shared.settings.colours;
  ClearPromptRow();
  WriteAt(PromptRow, 1, "Srch ->", c.FirstLetterFg, c.MenuBg);
  int key = editor.LastKey;
  for (;;) {
    LineField(editor.field, PromptRow, FindColumn, FindWidth, c.MenuFg, c.MenuBg, key, editor.FindText,
              FieldView::Scrolling);
    if (key != EndKey) break;
    if (!editor.FindText.empty()) editor.FindText.pop_back();
  }
  editor.LastKey = key;
  SetColours(c.MenuFg, c.MenuBg);
  ClearPromptRow();
  return key != EscKey;
}

struct Match {
  int line = 0;  // 0: not found
  std::size_t position = 0;  // 0-based column of the match in the line's text
};

// The first line from `from` to EndLine - 1 that holds the text exactly; an empty text matches the start of
// the first line that is not empty.
Match FindFrom(const SharedState& shared, const EditorState& editor, int from, const std::string& wanted) {
  const int last = std::min(editor.EndLine - 1, MaxDocumentLines);
  for (int line = std::max(from, 1); line <= last; ++line) {
    const std::string text = LineText(shared, editor, line);
    if (wanted.empty()) {
      if (!text.empty()) return {line, 0};
      continue;
    }
    const std::size_t at = text.find(wanted);
    if (at != std::string::npos) return {line, at};
  }
  return {};
}

// The match's line on row 3 and the lines after it below, with the found text in reverse until the next key;
// only what fits on the row is highlighted.
void ShowMatch(const SharedState& shared, EditorState& editor, const Match& match) {
  const ColourScheme& c = shared.settings.colours;
  RedrawPage(shared, editor, match.line, match.line + DocumentRows - 1);
  // Columns as the row shows them: tabs as their spaces, wide characters two.
  const std::string shown = ShownLine(LineText(shared, editor, match.line));
  const std::string before = ShownLine(LineText(shared, editor, match.line).substr(0, match.position));
  const long column = editor.LeftMargin + static_cast<long>(LineColumns(before));
  editor.foundText = {};
  if (column <= ScreenColumns) {
    const std::string_view found = std::string_view(shown).substr(before.size(), ShownLine(editor.FindText).size());
    const std::size_t fits = FittingBytes(found, static_cast<int>(ScreenColumns - column + 1), found.size());
    editor.foundText = {true, MatchRow, static_cast<int>(column), std::string(found.substr(0, fits))};
    ShowFoundText(shared, editor.foundText);
  }
  SetColours(c.MenuFg, c.MenuBg);
}

// The printing loop: lines 1 to EndLine, stopped by Esc; a page-break line is a form feed, and the line
// after it follows at once.
void PrintLines(const SharedState& shared, const EditorState& editor, PrinterOutput& printer) {
  const std::string indent(static_cast<std::size_t>(std::max(editor.LeftMargin - 1, 0)), ' ');
  const int last = std::min(editor.EndLine, MaxDocumentLines);
  for (int k = 1; k <= last; ++k) {
    Locate(PromptRow, 1);
    WriteText("Printing line number");
    WriteNumber(k);
    if (k == 1) PresentScreen();  // the job shows at once; PollKey keeps showing it now and then
    if (PollKey() == EscapeKey) break;
    std::string text = LineText(shared, editor, k);
    if (text == FormFeedLine || text == editor.PageBreakText) {
      printer.write(FormFeed);
      // A marker in the last slot of all has no line after it.
      if (++k > MaxDocumentLines) break;
      text = LineText(shared, editor, k);
    }
    printer.writeLine(indent + text);
  }
  printer.write(FormFeed);
}

}  // namespace

void ShowFoundText(const SharedState& shared, const EditorState::FoundText& found) {
  if (!found.shown) return;
  const ColourScheme& c = shared.settings.colours;
  WriteUtf8At(found.row, found.column, found.text, c.MenuBg, c.MenuFg);
}

void EndFoundText(const SharedState& shared, EditorState& editor) {
  if (!editor.foundText.shown) return;
  const int row = editor.foundText.row;
  editor.foundText = {};
  ShowLine(shared, editor, row, editor.TopLine() + (row - FirstDocumentRow));
}

CommandResult FindInDocument(SharedState& shared, EditorState& editor) {
  const ColourScheme& c = shared.settings.colours;
  SetColours(c.MenuFg, c.MenuBg);
  if (!AskFindText(shared, editor)) return std::nullopt;
  // As much of the text as the prompt row holds: column 80 is no part of it.
  const std::string searching = "SEARCHING FOR " + editor.FindText;
  WriteAt(PromptRow, 1, std::string_view(searching).substr(0, ScreenColumns - 1), c.FirstLetterFg + BlinkingForeground,
          c.MenuBg);
  PresentScreen();
  const Match match = FindFrom(shared, editor, editor.CurrentLine, editor.FindText);
  SetColours(c.MenuFg, c.MenuBg);
  if (match.line != 0) {
    ShowMatch(shared, editor, match);
    if (match.line < MaxDocumentLines) {
      editor.CurrentLine = match.line + 1;
      editor.CursorRow = RowAfterMatch;
    } else {
      // No line follows line 4000: editing goes on at the match itself, which the line field draws over.
      editor.CurrentLine = match.line;
      editor.CursorRow = MatchRow;
      editor.foundText = {};
    }
  }
  ClearPromptRow();
  return std::nullopt;
}

CommandResult PrintDocument(SharedState& shared, EditorState& editor) {
  const ColourScheme& c = shared.settings.colours;
  if (!PrinterReady(shared.settings.printerPort)) {
    ShowPrinterNotReady(c.Window2Fg, c.Window2Bg);
    SetColours(c.MenuFg, c.MenuBg);
    return std::nullopt;
  }
  // The screen a printout that stalls comes back to.
  SaveScreen(shared.ScreenBuffer1);
  SetColours(c.FirstLetterFg, c.MenuBg);
  ClearPromptRow();
  WriteAt(PromptRow, AbortNoticeColumn, "Press Esc key to abort print job.", c.FirstLetterFg, c.MenuBg);
  try {
    Printout(shared, [&](PrinterOutput& printer) { PrintLines(shared, editor, printer); });
  } catch (const Failure& failure) {
    // The printer failed: the document stays, and editing goes on after the window.
    SetColours(c.MenuFg, c.MenuBg);
    ClearPromptRow();
    ShowEditorFailure(shared, failure, shared.settings.printerPort);
  }
  SetColours(c.FirstLetterFg, c.MenuBg);
  ClearPromptRow();
  SetColours(c.MenuFg, c.MenuBg);
  return std::nullopt;
}

CommandResult ShowDateTime(SharedState& shared, EditorState&) {
  const ColourScheme& c = shared.settings.colours;
  SetColours(c.MenuFg, c.MenuBg);
  const LocalTime now = TheConsole().clock->now();
  WriteAt(PromptRow, 1, std::string(ScreenColumns, ' '), c.MenuFg, c.MenuBg);
  WriteAt(PromptRow, DateColumn, "DATE: " + DateShown(now), c.MenuFg, c.MenuBg);
  WriteAt(PromptRow, TimeColumn, "TIME IS: " + TimeShown(now), c.MenuFg, c.MenuBg);
  WaitKey();
  ClearPromptRow();
  return std::nullopt;
}

std::string DateShown(const LocalTime& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", time.month, time.day, time.year);
  return text;
}

std::string TimeShown(const LocalTime& time) {
  const int h = time.hour;
  const auto twoDigits = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  const std::string hour = h == 0 ? "12" : h >= 13 ? std::to_string(h - 12) : twoDigits(h);
  return hour + ":" + twoDigits(time.minute) + (h >= 12 ? "pm " : "am ");
}

}  // namespace sd
