// The search engine shared by the word search, the chapter-and-verse lookup and the batch search: it reads
// each chosen book file in 27,000-byte chunks, tests a chunk as a whole for the four patterns, walks the
// verses of a chunk that holds one, cuts every matching verse into display lines of at most 74 characters,
// keeps them in the result table and tells its view about them (the screen shows them page by page).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/BookTable.h"
#include "common/Settings.h"
#include "search/BookFile.h"
#include "search/CompareText.h"
#include "search/ScanView.h"
#include "search/SearchState.h"
#include "services/StringStore.h"

namespace sd {

constexpr int DisplayLineLength = 74;

// Where flushed result lines go: the work file on screen, standard output in a batch search.
class ResultSink {
 public:
  virtual ~ResultSink() = default;
  virtual void writeLine(std::string_view line) = 0;
  // Called once per flush, after its lines.
  virtual void endFlush() {}
  // Called once, after the last flush of a search that ran to its result screen.
  virtual void endResults() {}
};

struct ScanContext {
  SearchState& search;
  FarStringStore& store;
  BookTable& books;
  const Settings& settings;
  ResultSink& sink;
  ScanView& view;  // the screen, or nothing in a batch search
  CompareText* compare = nullptr;  // whose verse follows every found one; none without a compare drive
};

enum class ScanEnd {
  Completed,        // the book loop ran past its last book, or a lookup found its verse
  Aborted,          // the view ended the search (Esc at a book start, during a walk, at a page pause or at a
                    // missing book): LastBook is the current book
  BackToMainScreen  // a book number outside 1-66
};

// Runs the book loop from FirstBook to LastBook in steps of BookStep.
ScanEnd ScanBooks(ScanContext& context);

// Writes the result table to the sink (the "Search String: " line on the first flush of a search, the total
// line when the loop ran through), empties it and lets the store take the written lines back (the store's
// marker decides what stays live).
void FlushResults(ScanContext& context);

// The pieces of the scan, for tests and for the lookup.
// A pattern with its first letter raised to its capital (title case), after the spaces and punctuation that
// lead it (a word mark's space, ¿ ¡ " ().
std::string Capitalised(const std::string& pattern);
// The book's header line: its short name padded with "-" to 77 characters.
std::string HeaderLine(std::string_view shortName);
// Cuts a verse into display lines of at most 74 columns: behind the last space that ends at a column of 40-74,
// else behind the last character that ends at a column up to 39. Columns are display columns (a Chinese
// character takes two, and a line may break behind it as behind a space), and a character is never cut apart.
std::vector<std::string> DisplayLines(std::string_view verse);
// The length of the first display line of the rest of a verse (the whole rest when it fits).
std::size_t DisplayLineCut(std::string_view rest);

}  // namespace sd
