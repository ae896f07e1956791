// Reading the 66 books of a SWORD module through the SWORD library: the verses of its own versification as
// plain text (markup stripped by the library's filters, every global option off), and what could not be read.
#pragma once

#include <string>
#include <vector>

#include "search/TranslationRecord.h"

namespace sd::tools {

struct ModuleVerse {
  int chapter = 0;
  int verse = 0;
  std::string utf8;  // the plain text as the library renders it, white space as it came
};

struct ModuleBook {
  int number = 0;  // 1-66, the book table's order
  std::vector<ModuleVerse> verses;
};

struct ModuleText {
  std::string name;            // engWEB2015eb
  std::string shortName;       // WEB: the module's abbreviation, letters and digits only
  std::string version;         // the module's Version, "unknown" when it has none
  std::string versification;   // NRSVA
  std::string language;        // the module's language code ("es")
  std::vector<std::string> bookNames;   // the 66 books' names in that language (UTF-8), from the library's locale
  std::vector<BookAbbreviation> abbreviations;  // that locale's own abbreviations of the 66 books
  std::vector<ModuleBook> books;        // the 66 books; verses without text are not among them
  std::vector<std::string> leftOut;     // one line per thing left out: a reference and why, a book, ...
  std::vector<std::string> repaired;    // one line per kind of markup the rendering repaired, with its count
};

// The module's name, version and versification only (quick: no text is read).
ModuleText DescribeModule(const std::string& moduleName);

// The whole text of the 66 books. Throws ToolError when the library has no such Bible module.
ModuleText ReadModule(const std::string& moduleName);

// The verses of each of the 66 books in the module's versification (what ReadModule walks), in book order.
std::vector<long> VersificationVerseCounts(const std::string& moduleName);

// The OSIS name of a book of the book table (1-66): "Gen", "1Kgs", "Rev".
const char* OsisBookName(int number);

// The record of the translation's short name, language, book names and abbreviations (UTF-8), for its directory.
std::string NamesRecord(const ModuleText& module);

}  // namespace sd::tools
