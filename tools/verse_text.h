// Verse text as the book files of an imported translation hold it: UTF-8 in NFC with every letter the module
// has, white space as single spaces, and nothing that would act on a terminal or break a line. What the
// cleaning left out or replaced is counted, so the importer can say what it changed.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sd::tools {

class VerseText {
 public:
  // The verse text: NFC, white space (line breaks of poetry too) as single spaces, no space at either end,
  // never a control character; bytes that are no UTF-8 become U+FFFD.
  std::string Clean(std::string_view utf8);

  // One line per character left out or replaced: its code point, how often it came and what became of it.
  std::vector<std::string> Report() const;
  long ReportedCount() const;

 private:
  struct Replaced {
    std::string what;  // the character as it came (UTF-8), or a description of the bytes
    std::string rule;  // what became of it
    long count = 0;
  };
  std::map<char32_t, Replaced> replaced_;  // by code point; invalid bytes under 0xFFFFFFFF
};

// UTF-8 text in NFC (Unicode's composed form: "é" one character, as a keyboard types it).
std::string Nfc(std::string_view utf8);

}  // namespace sd::tools
