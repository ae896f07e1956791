// Small book files and work-file readers for the search tests: verse lines "CC:VV text" ended by CR LF,
// filler that sizes a book so a chunk boundary falls where a test wants it, the expected header lines, and a
// scripted terminal that lets a test act (insert the disk) while the program waits for a key.
#pragma once

#include <algorithm>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/MemoryTerminal.h"
#include "harness/Harness.h"
#include "search/SearchState.h"

namespace sd::test {

inline std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// "CC:VV text" with both numbers at least two digits.
inline std::string VerseLine(int chapter, int verse, std::string_view text) {
  return TwoDigits(chapter) + ":" + TwoDigits(verse) + " " + std::string(text);
}

// The bytes of a book file: every line followed by CR LF.
inline std::string BookText(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

inline std::string BookFileOf(int book) { return "BOOK" + TwoDigits(book); }

// Book files go only into a test's scratch directory, never into the directory the tests were started in.
inline void WriteBookBytes(int book, std::string_view bytes) {
  if (std::filesystem::current_path().filename().string().rfind("scroll-desk-test-", 0) != 0)
    throw std::logic_error("book fixtures are written only inside a scratch directory");
  WriteFile(BookFileOf(book), bytes);
}
inline void WriteBook(int book, const std::vector<std::string>& lines) { WriteBookBytes(book, BookText(lines)); }

// Verse lines of chapter 01 that match none of the tests' words and take exactly `bytes` bytes with their
// CR LF (at least 12), so the line written after them starts at that byte offset of the file.
inline std::vector<std::string> FillerLines(std::size_t bytes) {
  if (bytes < 12) throw std::invalid_argument("filler too short");
  constexpr std::size_t LineBytes = 100;
  std::vector<std::string> lines;
  std::size_t left = bytes;
  for (int verse = 1; left > 0; ++verse) {
    const std::size_t take = left >= 2 * LineBytes ? LineBytes : left;
    std::string line = VerseLine(1, verse, "");
    line.append(take - 2 - line.size(), 'z');
    lines.push_back(line);
    left -= take;
  }
  return lines;
}

// A book's header line in the results: its short name padded with "-" to 77 columns (for the names of these
// tests, one column a character: every byte but UTF-8's continuation bytes).
inline std::string Header(std::string_view shortName) {
  const auto characters = std::count_if(shortName.begin(), shortName.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return std::string(shortName) + std::string(static_cast<std::size_t>(77 - characters), '-');
}

// The lines of a file whose every line ends with CR LF; a missing final CR LF fails the test's expectations
// by showing up as a last line "<no CR LF>...".
inline std::vector<std::string> SplitCrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back("<no CR LF>" + bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::vector<std::string> WorkFileLines() { return SplitCrLfLines(ReadFile(WorkFileName)); }

// Files larger than `bytes` cannot be written while the object lives: a write past it fails as on a full
// disk (EFBIG, failure 61), also for root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, SIG_DFL);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

// A scripted terminal that runs `beforeWait` with the screen shown each time the program waits for a key.
class HookedTerminal : public MemoryTerminal {
 public:
  using MemoryTerminal::MemoryTerminal;
  std::function<void(const Screen&)> beforeWait;
  Key readKey(int timeoutMs) override {
    if (timeoutMs != 0 && beforeWait) beforeWait(presented);
    return MemoryTerminal::readKey(timeoutMs);
  }
  int beeps() const {
    const std::vector<Tone> beep{{890, 0.5}, {695, 0.5}};
    int count = 0;
    for (const auto& sound : sounds) count += sound == beep;
    return count;
  }
};

// A clock that notes what the memory check (Alt-F3) shows while it waits its three seconds, so a script of
// many searches runs at once and still sees every figure.
class MemoryCheckWatch : public FakeClock {
 public:
  explicit MemoryCheckWatch(const MemoryTerminal& terminal) : terminal_(terminal) {}
  void sleepTicks(double ticks) override {
    const std::string shown = ScreenHarness::TextOf(terminal_.presented, 11, 31, 20);
    if (shown.find("bytes free") != std::string::npos) figures.push_back(shown);
    FakeClock::sleepTicks(ticks);
  }
  std::vector<std::string> figures;

 private:
  const MemoryTerminal& terminal_;
};

}  // namespace sd::test
