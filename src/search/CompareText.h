// The compare text: a second translation whose verse of the same reference follows every verse a search or a
// lookup finds, on the result screen, in the work file, in print and in batch output. Its lines are marked with
// the translation's short name ("RV1909 03:16 Porque de tal manera ...") and wrapped as result lines are; a
// reference it lacks gets one line that says so. The found verses' count is the searched drive's alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/Settings.h"
#include "search/BookFile.h"

namespace sd {

class CompareText {
 public:
  // `drive` names the book files as the data drive does: "E:", or a directory "/path/" in a batch search.
  // `caseMode` is the search's: the compare verses are shown in the same case as the found ones.
  CompareText(std::string drive, std::string mark, int caseMode);

  const std::string& mark() const { return mark_; }

  // The line that follows a found verse of `book` whose reference is `reference` ("03:16", "119:105").
  std::string lineFor(int book, std::string_view reference);

 private:
  void load(int book);

  std::string drive_;
  std::string mark_;
  int caseMode_;
  int loadedBook_ = 0;
  ByteBuffer window_;       // what the book is read through
  std::string bytes_;       // the book file of the compare text, read whole, in the search's case
  std::size_t cursor_ = 0;  // where the line after the last one found begins: found verses come in order
};

// The compare text the settings ask for; nullopt without a compare drive.
std::optional<CompareText> CompareTextFor(const Settings& settings);

// How the compare text's lines are marked: the translation's short name when its directory holds a record of
// an import, else the drive ("E:") or the directory's own name.
std::string CompareMark(std::string_view drive);

// The reference a verse line begins with ("03:16" of "03:16 For God ..."), when it begins with one.
std::optional<std::string_view> VerseReference(std::string_view verseLine);

// The title of the result window: the data drive as the Search menu shows it where it holds an imported
// translation ("D>WEB"), with the compare drive behind it ("C> compared with E>RV1909"); empty otherwise, as it
// always was.
std::string ResultWindowTitle(const Settings& settings);

// Whether the drive ("E:") or directory ("/path/") holds at least one book file.
bool DriveHoldsBookFiles(std::string_view drive);

}  // namespace sd
