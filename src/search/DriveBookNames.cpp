// The books' names on a drive, and a typed name matched among them.
#include "search/DriveBookNames.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "search/BookShortForms.h"

namespace sd {

namespace {

// The gate for every use of OwnName: a record whose list does not hold exactly BookCount names
// counts as no names at all, so callers fall back on the book table instead of indexing past a
// short list.
bool HasOwnNames(const DriveBookNames& names) {
  return names.translation && names.translation->bookNames.size() == static_cast<std::size_t>(BookCount);
}

// Needs HasOwnNames to be true and `book` to lie in 1 to BookCount; nothing is checked here. Book
// 1 is element 0.
std::string OwnName(const DriveBookNames& names, int book) {
  return names.translation->bookNames[static_cast<std::size_t>(book - 1)];
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "a, b or c", in the drive's names.
std::string Alternatives(const std::vector<int>& books, const DriveBookNames& names) {
  std::string list;
  for (std::size_t i = 0; i < books.size(); ++i) {
    // With three books the separators are ", " before the second and " or " before the third; with
    // two, only " or ".
    if (i > 0) list += i + 1 == books.size() ? " or " : ", ";
    list += HasOwnNames(names) ? OwnName(names, books[i]) : ShortName(BookDisplayNames[books[i] - 1]);
  }
  return list;
}

std::string NamesTaken(const DriveBookNames& names) {
  if (!HasOwnNames(names))
    return "the names of the book list (Genesis to Revelation, \"1 John\", \"Song of Solomon\"); in any case, or a "
           "prefix only one of them begins with";
  std::string text = names.translation->shortName + "'s: ";
  for (int book = 1; book <= BookCount; ++book) text += (book > 1 ? ", " : "") + OwnName(names, book);
  return text + ", their abbreviations and short forms; in any case, with or without accents, or a prefix only one "
                "of them begins with";
}

// Several spellings can lead to the same book. Kept once, they still count as one candidate and do
// not make the name ambiguous.
void AddOnce(std::vector<int>& books, int book) {
  if (std::find(books.begin(), books.end(), book) == books.end()) books.push_back(book);
}

}  // namespace

DriveBookNames BookNamesOnDrive(std::string_view drive) { return {ReadTranslationNames(drive)}; }

// A book number outside 1 to BookCount never reaches the translation's list; it goes to BookName,
// as on a drive without names of its own.
std::string ShortNameOn(const DriveBookNames& names, const FarStringStore& store, const BookTable& table, int book) {
  if (HasOwnNames(names) && book >= 1 && book <= BookCount) return OwnName(names, book);
  return ShortName(BookName(store, table, book));
}

std::string DisplayNameOn(const DriveBookNames& names, const FarStringStore& store, const BookTable& table, int book) {
  if (HasOwnNames(names) && book >= 1 && book <= BookCount) return BookNumberText(book) + "-" + OwnName(names, book);
  return BookName(store, table, book);
}

std::string FoldedName(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  // Decomposing after the case folding splits an accented letter into its base letter and a
  // combining mark, which the loop below can then drop: "É" becomes "é", then "e" and an accent,
  // then "e". If the normalizer is not available, the text stays as folded and precomposed accents
  // remain.
  text.foldCase();
  if (U_SUCCESS(status)) text = nfd->normalize(text, status);
  icu::UnicodeString kept;
  // Steps by code point, since a character may take two UTF-16 units.
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    i += U16_LENGTH(c);
    // A full stop after a number or an abbreviation does not count either ("1. Иоанна", "Gn.").
    if (u_charType(c) == U_NON_SPACING_MARK || u_isUWhiteSpace(c) || c == '.') continue;
    kept.append(c);
  }
  std::string folded;
  kept.toUTF8String(folded);
  return folded;
}

// Goes from the strictest comparison to the loosest, with both sides folded each time. A full name
// wins at once; otherwise the matching books are gathered, and only a single one is an answer. In
// all other cases `book` stays 0 and `error` is set.
BookNameMatch MatchBookName(std::string_view typed, const DriveBookNames& names) {
  BookNameMatch match;
  const std::string folded = FoldedName(typed);
  const bool own = HasOwnNames(names);
  auto fullName = [&](int book) {
    return own ? OwnName(names, book) : ShortName(BookDisplayNames[static_cast<std::size_t>(book - 1)]);
  };
  // Blanks or full stops alone fold to nothing, and an empty text would pass the prefix test below
  // for every book.
  if (folded.empty()) {
    match.error = "no book is named " + Quoted(typed) + "; the names taken are " + NamesTaken(names);
    return match;
  }
  // An exact full name first.
  for (int book = 1; book <= BookCount; ++book)
    if (FoldedName(fullName(book)) == folded) return {book, {}};
  // Then the abbreviations of the translation's locale and the short forms of its language.
  std::vector<int> exact;
  if (own)
    for (const BookAbbreviation& abbreviation : names.translation->abbreviations)
      if (FoldedName(abbreviation.text) == folded) AddOnce(exact, abbreviation.book);
  for (const BookShortForm& form : ShortFormsOf(own ? names.translation->language : "en"))
    if (FoldedName(form.form) == folded) AddOnce(exact, form.book);
  // On a translation's drive the book table's names still stand for their books.
  if (exact.empty() && own)
    for (int book = 1; book <= BookCount; ++book)
      if (FoldedName(ShortName(BookDisplayNames[static_cast<std::size_t>(book - 1)])) == folded) AddOnce(exact, book);
  // An exact abbreviation or short form keeps the prefix step from running, so it is not made
  // ambiguous by longer names that begin with the same letters.
  std::vector<int> candidates = exact;
  // A prefix, among the drive's own full names only.
  if (candidates.empty())
    for (int book = 1; book <= BookCount; ++book)
      if (FoldedName(fullName(book)).starts_with(folded)) AddOnce(candidates, book);
  // Abbreviations and short forms are found in the order of their own lists; sorting makes the
  // message name the candidates in book order.
  std::sort(candidates.begin(), candidates.end());
  if (candidates.size() == 1) return {candidates.front(), {}};
  if (candidates.empty())
    match.error = "no book is named " + Quoted(typed) + "; the names taken are " + NamesTaken(names);
  else
    match.error = Quoted(typed) + " could be " + Alternatives(candidates, names);
  return match;
}

}  // namespace sd
