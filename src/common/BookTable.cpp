// The book table and book file names.
#include "common/BookTable.h"

#include <filesystem>
#include <system_error>

#include "services/Text.h"

namespace sd {

// Entry 0 is book 1, so lookups subtract one. Every name starts with two digits and a dash, the
// three characters ShortName cuts off.
const std::array<std::string_view, BookCount> BookDisplayNames{
    "01-Genesis",         "02-Exodus",          "03-Leviticus",       "04-Numbers",      "05-Deuteronomy",
    "06-Joshua",          "07-Judges",          "08-Ruth",            "09-1 Samuel",     "10-2 Samuel",
    "11-1 Kings",         "12-2 Kings",         "13-1 Chronicles",    "14-2 Chronicles", "15-Ezra",
    "16-Nehemiah",        "17-Esther",          "18-Job",             "19-Psalms",       "20-Proverbs",
    "21-Ecclesiastes",    "22-Song of Solomon", "23-Isaiah",          "24-Jeremiah",     "25-Lamentations",
    "26-Ezekiel",         "27-Daniel",          "28-Hosea",           "29-Joel",         "30-Amos",
    "31-Obadiah",         "32-Jonah",           "33-Micah",           "34-Nahum",        "35-Habakkuk",
    "36-Zephaniah",       "37-Haggai",          "38-Zechariah",       "39-Malachi",      "40-Matthew",
    "41-Mark",            "42-Luke",            "43-John",            "44-Acts",         "45-Romans",
    "46-1 Corinthians",   "47-2 Corinthians",   "48-Galatians",       "49-Ephesians",    "50-Philippians",
    "51-Colossians",      "52-1 Thessalonians", "53-2 Thessalonians", "54-1 Timothy",    "55-2 Timothy",
    "56-Titus",           "57-Philemon",        "58-Hebrews",         "59-James",        "60-1 Peter",
    "61-2 Peter",         "62-1 John",          "63-2 John",          "64-3 John",       "65-Jude",
    "66-Revelation",
};

// Handle 0 is the text for no book, which lets handles 1 to 66 be indexed by book number directly.
// The store is emptied first, so anything else kept in it must be stored after this call.
void LoadBookTable(FarStringStore& store, BookTable& table) {
  store.ResetStringStore();
  table.handles[0] = store.StoreString("   No File Ready");
  for (int book = 1; book <= BookCount; ++book) table.handles[book] = store.StoreString(BookDisplayNames[book - 1]);
}

// Book 0 is valid and gives the "No File Ready" text; numbers outside 0 to 66 give an empty string
// before the handles are touched. The table must have been loaded into the same store.
std::string BookName(const FarStringStore& store, const BookTable& table, int book) {
  if (book < 0 || book > BookCount) return {};
  return store.FetchString(table.handles[book]);
}

std::string BookNumberText(int book) { return (book < 10 ? "0" : "") + std::to_string(book); }

// "09-1 Samuel" becomes "1 Samuel". The length test also keeps substr from throwing on a name
// shorter than three characters.
std::string ShortName(std::string_view displayName) {
  return displayName.size() > 3 ? std::string(displayName.substr(3)) : std::string();
}

// The drive text goes in front unchanged, so it must bring its own separator; an empty one gives
// the bare name, such as "BOOK07".
std::string BookFileName(std::string_view dataDrive, int book) {
  return std::string(dataDrive) + "BOOK" + BookNumberText(book);
}

// Returns 0 for anything that is not a book file. Case is ignored, so "Book07" gives 7, while
// "BOOK7" fails on length and "BOOK00" and "BOOK67" on range.
int BookOfFileName(std::string_view fileName) {
  std::string name(fileName);
  for (char& c : name) c = AsciiLower(c);
  if (name.size() != 6 || !name.starts_with("book") || !IsAsciiDigit(name[4]) || !IsAsciiDigit(name[5])) return 0;
  const int book = (name[4] - '0') * 10 + (name[5] - '0');
  return book >= 1 && book <= BookCount ? book : 0;
}

std::optional<BooksPresent> BookFilesIn(const std::string& directory) {
  BooksPresent present{};
  std::error_code error;
  std::filesystem::directory_iterator entries(directory.empty() ? "." : directory, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (const int book = BookOfFileName(entries->path().filename().string()))
      present[static_cast<std::size_t>(book)] = true;
  }
  // A failed open and a failed step both end the loop and arrive here. Returning nothing keeps a
  // half-read directory from looking like one with books missing.
  if (error) return std::nullopt;
  return present;
}

std::vector<int> MissingBooks(const BooksPresent& present) {
  std::vector<int> missing;
  for (int book = 1; book <= BookCount; ++book)
    if (!present[static_cast<std::size_t>(book)]) missing.push_back(book);
  return missing;
}

// Expects ascending numbers without repeats, as MissingBooks gives them. For 1, 2, 3, 5, 6 the
// result is "BOOK01-BOOK03, BOOK05, BOOK06".
std::string BookFileList(const std::vector<int>& books) {
  // A range is worth its dash from three books on: "BOOK01, BOOK02" reads better than "BOOK01-BOOK02".
  constexpr std::size_t ShortestRange = 3;
  std::string list;
  for (std::size_t first = 0; first < books.size();) {
    std::size_t last = first;
    while (last + 1 < books.size() && books[last + 1] == books[last] + 1) ++last;
    // A run of two is cut back to its first book; the second then starts the next round and is
    // listed by itself.
    if (last - first + 1 < ShortestRange) last = first;
    if (!list.empty()) list += ", ";
    list += BookFileName("", books[first]);
    if (last > first) list += "-" + BookFileName("", books[last]);
    first = last + 1;
  }
  return list;
}

}  // namespace sd
