// The chapter-and-verse lookup: the form with its paged book reference list, the request list "TEMP.BIB",
// and the lookup of each request through the scan engine.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/Program.h"

namespace sd {

inline constexpr const char* RequestFileName = "TEMP.BIB";

Next StartChapterVerseSearch(ProgramState& state);

// The request lines for one entry of the form: the book text and "chapter:verse", one request per verse of a
// range ("5-7" gives three). Empty when the range runs backwards.
std::vector<std::pair<std::string, std::string>> RequestsFor(const std::string& book, const std::string& chapter,
                                                             const std::string& verses);

// The requests of a request list's bytes: pairs of items, each item its line's text from the first non-space
// character to the next comma or the line end.
std::vector<std::pair<std::string, std::string>> ParseRequestList(std::string_view bytes);

}  // namespace sd
