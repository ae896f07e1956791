// The short forms readers of a language write for the 66 books ("Gn", "1 Co", "Mt"), as a table of data: the
// lookup takes them besides the full names and the abbreviations of the translation's locale.
#pragma once

#include <string_view>
#include <vector>

namespace sd {

struct BookShortForm {
  std::string_view language;  // the language code as a module's record gives it ("es", "en")
  int book;                   // 1-66
  std::string_view form;      // UTF-8, as readers write it
};

// The forms of a language ("es", "es_ES", "en-US": only the code before '_' or '-' counts); none for a language
// without a table.
std::vector<BookShortForm> ShortFormsOf(std::string_view language);

}  // namespace sd
