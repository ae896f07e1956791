// The scan engine over book bytes made from the input, against a plain reference written here: a book of
// verse lines "CC:VV text" (text of any bytes but line ends), in every case mode, in the Psalms too, with a
// filler that puts the input's verses at a chunk boundary when asked. The same verses must be found in the
// same order, or the search string refused by both. Raw bytes as a book must still scan to an end, and the
// fast pattern finder must agree with a plain find.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "FuzzDirectory.h"
#include "common/BookTable.h"
#include "common/CaseTable.h"
#include "console/DisplayText.h"
#include "console/FieldCharacters.h"
#include "search/BatchSearch.h"
#include "search/ScanEngine.h"
#include "search/SearchInput.h"
#include "search/SubstringSearch.h"
#include "services/Text.h"

namespace sd::fuzz {

namespace {

constexpr int Psalms = 19;

// ---- The reference: what a search finds, straight from the rules, one line at a time.

// The case of a text character by character, through the slow path of the case table (the table itself is
// tested on its own); the scan's folding of whole chunks, eight bytes at a time where they are ASCII, is what
// is checked here.
std::string InCase(const std::string& text, int caseMode) {
  if (caseMode == CaseUpper) return Folded(text, {LetterCase::Upper});
  if (caseMode == CaseLower) return Folded(text, {LetterCase::Lower});
  if (caseMode == CaseMixed) return LowerCased(text);
  return text;
}

// The patterns to look for, or none when the string is refused: empty, longer than the field, a character
// the field does not take, or an alternative with nothing but blanks.
std::vector<std::string> ReferencePatterns(const std::string& searchString, int caseMode) {
  if (searchString.empty() || searchString.size() > 40) return {};
  for (const char c : searchString)
    if (!FieldTakesCharacter(static_cast<unsigned char>(c))) return {};
  const std::size_t bar = searchString.find('|');
  std::vector<std::string> alternatives{searchString.substr(0, bar)};
  if (bar != std::string::npos && bar + 1 < searchString.size()) alternatives.push_back(searchString.substr(bar + 1));
  std::vector<std::string> patterns;
  for (std::string alternative : alternatives) {
    if (alternative.starts_with('*')) alternative[0] = ' ';
    if (alternative.ends_with('*')) alternative.back() = ' ';
    if (alternative.find_first_not_of(' ') == std::string::npos) return {};
    // The text is searched in the case of the mode; modes 1 and 4 search the text as stored.
    const std::string pattern = caseMode == CaseSensitive ? alternative : InCase(alternative, caseMode);
    const std::string capital = FirstLetterRaised(pattern);
    patterns.push_back(pattern);
    patterns.push_back(capital);
  }
  return patterns;
}

std::string TextInCase(const std::string& line, int caseMode) {
  if (caseMode == CaseUpper || caseMode == CaseLower) return InCase(line, caseMode);
  return line;
}

std::vector<std::string> ReferenceVerses(const std::vector<std::string>& lines,
                                         const std::vector<std::string>& patterns, int caseMode) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    const std::string text = TextInCase(line, caseMode);
    for (const std::string& pattern : patterns) {
      if (text.find(pattern) != std::string::npos) {
        found.push_back(text);
        break;
      }
    }
  }
  return found;
}

// ---- The engine, run as the batch search runs it, on a book file in the private directory.

class DiscardSink : public ResultSink {
 public:
  void writeLine(std::string_view) override {}
};

// Joins the display lines of each found verse back into the verse.
class VerseCollector final : public ScanView {
 public:
  std::vector<std::string> verses;
  bool mayGoOn() override { return true; }
  bool bookMissing(std::string_view) override { return false; }
  bool bookStarted(std::string_view, std::string_view, bool) override { return true; }
  void resultLineComing() override {}
  bool resultLine(std::string_view line, bool first, bool) override {
    FUZZ_EXPECT(DisplayColumns(line) <= DisplayLineLength);
    if (first) verses.emplace_back();
    FUZZ_EXPECT(!verses.empty());
    verses.back() += line;
    return true;
  }
  bool verseKept() override { return true; }
  void savingStarted() override {}
  void savingEnded() override {}
};

struct EngineResult {
  bool refused = false;
  std::vector<std::string> verses;
};

EngineResult RunEngine(int book, const std::string& bookBytes, const std::string& searchString, int caseMode) {
  EngineResult result;
  const SearchPatterns patterns = PreparePatterns(searchString, caseMode);
  // The string as the search field holds it: bytes of the code page, each one the field takes.
  const bool taken = std::all_of(searchString.begin(), searchString.end(),
                                 [](char c) { return FieldTakesCharacter(static_cast<unsigned char>(c)); });
  if (searchString.empty() || searchString.size() > SearchStringMaxLength || !taken ||
      !SearchStringUsable(patterns, searchString)) {
    result.refused = true;
    return result;
  }
  WriteFuzzFile(BookFileName("", book), bookBytes);
  FarStringStore store;
  BookTable table;
  LoadBookTable(store, table);
  Settings settings;
  settings.caseMode = caseMode;
  settings.dataDrive = "C:" + FuzzDirectory() + "/";
  SearchState search;
  search.FirstBook = search.LastBook = book;
  search.Pattern1 = patterns.pattern1;
  search.Pattern2 = patterns.pattern2;
  DiscardSink sink;
  VerseCollector view;
  ScanContext context{search, store, table, settings, sink, view};
  FUZZ_EXPECT(ScanBooks(context) == ScanEnd::Completed);
  FlushResults(context);
  FUZZ_EXPECT(search.FoundCount == static_cast<int>(view.verses.size()));
  result.verses = std::move(view.verses);
  return result;
}

// ---- The book made from the input.

std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

std::string Reference(int book, std::size_t index) {
  const int chapter = book == Psalms && index % 3 == 0 ? 100 + static_cast<int>(index % 51) : 1 + index % 99;
  return TwoDigits(chapter) + ":" + TwoDigits(1 + static_cast<int>(index % 99)) + " ";
}

// Verse lines of 100 bytes with their CR LF (the last one shorter) taking `bytes` bytes in all.
std::vector<std::string> Filler(std::size_t bytes) {
  std::vector<std::string> lines;
  while (bytes > 0) {
    const std::size_t take = bytes >= 200 ? 100 : bytes;
    lines.push_back("01:01 " + std::string(take - 8, 'q'));
    bytes -= take;
  }
  return lines;
}

void CheckFinder(std::string_view text, const std::string& one, const std::string& other) {
  if (one.size() != other.size()) return;
  const PatternFinder finder(one, other);
  for (std::size_t from = 0; from <= text.size(); from += 1 + text.size() / 4) {
    const std::size_t expected = std::min(text.find(one, from), text.find(other, from));
    FUZZ_EXPECT(finder.find(text, from) == expected);
  }
}

}  // namespace

int FuzzScanEngine(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int caseMode = 1 + (data[0] & 3);
  const int book = data[0] & 4 ? Psalms : 1;
  const bool raw = data[0] & 8;
  const bool atChunkBoundary = data[0] & 16;
  const bool lastLineOpen = data[0] & 32;
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t stringEnd = std::min(rest.find('\n'), rest.size());
  const std::string searchString(rest.substr(0, stringEnd));
  const std::string_view body = rest.substr(std::min(stringEnd + 1, rest.size()));

  if (raw) {
    const std::string bytes(body);
    const EngineResult result = RunEngine(book, bytes, searchString, caseMode);
    const auto colons = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), ':'));
    FUZZ_EXPECT(result.verses.size() <= colons);
    const SearchPatterns patterns = PreparePatterns(searchString, caseMode);
    CheckFinder(body, patterns.pattern1, Capitalised(patterns.pattern1));
    CheckFinder(body, patterns.pattern1, patterns.pattern2);
    return 0;
  }

  std::vector<std::string> lines;
  if (atChunkBoundary) lines = Filler(ChunkBytes - 200 + data[1]);
  const std::size_t fillerLines = lines.size();
  for (std::size_t at = 0; at <= body.size() && !body.empty();) {
    const std::size_t end = std::min(body.find('\n', at), body.size());
    std::string text(body.substr(at, end - at));
    std::replace(text.begin(), text.end(), '\r', ' ');
    lines.push_back(Reference(book, lines.size() - fillerLines) + text);
    at = end + 1;
  }
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  if (lastLineOpen && !bytes.empty()) bytes.resize(bytes.size() - 2);

  const std::vector<std::string> patterns = ReferencePatterns(searchString, caseMode);
  const EngineResult result = RunEngine(book, bytes, searchString, caseMode);
  FUZZ_EXPECT(result.refused == patterns.empty());
  if (!result.refused) FUZZ_EXPECT(result.verses == ReferenceVerses(lines, patterns, caseMode));
  return 0;
}

}  // namespace sd::fuzz
