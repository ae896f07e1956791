// What an imported translation records about itself beside its book files: its short name ("WEB", "RV1909"),
// its language and the 66 book names in that language, as the importer found them in the SWORD library's
// locale. The program reads it to show which translation a drive holds and to take those book names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

// The record's file in the translation's directory, beside the book files and the import record.
inline constexpr const char* TranslationNamesFile = ".sword-names";
// The importer's record of a SWORD import beside the book files: "MODULE VERSION RULES VERSES", one line. The
// rules are bumped when what the importer writes changes; an import of other rules is imported again.
inline constexpr const char* TranslationImportFile = ".sword-import";
// rules-3 writes UTF-8 in NFC, where rules-2 wrote code page 437.
inline constexpr std::string_view CurrentImportRules = "rules-3";
// The module of the import in a directory ("/path/") whose record names other rules than the current ones;
// nullopt when there is no such record or it is current. Only a module name of letters, digits, '_', '.' and
// '-' is given.
std::optional<std::string> OutdatedImportModule(const std::string& directory);

// How much of a short name the screens show ("D>" and the name fill the Search menu's value).
inline constexpr std::size_t ShortNameWidth = 8;

// One abbreviation of the module's locale: the book (1-66) and the abbreviation as the locale writes it ("GN").
struct BookAbbreviation {
  int book = 0;
  std::string text;
  bool operator==(const BookAbbreviation&) const = default;
};

struct TranslationNames {
  std::string shortName;               // letters and digits
  std::string language;                // the module's language code ("es"): its short forms of the books
  std::vector<std::string> bookNames;  // the 66 books in the book table's order, UTF-8; or none
  std::vector<BookAbbreviation> abbreviations;  // the locale's abbreviations, UTF-8
};

// The record's bytes: the short name, the language and the 66 book names, one a line, then one line per
// abbreviation ("01 GN"), CR LF ended.
std::string FormatTranslationNames(const TranslationNames& names);
// The record read back; nullopt when the short name is missing or not letters and digits. Book names are kept
// only when all 66 are there and none is empty or holds a control character. A record of an earlier import
// holds its names in code page 437: they are read as such.
std::optional<TranslationNames> ParseTranslationNames(std::string_view bytes);

// The record on a drive ("E:") or in a directory ("/path/"): the place the book files are named from. nullopt
// when there is none or it cannot be read.
std::optional<TranslationNames> ReadTranslationNames(std::string_view drive);

// A drive letter as the menus show it: the letter and ">", then the short name of the translation the drive
// holds, when it holds an imported one ("D>WEB"); "C>" for a drive without a record.
std::string DriveDisplay(char letter);

}  // namespace sd
