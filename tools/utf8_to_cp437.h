// Turning verse text in UTF-8 into the code page 437 bytes of the book files. Typographic quotes and dashes
// become their plain forms, letters the code page has become its bytes, and every other character follows a
// stated rule and is counted, so the importer can say what it changed.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sd::tools {

class Utf8ToCp437 {
 public:
  // The verse text in code page 437: white space (line breaks of poetry too) as single spaces, no space at
  // either end, never a control character.
  std::string Convert(std::string_view utf8);

  // One line per character that no plain rule covers: its code point, how often it came and what became of it.
  std::vector<std::string> Report() const;
  long ReportedCount() const;

 private:
  struct Replaced {
    std::string what;  // the character as it came (UTF-8), or a description of the bytes
    std::string rule;  // what it became
    long count = 0;
  };
  std::map<char32_t, Replaced> replaced_;  // by code point; invalid bytes under 0xFFFFFFFF
};

}  // namespace sd::tools
