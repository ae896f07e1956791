// Benchmarks of the editor's files: a document of 4000 lines of 74 characters (the width of result lines)
// read from a file into the line table, with the store emptied before each load as loading a file does, and
// the same document saved over a file (temporary copy, fsync, rename); and the editor's key echo.
//
// Run: build/scrolldesk_bench --benchmark_filter='Load|Save|KeyEcho'
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "common/SharedState.h"
#include "console/Console.h"
#include "console/MemoryTerminal.h"
#include "editor/EditLoop.h"
#include "editor/EditorDocument.h"
#include "editor/EditorEntry.h"
#include "editor/EditorScreen.h"
#include "editor/EditorTexts.h"
#include "editor/EditorState.h"
#include "editor/LoadLines.h"
#include "editor/SaveDocument.h"
#include "services/StringStore.h"

namespace sd {
namespace {

namespace fs = std::filesystem;

// A file of `lines` lines of 74 characters, words of the King James vocabulary, in a directory of its own
// that is removed again.
class DocumentFile {
 public:
  explicit DocumentFile(int lines) {
    std::random_device random;
    directory_ = fs::temp_directory_path() / ("scroll-desk-bench-editor-" + std::to_string(random()));
    fs::create_directory(directory_);
    path_ = directory_ / "DOC.TXT";
    std::ofstream out(path_, std::ios::binary);
    const std::string words[] = {"and ", "the ", "LORD ", "said ", "unto ", "him, ", "behold, ", "thou ", "shalt "};
    std::mt19937 pick(7);
    for (int n = 0; n < lines; ++n) {
      std::string line;
      while (line.size() < 74) line += words[pick() % std::size(words)];
      line.resize(74);
      out << line << "\r\n";
    }
  }
  ~DocumentFile() {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }
  DocumentFile(const DocumentFile&) = delete;
  DocumentFile& operator=(const DocumentFile&) = delete;
  std::string path() const { return path_.string(); }
  std::string pathBeside(const std::string& name) const { return (directory_ / name).string(); }

 private:
  fs::path directory_;
  fs::path path_;
};

// The load as the editor runs it for an ordinary file, on the screen model with a terminal that has no keys: the
// notice on row 1, the store's free room measured, reading with the word wrap at the default margins (field 78),
// a look for Esc between the pieces read, and storing.
void BM_LoadDocument(benchmark::State& state) {
  const DocumentFile file(4000);
  // A terminal without keys: a load of more than one piece looks at the keyboard for Esc.
  FakeClock clock;
  MemoryTerminal terminal(clock);
  terminal.recordScreensAtKeys = false;
  AttachConsole(&terminal, &clock);
  SharedState shared;
  EditorState editor;
  editor.PageBreakText = PageBreakText;
  shared.store.SetLiveHandleMarker([&](LiveHandles& live) { MarkLiveHandles(live, editor); });
  for (auto _ : state) {
    shared.store.ResetStringStore();
    ClearLines(editor);
    benchmark::DoNotOptimize(LoadLinesInto(shared, editor, file.path(), 1));
  }
  state.counters["lines"] = editor.EndLine - 1;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(file.path())));
  AttachConsole(nullptr, &clock);
}

BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

// F10 onto an existing file: the document's lines fetched from the store and joined with CR LF, then written
// to a temporary file beside the target, made durable and renamed over it. The fsync makes the figure depend
// on the disk.
void BM_SaveDocument(benchmark::State& state) {
  const DocumentFile file(4000);
  SharedState shared;
  EditorState editor;
  editor.PageBreakText = PageBreakText;
  shared.store.SetLiveHandleMarker([&](LiveHandles& live) { MarkLiveHandles(live, editor); });
  shared.store.ResetStringStore();
  LoadLinesInto(shared, editor, file.path(), 1);
  const std::string target = file.pathBeside("SAVED.TXT");
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string document = DocumentBytes(shared, editor);
    SaveDocumentAs(target, document);
    bytes = document.size();
  }
  state.counters["lines"] = editor.EndLine - 1;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

// The keys of the in-memory terminal with presents that only count: the figure is the program's own work for
// a key, without the copy of the screen the tests keep (a real terminal's present is in tools/bench-terminal.py).
class CountingTerminal : public MemoryTerminal {
 public:
  using MemoryTerminal::MemoryTerminal;
  void present(const Screen&) override { ++presents; }
};

// The editor's key echo: 60 letters typed into a line of a page of 20 lines and 60 Backspaces taking them out
// again, each key drawn into the screen model and the screen presented before the next key is read.
void BM_EditorKeyEcho(benchmark::State& state) {
  FakeClock clock;
  CountingTerminal terminal(clock);
  terminal.recordScreensAtKeys = false;
  TheScreen() = Screen{};
  AttachConsole(&terminal, &clock);
  SharedState shared;
  EditorState editor;
  shared.store.SetLiveHandleMarker([&](LiveHandles& live) { MarkLiveHandles(live, editor); });
  EnterEditor(shared, editor);
  for (int n = 1; n <= 20; ++n) StoreLine(shared, editor, n, "And God said, Let there be light: and there was light.");
  editor.EndLine = 21;
  RedrawPage(shared, editor, 1, DocumentRows);
  constexpr int Letters = 60;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < Letters; ++i) terminal.press(Key(1, static_cast<char>('a' + i % 26)));
    for (int i = 0; i < Letters; ++i) terminal.press(Key(1, keychar::Backspace));
    terminal.press(dos::Down);
    terminal.press(dos::Up);
    state.ResumeTiming();
    while (!terminal.scriptEmpty()) benchmark::DoNotOptimize(EditPass(shared, editor));
  }
  state.counters["keys"] = 2 * Letters + 2;
  state.counters["presents"] = terminal.presents / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * (2 * Letters + 2));
  AttachConsole(nullptr, &clock);
}

BENCHMARK(BM_EditorKeyEcho)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sd
