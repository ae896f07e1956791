// Tests of the reference files MIRACLE.DAT and PARABLE.DAT in data/: that they are editor documents whose
// headings the editor's find reaches by number, that every heading names verses of the King James text and
// every quoted verse is the book file's own, that they are exactly what make-reference-lists writes, and how
// the tool refuses a desk it cannot quote from.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/RealText.h"
#include "common/BookTable.h"
#include "harness/ChildProcess.h"

namespace sd {
namespace {

namespace fs = std::filesystem;

struct ListFile {
  const char* name;
  const char* tag;
  int entries;
};

void PrintTo(const ListFile& file, std::ostream* out) { *out << file.name; }

constexpr ListFile kListFiles[] = {{"MIRACLE.DAT", "MIRACLE:", 35}, {"PARABLE.DAT", "PARABLE:", 30}};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

fs::path DataFile(const ListFile& file) { return fs::path(SCROLLDESK_SOURCE_DIR) / "data" / file.name; }

// The file's lines without their CR LF; a CR or LF that is not part of a CR LF line end fails the test.
std::vector<std::string> CrLfLines(const std::string& bytes, const std::string& name) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) {
      ADD_FAILURE() << name << ": the last line does not end in CR LF";
      end = bytes.size();
    }
    std::string line = bytes.substr(pos, end - pos);
    if (line.find_first_of("\r\n") != std::string::npos)
      ADD_FAILURE() << name << " line " << lines.size() + 1 << " holds a CR or LF of its own";
    lines.push_back(line);
    pos = end + 2;
  }
  return lines;
}

struct Passage {
  int book = 0;
  int chapter = 0;
  std::vector<std::pair<int, int>> ranges;
};

struct Heading {
  int number = 0;
  size_t line = 0;  // index into the file's lines
  std::vector<Passage> passages;
};

// Full book names as the book table has them, and the short Gospel names of headings that would not fit.
std::optional<int> BookNumber(const std::string& name) {
  static const std::map<std::string, int> abbreviated{{"Mt", 40}, {"Mk", 41}, {"Lk", 42}, {"Jn", 43}};
  if (auto found = abbreviated.find(name); found != abbreviated.end()) return found->second;
  for (int book = 1; book <= BookCount; ++book)
    if (ShortName(BookDisplayNames[book - 1]) == name) return book;
  return std::nullopt;
}

// "Book C:V" with its number, or nullopt; `rest` gets what follows the verse number.
std::optional<std::pair<int, int>> ChapterAndVerse(const std::string& text, std::string& rest) {
  int chapter = 0, verse = 0, used = 0;
  if (std::sscanf(text.c_str(), "%d:%d%n", &chapter, &verse, &used) != 2) return std::nullopt;
  rest = text.substr(static_cast<size_t>(used));
  return std::pair{chapter, verse};
}

// "Matthew 21:18-22" or "Mark 11:12-14,20-24".
std::optional<Passage> ParsePassage(const std::string& text) {
  size_t space = text.rfind(' ');
  if (space == std::string::npos) return std::nullopt;
  std::optional<int> book = BookNumber(text.substr(0, space));
  if (!book) return std::nullopt;
  Passage passage{*book, 0, {}};
  size_t colon = text.find(':', space);
  if (colon == std::string::npos) return std::nullopt;
  passage.chapter = std::atoi(text.c_str() + space + 1);
  std::stringstream ranges(text.substr(colon + 1));
  std::string range;
  while (std::getline(ranges, range, ',')) {
    int first = 0, last = 0;
    int got = std::sscanf(range.c_str(), "%d-%d", &first, &last);
    if (got < 1) return std::nullopt;
    passage.ranges.emplace_back(first, got == 2 ? last : first);
  }
  if (passage.chapter < 1 || passage.ranges.empty()) return std::nullopt;
  return passage;
}

// Headings: "N. TAG name  passage; passage"; a tagged line that does not parse fails the test.
std::vector<Heading> Headings(const std::vector<std::string>& lines, const ListFile& file) {
  std::vector<Heading> headings;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find(file.tag) == std::string::npos) continue;
    Heading heading{std::atoi(line.c_str()), i, {}};
    const std::string start = std::to_string(heading.number) + ". " + file.tag + " ";
    size_t gap = line.rfind("  ");
    if (line.rfind(start, 0) != 0 || gap == std::string::npos || gap < start.size()) {
      ADD_FAILURE() << file.name << ": \"" << line << "\" is no heading \"N. " << file.tag << " name  passages\"";
      continue;
    }
    std::stringstream passages(line.substr(gap + 2));
    std::string text;
    while (std::getline(passages, text, ';')) {
      if (text.front() == ' ') text.erase(0, 1);
      std::optional<Passage> passage = ParsePassage(text);
      if (passage)
        heading.passages.push_back(*passage);
      else
        ADD_FAILURE() << file.name << ": \"" << text << "\" in \"" << line << "\" is no passage";
    }
    headings.push_back(heading);
  }
  return headings;
}

// The verse lines of each entry: from the line after its heading to the blank line or the file's end.
std::string QuotedText(const std::vector<std::string>& lines, const Heading& heading) {
  std::string text;
  for (size_t i = heading.line + 1; i < lines.size() && !lines[i].empty(); ++i)
    text += (text.empty() ? "" : " ") + lines[i];
  return text;
}

// The verses of the book files: "book chapter:verse" -> text, as the line after "CC:VV " holds it.
class BookVerses {
 public:
  explicit BookVerses(fs::path desk) : desk_(std::move(desk)) {}
  const std::string* Find(int book, int chapter, int verse) {
    if (!books_.count(book)) {
      auto& verses = books_[book];
      for (const std::string& line : CrLfLines(ReadFile(desk_ / BookFileName("", book)), "book file")) {
        std::string rest;
        auto reference = ChapterAndVerse(line, rest);
        if (reference && !rest.empty() && rest.front() == ' ') verses[*reference] = rest.substr(1);
      }
    }
    auto found = books_[book].find({chapter, verse});
    return found == books_[book].end() ? nullptr : &found->second;
  }

 private:
  fs::path desk_;
  std::map<int, std::map<std::pair<int, int>, std::string>> books_;
};

class ReferenceListsTest : public testing::TestWithParam<ListFile> {
 protected:
  void SetUp() override {
    bytes_ = ReadFile(DataFile(GetParam()));
    ASSERT_FALSE(bytes_.empty()) << DataFile(GetParam()) << " is missing or empty";
    lines_ = CrLfLines(bytes_, GetParam().name);
    headings_ = Headings(lines_, GetParam());
  }
  std::string bytes_;
  std::vector<std::string> lines_;
  std::vector<Heading> headings_;
};

TEST_P(ReferenceListsTest, IsAnEditorDocumentOfLinesThatFitTheEditorsLine) {
  const ListFile& file = GetParam();
  for (char byte : std::string("\x1A\0\f", 3))
    EXPECT_EQ(bytes_.find(byte), std::string::npos) << file.name << " holds byte " << int(byte);
  for (size_t i = 0; i < lines_.size(); ++i) EXPECT_LE(lines_[i].size(), 78u) << file.name << " line " << i + 1;
}

TEST_P(ReferenceListsTest, HeadingsAreNumberedInOrderAndAreWhatFindReachesFirst) {
  const ListFile& file = GetParam();
  ASSERT_EQ(headings_.size(), static_cast<size_t>(file.entries));
  for (int n = 1; n <= file.entries; ++n) {
    const Heading& heading = headings_[n - 1];
    EXPECT_EQ(heading.number, n) << file.name;
    EXPECT_TRUE(heading.line > 0 && lines_[heading.line - 1].empty())
        << file.name << ": no blank line before entry " << n;
    // The editor's find goes to the first line holding the text typed.
    const std::string typed = std::to_string(n) + ". ";
    size_t first = 0;
    while (first < lines_.size() && lines_[first].find(typed) == std::string::npos) ++first;
    EXPECT_EQ(first, heading.line) << file.name << ": \"" << typed << "\" is found first on line " << first + 1;
  }
  // A number followed by its period occurs in headings only, so typing "N." never stops on a verse.
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].find(file.tag) != std::string::npos) continue;
    for (size_t pos = lines_[i].find('.'); pos != std::string::npos; pos = lines_[i].find('.', pos + 1))
      EXPECT_FALSE(pos > 0 && std::isdigit(static_cast<unsigned char>(lines_[i][pos - 1])))
          << file.name << " line " << i + 1 << ": " << lines_[i];
  }
}

TEST_P(ReferenceListsTest, HeadingsNameVersesOfTheBookFilesAndQuoteOneOfThemExactly) {
  const auto desk = test::RealTextDirectory();
  if (!desk) GTEST_SKIP() << "the King James text is not available (Debian package bible-kjv)";
  const ListFile& file = GetParam();
  BookVerses verses(*desk);
  for (const Heading& heading : headings_) {
    const std::string entry = std::string(file.name) + " entry " + std::to_string(heading.number);
    EXPECT_FALSE(heading.passages.empty()) << entry;
    for (const Passage& passage : heading.passages)
      for (auto [first, last] : passage.ranges) {
        EXPECT_LE(first, last) << entry;
        for (int verse = first; verse <= last; ++verse)
          if (!verses.Find(passage.book, passage.chapter, verse)) {
            ADD_FAILURE() << entry << ": book " << passage.book << " has no verse " << passage.chapter << ":"
                          << verse;
            break;
          }
      }

    // "Book C:V text", its lines joined again at the spaces where they were broken.
    const std::string quoted = QuotedText(lines_, heading);
    size_t space = quoted.find(' ');
    std::string rest;
    std::optional<int> book = space == std::string::npos ? std::nullopt : BookNumber(quoted.substr(0, space));
    auto reference = book ? ChapterAndVerse(quoted.substr(space + 1), rest) : std::nullopt;
    ASSERT_TRUE(reference && rest.size() > 1 && rest.front() == ' ') << entry << ": \"" << quoted << "\"";
    const std::string* verse = verses.Find(*book, reference->first, reference->second);
    ASSERT_NE(verse, nullptr) << entry << ": " << quoted;
    EXPECT_EQ(rest.substr(1), *verse) << entry;

    bool inPassages = false;
    for (const Passage& passage : heading.passages)
      for (auto [first, last] : passage.ranges)
        inPassages |= passage.book == *book && passage.chapter == reference->first && reference->second >= first &&
                      reference->second <= last;
    EXPECT_TRUE(inPassages) << entry << ": the quoted verse is not in the heading's passages";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ReferenceListsTest, testing::ValuesIn(kListFiles),
                         [](const auto& info) { return std::string(info.param.tag, 7); });

class MakeReferenceListsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "reference-lists-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }
  test::ProcessRun Run(const std::vector<std::string>& args) {
    return test::RunProcess(SCROLLDESK_REFERENCE_LISTS, args, {.mergeErrors = true});
  }
  fs::path root_;
};

TEST_F(MakeReferenceListsTest, CommittedFilesAreWhatTheToolWritesFromTheRealText) {
  const auto desk = test::RealTextDirectory();
  if (!desk) GTEST_SKIP() << "the King James text is not available (Debian package bible-kjv)";
  const fs::path out = root_ / "new" / "out";  // created with its parents
  test::ProcessRun result = Run({desk->string(), out.string()});
  ASSERT_EQ(result.status, 0) << result.out;
  for (const ListFile& file : kListFiles)
    EXPECT_TRUE(ReadFile(out / file.name) == ReadFile(DataFile(file)))
        << file.name << " in data/ differs from the tool's: run build/make-reference-lists DESK data";
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2) << "temporary files left";
}

TEST_F(MakeReferenceListsTest, ADeskItCannotQuoteFromLeavesTheOldFilesAlone) {
  const fs::path desk = root_ / "desk";
  const fs::path out = root_ / "out";
  fs::create_directories(desk);
  fs::create_directories(out);
  std::ofstream(out / "MIRACLE.DAT", std::ios::binary) << "my own notes\r\n";
  // John has its first miracle's passage but not the rest; the other Gospels are missing altogether.
  std::string john;
  for (int verse = 1; verse <= 11; ++verse)
    john += "02:" + std::string(verse < 10 ? "0" : "") + std::to_string(verse) + " text\r\n";
  std::ofstream(desk / "BOOK43", std::ios::binary) << john;

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{desk.string(), out.string()}, 1, "John 4:46 is not in the book files"},
      {{(root_ / "none").string(), out.string()}, 1, "is no directory"},
      {{desk.string()}, 2, "usage: make-reference-lists DESK OUTDIR"},
      {{"--force", desk.string(), out.string()}, 2, "unknown option --force"},
  };
  for (const Case& c : cases) {
    test::ProcessRun result = Run(c.args);
    EXPECT_EQ(result.status, c.status) << result.out;
    EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
  }
  fs::remove(desk / "BOOK43");
  test::ProcessRun result = Run({desk.string(), out.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("BOOK43 is missing"), std::string::npos) << result.out;

  EXPECT_EQ(ReadFile(out / "MIRACLE.DAT"), "my own notes\r\n");
  EXPECT_FALSE(fs::exists(out / "PARABLE.DAT"));
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace sd
