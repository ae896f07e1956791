// The editor's loader and saver over any file: loading stays within the document's 4000 lines, each line
// within the field's columns (or one character) and the store's 255 bytes, free of line ends; the document
// saved without a change is the file byte for byte.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "FuzzDirectory.h"
#include "console/Console.h"
#include "console/MemoryTerminal.h"
#include "editor/EditorDocument.h"
#include "editor/EditorTexts.h"
#include "editor/FileLines.h"
#include "editor/LineText.h"
#include "editor/LoadLines.h"
#include "editor/SaveDocument.h"
#include "services/Clock.h"

namespace sd::fuzz {

namespace {

// Field widths the margins can give, and the ends of the range.
constexpr std::array<int, 8> FieldWidths = {78, 40, 39, 20, 1, 0, 255, 300};

// The screen the loader writes its notice on.
void AttachScreen() {
  static FakeClock clock;
  static MemoryTerminal terminal{clock};
  static const bool attached = (AttachConsole(&terminal, &clock), true);
  (void)attached;
}

struct Document {
  SharedState shared;
  EditorState editor;
};

std::vector<std::string> Load(Document& document, const std::string& path, int fieldWidth) {
  EditorState& editor = document.editor;
  editor.FieldWidth = fieldWidth;
  editor.PageBreakText = PageBreakText;
  LoadLinesInto(document.shared, editor, path, FirstLoadLine(editor.EndLine));
  std::vector<std::string> lines;
  for (int line = 1; line < editor.EndLine; ++line) lines.push_back(LineText(document.shared, editor, line));
  return lines;
}

}  // namespace

int FuzzEditorFiles(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  AttachScreen();
  const int fieldWidth = FieldWidths[data[0] % FieldWidths.size()];
  const std::string path = WriteFuzzFile("DOC.TXT", std::string(reinterpret_cast<const char*>(data + 1), size - 1));

  const auto loaded = std::make_unique<Document>();
  const std::vector<std::string> lines = Load(*loaded, path, fieldWidth);
  FUZZ_EXPECT(lines.size() <= static_cast<std::size_t>(MaxDocumentLines));
  for (const std::string& line : lines) {
    FUZZ_EXPECT(line.size() <= 255u);
    FUZZ_EXPECT(LineColumns(line) <= WrapWidth(fieldWidth) || LineCharacters(line).size() == 1);
    FUZZ_EXPECT(line.find_first_of("\r\n") == std::string::npos);
  }

  const std::string saved = FuzzDirectory() + "/SAVED.TXT";
  SaveDocumentAs(saved, DocumentBytes(loaded->shared, loaded->editor));
  FUZZ_EXPECT(ReadFuzzFile(saved) == std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  const auto reloaded = std::make_unique<Document>();
  FUZZ_EXPECT(Load(*reloaded, saved, fieldWidth) == lines);
  return 0;
}

}  // namespace sd::fuzz
