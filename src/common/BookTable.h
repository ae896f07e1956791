// The 66 books of the King James Bible: their display names ("01-Genesis"), kept in the string store behind
// the book table, and the names of their text files on the data drive.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/StringStore.h"

namespace sd {

constexpr int BookCount = 66;

// Display names of books 1-66 in canonical order.
extern const std::array<std::string_view, BookCount> BookDisplayNames;

// Entry 0 ("   No File Ready") and books 1-66, as string-store handles.
struct BookTable {
  std::array<Handle, BookCount + 1> handles{};
};
// The book table as an owner of the store: its names stay live.
inline void MarkLiveHandles(LiveHandles& live, const BookTable& table) { live.MarkAll(table.handles); }

// Resets the store, then stores entry 0 and the 66 display names (handles 1 to 67 after the reset).
void LoadBookTable(FarStringStore& store, BookTable& table);

std::string BookName(const FarStringStore& store, const BookTable& table, int book);
// "01".."66".
std::string BookNumberText(int book);
// Everything after the first three characters of a display name: "Song of Solomon".
std::string ShortName(std::string_view displayName);
// The data drive, "BOOK" and the two-digit number: "C:BOOK09".
std::string BookFileName(std::string_view dataDrive, int book);

// The book (1-66) a file of this name (the name alone, in any case: "book05") holds; 0 for any other name.
int BookOfFileName(std::string_view fileName);

// Which books 1-66 have a file in the directory, from one read of it: names in any case, as book files are
// opened ("book05" is book 5). Entry 0 is unused. nullopt when the directory cannot be read.
using BooksPresent = std::array<bool, BookCount + 1>;
std::optional<BooksPresent> BookFilesIn(const std::string& directory);

// The books without a file, in canonical order.
std::vector<int> MissingBooks(const BooksPresent& present);
// Book files named compactly, runs of three or more as a range: "BOOK05, BOOK30-BOOK66", "BOOK01, BOOK02".
std::string BookFileList(const std::vector<int>& books);

}  // namespace sd
