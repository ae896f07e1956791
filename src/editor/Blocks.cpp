// The block commands. Cutting and inserting move handles only, never line text, and go through the
// document's own functions; the block table's handles stay live for the store's compaction through
// MarkLiveHandles.
#include "editor/Blocks.h"

#include <algorithm>
#include <span>
#include <string>

#include "common/MessageWindow.h"
#include "common/Printout.h"
#include "console/Console.h"
#include "console/Keys.h"
#include "editor/EditorDocument.h"
#include "editor/EditorFailureWindow.h"
#include "editor/EditorScreen.h"
#include "services/Failure.h"
#include "services/Printer.h"

namespace sd {

namespace {

constexpr int PromptRow = 1;
constexpr char DownArrow = '\x19';
constexpr char FormFeed = '\f';

// Where marking began: the block's first line, and its row (never above row 3, where it stays once the
// block's first line has scrolled away).
struct Marking {
  int startLine;
  int startRow;
};

std::string BlockPrompt() {
  return std::string("BLOCK - Press ") + DownArrow + " to copy.  Del key to delete or ESC to copy and quit block.";
}

// A notice on the cleared prompt row in FirstLetterFg, the colours back to MenuFg on MenuBg after it.
void ShowNotice(const SharedState& shared, const std::string& text) {
  const ColourScheme& c = shared.settings.colours;
  SetColours(c.FirstLetterFg, c.MenuBg);
  ClearPromptRow();
  Locate(PromptRow, 1);
  WriteLine(text);
  SetColours(c.MenuFg, c.MenuBg);
}

void ClearPrompt(const SharedState& shared) {
  SetColours(shared.settings.colours.MenuFg, shared.settings.colours.MenuBg);
  ClearPromptRow();
}

// A marked line: its text in reverse colours, cut at the screen's edge.
void ShowMarked(const SharedState& shared, const EditorState& editor, const std::string& text) {
  const ColourScheme& c = shared.settings.colours;
  const std::size_t room = static_cast<std::size_t>(std::max(ScreenColumns - editor.LeftMargin + 1, 0));
  WriteAt(editor.CursorRow, editor.LeftMargin, std::string_view(text).substr(0, room), c.MenuBg, c.MenuFg);
}

// Every marked row still on the screen shows its own line again in its normal colours.
void EndMarking(const SharedState& shared, const EditorState& editor, const Marking& marking) {
  for (int row = marking.startRow; row <= editor.CursorRow; ++row) {
    BlankField(shared, editor, row);
    ShowLine(shared, editor, row, editor.CurrentLine - (editor.CursorRow - row));
  }
  ClearPrompt(shared);
}

// Cuts the marked lines out of the document; the block keeps them for Alt-N. The cursor goes to the block's
// first row, which now shows the line that followed the block.
void DeleteBlock(SharedState& shared, EditorState& editor, const Marking& marking) {
  ShowNotice(shared, "Deleting Block.... wait.");
  RemoveLines(editor, marking.startLine, editor.BlockCount);
  editor.CurrentLine = marking.startLine;
  editor.CursorRow = marking.startRow;
  RedrawRows(shared, editor, editor.CursorRow, editor.CurrentLine);
  ClearPrompt(shared);
}

// Sends the block: each line behind LeftMargin - 1 spaces with CR LF, a page-break line as a form feed
// alone, and a form feed at the end. A printer that fails keeps the document: its window, then editing goes
// on.
void SendBlock(SharedState& shared, EditorState& editor) {
  const std::string& port = shared.settings.printerPort;
  if (!PrinterReady(port)) {
    ShowPrinterNotReady(shared.settings.colours.Window2Fg, shared.settings.colours.Window2Bg);
    return;
  }
  // The screen a printout that stalls comes back to.
  SaveScreen(shared.ScreenBuffer1);
  const std::string indent(static_cast<std::size_t>(std::max(editor.LeftMargin - 1, 0)), ' ');
  try {
    Printout(shared, [&](PrinterOutput& printer) {
      ClearPromptRow();
      for (int k = 1; k <= editor.BlockCount; ++k) {
        Locate(PromptRow, 1);
        WriteText("Printing block line number");
        WriteNumber(k);
        WriteLine();
        std::string text = shared.store.FetchString(editor.BlockTable[static_cast<std::size_t>(k)]);
        if (text == editor.PageBreakText) {
          // The line after the marker follows the form feed at once; a second marker is printed as text.
          printer.write(std::string(1, FormFeed));
          if (++k > editor.BlockCount) break;
          text = shared.store.FetchString(editor.BlockTable[static_cast<std::size_t>(k)]);
        }
        printer.writeLine(indent + text);
      }
      printer.write(std::string(1, FormFeed));
    });
  } catch (const Failure& failure) {
    ShowEditorFailure(shared, failure, port);
  }
  ClearPrompt(shared);
}

}  // namespace

CommandResult MarkBlock(SharedState& shared, EditorState& editor) {
  ShowNotice(shared, BlockPrompt());
  Marking marking{editor.CurrentLine, editor.CursorRow};
  editor.BlockTable.fill(0);
  editor.BlockCount = 1;
  std::string text = editor.currentText;
  // The block's slot of a line takes the line's handle when the line is reached: stored lines never change
  // (every edit stores a fresh copy), so the block is a snapshot without a copy of its own.
  editor.BlockTable[1] = LineHandle(editor, editor.CurrentLine);
  for (;;) {
    ShowMarked(shared, editor, text);
    const Key key = WaitKey();
    if (key == EscapeKey) break;
    const int code = ExtendedCode(key);
    if (code == dos::Down) {
      // Down from the line after the end, or from the 1000th line, ends the marking there.
      if (editor.CurrentLine >= editor.EndLine || editor.CurrentLine >= MaxDocumentLines ||
          editor.BlockCount >= MaxBlockLines)
        break;
      ++editor.CurrentLine;
      text = LineText(shared, editor, editor.CurrentLine);
      ++editor.BlockCount;
      if (++editor.CursorRow > LastDocumentRow) {
        editor.CursorRow = LastDocumentRow;
        ScrollTextUp(shared, editor);
        marking.startRow = std::max(marking.startRow - 1, FirstDocumentRow);
      }
      editor.BlockTable[static_cast<std::size_t>(editor.BlockCount)] = LineHandle(editor, editor.CurrentLine);
    } else if (code == dos::Up && editor.BlockCount > 1) {
      editor.BlockTable[static_cast<std::size_t>(editor.BlockCount)] = 0;
      --editor.BlockCount;
      // The line left behind is no longer marked.
      BlankField(shared, editor, editor.CursorRow);
      ShowLine(shared, editor, editor.CursorRow, editor.CurrentLine);
      --editor.CurrentLine;
      if (--editor.CursorRow < FirstDocumentRow) {
        editor.CursorRow = FirstDocumentRow;
        ScrollTextDown(shared, editor);
      }
      text = LineText(shared, editor, editor.CurrentLine);
    } else if (code == dos::Del) {
      DeleteBlock(shared, editor, marking);
      return std::nullopt;
    } else if (code == dos::AltP) {
      SendBlock(shared, editor);
      break;
    }
  }
  EndMarking(shared, editor, marking);
  return std::nullopt;
}

CommandResult InsertBlock(SharedState& shared, EditorState& editor) {
  if (editor.BlockCount <= 0) return std::nullopt;
  // The document takes the block's handles themselves; the block stays as it is for the next Alt-N. A block
  // that would push a line past line 4000 is not inserted at all.
  const std::span<const Handle> block(editor.BlockTable.data() + 1, static_cast<std::size_t>(editor.BlockCount));
  if (!InsertLines(shared, editor, editor.CurrentLine, block)) {
    Beep();
    return std::nullopt;
  }
  ShowNotice(shared, "Inserting Block.... wait.");
  RedrawRows(shared, editor, editor.CursorRow, editor.CurrentLine);
  ClearPrompt(shared);
  return std::nullopt;
}

CommandResult PrintBlock(SharedState& shared, EditorState& editor) {
  SendBlock(shared, editor);
  return std::nullopt;
}

}  // namespace sd
