// The chapter-and-verse lookup: the form with its paged book reference list, the request list "TEMP.BIB",
// and the lookup of each request through the scan engine.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Navigation.h"
#include "common/SharedState.h"
#include "search/ScanEngine.h"
#include "search/SearchState.h"

namespace sd {

inline constexpr const char* RequestFileName = "TEMP.BIB";

Next StartChapterVerseSearch(SharedState& shared, SearchState& search, std::string& saveTargetName);

// One request of a lookup: the book text ("43") and the reference text ("03:16").
using VerseRequest = std::pair<std::string, std::string>;

// How many characters the form's fields take.
inline constexpr int BookFieldWidth = 2;
inline constexpr int ChapterFieldWidth = 3;
inline constexpr int VerseFieldWidth = 7;

// The chapter and verse fields as the form keeps them after Enter: a single character gets its leading "0";
// nullopt where the form opens the field again (a character other than a digit, or other than a digit or "-"
// in the verse field).
std::optional<std::string> ChapterFieldText(const std::string& typed);
std::optional<std::string> VerseFieldText(const std::string& typed);

// The requests one entry of the form writes to the request list: a range runs no further than the chapter's
// last verse in the book file on the data drive. Empty when the range runs backwards.
std::vector<VerseRequest> RequestsForEntry(const std::string& dataDrive, const std::string& book,
                                           const std::string& chapter, const std::string& verses);

// A lookup starting afresh: one book at a time, no verse found, no book header kept yet.
void StartLookup(SearchState& search);
// Looks each request up through the scan engine in its own book, stopping at the first verse line that begins
// with its reference; consecutive requests for one book share one header. Returns Completed when every request
// was looked up, Aborted when the view ended the lookup, BackToMainScreen for a book outside 1-66. The result
// table is left for FlushResults.
ScanEnd LookUpRequests(ScanContext& context, const std::vector<VerseRequest>& requests);

// The verses of the longest chapter of the Bible (Psalm 119): how far a range may run when the chapter's own
// last verse cannot be learnt.
inline constexpr int LongestChapterVerses = 176;

// The request lines for one entry of the form: the book text and "chapter:verse", one request per verse of a
// range ("5-7" gives three). Empty when the range runs backwards. A range runs no further than `lastVerse`;
// one that begins beyond it is its first verse alone, which is not found, as a single verse beyond the end.
std::vector<std::pair<std::string, std::string>> RequestsFor(const std::string& book, const std::string& chapter,
                                                             const std::string& verses, int lastVerse);

// The last verse of the chapter in a book file's bytes (lines "CC:VV text"); 0 when the chapter is not there.
int LastVerseIn(std::string_view bookBytes, int chapter);
// How far a range in the chapter may run: its last verse from the book file on the data drive, or
// LongestChapterVerses when the book file cannot be read.
int RangeLimit(const std::string& dataDrive, int book, int chapter);

// The requests of a request list's bytes: pairs of items, each item its line's text from the first non-space
// character to the next comma or the line end.
std::vector<std::pair<std::string, std::string>> ParseRequestList(std::string_view bytes);

}  // namespace sd
