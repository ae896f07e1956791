// The scan: book loop, chunk loop and verse walk, with the display of found verses and the page pause.
//
// Choices made for soundness where a chunk boundary meets a verse:
// - every chunk carries its unfinished last line into the next one, walked or not, so a verse cut by a chunk
//   boundary is always seen whole and never shown without its reference;
// - in the Psalms a carried line starts at a three-digit chapter's first digit, and every line keeps its last
//   character before its CR;
// - a file's last line without a line end is still a verse (the end of the data ends it);
// - a line longer than a chunk is passed over rather than carried, so the scan always moves forward;
// - a file without any CR (a text prepared on Unix) has its lines ended by LF alone;
// - a chapter-and-verse request matches the reference at the start of a verse line only, so Psalm 1:7 does
//   not bring up Psalm 101:7.
#include "search/ScanEngine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/Console.h"
#include "search/SubstringSearch.h"
#include "services/Failure.h"
#include "services/FileServices.h"

namespace sd {

namespace {

constexpr int Psalms = 19;
constexpr int HeaderLength = 77;

enum class Step { Go, EndOfSearch, VerseFound };

// Memory for a book's bytes, kept by the scan from book to book so that it is allocated and touched once.
class ByteBuffer {
 public:
  char* reserve(std::size_t bytes) {
    if (bytes > capacity_) {
      bytes_ = std::make_unique_for_overwrite<char[]>(bytes);
      capacity_ = bytes;
    }
    return bytes_.get();
  }
  char* data() const { return bytes_.get(); }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
};

// The open book file, closed on every way out of the book, and its chunks.
class BookFile {
 public:
  BookFile(ByteBuffer& wholeFile, ByteBuffer& oneChunk) : wholeFile_(wholeFile), oneChunk_(oneChunk) {}
  ~BookFile() { close(); }
  BookFile(const BookFile&) = delete;
  BookFile& operator=(const BookFile&) = delete;

  // Opens the file when it is there, as FileExists tests it: the name resolves, the file opens for reading
  // (without waiting, should it be a FIFO) and is no directory. The test is made on the file then read, so the
  // name is resolved and the file opened once.
  bool open(const std::string& name) {
    close();
    const auto path = ResolveExisting(name);
    if (!path) return false;
    do fd_ = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return false;
    struct stat info {};
    errno = 0;
    if (::fstat(fd_, &info) != 0) RaiseErrno(errno ? errno : EIO);
    if (S_ISDIR(info.st_mode)) {
      close();
      return false;
    }
    size_ = info.st_size;
    return true;
  }

  // The chunk of up to 27,000 bytes at `offset`, with the case mode applied; `last` tells whether it reaches
  // the end of the file. The file's last line ends at the end of the data unless a line end ends it, also
  // after a lone LF in a CR LF file: the last chunk then has a line end added.
  // A book file (a few hundred kilobytes) is read and turned whole at its first chunk, so its chunks are views
  // that cost no system call and no copy; a very large file is read chunk by chunk.
  std::string_view chunkAt(off_t offset, int caseMode, bool& last) {
    if (size_ <= WholeFileLimit) {
      if (offset == 0) {
        char* bytes = wholeFile_.reserve(static_cast<std::size_t>(size_) + 1);
        const std::size_t got = read(bytes, static_cast<std::size_t>(size_), 0);
        lineEnd_ = LineEndOf({bytes, got});
        loaded_ = Prepare(bytes, got, caseMode, true, lineEnd_);
        loadedData_ = std::min<std::size_t>(loaded_, static_cast<std::size_t>(size_));
      }
      const std::size_t from = std::min(static_cast<std::size_t>(offset), loadedData_);
      const std::size_t got = std::min<std::size_t>(ChunkBytes, loadedData_ - from);
      last = from + got >= loadedData_;
      return {wholeFile_.data() + from, last ? loaded_ - from : got};
    }
    char* bytes = oneChunk_.reserve(ChunkBytes + 1);
    const std::size_t got = read(bytes, ChunkBytes, offset);
    if (offset == 0) lineEnd_ = LineEndOf({bytes, got});
    last = offset + static_cast<off_t>(got) >= size_;
    return {bytes, Prepare(bytes, got, caseMode, last, lineEnd_)};
  }

  // The character that ends a line: CR, or LF in a file that holds no CR at all (as far as its first read
  // shows: the whole of any book file).
  char lineEnd() const { return lineEnd_; }

 private:
  static char LineEndOf(std::string_view data) {
    return data.find('\r') == std::string_view::npos && data.find('\n') != std::string_view::npos ? '\n' : '\r';
  }
  // Applies the case mode to the bytes and, at the end of the file, closes the last line; the new length.
  static std::size_t Prepare(char* bytes, std::size_t got, int caseMode, bool endOfFile, char lineEnd) {
    if (caseMode == CaseUpper) UpperCaseInPlace(bytes, got);
    if (caseMode == CaseLower) LowerCaseInPlace(bytes, got);
    if (!endOfFile || got == 0) return got;
    const std::string_view data(bytes, got);
    const bool closed = lineEnd == '\n' ? data.back() == '\n' : data.back() == '\r' || data.ends_with("\r\n");
    if (!closed) bytes[got++] = lineEnd;
    return got;
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // A read that reaches the size the file had when opened is not followed by one more that could only find
  // its end.
  std::size_t read(char* buffer, std::size_t count, off_t offset) {
    std::size_t got = 0;
    while (got < count) {
      errno = 0;
      const ssize_t n = ::pread(fd_, buffer + got, count - got, offset + static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) RaiseErrno(errno ? errno : EIO);
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
      if (offset + static_cast<off_t>(got) >= size_) break;
    }
    return got;
  }

  static constexpr off_t WholeFileLimit = 8 << 20;
  ByteBuffer& wholeFile_;
  ByteBuffer& oneChunk_;
  int fd_ = -1;
  off_t size_ = 0;
  std::size_t loaded_ = 0;      // bytes in the whole-file buffer, a closing CR included
  std::size_t loadedData_ = 0;  // of which read from the file
  char lineEnd_ = '\r';
};

// The patterns' places in one chunk. A pattern and its capitalised form (the same length) are looked for
// together, in one pass. For each such pair it keeps the first occurrence at or after the place it was last
// asked about, so the walk over a chunk's verses searches each stretch of the chunk once, instead of once per
// verse and pattern; the test of the whole chunk seeds it.
class ChunkOccurrences {
 public:
  // The patterns without repeats, in the order pattern, capitalised form (for each alternative).
  void setPatterns(const std::vector<std::string>& patterns) {
    pairs_.clear();
    const std::string* alone = nullptr;  // a pattern still waiting for its partner of the same length
    for (const std::string& pattern : patterns) {
      if (alone && alone->size() == pattern.size()) {
        pairs_.back() = {PatternFinder(*alone, pattern)};
        alone = nullptr;
      } else {
        pairs_.push_back({PatternFinder(pattern, pattern)});
        alone = &pattern;
      }
    }
  }
  void startChunk(std::string_view chunk) {
    chunk_ = chunk;
    for (Pair& pair : pairs_) pair.at = Unsearched;
  }
  // True when one of the patterns lies wholly within [start, end) of the chunk.
  bool anyWithin(std::size_t start, std::size_t end) {
    for (Pair& pair : pairs_) {
      // The remembered occurrence is the first at or after `start` when it was looked for from `start` or
      // before and lies at or after `start` (or there was none).
      if (pair.at == Unsearched || start < pair.from || (pair.at != None && pair.at < start)) {
        pair.from = start;
        pair.at = pair.finder.find(chunk_, start);
      }
      if (pair.at != None && pair.at + pair.finder.length() <= end) return true;
    }
    return false;
  }

 private:
  static constexpr std::size_t None = std::string_view::npos;
  static constexpr std::size_t Unsearched = None - 1;
  struct Pair {
    PatternFinder finder;
    std::size_t from = 0;
    std::size_t at = Unsearched;
  };
  std::string_view chunk_;
  std::vector<Pair> pairs_;
};

class Scan {
 public:
  explicit Scan(ScanContext& context)
      : c_(context), s_(context.search), colours_(context.settings.colours),
        displayOn_(context.interactive && context.settings.searchDisplay == 0) {}

  ScanEnd run() {
    const int step = std::max(1, s_.BookStep);
    for (int book = s_.FirstBook; book <= s_.LastBook; book += step) {
      s_.CurrentBook = book;
      if (book < 1 || book > BookCount) return ScanEnd::BackToMainScreen;
      const std::string fileName = BookFileName(c_.settings.dataDrive, book);
      BookFile file(wholeFile_, oneChunk_);
      // Giving up on a missing book ends the search as Esc at a pause does: with what was found so far.
      if (!WaitForBookFile(book, fileName, file)) return Abort();
      if (EscapeTyped()) return Abort();
      switch (scanBook(book, file)) {
        case Step::EndOfSearch: return Abort();
        case Step::VerseFound: return ScanEnd::Completed;
        case Step::Go: break;
      }
    }
    s_.CurrentBook = s_.LastBook + step;
    return ScanEnd::Completed;
  }

 private:
  std::string shortName(int book) const { return ShortName(BookName(c_.store, c_.books, book)); }

  ScanEnd Abort() {
    s_.LastBook = s_.CurrentBook;
    return ScanEnd::Aborted;
  }

  bool EscapeTyped() const { return c_.interactive && PollKey() == "\x1b"; }

  // Opens the book file, showing the not-found window until the file is there (true) or the user gives up
  // with Esc (false).
  bool WaitForBookFile(int book, const std::string& fileName, BookFile& file) {
    while (!file.open(fileName)) {
      if (!c_.interactive) Raise(FileNotFound);
      // The window goes over whatever the search shows; the snapshot is taken for it alone.
      ScreenBuffer& saved = *c_.screenBuffer;
      SaveScreen(saved);
      Beep();
      DrawWindow(10, 11, 70, 12, "", 2, 2, colours_.MenuFg, colours_.MenuBg);
      WriteAt(11, 23, shortName(book) + " not found on drive " + c_.settings.dataDrive, colours_.MenuFg,
              colours_.MenuBg);
      WriteAt(12, 12, "- Press Esc to abort or any other key to continue. -", colours_.MenuFg, colours_.MenuBg);
      const Key key = WaitKey();
      RestoreScreen(saved);
      if (key == "\x1b") return false;
    }
    return true;
  }

  void clearIfPending() {
    if (s_.ClearPending == 1 && s_.DisplayRow == 3) {
      ClearResultArea(colours_.Window2Fg, colours_.Window2Bg);
      s_.ClearPending = 0;
    }
  }

  // The page is full: false when the user ends the search with Esc.
  bool SearchPause() {
    WriteAt(25, 12, "- Press Esc To Abort Search Or Any Other Key To Continue -", colours_.FirstLetterFg,
            colours_.MenuBg);
    if (WaitKey() == "\x1b") return false;
    s_.ClearPending = 1;
    WriteAt(25, 1, std::string(ScreenColumns, ' '), colours_.MenuFg, colours_.MenuBg);
    WriteAt(25, 30, "Press Esc to Abort Search", colours_.MenuFg, colours_.MenuBg);
    s_.DisplayRow = 3;
    return true;
  }

  // Takes the next entry of the result table, writing the table out first when it has no room left.
  Handle& nextEntry() {
    if (s_.ResultIndex >= ResultTableSize) {
      --s_.ResultIndex;
      FlushResults(c_);
      s_.ResultIndex = 1;
    }
    return s_.ResultHandles[s_.ResultIndex];
  }

  Step scanBook(int book, BookFile& file) {
    const std::string name = shortName(book);
    const std::string header = HeaderLine(name);
    ++s_.ResultIndex;
    // The entry first: taking it may write the table out, and a batch search then recycles the store.
    Handle& headerEntry = nextEntry();
    headerEntry = c_.store.StoreString(header);
    if (s_.VerseMode > 0) {
      if (book == s_.LastHeaderBook) {
        s_.VerseMode = 2;
        --s_.ResultIndex;
      } else {
        s_.LastHeaderBook = book;
        s_.VerseMode = 1;
      }
    }
    if (c_.interactive) {
      clearIfPending();
      if (displayOn_ && s_.VerseMode < 2) {
        WriteAt(s_.DisplayRow, 2, " " + header, colours_.Window1Fg, colours_.Window1Bg);
        if (++s_.DisplayRow > 23) {
          if (!SearchPause()) return Step::EndOfSearch;
          SetColours(colours_.Window2Fg, colours_.Window2Bg);
        }
      }
      WriteAt(1, 1, std::string(ScreenColumns, ' '), colours_.MenuFg, colours_.MenuBg);
      WriteAt(1, 30, "Searching " + name + ". . .", colours_.MenuFg, colours_.MenuBg);
      WriteAt(25, 30, "Press Esc to Abort Search", colours_.MenuFg, colours_.MenuBg);
      if (!displayOn_) {
        DrawWindow(30, 11, 51, 13, "", 2, 2, colours_.FirstLetterFg, colours_.MenuBg);
        WriteAt(12, 34, "DISPLAY IS OFF", colours_.FirstLetterFg, colours_.MenuBg);
      }
    }
    if (!patternsReady_) preparePatterns();
    return scanChunks(book, file);
  }

  // The capitalised forms, made once per search at its first book from the patterns as typed (at every book
  // start they would capitalise the capitalised second pattern again).
  void preparePatterns() {
    s_.Pattern1Cap = Capitalised(s_.Pattern1);
    if (s_.Pattern2.empty()) {
      s_.Pattern2 = s_.Pattern1Cap;
      s_.Pattern2Cap = s_.Pattern1Cap;
    } else {
      s_.Pattern2Cap = Capitalised(s_.Pattern2);
    }
    patterns_.clear();
    for (const std::string* pattern : {&s_.Pattern1, &s_.Pattern1Cap, &s_.Pattern2, &s_.Pattern2Cap})
      if (std::find(patterns_.begin(), patterns_.end(), *pattern) == patterns_.end()) patterns_.push_back(*pattern);
    occurrences_.setPatterns(patterns_);
    patternsReady_ = true;
  }

  // A lookup wants the verse whose line begins with its reference "CC:VV", not a verse whose reference or
  // text merely holds it (Psalm 101:7 holds "01:7"): the reference, then no further digit.
  bool referenceStarts(std::string_view line) const {
    const std::string& reference = s_.Pattern1;
    if (!line.starts_with(reference)) return false;
    return line.size() == reference.size() || !std::isdigit(static_cast<unsigned char>(line[reference.size()]));
  }


  // Where a line whose reference colon is at `colon` starts: two characters before it, or in the Psalms at
  // the first digit of a three-digit chapter.
  static std::size_t LineStart(std::string_view chunk, std::size_t colon, int book) {
    if (book == Psalms && colon >= 3 && chunk[colon - 3] == '1') return colon - 3;
    return colon >= 2 ? colon - 2 : 0;
  }

  // The unfinished last line of a chunk, what stands behind its last line end (CR and LF): from its reference
  // colon the same place where a walk would have stopped; a line cut before its colon is carried from its
  // start, so a chapter number cut by the boundary comes back whole.
  static std::size_t UnfinishedLineStart(std::string_view chunk, int book, char lineEnd) {
    const std::size_t lastEnd = chunk.rfind(lineEnd);
    std::size_t rest = lastEnd == std::string::npos ? 0 : lastEnd + 1;
    if (lineEnd == '\r' && rest < chunk.size() && chunk[rest] == '\n') ++rest;
    if (rest >= chunk.size()) return std::string::npos;
    const std::size_t colon = chunk.find(':', rest);
    return colon == std::string::npos ? rest : LineStart(chunk, colon, book);
  }

  Step scanChunks(int book, BookFile& file) {
    off_t position = 0;
    for (;;) {
      bool lastChunk = false;
      const std::string_view chunk = file.chunkAt(position, c_.settings.caseMode, lastChunk);
      std::size_t carryStart = std::string::npos;
      occurrences_.startChunk(chunk);
      if (occurrences_.anyWithin(0, chunk.size())) {
        const Step step = walkVerses(chunk, book, file.lineEnd(), carryStart);
        if (step != Step::Go) return step;
      } else {
        carryStart = UnfinishedLineStart(chunk, book, file.lineEnd());
      }
      if (lastChunk || chunk.empty()) return Step::Go;
      const std::size_t got = chunk.size();
      const std::size_t carry = carryStart == std::string::npos ? 0 : got - std::min(carryStart, got);
      // A line longer than a whole chunk cannot be carried: go on behind it.
      position += static_cast<off_t>(carry < got ? got - carry : got);
    }
  }

  Step walkVerses(std::string_view chunk, int book, char lineEnd, std::size_t& carryStart) {
    std::size_t walk = 0;
    for (;;) {
      if (EscapeTyped()) return Step::EndOfSearch;
      const std::size_t colon = chunk.find(':', walk);
      if (colon == std::string::npos) {
        carryStart = UnfinishedLineStart(chunk, book, lineEnd);
        return Step::Go;
      }
      const std::size_t end = chunk.find(lineEnd, colon + 3);
      if (end == std::string::npos) {
        carryStart = LineStart(chunk, colon, book);
        return Step::Go;
      }
      walk = end;
      const std::size_t start = LineStart(chunk, colon, book);
      if (!occurrences_.anyWithin(start, end)) continue;
      std::string_view verse(chunk.data() + start, end - start);
      if (s_.VerseMode > 0 && !referenceStarts(verse)) continue;
      const Step step = keepVerse(Tidied(verse));
      if (step != Step::Go) return step;
    }
  }

  // A line holding a line feed (an odd file): drop what stands before a line feed near its start, or cut it at
  // a line feed further on.
  static std::string Tidied(std::string_view verse) {
    std::string v(verse);
    const std::size_t lf = v.find('\n');
    if (lf == std::string::npos) return v;
    const std::size_t f = lf + 1;
    if (f <= 9) {
      v.erase(0, f);
      v.erase(0, v.find_first_not_of(' ') == std::string::npos ? v.size() : v.find_first_not_of(' '));
    } else if (f >= 12) {
      v.resize(f - 1);
      while (!v.empty() && v.back() == ' ') v.pop_back();
    }
    return v;
  }

  void showLine(const std::string& line, bool first) {
    if (!first) {
      WriteAt(s_.DisplayRow, 4, line, colours_.Window2Fg, colours_.Window2Bg);
      return;
    }
    const std::size_t space = line.find(' ');
    const std::size_t split = space == std::string::npos ? line.size() : space + 1;
    WriteAt(s_.DisplayRow, 4, line.substr(0, split), colours_.Window1Fg, colours_.Window1Bg);
    WriteAt(s_.DisplayRow, 4 + static_cast<int>(split), line.substr(split), colours_.Window2Fg, colours_.Window2Bg);
  }

  Step keepVerse(const std::string& verse) {
    ++s_.FoundCount;
    ++s_.ResultIndex;
    const std::vector<std::string> lines = DisplayLines(verse);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool last = i + 1 == lines.size();
      if (c_.interactive) clearIfPending();
      Handle& entry = nextEntry();  // before storing: see the header above
      entry = c_.store.StoreString(lines[i]);
      if (displayOn_) showLine(lines[i], i == 0);
      if (last) break;
      if (displayOn_ && ++s_.DisplayRow > 23) {
        if (!SearchPause()) return Step::EndOfSearch;
        SetColours(colours_.Window2Fg, colours_.Window2Bg);
      }
      ++s_.ResultIndex;
    }
    if (s_.ResultIndex > FlushThreshold) {
      FlushResults(c_);
      s_.ResultIndex = 0;
    }
    if (displayOn_ && ++s_.DisplayRow > 20) {
      if (!SearchPause()) return Step::EndOfSearch;
    }
    return s_.VerseMode > 0 ? Step::VerseFound : Step::Go;
  }

  ScanContext& c_;
  SearchState& s_;
  const ColourScheme& colours_;
  const bool displayOn_;
  std::vector<std::string> patterns_;  // the four patterns without repeats
  ChunkOccurrences occurrences_;
  bool patternsReady_ = false;
  ByteBuffer wholeFile_;  // the current book's bytes
  ByteBuffer oneChunk_;   // a chunk of a very large file
};

std::string CountText(int count) { return (count < 0 ? "-" : " ") + std::to_string(count < 0 ? -count : count); }

}  // namespace

std::string Capitalised(const std::string& pattern) {
  std::string raised = pattern;
  const std::size_t at = !raised.empty() && raised[0] == ' ' ? 1 : 0;
  if (at < raised.size()) raised[at] = static_cast<char>(CapitalOf(static_cast<std::uint8_t>(raised[at])));
  return raised;
}

std::uint8_t CapitalOf(std::uint8_t character) {
  // The small letters of code page 437 that have a capital in it; every other character has none.
  static constexpr std::pair<std::uint8_t, std::uint8_t> AccentedPairs[] = {
      {0x81, 0x9A},  // ü Ü
      {0x82, 0x90},  // é É
      {0x84, 0x8E},  // ä Ä
      {0x86, 0x8F},  // å Å
      {0x87, 0x80},  // ç Ç
      {0x91, 0x92},  // æ Æ
      {0x94, 0x99},  // ö Ö
      {0xA4, 0xA5},  // ñ Ñ
      {0xE5, 0xE4},  // σ Σ
      {0xED, 0xE8},  // φ Φ
  };
  if (character >= 'a' && character <= 'z') return static_cast<std::uint8_t>(character - 32);
  for (const auto& [small, capital] : AccentedPairs)
    if (character == small) return capital;
  return character;
}

std::string HeaderLine(std::string_view shortName) {
  std::string header(shortName);
  if (header.size() < HeaderLength) header.append(HeaderLength - header.size(), '-');
  return header;
}

std::vector<std::string> DisplayLines(std::string_view verse) {
  std::vector<std::string> lines;
  std::string rest(verse);
  while (rest.size() > DisplayLineLength) {
    std::size_t cut = 39;
    for (std::size_t k = DisplayLineLength; k >= 40; --k)
      if (rest[k - 1] == ' ') {
        cut = k;
        break;
      }
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, cut);
  }
  lines.push_back(rest);
  return lines;
}

void ClearResultArea(int foreground, int background) { DrawWindow(3, 4, 78, 22, "", 0, 0, foreground, background); }

ScanEnd ScanBooks(ScanContext& context) { return Scan(context).run(); }

void FlushResults(ScanContext& context) {
  SearchState& s = context.search;
  const ColourScheme& c = context.settings.colours;
  if (context.interactive) WriteAt(25, 65, "Saving to disk", c.MenuFg + 16, c.MenuBg);
  int start = 1;
  if (s.FirstFlushDone == 0) {
    context.sink.writeLine("Search String: " + s.Pattern1 + " " + s.Pattern2);
    start = 0;
  }
  for (int i = start; i <= s.ResultIndex && i < ResultTableSize; ++i)
    context.sink.writeLine(context.store.FetchString(s.ResultHandles[i]));
  if (s.LastBook < s.CurrentBook)
    context.sink.writeLine("--> " + s.Pattern1 + " " + s.Pattern2 + "  Total Count:" + CountText(s.FoundCount));
  context.sink.endFlush();
  if (context.interactive) {
    WriteAt(25, 65, std::string(14, ' '), c.MenuFg + 16, c.MenuBg);
    Locate(s.DisplayRow, 4);
  }
  s.FirstFlushDone = 1;
  s.ResultHandles.fill(0);
  // The lines are in the work file now: the store takes them back.
  context.store.CompactStore();
}

}  // namespace sd
