// A fixture for the editor's tests: the shared state and the editor's state on the in-memory terminal, the
// store's marker naming the editor's tables, documents stored into the state directly, and a runner that
// makes passes of the edit loop until the key script is used up.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/Keys.h"
#include "editor/EditLoop.h"
#include "editor/EditorDocument.h"
#include "editor/EditorEntry.h"
#include "editor/EditorScreen.h"
#include "harness/Harness.h"
#include "harness/Keys.h"

namespace sd::test {

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() {
    shared.store.SetLiveHandleMarker([this](LiveHandles& live) { MarkLiveHandles(live, editor); });
  }

  // Enters the editor on an unnamed document holding `lines` (EndLine one past them), drawn from row 3.
  void Document(const std::vector<std::string>& lines) {
    EnterEditor(shared, editor);
    for (std::size_t i = 0; i < lines.size(); ++i) StoreLine(shared, editor, static_cast<int>(i) + 1, lines[i]);
    editor.EndLine = static_cast<int>(lines.size()) + 1;
    editor.unsavedChanges = false;  // as if it had been loaded
    RedrawPage(shared, editor, 1, DocumentRows);
  }
  static std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
  }

  // Runs passes over the keys, and a Home after them so the last edit ends; returns where the editor went
  // when it was left.
  std::optional<Next> Run(const Keys& keys) {
    keys.scriptOn(harness.terminal);
    harness.terminal.press(dos::Home);
    while (!harness.terminal.scriptEmpty())
      if (CommandResult next = EditPass(shared, editor)) return next;
    return std::nullopt;
  }

  // The document's lines 1 to EndLine - 1.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int n = 1; n < editor.EndLine; ++n) lines.push_back(LineText(shared, editor, n));
    return lines;
  }
  // The document as lines of its file: lines held as several pieces joined.
  std::vector<std::string> LinesOfFile() const {
    std::vector<std::string> lines;
    bool continues = false;
    for (int n = 1; n < editor.EndLine; ++n) {
      if (continues) lines.back() += LineText(shared, editor, n); else lines.push_back(LineText(shared, editor, n));
      continues = ContinuesOnNextLine(editor, n);
    }
    return lines;
  }
  // The screen when the last key (the closing Home) was read.
  const Screen& Shown() const { return harness.terminal.screensAtKeys.at(harness.terminal.screensAtKeys.size() - 1); }
  std::string ShownText(int row, int column, int length) const {
    return ScreenHarness::TextOf(Shown(), row, column, length);
  }

  ScreenHarness harness;
  SharedState shared;
  EditorState editor;
};

}  // namespace sd::test
