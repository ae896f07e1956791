// Finding search patterns in a chunk of a book file, fast: the scan tests every chunk of every book for its
// patterns, so this is where a search for a rare word spends its time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sd {

// Finds the first place where one of two patterns of the same length occurs (a pattern and its capitalised
// form, or a pattern alone), in one pass over the text. What the search needs from the patterns is worked
// out once, when the finder is made.
class PatternFinder {
 public:
  // `other` must have the length of `one`; give `one` twice for a single pattern.
  PatternFinder(std::string_view one, std::string_view other);
  // The first position at or after `from` where either pattern occurs; npos when neither does. An empty
  // pattern is found at `from` (when `from` is within the text).
  std::size_t find(std::string_view text, std::size_t from = 0) const;
  std::size_t length() const { return one_.size(); }

 private:
  std::string one_;
  std::string other_;
  std::size_t firstAnchor_ = 0;   // the two places compared first: the pattern's rarest bytes
  std::size_t secondAnchor_ = 0;
};

// The position of the first occurrence of `pattern` in `text` at or after `from`; npos when there is none.
std::size_t FindSubstring(std::string_view text, std::string_view pattern, std::size_t from = 0);

}  // namespace sd
