// The document's history for undo and redo. Each step holds the lines one pass of the edit loop changed, as
// they were before and after it, copied out of the text store: the history never keeps a record of the store
// alive, so it never takes room from the document. It is bounded in steps and bytes; the oldest steps go.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "editor/TextFileForm.h"
#include "services/StringStore.h"

namespace sd {

constexpr int HistoryLines = 4000;  // the document's slots, as EditorState holds them
constexpr std::size_t MaxUndoSteps = 500;
constexpr std::size_t MaxUndoBytes = 4u << 20;

struct DocumentLine {
  std::string text;
  LineEnd end = LineEnd::Own;
};

// Where the cursor stood.
struct CursorPlace {
  int line = 1, row = 3;
};

struct UndoStep {
  int first = 1;                       // the first slot that changed
  std::vector<DocumentLine> before;    // slots first on as they were ...
  std::vector<DocumentLine> after;     // ... and as the pass left them
  int endLineBefore = 0, endLineAfter = 0;
  CursorPlace cursorBefore, cursorAfter;
  bool changedBefore = false, changedAfter = false;  // whether each state differs from the saved file
  std::size_t bytes = 0;
};

// The document as a pass found it: handles only, good while the store has not compacted since.
struct DocumentMark {
  bool taken = false;
  std::array<Handle, HistoryLines + 1> lines{};
  std::array<LineEnd, HistoryLines + 1> ends{};
  int endLine = 0;
  bool changed = false;
  CursorPlace cursor;
  std::uint64_t compactions = 0;
};

struct UndoHistory {
  std::deque<UndoStep> steps;
  std::size_t applied = 0;  // steps[0 .. applied) are in the document; the rest can be redone
  std::size_t bytes = 0;
  DocumentMark mark;
};

}  // namespace sd
