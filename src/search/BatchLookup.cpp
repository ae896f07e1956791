// The batch lookup: reading references as the form's three fields read them, and running the form's lookup
// without a screen.
//
// Every reference is read and checked before anything is looked up, so a bad one leaves nothing on standard
// output, and every book file is looked for before the first is read. The request list "TEMP.BIB" of the form
// is neither read nor written: the requests go straight to the lookup.
#include "search/BatchLookup.h"

#include <algorithm>
#include <cstddef>

#include "common/BookTable.h"
#include "search/BatchSearch.h"
#include "search/ChapterVerse.h"
#include "search/SearchInput.h"
#include "services/Text.h"

namespace sd {

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

const char* const ReferenceShapes = "\"John 3:16\", \"1 John 4:7-8\" or 43:3:16 (a whole chapter: \"John 3:1-176\")";

}  // namespace

BookNameMatch BookByName(std::string_view name, const TranslationNames* translation) {
  return MatchBookName(name, DriveBookNames{translation ? std::optional<TranslationNames>(*translation) : std::nullopt});
}

LookupReference ParseReference(std::string_view text, std::string& error, const TranslationNames* translation) {
  LookupReference reference;
  reference.typed = std::string(text);
  const std::string_view whole = TrimBlanks(text);
  if (whole.empty()) {
    error = "empty; write it like " + std::string(ReferenceShapes);
    return reference;
  }
  // BOOK, a colon or blanks, CHAPTER, a colon, VERSES: the verses after the last colon, the chapter after the
  // last colon or blank before it.
  const std::size_t colon = whole.rfind(':');
  const std::size_t split = colon == std::string_view::npos ? std::string_view::npos
                                                            : whole.substr(0, colon).find_last_of(": \t");
  if (split == std::string_view::npos) {
    error = "not a reference like " + std::string(ReferenceShapes);
    return reference;
  }
  const std::string chapter(whole.substr(split + 1, colon - split - 1));
  const std::string verses(whole.substr(colon + 1));
  std::string_view book = TrimBlanks(whole.substr(0, split));
  if (book.ends_with(':')) book = TrimBlanks(book.substr(0, book.size() - 1));
  if (book.empty()) {
    error = "no book before the chapter; write it like " + std::string(ReferenceShapes);
    return reference;
  }

  if (AllDigits(book)) {
    reference.book = book.size() <= static_cast<std::size_t>(BookFieldWidth) ? ReadNumberPrefix(book) : 0;
    if (reference.book < 1 || reference.book > BookCount) {
      error = "there is no book " + std::string(book) + " (the books are numbered 1-66)";
      return reference;
    }
  } else {
    const BookNameMatch match = BookByName(book, translation);
    if (!match.book) {
      error = match.error;
      return reference;
    }
    reference.book = match.book;
  }

  if (chapter.empty()) {
    error = "no chapter before the verses";
    return reference;
  }
  if (chapter.size() > static_cast<std::size_t>(ChapterFieldWidth)) {
    error = "the chapter " + Quoted(chapter) + " is longer than the 3 digits the chapter field takes";
    return reference;
  }
  const std::optional<std::string> chapterText = ChapterFieldText(chapter);
  if (!chapterText) {
    error = "the chapter " + Quoted(chapter) + " is not a number";
    return reference;
  }
  reference.chapter = *chapterText;

  if (verses.empty()) {
    error = "no verse after the chapter (a whole chapter is a range such as 1-176)";
    return reference;
  }
  if (verses.size() > static_cast<std::size_t>(VerseFieldWidth)) {
    error = "the verses " + Quoted(verses) + " are longer than the 7 characters the verse field takes";
    return reference;
  }
  const std::optional<std::string> verseText = VerseFieldText(verses);
  if (!verseText) {
    error = "the verses " + Quoted(verses) + " are neither a verse number nor a range such as 16-18";
    return reference;
  }
  reference.verses = *verseText;
  // The form refuses a range that runs backwards ("7-5", and "5-", whose end is 0); how far a good range
  // runs is learnt from the book file when the lookup runs.
  if (RequestsFor(BookNumberText(reference.book), reference.chapter, reference.verses, LongestChapterVerses).empty()) {
    error = "the verse range " + Quoted(verses) + " ends before it begins";
    return reference;
  }
  return reference;
}

BatchLookupArguments ParseBatchLookupArguments(const std::vector<std::string>& arguments) {
  BatchLookupArguments result;
  const BatchOptions options = ParseBatchOptions(arguments);
  result.help = options.help;
  if (options.help) return result;
  if (!options.error.empty()) {
    result.errors.push_back(options.error);
    return result;
  }
  if (options.positional.empty()) {
    result.errors.push_back("--lookup needs at least one reference, like " + std::string(ReferenceShapes));
    return result;
  }
  BatchLookupRequest request;
  request.caseMode = options.caseMode;
  request.driveDirectory = options.driveDirectory;
  request.compareDirectory = options.compareDirectory;
  // The book names of the translation the references are looked up in, besides the book list's.
  const std::optional<TranslationNames> translation =
      ReadTranslationNames(options.driveDirectory.empty() ? "C:" : options.driveDirectory + "/");
  for (const std::string& argument : options.positional) {
    std::string error;
    LookupReference reference = ParseReference(argument, error, translation ? &*translation : nullptr);
    if (!error.empty())
      result.errors.push_back("the reference " + Quoted(argument) + ": " + error);
    else
      request.references.push_back(std::move(reference));
  }
  if (result.errors.empty()) result.request = std::move(request);
  return result;
}

int RunBatchLookup(const BatchLookupRequest& request, std::FILE* out, std::FILE* err) {
  std::vector<int> books;
  for (const LookupReference& reference : request.references)
    if (std::find(books.begin(), books.end(), reference.book) == books.end()) books.push_back(reference.book);
  return RunBatchScan({request.driveDirectory, request.compareDirectory}, request.caseMode, books, out, err,
                      [&](ScanContext& context) {
    // The requests the form would write to its request list for the same entries.
    std::vector<VerseRequest> requests;
    for (const LookupReference& reference : request.references) {
      const auto entry = RequestsForEntry(context.settings.dataDrive, BookNumberText(reference.book),
                                          reference.chapter, reference.verses);
      requests.insert(requests.end(), entry.begin(), entry.end());
    }
    StartLookup(context.search);
    // Without keys the lookup cannot be ended early, and every book lies within 1-66.
    LookUpRequests(context, requests);
    FlushResults(context);
  });
}

int BatchLookupCommand(const std::vector<std::string>& arguments, const std::string& usage) {
  const BatchLookupArguments parsed = ParseBatchLookupArguments(arguments);
  std::string errors;
  for (const std::string& error : parsed.errors) errors += "scroll-desk: " + VisibleText(error) + "\n";
  return BatchCommand(errors, parsed.help, usage, [&] { return RunBatchLookup(*parsed.request, stdout, stderr); });
}

}  // namespace sd
