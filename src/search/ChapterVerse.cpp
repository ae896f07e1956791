// The chapter-and-verse form and lookup.
#include "search/ChapterVerse.h"

#include <algorithm>

#include "console/Console.h"
#include "console/InputField.h"
#include "console/Keys.h"
#include "common/BookTable.h"
#include "search/DriveBookNames.h"
#include "search/SaveResults.h"
#include "search/ScanEngine.h"
#include "search/ScreenScanView.h"
#include "search/SearchInput.h"
#include "search/WordSearch.h"
#include "search/WorkFile.h"
#include "services/Failure.h"
#include "services/FileServices.h"
#include "services/OwnFiles.h"

namespace sd {

namespace {

// Collects book, chapter and verse entries in a form on the screen and looks them up as searches
// for references such as "03:16", one book at a time. An accepted entry becomes one request per
// verse and goes into a request file; the lookup reads the requests back from that file, not from
// the form. The shared SearchState carries the pattern, the book range and the verse mode into the
// scan. StartLookup has to come before LookUpRequests, which switches the verse mode off again
// when it returns.
constexpr int ReferenceRows = 18;

// Pads a single character only: "3" becomes "03", while "119" and an empty text stay as they are.
// It does not look for a digit, so "-" becomes "0-".
std::string TwoDigits(const std::string& text) { return text.size() == 1 ? "0" + text : text; }

// True for an empty text as well, so an empty entry has to be turned away before this test; the
// form does that when Enter is pressed.
bool AllOf(const std::string& text, std::string_view allowed) {
  return text.find_first_not_of(allowed) == std::string::npos;
}

// The request list, written while the form runs: a new file renamed into place at the start and after each
// entry, so it is never written through a link and a FIFO or device of the name (refused) never holds the
// program.
class RequestList {
 public:
  // Writing the still empty list at once replaces the requests of an earlier form, so Ctrl-End
  // before the first entry finds no old ones.
  RequestList() : path_(PathFor(RequestFileName)) { write(); }
  void add(const std::vector<VerseRequest>& requests) {
    // Two lines for each request, the book and then the reference, as in "43" and "03:16".
    // ParseRequestList relies on this pairing.
    for (const auto& [book, reference] : requests) text_ += book + "\r\n" + reference + "\r\n";
    write();
  }

 private:
  // The path is resolved once and kept, so each rewrite goes to the same file.
  static std::string PathFor(std::string_view name) {
    const auto path = ResolveForCreate(name);
    if (!path) Raise(PathNotFound);
    return *path;
  }
  void write() const { ReplaceOwnFile(path_, text_); }

  std::string path_;
  std::string text_;
};

// One run of the form. It holds references to the caller's state, search and save target name,
// which must outlive it; the drive's book names are read once, on construction.
class Form {
 public:
  Form(SharedState& state, SearchState& search, std::string& saveTargetName)
      : state_(state), search_(search), saveTargetName_(saveTargetName), c_(state.settings.colours),
        names_(BookNamesOnDrive(state.settings.dataDrive)) {}

  // Each round of the loop takes one entry. Only Esc and Ctrl-End end it; an accepted entry leads
  // to the next round.
  Next run() {
    saveTargetName_.clear();
    RestoreScreen(state_.ScreenBuffer1);
    drawScreen();
    RequestList requests;
    for (;;) {
      WriteAt(10, 39, "Enter Bible Book Number (01-66):", c_.MenuFg, c_.MenuBg);
      WriteAt(12, 39, "Enter Chapter Number To Search:", c_.MenuFg, c_.MenuBg);
      WriteAt(14, 39, "Enter Verse(s) To Search:", c_.MenuFg, c_.MenuBg);
      WriteAt(18, 37, " Press  Ctrl-End  key to begin search  ", c_.MenuBg, c_.MenuFg);
      const Outcome outcome = collectRequest(requests);
      if (outcome == Outcome::Leave) return {Place::MainScreen};
      if (outcome == Outcome::Lookup) {
        return Lookup(state_, search_);
      }
      // Only chapter and verse are emptied. book_ keeps its number, so the next entry starts with
      // the same book in the field.
      chapter_.clear();
      verse_.clear();
      // The blank window covers rows 11 to 13 and with them the chapter prompt on row 12, which
      // the next round writes again.
      DrawWindow({39, 11, 74, 13}, {FrameStyle::Blank, WindowOptions::Plain, c_.MenuFg, c_.MenuBg});
    }
  }

  static Next Lookup(SharedState& state, SearchState& search);

 private:
  enum class Outcome { Next, Leave, Lookup };
  enum class Field { Book, Chapter, Verse };

  // Where each field of the form stands, in the order of the fields.
  struct FieldPlace {
    int row, column, width;
  };
  static constexpr FieldPlace FieldPlaces[] = {
      {10, 72, BookFieldWidth},
      {12, 71, ChapterFieldWidth},
      {14, 65, VerseFieldWidth},
  };
  // The enum value is the index, so a new field needs its row in FieldPlaces at the same position,
  // or this reads past the end.
  static const FieldPlace& PlaceOf(Field field) { return FieldPlaces[static_cast<int>(field)]; }
  std::string& textOf(Field field) {
    switch (field) {
      case Field::Book: return book_;
      case Field::Chapter: return chapter_;
      case Field::Verse: break;
    }
    return verse_;
  }

  void drawScreen() {
    for (int row = 2; row <= 24; ++row)
      WriteAt(row, 1, std::string(ScreenColumns, static_cast<char>(c_.PatternChar)), c_.PatternFg, c_.PatternBg);
    WriteAt(1, 1, std::string(ScreenColumns, ' '), c_.MenuFg, c_.MenuBg);
    WriteAt(25, 1, std::string(ScreenColumns, ' '), c_.MenuFg, c_.MenuBg);
    WriteAt(1, 8, "Press  PgUp  or  PgDn  keys to view Bible Book Reference numbers", c_.MenuFg, c_.MenuBg);
    DrawWindow({7, 4, 29, 21}, {FrameStyle::Double, WindowOptions::Shadowed, c_.MenuBg, c_.MenuFg},
               "BIBLE BOOK REFERENCE");
    for (int book = 1; book <= ReferenceRows; ++book) writeReference(3 + book, book);
    referencePage_ = ReferenceRows;
    DrawWindow({37, 7, 75, 18}, {FrameStyle::Single, WindowOptions::Shadowed, c_.FirstLetterFg, c_.MenuBg});
    WriteAt(7, 46, "CHAPTER & VERSE SEARCH", c_.FirstLetterFg, c_.MenuBg);
    WriteAt(8, 37, std::string(39, '\xC4'), c_.FirstLetterFg, c_.MenuBg);
    WriteAt(17, 37, std::string(39, '\xC4'), c_.FirstLetterFg, c_.MenuBg);
  }

  // Counts on from the last book listed. From 18, PgDn lists 19 to 36. PgUp from 54 goes back by
  // 36 to 18 and lists 19 to 36; near the start it stops at 0 and lists 1 to 18.
  void pageReferences(bool down) {
    DrawWindow({8, 5, 28, 20}, {FrameStyle::Blank, WindowOptions::Plain, c_.MenuBg, c_.MenuFg});
    if (!down) referencePage_ = std::max(referencePage_ - 2 * ReferenceRows, 0);
    for (int row = 4; row < 4 + ReferenceRows; ++row) {
      // After book 66 the list starts over: from 54, PgDn shows 55 to 66 and then 1 to 6, and
      // leaves 6 here.
      referencePage_ = referencePage_ + 1 > BookCount ? 1 : referencePage_ + 1;
      writeReference(row, referencePage_);
    }
  }

  // A book of the reference list as the drive names it, within the list's width.
  void writeReference(int row, int book) const {
    constexpr int ReferenceLastColumn = 28;
    WriteUtf8At(row, 9, DisplayNameOn(names_, state_.store, state_.books, book), c_.MenuBg, c_.MenuFg,
                ReferenceLastColumn);
  }

  // Walks through the three fields until an entry is complete or the user leaves. Each "continue"
  // opens the current field again with its text kept, so a refused value can be corrected.
  Outcome collectRequest(RequestList& requests) {
    Field field = Field::Book;
    for (;;) {
      int exitCode = 0;
      std::string* text = &textOf(field);
      const FieldPlace& place = PlaceOf(field);
      InputField(place.row, place.column, place.width, c_.MenuBg, c_.MenuFg, exitCode, *text);
      if (exitCode == ExitEsc) return Outcome::Leave;
      if (exitCode == dos::PgUp || exitCode == dos::PgDn) {
        pageReferences(exitCode == dos::PgDn);
        continue;
      }
      // Ctrl-End works in every field. What stands in an unfinished entry is not looked up, since
      // requests are added only after an accepted verse.
      if (exitCode == dos::CtrlEnd) return Outcome::Lookup;
      if (exitCode == dos::Up && field != Field::Book) {
        field = field == Field::Verse ? Field::Chapter : Field::Book;
        continue;
      }
      if (exitCode != ExitEnter || text->empty()) continue;
      switch (field) {
        case Field::Book: {
          // A number, or a name of the drive's books that fits the field ("Gn", "Jn", "Mt"): the number then
          // stands in the field. A name no book or more than one book has reopens it.
          const bool named = text->find_first_not_of("0123456789 ") != std::string::npos;
          const int number = named ? MatchBookName(*text, names_).book : ReadNumberPrefix(*text);
          // Catches numbers outside the table, such as 0 or 67, before they can reach a book file
          // name.
          if (number < 1 || number > BookCount) continue;
          *text = named ? BookNumberText(number) : TwoDigits(*text);
          WriteAt(place.row, place.column, *text, c_.FirstLetterFg, c_.MenuBg);
          field = Field::Chapter;
          break;
        }
        case Field::Chapter: {
          const bool taken = ChapterFieldText(*text).has_value();
          *text = TwoDigits(*text);  // the leading "0" stays in the field, taken or not
          if (!taken) continue;
          WriteAt(place.row, place.column, *text + " ", c_.FirstLetterFg, c_.MenuBg);
          field = Field::Verse;
          break;
        }
        case Field::Verse: {
          const bool taken = VerseFieldText(*text).has_value();
          *text = TwoDigits(*text);  // the leading "0" stays in the field, taken or not
          if (!taken) continue;
          const auto lines = RequestsForEntry(state_.settings.dataDrive, book_, chapter_, verse_);
          // A range that runs backwards, such as "20-16", gives no requests; the verse field opens
          // again and the list stays unchanged.
          if (lines.empty()) continue;
          requests.add(lines);
          return Outcome::Next;
        }
      }
    }
  }

  SharedState& state_;
  SearchState& search_;
  std::string& saveTargetName_;
  const ColourScheme& c_;
  const DriveBookNames names_;
  std::string book_, chapter_, verse_;
  // The number of the last book listed, not a page number.
  int referencePage_ = ReferenceRows;
};

Next Form::Lookup(SharedState& state, SearchState& search) {
  // Read before StartLookup, so a failure here leaves the search state untouched.
  const std::string bytes = ReadWholeFile(RequestFileName);
  StartLookup(search);
  const auto requests = ParseRequestList(bytes);
  if (requests.empty()) {
    // StartLookup has already run by now, so the verse mode must be taken back when there is
    // nothing to look up.
    search.VerseMode = VerseLookup::Off;
    return {Place::MainScreen};
  }
  return ScanIntoResults(state, search, [&](ScanContext& context) { return LookUpRequests(context, requests); });
}

}  // namespace

// Checks characters, not the range: "3" gives "03", "3a" gives nothing, and "0" passes as "00".
std::optional<std::string> ChapterFieldText(const std::string& typed) {
  std::string text = TwoDigits(typed);
  if (!AllOf(text, "0123456789")) return std::nullopt;
  return text;
}

// Lets a dash stand anywhere, as in "16-18". Whether the range makes sense is decided later in
// RequestsFor.
std::optional<std::string> VerseFieldText(const std::string& typed) {
  std::string text = TwoDigits(typed);
  if (!AllOf(text, "-0123456789")) return std::nullopt;
  return text;
}

std::vector<VerseRequest> RequestsForEntry(const std::string& dataDrive, const std::string& book,
                                           const std::string& chapter, const std::string& verses) {
  // The book file is read only for a range. For a single verse RequestsFor does not use the limit,
  // so a fixed value will do.
  const int lastVerse = verses.find('-') == std::string::npos
                            ? LongestChapterVerses
                            : RangeLimit(dataDrive, ReadNumberPrefix(book), ReadNumberPrefix(chapter));
  return RequestsFor(book, chapter, verses, lastVerse);
}

// Sets what LookUpRequests leaves alone: the book step and the header state, which then run on
// from one request to the next.
void StartLookup(SearchState& search) {
  search.BookStep = 1;
  StartResults(search, VerseLookup::NewBook);
  search.LastHeaderBook = 0;
}

// Scans once per request, so finds come in the order of the requests and a repeated request is
// scanned again.
ScanEnd LookUpRequests(ScanContext& context, const std::vector<VerseRequest>& requests) {
  SearchState& search = context.search;
  ScanEnd outcome = ScanEnd::Completed;
  for (const auto& [bookText, reference] : requests) {
    search.Pattern1 = reference;
    // Clears what an earlier search may have left, so that the reference is the only pattern.
    search.Pattern1Cap.clear();
    search.Pattern2.clear();
    // First and last book are the same, which limits the scan to the book of this request.
    search.FirstBook = search.LastBook = ReadNumberPrefix(bookText);
    const ScanEnd end = ScanBooks(context);
    // Returns at once and leaves the patterns as they are; an aborted scan, by contrast, goes
    // through the clearing below.
    if (end == ScanEnd::BackToMainScreen) {
      search.VerseMode = VerseLookup::Off;
      return end;
    }
    if (end == ScanEnd::Aborted) {
      outcome = end;
      break;
    }
  }
  search.Pattern1.clear();
  search.Pattern1Cap.clear();
  search.Pattern2.clear();
  search.VerseMode = VerseLookup::Off;
  return outcome;
}

// With chapter "03" and last verse 36, "16-18" gives 03:16, 03:17 and 03:18. A single verse is
// passed on without a check against the last verse.
std::vector<std::pair<std::string, std::string>> RequestsFor(const std::string& book, const std::string& chapter,
                                                             const std::string& verses, int lastVerse) {
  std::vector<std::pair<std::string, std::string>> requests;
  const std::size_t dash = verses.find('-');
  if (dash == std::string::npos) {
    requests.emplace_back(book, chapter + ":" + verses);
    return requests;
  }
  const int from = ReadNumberPrefix(std::string_view(verses).substr(0, dash));
  int to = ReadNumberPrefix(std::string_view(verses).substr(dash + 1));
  // Tested on the end as typed, before it is capped; otherwise a range starting behind the last
  // verse would look like one that runs backwards.
  if (to < from) return requests;
  // The cap keeps "1-999" from making hundreds of requests. A start behind the last verse still
  // gives one request: for "40-50" and 36 the end becomes 40.
  to = std::max(from, std::min(to, lastVerse));
  for (int verse = from; verse <= to; ++verse)
    requests.emplace_back(book, chapter + ":" + TwoDigits(std::to_string(verse)));
  return requests;
}

// Takes CR, LF or CR LF as a line end. Leading spaces and everything from a comma on are dropped,
// so " 43, x" reads as "43".
std::vector<std::pair<std::string, std::string>> ParseRequestList(std::string_view bytes) {
  std::vector<std::string> items;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    const std::size_t first = line.find_first_not_of(' ');
    line = first == std::string_view::npos ? std::string_view{} : line.substr(first);
    // A blank line is kept as an empty item, since leaving it out would shift the pairs behind it.
    items.emplace_back(line.substr(0, line.find(',')));
    pos = end;
    // CR LF must count as one end; taken as two, it would put an empty item between a book and its
    // reference.
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  std::vector<std::pair<std::string, std::string>> requests;
  // A last item without a partner is dropped.
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) requests.emplace_back(items[i], items[i + 1]);
  return requests;
}

// Gives 0 when the chapter has no line; RequestsFor then cuts a range down to its first verse.
int LastVerseIn(std::string_view bookBytes, int chapter) {
  int last = 0;
  for (const std::string& line : SplitTextLines(bookBytes)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    const std::string_view chapterText = std::string_view(line).substr(0, colon);
    // Skips lines whose first colon belongs to ordinary text: only digits may stand before it, as
    // in "3:16".
    if (chapterText.find_first_not_of("0123456789") != std::string_view::npos) continue;
    if (ReadNumberPrefix(chapterText) != chapter) continue;
    // Takes the highest number, so the verses need not stand in order.
    last = std::max(last, ReadNumberPrefix(std::string_view(line).substr(colon + 1)));
  }
  return last;
}

int RangeLimit(const std::string& dataDrive, int book, int chapter) {
  try {
    return LastVerseIn(ReadWholeFile(BookFileName(dataDrive, book)), chapter);
  } catch (const Failure&) {
    // A book that cannot be read does not stop the entry; the range is then capped by the general
    // limit alone.
    return LongestChapterVerses;
  }
}

Next StartChapterVerseSearch(SharedState& shared, SearchState& search, std::string& saveTargetName) {
  return Form(shared, search, saveTargetName).run();
}

}  // namespace sd
