// The tab and margin prompts on row 1. Each edits the text kept beside its setting; values out of range put
// the defaults back without a message.
#include <cctype>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "editor/EditorCommands.h"
#include "editor/EditorScreen.h"
#include "editor/LineField.h"

namespace sd {

namespace {

constexpr int PromptRow = 1, PromptWidth = 2;
constexpr int TabColumn = 10, LeftMarginColumn = 14, RightMarginColumn = 15;
constexpr int DefaultTab = 5, WidestLeftMargin = 70, FirstColumn = 1, LastColumn = 80;

// The number at the start of a prompt's text: blanks skipped, the longest number there taken (a sign, digits,
// a decimal part), no number counting as 0.
double NumberAtStart(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  double sign = 1;
  if (text[i] == '-' || text[i] == '+') sign = text[i++] == '-' ? -1 : 1;
  double value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) value = value * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, scale /= 10)
      value += (text[i] - '0') * scale;
  }
  return sign * value;
}

// Shows the label on the cleared prompt row and edits `text` in the field at `column`. False for Esc; every
// other ending key accepts. The text keeps what was typed either way.
bool Ask(SharedState& shared, EditorState& editor, std::string_view label, int column, std::string& text) {
  const ColourScheme& c = shared.settings.colours;
  SetColours(c.MenuFg, c.MenuBg);
  ClearPromptRow();
  WriteAt(PromptRow, 1, label, c.MenuFg, c.MenuBg);
  int key = editor.LastKey;
  LineField(editor.field, PromptRow, column, PromptWidth, c.MenuFg, c.MenuBg, key, text);
  if (key == EndKey && !text.empty()) text.pop_back();  // the place-holder of End
  editor.LastKey = key;
  SetColours(c.MenuFg, c.MenuBg);
  return key != EscKey;
}

void DefaultMargins(EditorState& editor) {
  editor.LeftMargin = FirstColumn;
  editor.RightMargin = LastColumn;
  editor.leftMarginText = "1";
  editor.rightMarginText = "80";
  editor.FieldWidth = editor.RightMargin - editor.LeftMargin;
}

}  // namespace

CommandResult TabSet(SharedState& shared, EditorState& editor) {
  if (Ask(shared, editor, "Tab Set:", TabColumn, editor.tabSizeText)) {
    const double value = NumberAtStart(editor.tabSizeText);
    if (value < 1 || value > editor.FieldWidth - 5) {
      editor.TabSize = DefaultTab;
      editor.tabSizeText = "5";
    } else {
      editor.TabSize = RoundHalfEven(value);
    }
  }
  ClearPromptRow();
  return std::nullopt;
}

namespace {

// The lines shown start at the left margin: when it moved, the page is drawn again from the new one.
void RedrawAtNewMargin(const SharedState& shared, const EditorState& editor, int& drawnAt) {
  if (editor.LeftMargin == drawnAt) return;
  RedrawPage(shared, editor, editor.TopLine(), editor.TopLine() + DocumentRows - 1);
  drawnAt = editor.LeftMargin;
}

// The two margin prompts; every way through them ends with the margins, the texts and FieldWidth set.
void AskMargins(SharedState& shared, EditorState& editor, int& drawnAt) {
  if (!Ask(shared, editor, "Left Margin:", LeftMarginColumn, editor.leftMarginText)) {
    ClearPromptRow();
    return;
  }
  const double left = NumberAtStart(editor.leftMarginText);
  if (left < FirstColumn || left > WidestLeftMargin) {
    ClearPromptRow();
    DefaultMargins(editor);
    return;
  }
  editor.LeftMargin = RoundHalfEven(left);
  RedrawAtNewMargin(shared, editor, drawnAt);
  if (!Ask(shared, editor, "Right Margin:", RightMarginColumn, editor.rightMarginText)) {
    // The new left margin stays; a right margin left below it moves out to the screen's edge.
    if (editor.RightMargin < editor.LeftMargin) {
      editor.RightMargin = LastColumn;
      editor.rightMarginText = "80";
    }
  } else {
    const double right = NumberAtStart(editor.rightMarginText);
    if (right < editor.LeftMargin || right > LastColumn) {
      DefaultMargins(editor);
    } else {
      editor.RightMargin = RoundHalfEven(right);
    }
  }
  editor.FieldWidth = editor.RightMargin - editor.LeftMargin;
  ClearPromptRow();
}

}  // namespace

CommandResult MarginSet(SharedState& shared, EditorState& editor) {
  int drawnAt = editor.LeftMargin;
  AskMargins(shared, editor, drawnAt);
  RedrawAtNewMargin(shared, editor, drawnAt);
  return std::nullopt;
}

}  // namespace sd
