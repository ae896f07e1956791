// The scan: book loop, chunk loop and verse walk. What it finds and where it may stop goes through its view.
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

#include "search/DriveBookNames.h"
#include "services/Text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "common/CaseTable.h"
#include "console/DisplayText.h"
#include "console/Utf8.h"
#include "search/SubstringSearch.h"

namespace sd {

namespace {

constexpr int Psalms = 19;
constexpr int HeaderLength = 77;
// Where a line feed stands in a verse line (1-based): up to LastLeadingLineFeed it ends stray text before the
// verse, which is dropped; from FirstTrailingLineFeed on it ends the verse, and what follows is cut off.
constexpr std::size_t LastLeadingLineFeed = 9, FirstTrailingLineFeed = 12;

enum class Step { Go, EndOfSearch, VerseFound };

// The character that begins at `at`, and the one that ends before it; a byte that is no UTF-8 as itself.
char32_t CharacterAt(std::string_view text, std::size_t at) {
  const Utf8Character character = DecodeUtf8(text.substr(at));
  return character.status == Utf8Character::Status::Valid ? character.codePoint
                                                          : static_cast<unsigned char>(text[at]);
}
char32_t CharacterBefore(std::string_view text, std::size_t at) {
  std::size_t start = at - 1;
  while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const Utf8Character character = DecodeUtf8(text.substr(start, at - start));
  return character.status == Utf8Character::Status::Valid && start + character.length == at
             ? character.codePoint
             : static_cast<unsigned char>(text[at - 1]);
}

// Whether the first 75 bytes of a line longer than that are all ASCII: five overlapping loads of 16 bytes.
bool HeadIsAscii(std::string_view rest) {
  constexpr std::size_t Head = DisplayLineLength + 1;
#if defined(__SSE2__)
  const auto load = [&](std::size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rest.data() + at)); };
  const __m128i any = _mm_or_si128(_mm_or_si128(load(0), load(16)),
                                   _mm_or_si128(_mm_or_si128(load(32), load(48)), load(Head - 16)));
  return _mm_movemask_epi8(any) == 0;
#else
  for (std::size_t i = 0; i < Head; ++i)
    if (static_cast<unsigned char>(rest[i]) >= 0x80) return false;
  return true;
#endif
}

// The cut where the line's first 75 bytes are ASCII: a byte is a column.
std::size_t AsciiLineCut(std::string_view rest) {
  if (rest.size() <= DisplayLineLength) return rest.size();
  for (std::size_t k = DisplayLineLength; k >= LowestBreakPosition; --k)
    if (rest[k - 1] == ' ') return k;
  return CutPosition;
}

// Characters that take one column on their own and never join the one before (the Latin letters with their
// accents: the text of most translations beyond ASCII), measured without asking the display text. A test
// holds these to what DisplayColumns says.
bool PlainOneColumn(char32_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x300 && c != 0xAD); }

// The character at `at`: ASCII and two-byte characters read here, the rest by the one decoder.
Utf8Character CharacterStartingAt(std::string_view text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {Utf8Character::Status::Valid, lead, 1};
  if (lead >= 0xC2 && lead <= 0xDF && at + 1 < text.size() && (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80)
    return {Utf8Character::Status::Valid,
            static_cast<char32_t>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3F)), 2};
  return DecodeUtf8(text.substr(at));
}

// The same rule counted in display columns, a character (with the marks drawn on it) never cut apart.
__attribute__((noinline)) std::size_t ColumnLineCut(std::string_view rest) {
  std::size_t at = 0, spaceCut = 0, shortCut = 0;
  int columns = 0;
  while (at < rest.size()) {
    // Printable ASCII with no mark behind it: one column, the most of any line.
    const unsigned char byte = static_cast<unsigned char>(rest[at]);
    if (byte >= 0x20 && byte < 0x7F && (at + 1 == rest.size() || static_cast<unsigned char>(rest[at + 1]) < 0x80)) {
      if (columns == DisplayLineLength) break;
      ++columns;
      ++at;
      if (columns <= CutPosition) shortCut = at;
      if (byte == ' ' && columns >= LowestBreakPosition) spaceCut = at;
      continue;
    }
    const Utf8Character character = CharacterStartingAt(rest, at);
    std::size_t end = at + std::max<std::size_t>(1, character.length);
    const bool plain = character.status == Utf8Character::Status::Valid && PlainOneColumn(character.codePoint);
    // The marks and format characters drawn with it (never ASCII).
    bool joined = false;
    while (end < rest.size() && static_cast<unsigned char>(rest[end]) >= 0x80) {
      const Utf8Character mark = CharacterStartingAt(rest, end);
      if (mark.status != Utf8Character::Status::Valid || PlainOneColumn(mark.codePoint) ||
          !JoinsPreviousCharacter(mark.codePoint))
        break;
      end += mark.length;
      joined = true;
    }
    end = std::min(end, rest.size());
    const int width = plain && !joined ? 1 : DisplayColumns(rest.substr(at, end - at));
    if (columns + width > DisplayLineLength) break;
    columns += width;
    at = end;
    if (columns <= CutPosition) shortCut = at;
    // Chinese and Japanese write no spaces: a line may break behind any wide character as behind a space.
    if ((rest[at - 1] == ' ' || width == 2) && columns >= LowestBreakPosition) spaceCut = at;
  }
  if (at >= rest.size()) return rest.size();
  return spaceCut ? spaceCut : std::max<std::size_t>(shortCut, 1);
}

// The cut of a display line: most lines are ASCII, cut here without a call.
inline std::size_t LineCut(std::string_view rest) {
  if (rest.size() <= DisplayLineLength) return rest.size();  // no character takes more columns than bytes
  return HeadIsAscii(rest) ? AsciiLineCut(rest) : ColumnLineCut(rest);
}

// The patterns' places in one chunk. A pattern and its capitalised form (the same length) are looked for
// together, in one pass. For each such pair it keeps the first occurrence at or after the place it was last
// asked about, so the walk over a chunk's verses searches each stretch of the chunk once, instead of once per
// verse and pattern; the test of the whole chunk seeds it.
class ChunkOccurrences {
 public:
  // The patterns without repeats, in the order pattern, capitalised form (for each alternative). For whole
  // words, the space a word mark made at either end of a pattern stands for any character that is not part
  // of a word, and for the start and end of the chunk (whose lines end in line ends).
  void setPatterns(const std::vector<std::string>& patterns, bool wholeWords) {
    pairs_.clear();
    const Pair* alone = nullptr;  // a pattern still waiting for its partner of the same length
    for (const std::string& pattern : patterns) {
      std::string_view core = pattern;
      bool wordStart = false, wordEnd = false;
      if (wholeWords && core.size() > 1 && core.front() == ' ') wordStart = true, core.remove_prefix(1);
      if (wholeWords && core.size() > 1 && core.back() == ' ') wordEnd = true, core.remove_suffix(1);
      if (alone && alone->core.size() == core.size() && alone->wordStart == wordStart && alone->wordEnd == wordEnd) {
        pairs_.back().finder = PatternFinder(alone->core, core);
        alone = nullptr;
      } else {
        pairs_.push_back({PatternFinder(core, core), std::string(core), wordStart, wordEnd});
        alone = &pairs_.back();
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
      refresh(pair, start);
      if (pair.at != None && pair.at + pair.finder.length() <= end) return true;
    }
    return false;
  }
  // Where the first occurrence of any pattern at or after `start` begins; npos when there is none.
  std::size_t firstFrom(std::size_t start) {
    std::size_t first = None;
    for (Pair& pair : pairs_) {
      refresh(pair, start);
      first = std::min(first, pair.at);
    }
    return first;
  }

 private:
  static constexpr std::size_t None = std::string_view::npos;
  static constexpr std::size_t Unsearched = None - 1;
  struct Pair {
    PatternFinder finder;
    std::string core;  // the first pattern without its word marks
    bool wordStart = false, wordEnd = false;
    std::size_t from = 0;
    std::size_t at = Unsearched;
  };
  // The remembered occurrence is the first at or after `start` when it was looked for from `start` or before
  // and lies at or after `start` (or there was none).
  void refresh(Pair& pair, std::size_t start) {
    if (pair.at == Unsearched || start < pair.from || (pair.at != None && pair.at < start)) {
      pair.from = start;
      pair.at = pair.finder.find(chunk_, start);
      if (pair.wordStart || pair.wordEnd)
        while (pair.at != None && !wordBoundariesHold(pair, pair.at)) pair.at = pair.finder.find(chunk_, pair.at + 1);
    }
  }
  bool wordBoundariesHold(const Pair& pair, std::size_t at) const {
    if (pair.wordStart && at > 0 && IsWordCharacter(CharacterBefore(chunk_, at))) return false;
    const std::size_t end = at + pair.finder.length();
    return !pair.wordEnd || end >= chunk_.size() || !IsWordCharacter(CharacterAt(chunk_, end));
  }

  std::string_view chunk_;
  std::vector<Pair> pairs_;
};

class Scan {
 public:
  explicit Scan(ScanContext& context) : c_(context), s_(context.search), view_(context.view) {}

  ScanEnd run() {
    const int step = std::max(1, s_.BookStep);
    // The headers name the books as the drive's translation does.
    const DriveBookNames names = BookNamesOnDrive(c_.settings.dataDrive);
    for (int book = s_.FirstBook; book <= s_.LastBook; book += step) {
      s_.CurrentBook = book;
      if (book < 1 || book > BookCount) return ScanEnd::BackToMainScreen;
      const std::string fileName = BookFileName(c_.settings.dataDrive, book);
      const std::string name = ShortNameOn(names, c_.store, c_.books, book);
      BookFile file(window_);
      // Giving up on a missing book ends the search as Esc at a pause does: with what was found so far.
      while (!file.open(fileName))
        if (!view_.bookMissing(name)) return Abort();
      if (!view_.mayGoOn()) return Abort();
      switch (scanBook(book, name, file)) {
        case Step::EndOfSearch: return Abort();
        case Step::VerseFound: return ScanEnd::Completed;
        case Step::Go: break;
      }
    }
    s_.CurrentBook = s_.LastBook + step;
    return ScanEnd::Completed;
  }

 private:
  ScanEnd Abort() {
    s_.LastBook = s_.CurrentBook;
    return ScanEnd::Aborted;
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

  Step scanBook(int book, const std::string& name, BookFile& file) {
    const std::string header = HeaderLine(name);
    ++s_.ResultIndex;
    // The entry first: taking it may write the table out, and a batch search then recycles the store.
    Handle& headerEntry = nextEntry();
    headerEntry = c_.store.StoreString(header);
    if (s_.VerseMode != VerseLookup::Off) {
      if (book == s_.LastHeaderBook) {
        s_.VerseMode = VerseLookup::SameBook;
        --s_.ResultIndex;
      } else {
        s_.LastHeaderBook = book;
        s_.VerseMode = VerseLookup::NewBook;
      }
    }
    if (!view_.bookStarted(header, name, s_.VerseMode != VerseLookup::SameBook)) return Step::EndOfSearch;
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
    occurrences_.setPatterns(patterns_, c_.settings.matching.wholeWords);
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
      const std::string_view chunk = file.chunkAt(position, folding_, lastChunk);
      std::size_t carryStart = std::string::npos;
      occurrences_.startChunk(chunk);
      if (occurrences_.anyWithin(0, chunk.size())) {
        const Step step = walkVerses(chunk, book, file, carryStart);
        if (step != Step::Go) return step;
      } else {
        carryStart = UnfinishedLineStart(chunk, book, file.lineEnd());
      }
      if (lastChunk || chunk.empty()) return Step::Go;
      const std::size_t got = chunk.size();
      const std::size_t carry = carryStart == std::string::npos ? 0 : got - std::min(carryStart, got);
      // A line longer than a whole chunk cannot be carried: go on behind it.
      position = file.fileOffset(chunk, carry < got ? got - carry : got);
    }
  }

  // The last `character` before `end`; npos when there is none. (memrchr: a verse is searched backwards for
  // its line end at every jump.)
  static std::size_t LastBefore(std::string_view chunk, char character, std::size_t end) {
    const void* found = ::memrchr(chunk.data(), character, end);
    return found ? static_cast<const char*>(found) - chunk.data() : std::string_view::npos;
  }

  // The walk goes from line end to line end, a verse at a time. It may jump ahead to the last line end before
  // the next occurrence of a pattern (or before the end of the chunk when there is none) where it would surely
  // arrive there itself: the verses in between hold no occurrence. It surely arrives at a line end whose line
  // holds a colon at least three characters before it, since from any earlier stop it finds that colon or an
  // earlier one and then the first line end behind it. Elsewhere (an odd file) it walks on verse by verse.
  static std::size_t JumpTarget(std::string_view chunk, std::size_t walk, std::size_t nextOccurrence,
                                char lineEnd) {
    const std::size_t before = std::min(nextOccurrence, chunk.size());
    if (before <= walk + 1) return walk;
    const std::size_t target = LastBefore(chunk, lineEnd, before);
    if (target == std::string_view::npos || target <= walk || target < 3) return walk;
    const std::size_t previousEnd = LastBefore(chunk, lineEnd, target);
    const std::size_t colon = chunk.find(':', previousEnd == std::string_view::npos ? 0 : previousEnd + 1);
    return colon <= target - 3 ? target : walk;
  }

  Step walkVerses(std::string_view chunk, int book, const BookFile& file, std::size_t& carryStart) {
    const char lineEnd = file.lineEnd();
    std::size_t walk = 0;
    for (;;) {
      if (!view_.mayGoOn()) return Step::EndOfSearch;
      // A verse starts at most three characters before the walk's place (its colon is behind it).
      walk = JumpTarget(chunk, walk, occurrences_.firstFrom(walk >= 3 ? walk - 3 : 0), lineEnd);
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
      if (s_.VerseMode != VerseLookup::Off && !referenceStarts(verse)) continue;
      const Step step = keepVerse(book, Tidied(file.shown(verse, shown_), tidied_));
      if (step != Step::Go) return step;
    }
  }

  // A line holding a line feed (an odd file): drop what stands before a line feed near its start, or cut it at
  // a line feed further on.
  // The verse itself when it holds no line feed (every verse of a well-formed file); else the tidied copy in
  // `buffer`.
  static std::string_view Tidied(std::string_view verse, std::string& buffer) {
    if (verse.find('\n') == std::string_view::npos) return verse;
    buffer.assign(verse);
    std::string& v = buffer;
    const std::size_t lf = v.find('\n');
    const std::size_t f = lf + 1;
    if (f <= LastLeadingLineFeed) {
      v.erase(0, f);
      v.erase(0, v.find_first_not_of(' ') == std::string::npos ? v.size() : v.find_first_not_of(' '));
    } else if (f >= FirstTrailingLineFeed) {
      v.resize(f - 1);
      while (!v.empty() && v.back() == ' ') v.pop_back();
    }
    return v;
  }

  Step keepVerse(int book, std::string_view verse) {
    ++s_.FoundCount;
    // The compare text's verse of the same reference follows the found one as lines of its own.
    std::string compared;
    if (c_.compare)
      if (const auto reference = VerseReference(verse)) compared = c_.compare->lineFor(book, *reference);
    if (!keepLines(verse, compared.empty())) return Step::EndOfSearch;
    if (!compared.empty() && !keepLines(compared, true)) return Step::EndOfSearch;
    if (s_.ResultIndex > FlushThreshold) {
      FlushResults(c_);
      s_.ResultIndex = 0;
    }
    if (!view_.verseKept()) return Step::EndOfSearch;
    return s_.VerseMode != VerseLookup::Off ? Step::VerseFound : Step::Go;
  }

  // Takes a text's display lines into the result table and shows them; `endsVerse` when the verse's last line is
  // its last. False: the user ended the search.
  bool keepLines(std::string_view text, bool endsVerse) {
    ++s_.ResultIndex;
    // The display lines are views of the text: cut, stored and shown without a copy of their own.
    for (std::string_view rest = text, line; ; rest.remove_prefix(line.size())) {
      line = rest.substr(0, LineCut(rest));
      const bool first = line.data() == text.data(), last = line.size() == rest.size();
      view_.resultLineComing();
      Handle& entry = nextEntry();  // before storing: see the header above
      entry = c_.store.StoreString(line);
      if (!view_.resultLine(line, first, last && endsVerse)) return false;
      if (last) return true;
      ++s_.ResultIndex;
    }
  }

  ScanContext& c_;
  SearchState& s_;
  ScanView& view_;
  std::vector<std::string> patterns_;  // the four patterns without repeats
  ChunkOccurrences occurrences_;
  bool patternsReady_ = false;
  ByteBuffer window_;     // the bytes of the current book read so far
  std::string tidied_;    // a verse freed of a stray line feed
  std::string shown_;     // a verse as shown, where the search left out its accents
  const TextFolding folding_ = BookTextFolding(c_.settings.caseMode, c_.settings.matching.accentsIgnored);
};


}  // namespace

std::string Capitalised(const std::string& pattern) { return FirstLetterRaised(pattern); }

// Padded by display columns: a name of wide characters ("约翰福音") takes two columns a character.
std::string HeaderLine(std::string_view shortName) {
  std::string header(shortName);
  const int columns = DisplayColumns(shortName);
  if (columns < HeaderLength) header.append(static_cast<std::size_t>(HeaderLength - columns), '-');
  return header;
}

std::size_t DisplayLineCut(std::string_view rest) { return LineCut(rest); }

std::vector<std::string> DisplayLines(std::string_view verse) {
  std::vector<std::string> lines;
  for (std::string_view rest = verse;;) {
    const std::size_t cut = DisplayLineCut(rest);
    lines.emplace_back(rest.substr(0, cut));
    if (cut == rest.size()) return lines;
    rest.remove_prefix(cut);
  }
}

ScanEnd ScanBooks(ScanContext& context) { return Scan(context).run(); }

void FlushResults(ScanContext& context) {
  SearchState& s = context.search;
  context.view.savingStarted();
  int start = 1;
  if (!s.FirstFlushDone) {
    context.sink.writeLine("Search String: " + s.Pattern1 + " " + s.Pattern2);
    start = 0;
  }
  for (int i = start; i <= s.ResultIndex && i < ResultTableSize; ++i)
    context.sink.writeLine(context.store.FetchView(s.ResultHandles[i]));
  if (s.LastBook < s.CurrentBook)
    context.sink.writeLine("--> " + s.Pattern1 + " " + s.Pattern2 + "  Total Count:" + FormatNumber(s.FoundCount));
  context.sink.endFlush();
  context.view.savingEnded();
  s.FirstFlushDone = true;
  s.ResultHandles.fill(0);
  // The lines are in the work file now: the store takes them back.
  context.store.CompactStore();
}

}  // namespace sd
