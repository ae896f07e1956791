// The common short forms of the books, by language.
#include "search/BookShortForms.h"

namespace sd {

namespace {

// Keeps a constant table of short book names, one row per language code, book number and form, and
// a filter that copies out the rows of one language. The rows are views of string literals, so
// copies of them stay valid for the whole run. A book may have several rows (English book 1 has
// "Gen" and "Gn"), so a row's position says nothing about its book number: a new form needs its
// own number in its row, and a new language needs only rows under its code.
constexpr BookShortForm ShortFormTable[] = {
    // English: also the King James drive's.
    {"en", 1, "Gen"},      {"en", 1, "Gn"},       {"en", 2, "Ex"},       {"en", 2, "Exod"},    {"en", 3, "Lev"},
    {"en", 4, "Num"},      {"en", 5, "Deut"},     {"en", 5, "Dt"},       {"en", 6, "Josh"},    {"en", 7, "Judg"},
    {"en", 8, "Ruth"},     {"en", 9, "1 Sam"},    {"en", 10, "2 Sam"},   {"en", 11, "1 Kgs"},  {"en", 12, "2 Kgs"},
    {"en", 13, "1 Chr"},   {"en", 14, "2 Chr"},   {"en", 15, "Ezra"},    {"en", 16, "Neh"},    {"en", 17, "Esth"},
    {"en", 18, "Job"},     {"en", 19, "Ps"},      {"en", 19, "Psa"},     {"en", 20, "Prov"},   {"en", 21, "Eccl"},
    {"en", 22, "Song"},    {"en", 23, "Isa"},     {"en", 24, "Jer"},     {"en", 25, "Lam"},    {"en", 26, "Ezek"},
    {"en", 27, "Dan"},     {"en", 28, "Hos"},     {"en", 29, "Joel"},    {"en", 30, "Amos"},   {"en", 31, "Obad"},
    {"en", 32, "Jonah"},   {"en", 33, "Mic"},     {"en", 34, "Nah"},     {"en", 35, "Hab"},    {"en", 36, "Zeph"},
    {"en", 37, "Hag"},     {"en", 38, "Zech"},    {"en", 39, "Mal"},     {"en", 40, "Mt"},     {"en", 40, "Matt"},
    {"en", 41, "Mk"},      {"en", 41, "Mrk"},     {"en", 42, "Lk"},      {"en", 43, "Jn"},     {"en", 43, "Jhn"},
    {"en", 44, "Acts"},    {"en", 45, "Rom"},     {"en", 46, "1 Cor"},   {"en", 47, "2 Cor"},  {"en", 48, "Gal"},
    {"en", 49, "Eph"},     {"en", 50, "Phil"},    {"en", 51, "Col"},     {"en", 52, "1 Thess"}, {"en", 53, "2 Thess"},
    {"en", 54, "1 Tim"},   {"en", 55, "2 Tim"},   {"en", 56, "Titus"},   {"en", 57, "Phlm"},   {"en", 58, "Heb"},
    {"en", 59, "Jas"},     {"en", 60, "1 Pet"},   {"en", 61, "2 Pet"},   {"en", 62, "1 Jn"},   {"en", 63, "2 Jn"},
    {"en", 64, "3 Jn"},    {"en", 65, "Jude"},    {"en", 66, "Rev"},
    // Spanish.
    {"es", 1, "Gn"},       {"es", 2, "Éx"},       {"es", 3, "Lv"},       {"es", 4, "Nm"},      {"es", 5, "Dt"},
    {"es", 6, "Jos"},      {"es", 7, "Jue"},      {"es", 8, "Rt"},       {"es", 9, "1 S"},     {"es", 10, "2 S"},
    {"es", 11, "1 R"},     {"es", 12, "2 R"},     {"es", 13, "1 Cr"},    {"es", 14, "2 Cr"},   {"es", 15, "Esd"},
    {"es", 16, "Neh"},     {"es", 17, "Est"},     {"es", 18, "Job"},     {"es", 19, "Sal"},    {"es", 20, "Pr"},
    {"es", 21, "Ec"},      {"es", 22, "Cnt"},     {"es", 23, "Is"},      {"es", 24, "Jer"},    {"es", 25, "Lm"},
    {"es", 26, "Ez"},      {"es", 27, "Dn"},      {"es", 28, "Os"},      {"es", 29, "Jl"},     {"es", 30, "Am"},
    {"es", 31, "Abd"},     {"es", 32, "Jon"},     {"es", 33, "Mi"},      {"es", 34, "Nah"},    {"es", 35, "Hab"},
    {"es", 36, "Sof"},     {"es", 37, "Hag"},     {"es", 38, "Zac"},     {"es", 39, "Mal"},    {"es", 40, "Mt"},
    {"es", 41, "Mr"},      {"es", 42, "Lc"},      {"es", 43, "Jn"},      {"es", 44, "Hch"},    {"es", 45, "Ro"},
    {"es", 46, "1 Co"},    {"es", 47, "2 Co"},    {"es", 48, "Gá"},      {"es", 49, "Ef"},     {"es", 50, "Fil"},
    {"es", 51, "Col"},     {"es", 52, "1 Ts"},    {"es", 53, "2 Ts"},    {"es", 54, "1 Ti"},   {"es", 55, "2 Ti"},
    {"es", 56, "Tit"},     {"es", 57, "Flm"},     {"es", 58, "He"},      {"es", 59, "Stg"},    {"es", 60, "1 P"},
    {"es", 61, "2 P"},     {"es", 62, "1 Jn"},    {"es", 63, "2 Jn"},    {"es", 64, "3 Jn"},   {"es", 65, "Jud"},
    {"es", 66, "Ap"},
};

}  // namespace

// Compares the code exactly, case included: "EN" finds nothing. An empty language gives an empty
// result too, as no row has an empty code.
std::vector<BookShortForm> ShortFormsOf(std::string_view language) {
  // For "en-US" the separator is found at 2 and "en" is left. Without a separator find_first_of
  // gives npos, and substr then keeps the whole text.
  const std::string_view code = language.substr(0, language.find_first_of("_-"));
  std::vector<BookShortForm> forms;
  // The whole table is walked with no early stop, so the rows of a language need not stand
  // together.
  for (const BookShortForm& form : ShortFormTable)
    if (form.language == code) forms.push_back(form);
  // The forms come in table order, and a book with two forms comes twice, so a caller must not use
  // the index as a book number.
  return forms;
}

}  // namespace sd
