// The names the books go by on one drive: the King James drive's are the book table's, a translation's drive has
// those of its import (UTF-8). Every screen and file that names a book names it as its drive does, and a typed
// name is taken among that drive's names only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/BookTable.h"
#include "search/TranslationRecord.h"
#include "services/StringStore.h"

namespace sd {

struct DriveBookNames {
  std::optional<TranslationNames> translation;  // with its 66 names; none: the book table's names
};

// The names of the drive ("C:", "E:") or directory ("/path/") the book files are read from.
DriveBookNames BookNamesOnDrive(std::string_view drive);

// "Génesis" on the Reina-Valera's drive, "Genesis" on the King James drive (the book table's, from the store).
std::string ShortNameOn(const DriveBookNames& names, const FarStringStore& store, const BookTable& table, int book);
// The same with its number, as the book lists show it: "01-Génesis".
std::string DisplayNameOn(const DriveBookNames& names, const FarStringStore& store, const BookTable& table, int book);

// A book name as names are compared: case folded, accents, blanks and full stops left out ("1 Ts" and "1ts",
// "ÉXODO" and "exodo", "1. Иоанна" and "1 Иоанна" are one).
std::string FoldedName(std::string_view utf8);

// The book a typed name (UTF-8) stands for on the drive: its exact full name, abbreviation or common short form
// in the drive's language, in any case and with or without accents; else a prefix that only one of the drive's
// full names begins with. On a translation's drive the book table's exact names are taken too.
struct BookNameMatch {
  int book = 0;        // 0 when there is none or more than one
  std::string error;   // why not: the candidates of an ambiguous name, or the names that are taken
};
BookNameMatch MatchBookName(std::string_view typed, const DriveBookNames& names);

}  // namespace sd
