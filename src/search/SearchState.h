// The state a search keeps between its request, its scan, its result screen and the work file: the books,
// the two prepared alternatives, the result lines (as string-store handles) and the display position.
#pragma once

#include <array>
#include <string>

#include "services/FileLock.h"
#include "services/StringStore.h"

namespace sd {

constexpr int ResultTableSize = 1861;  // entries 0-1860
constexpr int FlushThreshold = 1850;   // the table is written out once more entries than this are used

// What a scan is for: a word search, or a chapter and verse lookup. A lookup's request in a book other than the
// last header's keeps and shows that book's header; one in the same book adds no header.
enum class VerseLookup { Off = 0, NewBook = 1, SameBook = 2 };

inline constexpr const char* WorkFileName = "{PRNSYS}.FIL";

// The work file this instance writes and reads back (result screen, F5, File-Save, Merge File-Save, Print
// Search File, the editor's view), and the lock it holds on it from its first search while the process lives.
// Where another instance holds the lock of "{PRNSYS}.FIL", this one keeps its results apart under the next
// free name of the series ("{PRNSYS}2.FIL"). Before the first search, the name is the usual one: the results
// last written there.
struct WorkFileClaim {
  std::string name = WorkFileName;
  HeldLock lock;
};

struct SearchState {
  int FirstBook = 0;
  int LastBook = 0;
  int BookStep = 1;
  int CurrentBook = 0;  // the book loop's book; past LastBook when the loop ran through
  std::string Pattern1;
  std::string Pattern2;
  std::string Pattern1Cap;
  std::string Pattern2Cap;
  int FoundCount = 0;
  int ResultIndex = -1;
  std::array<Handle, ResultTableSize> ResultHandles{};
  int DisplayRow = 3;
  bool ClearPending = false;
  bool FirstFlushDone = false;
  VerseLookup VerseMode = VerseLookup::Off;
  int LastHeaderBook = 0;
  WorkFileClaim workFile;
};

// The search state afresh, but for the instance's work file and its lock, which it keeps while it runs.
inline void ForgetSearch(SearchState& search) {
  WorkFileClaim workFile = std::move(search.workFile);
  search = SearchState{};
  search.workFile = std::move(workFile);
}

// The result table as an owner of the store: the lines not yet written out stay live; a flushed or emptied
// table holds none.
inline void MarkLiveHandles(LiveHandles& live, const SearchState& search) { live.MarkAll(search.ResultHandles); }

// A search starting afresh: no verse found, the table empty, the display at its first row, nothing flushed.
inline void StartResults(SearchState& search, VerseLookup verseMode) {
  search.FoundCount = 0;
  search.ResultIndex = -1;
  search.DisplayRow = 3;
  search.ClearPending = false;
  search.FirstFlushDone = false;
  search.VerseMode = verseMode;
  search.ResultHandles.fill(0);
}

}  // namespace sd
