// Benchmarks of the search engine over the real King James text in a desk (BOOK01-BOOK66): the scan in
// process without a screen (bytes per second over the 66 files), also with a second translation compared,
// and the search on screen through the in-memory terminal with the display off, from the search string's
// Enter to the result screen.
//
// The desk is $SCROLLDESK_BENCH_DESK, else desk/ in the source tree (tools/start.sh or build/import-scripture
// make it). Run: build/scrolldesk_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "console/Console.h"
#include "console/Keys.h"
#include "console/MemoryTerminal.h"
#include "common/BookTable.h"
#include "search/ScanEngine.h"
#include "search/SearchInput.h"
#include "search/WordSearch.h"
#include "services/Clock.h"
#include "shell/Program.h"

namespace sd {
namespace {

namespace fs = std::filesystem;

class NullSink : public ResultSink {
 public:
  void writeLine(std::string_view line) override { bytes += line.size() + 2; }
  std::size_t bytes = 0;
};

// The desk holding the 66 books, as an absolute path; empty (with the reason) when there is none.
struct Desk {
  fs::path directory;
  std::string problem;
  std::int64_t bookBytes = 0;
};

// The 66 book files of the directory the environment variable names, else of `fallback` (none: no default).
Desk DeskFrom(const char* variableName, const fs::path& fallback) {
  Desk found;
  const char* variable = std::getenv(variableName);
  fs::path directory = variable && *variable ? fs::path(variable) : fallback;
  if (directory.empty()) {
    found.problem = std::string("set ") + variableName + " to a directory of book files in UTF-8";
    return found;
  }
  std::error_code error;
  directory = fs::absolute(directory, error);
  for (int book = 1; book <= BookCount; ++book) {
    const fs::path file = directory / ("BOOK" + BookNumberText(book));
    const auto size = fs::file_size(file, error);
    if (error) {
      found.problem = "no " + file.string() + ": set " + std::string(variableName) + " or run build/import-scripture DIR";
      return found;
    }
    found.bookBytes += static_cast<std::int64_t>(size);
  }
  found.directory = directory;
  return found;
}

const Desk& TheDesk() {
  static const Desk desk = DeskFrom("SCROLLDESK_BENCH_DESK", fs::path(SCROLLDESK_SOURCE_DIR) / "desk");
  return desk;
}

// A translation in UTF-8 for the scans of a text beyond ASCII: $SCROLLDESK_BENCH_UTF8_DESK (a UTF-8 import of
// the Reina-Valera, or the code page import of the test run turned into UTF-8: docs/benchmarks.md).
const Desk& TheUtf8Desk() {
  static const Desk desk = DeskFrom("SCROLLDESK_BENCH_UTF8_DESK", {});
  return desk;
}

// A working directory for the time of a benchmark; the previous one back at the end. Without a directory, a
// fresh one that is removed again.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(fs::path directory = {}) : previous_(fs::current_path()) {
    if (directory.empty()) {
      std::random_device random;
      directory = fs::temp_directory_path() / ("scroll-desk-bench-" + std::to_string(random()));
      fs::create_directory(directory);
      temporary_ = directory;
    }
    fs::current_path(directory);
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    if (!temporary_.empty()) fs::remove_all(temporary_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  fs::path previous_;
  fs::path temporary_;
};

// The directory of a second translation's book files for the scans with a compare text:
// $SCROLLDESK_BENCH_COMPARE (an import such as desk/RV1909), as an absolute path; empty when it is not set.
std::string CompareDirectory() {
  const char* variable = std::getenv("SCROLLDESK_BENCH_COMPARE");
  if (!variable || !*variable) return {};
  std::error_code error;
  return fs::absolute(variable, error).string() + "/";
}

// The scan of all 66 books as the batch search runs it in the desk: no screen, the store recycled at every
// flush, drive C the working directory; with `compare`, the verse of every found one from the compare
// directory after it, each run reading the compare text's books afresh.
void ScanDesk(benchmark::State& state, const Desk& desk, const char* searchString, int caseMode, bool compare,
              SearchMatching matching) {
  if (!desk.problem.empty()) {
    state.SkipWithError(desk.problem.c_str());
    return;
  }
  const std::string compareDirectory = compare ? CompareDirectory() : "";
  if (compare && compareDirectory.empty()) {
    state.SkipWithError("set SCROLLDESK_BENCH_COMPARE to a directory of another translation's book files");
    return;
  }
  WorkingDirectory inDesk(desk.directory);
  ::unsetenv("SCROLLDESK_DRIVE_C");
  Settings settings;
  settings.caseMode = caseMode;
  settings.matching = matching;
  settings.searchDisplay = 1;
  FarStringStore store;
  BookTable books;
  LoadBookTable(store, books);
  const SearchPatterns patterns = PreparePatterns(searchString, caseMode, matching.accentsIgnored);
  int found = 0;
  for (auto _ : state) {
    SearchState search;
    search.FirstBook = 1;
    search.LastBook = BookCount;
    search.Pattern1 = patterns.pattern1;
    search.Pattern2 = patterns.pattern2;
    NullSink sink;
    NullScanView view;
    std::optional<CompareText> compareText;
    if (compare) compareText.emplace(compareDirectory, "CMP", caseMode);
    ScanContext context{search, store, books, settings, sink, view, compareText ? &*compareText : nullptr};
    store.SetLiveHandleMarker([&](LiveHandles& live) {
      MarkLiveHandles(live, books);
      MarkLiveHandles(live, search);
    });
    ScanBooks(context);
    FlushResults(context);
    found = search.FoundCount;
    benchmark::DoNotOptimize(sink.bytes);
  }
  state.SetBytesProcessed(state.iterations() * desk.bookBytes);
  state.counters["verses"] = found;
}

void BM_ScanAllBooks(benchmark::State& state, const char* searchString, int caseMode, bool compare = false) {
  ScanDesk(state, TheDesk(), searchString, caseMode, compare, {});
}

// The same scans over the UTF-8 translation: the case table's folds of text beyond ASCII.
void BM_ScanUtf8Books(benchmark::State& state, const char* searchString, int caseMode, bool accentsIgnored = false,
                      bool wholeWords = false) {
  ScanDesk(state, TheUtf8Desk(), searchString, caseMode, false, {accentsIgnored, wholeWords});
}

// The floor under every scan: the 66 files read from the page cache through a window of the scan's size,
// each byte looked at once (memchr for a byte no book holds), with no matching and no results.
void BM_ReadAllBooks(benchmark::State& state) {
  const Desk& desk = TheDesk();
  if (!desk.problem.empty()) {
    state.SkipWithError(desk.problem.c_str());
    return;
  }
  std::vector<char> window(4 * ChunkBytes);
  std::size_t seen = 0;
  for (auto _ : state) {
    for (int book = 1; book <= BookCount; ++book) {
      const fs::path file = desk.directory / ("BOOK" + BookNumberText(book));
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        state.SkipWithError("a book file cannot be opened");
        return;
      }
      for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, window.data(), window.size(), at);
        if (got <= 0) break;
        seen += std::memchr(window.data(), '\x7f', static_cast<std::size_t>(got)) != nullptr;
        at += got;
      }
      ::close(fd);
    }
  }
  benchmark::DoNotOptimize(seen);
  state.SetBytesProcessed(state.iterations() * desk.bookBytes);
}
BENCHMARK(BM_ReadAllBooks)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_ScanAllBooks, rare_word_Mahershalalhashbaz, "Mahershalalhashbaz", CaseMixed)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanAllBooks, rare_word_jot, "jot", CaseMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanAllBooks, love, "love", CaseMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanAllBooks, word_love, "*love*", CaseMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanAllBooks, LORD_case_sensitive, "LORD", CaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanAllBooks, the, "the", CaseMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanAllBooks, love_upper_case, "love", CaseUpper)->Unit(benchmark::kMillisecond);
// A Spanish text in UTF-8 (SCROLLDESK_BENCH_UTF8_DESK): a word like "love" in every case mode, one in every
// verse like "the", the capitals like "LORD", and with accents ignored.
BENCHMARK_CAPTURE(BM_ScanUtf8Books, utf8_amor, "amor", CaseMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanUtf8Books, utf8_jesus_accented, "jesús", CaseMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanUtf8Books, utf8_amor_case_sensitive, "amor", CaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanUtf8Books, utf8_amor_upper_case, "amor", CaseUpper)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanUtf8Books, utf8_amor_lower_case, "amor", CaseLower)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanUtf8Books, utf8_word_amor, "*amor*", CaseMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanUtf8Books, utf8_SENOR_case_sensitive, "SEÑOR", CaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanUtf8Books, utf8_que, "que", CaseMixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanUtf8Books, utf8_amor_accents_ignored, "amor", CaseMixed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanUtf8Books, utf8_word_amor_whole_words, "*amor*", CaseMixed, false, true)
    ->Unit(benchmark::kMillisecond);
// With a compare text (SCROLLDESK_BENCH_COMPARE): the cost of the compare verses against the scans above.
BENCHMARK_CAPTURE(BM_ScanAllBooks, love_compared, "love", CaseMixed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanAllBooks, LORD_case_sensitive_compared, "LORD", CaseSensitive, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanAllBooks, the_compared, "the", CaseMixed, true)->Unit(benchmark::kMillisecond);

// The word search on screen, display off, for "love" in books 1-66: the keys of the two prompts, the scan
// with its status line and key polls, the work file, and the result screen's key.
void BM_SearchOnScreen(benchmark::State& state) {
  const Desk& desk = TheDesk();
  if (!desk.problem.empty()) {
    state.SkipWithError(desk.problem.c_str());
    return;
  }
  // The work file goes to a directory of its own; drive C is the desk.
  WorkingDirectory workingDirectory;
  ::setenv("SCROLLDESK_DRIVE_C", desk.directory.c_str(), 1);
  FakeClock clock;
  MemoryTerminal terminal(clock);
  terminal.recordScreensAtKeys = false;
  TheScreen() = Screen{};
  AttachConsole(&terminal, &clock);
  ProgramState program;
  program.settings.searchDisplay = 1;
  program.settings.sound = 0;
  int found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each run starts from a freshly loaded book table.
    LoadBookTable(program.store, program.books);
    program.search = SearchState{};
    terminal.type("1-66\r");
    terminal.type("love\r");
    terminal.press(EscapeKey);  // the result screen's key
    state.ResumeTiming();
    const Next next = StartWordSearch(program, program.search);
    benchmark::DoNotOptimize(next.place);
    found = program.search.FoundCount;
  }
  AttachConsole(nullptr, nullptr);
  state.SetBytesProcessed(state.iterations() * desk.bookBytes);
  state.counters["verses"] = found;
}

BENCHMARK(BM_SearchOnScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sd
