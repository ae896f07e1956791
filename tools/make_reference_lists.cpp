// Writes the editor's reference files MIRACLE.DAT and PARABLE.DAT from the book files of a desk: for every
// entry of reference_list_table.h a heading line ("11. MIRACLE: Raising widow's son  Luke 7:11-17") and its key
// verse quoted from the King James text, in the editor's file format (CR LF lines of at most 78 characters, the
// width of an editor line with the default margins, code page 437 bytes as the book files hold them).
//
//   make-reference-lists DESK OUTDIR
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tool_files.h"

#include "reference_list_table.h"
#include "common/BookTable.h"

namespace sd::reflist {
namespace {

namespace fs = std::filesystem;

// An editor line with margins 2 and 80 holds 78 characters; a longer line would be broken up on loading.
constexpr size_t kLineWidth = 78;

using ListError = tools::ToolError;
using tools::ErrnoText;
using tools::ReadWholeFile;

// The verses of the book files of one desk, read as they are needed: book -> "chapter:verse" -> text.
class BookText {
 public:
  explicit BookText(fs::path desk) : desk_(std::move(desk)) {}

  // The verse's text exactly as its book file holds it; nullopt when the book has no such verse.
  std::optional<std::string> VerseText(int book, int chapter, int verse) {
    const auto& verses = Book(book);
    auto found = verses.find(Key(chapter, verse));
    if (found == verses.end()) return std::nullopt;
    return found->second;
  }

 private:
  static std::string Key(int chapter, int verse) { return std::to_string(chapter) + ":" + std::to_string(verse); }

  // Lines "CC:VV text" CR LF; chapter and verse may have two or three digits.
  const std::map<std::string, std::string>& Book(int book) {
    auto cached = books_.find(book);
    if (cached != books_.end()) return cached->second;
    const fs::path path = desk_ / BookFileName("", book);
    if (!fs::is_regular_file(path))
      throw ListError(path.string() + " is missing; make the desk with import-scripture first");
    const std::string content = ReadWholeFile(path);
    std::map<std::string, std::string> verses;
    size_t pos = 0;
    while (pos < content.size()) {
      size_t end = content.find("\r\n", pos);
      if (end == std::string::npos) end = content.size();
      std::string_view line(content.data() + pos, end - pos);
      pos = end + 2;
      size_t colon = line.find(':');
      size_t space = line.find(' ');
      if (colon == std::string_view::npos || space == std::string_view::npos || space < colon) continue;
      try {
        int chapter = std::stoi(std::string(line.substr(0, colon)));
        int verse = std::stoi(std::string(line.substr(colon + 1, space - colon - 1)));
        verses.emplace(Key(chapter, verse), std::string(line.substr(space + 1)));
      } catch (const std::exception&) {
        throw ListError(path.string() + ": the line \"" + std::string(line.substr(0, 20)) +
                        "\" does not start with a reference CC:VV");
      }
    }
    return books_.emplace(book, std::move(verses)).first->second;
  }

  fs::path desk_;
  std::map<int, std::map<std::string, std::string>> books_;
};

std::string FullName(int book) { return ShortName(BookDisplayNames[book - 1]); }

// The short names that let the heading with all four Gospels fit on one editor line.
std::string AbbreviatedName(int book) {
  switch (book) {
    case Matthew: return "Mt";
    case Mark: return "Mk";
    case Luke: return "Lk";
    case John: return "Jn";
  }
  return FullName(book);
}

std::string RangeText(const VerseRange& range) {
  std::string text = std::to_string(range.first);
  if (range.last != range.first) text += "-" + std::to_string(range.last);
  return text;
}

// "Mark 11:12-14,20-24".
std::string PassageText(const Passage& passage, bool abbreviated) {
  std::string text = (abbreviated ? AbbreviatedName(passage.book) : FullName(passage.book)) + " " +
                     std::to_string(passage.chapter) + ":";
  for (size_t i = 0; i < passage.ranges.size(); ++i) text += (i ? "," : "") + RangeText(passage.ranges[i]);
  return text;
}

std::string VerseReference(const Verse& verse) {
  return FullName(verse.book) + " " + std::to_string(verse.chapter) + ":" + std::to_string(verse.verse);
}

// "11. MIRACLE: Raising widow's son  Luke 7:11-17"; a heading too long for one line gives its books short.
std::string HeadingLine(const ReferenceList& list, const Entry& entry) {
  for (bool abbreviated : {false, true}) {
    std::string line = std::to_string(entry.number) + ". " + std::string(list.headingTag) + " " +
                       std::string(entry.name) + " ";
    for (size_t i = 0; i < entry.passages.size(); ++i)
      line += (i ? "; " : " ") + PassageText(entry.passages[i], abbreviated);
    if (line.size() <= kLineWidth) return line;
  }
  throw ListError(std::string(list.fileName) + ": the heading of entry " + std::to_string(entry.number) +
                  " is longer than " + std::to_string(kLineWidth) + " characters");
}

// Breaks the text at spaces into lines of at most kLineWidth characters; the space at a break is dropped, so
// joining the lines with one space gives the text back.
std::vector<std::string> WrapAtSpaces(std::string_view text, const std::string& what) {
  std::vector<std::string> lines;
  while (text.size() > kLineWidth) {
    size_t space = text.rfind(' ', kLineWidth);
    if (space == std::string_view::npos || space == 0)
      throw ListError(what + " holds a word too long for a line of " + std::to_string(kLineWidth));
    lines.emplace_back(text.substr(0, space));
    text.remove_prefix(space + 1);
  }
  lines.emplace_back(text);
  return lines;
}

bool KeyVerseInPassages(const Entry& entry) {
  for (const Passage& passage : entry.passages)
    for (const VerseRange& range : passage.ranges)
      if (passage.book == entry.keyVerse.book && passage.chapter == entry.keyVerse.chapter &&
          entry.keyVerse.verse >= range.first && entry.keyVerse.verse <= range.last)
        return true;
  return false;
}

// Every verse a heading names must be in the book files, so that a search for it finds what the heading says.
void RequirePassagesExist(const ReferenceList& list, const Entry& entry, BookText& text) {
  const std::string where = std::string(list.fileName) + " entry " + std::to_string(entry.number);
  for (const Passage& passage : entry.passages)
    for (const VerseRange& range : passage.ranges) {
      if (range.first < 1 || range.last < range.first)
        throw ListError(where + ": " + PassageText(passage, false) + " is no range of verses");
      for (int verse = range.first; verse <= range.last; ++verse)
        if (!text.VerseText(passage.book, passage.chapter, verse))
          throw ListError(where + ": " + FullName(passage.book) + " " + std::to_string(passage.chapter) + ":" +
                          std::to_string(verse) + " is not in the book files");
    }
  if (!KeyVerseInPassages(entry))
    throw ListError(where + ": the key verse " + VerseReference(entry.keyVerse) + " lies outside its passages");
}

std::string FileBytes(const ReferenceList& list, BookText& text) {
  std::vector<std::string> lines(list.titleBlock.begin(), list.titleBlock.end());
  for (const Entry& entry : list.entries) {
    RequirePassagesExist(list, entry, text);
    const std::string reference = VerseReference(entry.keyVerse);
    const Verse& key = entry.keyVerse;
    std::optional<std::string> verse = text.VerseText(key.book, key.chapter, key.verse);
    if (!verse) throw ListError(reference + " is not in the book files");
    lines.emplace_back();
    lines.push_back(HeadingLine(list, entry));
    for (std::string& line : WrapAtSpaces(reference + " " + *verse, reference)) lines.push_back(std::move(line));
  }
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string MakeLists(const std::string& desk, const std::string& outputDirectory) {
  if (!fs::is_directory(desk)) throw ListError(desk + " is no directory");
  BookText text{fs::path(desk)};
  // Both files are made before either is written, so a missing verse leaves the old files as they were.
  const std::string miracles = FileBytes(kMiracles, text);
  const std::string parables = FileBytes(kParables, text);
  std::error_code error;
  fs::create_directories(outputDirectory, error);
  if (error || !fs::is_directory(outputDirectory))
    throw ListError("cannot use " + outputDirectory + " as the output directory" +
                    (error ? ": " + error.message() : ": not a directory"));
  const fs::path directory(outputDirectory);
  tools::ReplaceFile(directory / kMiracles.fileName, miracles);
  tools::ReplaceFile(directory / kParables.fileName, parables);
  return std::string(kMiracles.fileName) + " (" + std::to_string(kMiracles.entries.size()) + " miracles) and " +
         std::string(kParables.fileName) + " (" + std::to_string(kParables.entries.size()) +
         " parables) written to " + outputDirectory;
}

constexpr std::string_view kUsage =
    "usage: make-reference-lists DESK OUTDIR\n"
    "\n"
    "Writes the reference files MIRACLE.DAT and PARABLE.DAT into OUTDIR (created if missing), quoting the\n"
    "key verse of every miracle and parable from the book files BOOK01..BOOK66 in DESK.\n";

}  // namespace
}  // namespace sd::reflist

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << sd::reflist::kUsage;
    return 0;
  }
  for (std::string_view arg : args)
    if (arg.size() > 1 && arg.front() == '-') {
      std::cerr << "make-reference-lists: unknown option " << arg << "\n" << sd::reflist::kUsage;
      return 2;
    }
  if (args.size() != 2) {
    std::cerr << "make-reference-lists: give the desk and the output directory\n" << sd::reflist::kUsage;
    return 2;
  }
  try {
    std::cout << sd::reflist::MakeLists(std::string(args[0]), std::string(args[1])) << "\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "make-reference-lists: " << error.what() << "\n";
    return 1;
  }
}
