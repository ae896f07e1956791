// Directory search: DOS wildcards, the attribute mask, sorted results, the found entry's name, attribute,
// size, time and date, and the current directory.
#include "services/DirectorySearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "ServiceTestSupport.h"
#include "harness/Harness.h"

namespace sd {
namespace {

namespace fs = std::filesystem;
using test::WriteFile;

// A pattern and a name are compared in two parts, split at the last dot, and letters match in
// either case. For "archive.tar.gz" the parts are "archive.tar" and "gz", so "*.GZ" matches it
// while "*.TXT" does not match "notes.txt.bak".
TEST(Wildcards, DosRulesOnNameAndExtension) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "BOOK01", true},
      {"*.*", "notes.txt", true},
      {"*.*", "archive.tar.gz", true},
      {"*.*", ".profile", true},
      {"*.TXT", "notes.txt", true},
      {"*.txt", "NOTES.TXT", true},
      {"*.TXT", "notes.txt.bak", false},
      {"*.GZ", "archive.tar.gz", true},  // the last dot starts the extension
      {"ARCHIVE.TAR.*", "archive.tar.gz", true},
      {"*", "BOOK01", true},
      {"*", "notes.txt", false},  // no extension in the pattern: none in the name
      {"BOOK*", "BOOK01", true},
      {"BOOK*", "BOOKMARK.TXT", false},
      {"BOOK*.*", "BOOKMARK.TXT", true},
      {"B*K01", "BOOK01", true},  // "*" takes the rest of the part; what follows it is ignored
      {"BOOK??", "BOOK01", true},
      {"BOOK??", "BOOK1", true},  // "?" matches nothing at the end of the part
      {"BOOK??", "BOOK", true},
      {"BOOK??", "BOOK123", false},
      {"B?OK01", "BOOK01", true},
      {"B?OK01", "BOK01", false},
      {"NOTES.T?T", "notes.txt", true},
      {"NOTES.T?", "notes.txt", false},
      {"NOTES.???", "notes.tx", true},
      {"NOTES.", "notes", true},
      {"NOTES.", "notes.txt", false},
      {"notes.txt", "NOTES.TXT", true},
      {"notes.txt", "notes.txu", false},
      {"*.*", "..", true},
      {".*", ".profile", true},
      {".PROFILE", ".profile", true},
      {".*", "notes.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

// FoundName writes over existing text, so the buffer starts as 12 spaces, the shortest length
// these tests see accepted. Cutting at the reported length removes the spaces left behind a short
// name.
std::string FoundText() {
  std::string name(12, ' ');
  int length = 0;
  FoundName(name, length);
  return name.substr(0, static_cast<std::size_t>(length));
}

// Walks a whole search, reading each name before the next step replaces the found entry. Any
// nonzero result ends the loop, so a search that fails at once gives the same empty list as one
// without matches; the result numbers are tested separately.
std::vector<std::string> Listing(const std::string& pattern, int mask) {
  std::vector<std::string> names;
  int result = 0;
  for (FindFirstFile(pattern, mask, result); result == 0; FindNextFile(result)) names.push_back(FoundText());
  return names;
}

using Names = std::vector<std::string>;

class DirectorySearchTest : public ::testing::Test {
 protected:
  DirectorySearchTest() {
    fs::create_directories("Letters");
    fs::create_directories("only-dirs/a");
    fs::create_directories("drive-d");
    for (const char* name : {"psalms.txt", "BOOK02", "BOOK01", "Genesis.TXT", ".hidden", "a.tar.gz"})
      WriteFile(name, "x");
    WriteFile("drive-d/REV.TXT", "x");
  }
  // Declared first because members are built in order: the path of driveD below is taken from the
  // current directory, which must already be the scratch one. The constructor body makes drive-d
  // itself only afterwards.
  test::ScratchDirectory directory;
  test::ScopedDriveC driveC;
  test::ScopedEnvironment driveD{"SCROLLDESK_DRIVE_D", (fs::current_path() / "drive-d").string()};
};

TEST_F(DirectorySearchTest, ListsMatchingEntriesSortedByNameUnderTheMask) {
  // The order is by byte value, so capitals come before small letters: "Genesis.TXT" stands ahead
  // of "a.tar.gz". With mask 0 neither directories nor the dot file appear.
  EXPECT_EQ(Listing("*.*", 0), (Names{"BOOK01", "BOOK02", "Genesis.TXT", "a.tar.gz", "psalms.txt"}));
  EXPECT_EQ(Listing("*.txt", 0), (Names{"Genesis.TXT", "psalms.txt"}));
  EXPECT_EQ(Listing("*.*", HiddenAttribute),
            (Names{".hidden", "BOOK01", "BOOK02", "Genesis.TXT", "a.tar.gz", "psalms.txt"}));
  // The directory bit adds directories to the plain files instead of selecting them alone.
  // ".hidden" still stays out, and ".." is listed but "." is not.
  EXPECT_EQ(Listing("*.*", DirectoryAttribute),
            (Names{"..", "BOOK01", "BOOK02", "Genesis.TXT", "Letters", "a.tar.gz", "drive-d", "only-dirs",
                   "psalms.txt"}));
  EXPECT_EQ(Listing("only-dirs\\*.*", 0), Names{});
  EXPECT_EQ(Listing("ONLY-DIRS/*.*", DirectoryAttribute), (Names{"..", "a"}));
  EXPECT_EQ(Listing("D:*.*", 0), Names{"REV.TXT"});
  // The length 10 keeps the NUL inside the string. The pattern ends there, at "BOOK0?"; the "*.*"
  // behind it has no effect.
  EXPECT_EQ(Listing(std::string("BOOK0?\0*.*", 10), 0), (Names{"BOOK01", "BOOK02"}));
  const std::string absolute = fs::current_path().string() + "/drive-d/*.*";
  EXPECT_EQ(Listing(absolute, 0), Names{"REV.TXT"});
  EXPECT_EQ(Listing("C:" + absolute, 0), Names{"REV.TXT"});
  const Names root = Listing("/*.*", DirectoryAttribute);
  EXPECT_EQ(std::count(root.begin(), root.end(), ".."), 0);  // no way up from the root
  EXPECT_EQ(std::count(root.begin(), root.end(), "tmp"), 1);
}

TEST_F(DirectorySearchTest, ResultNumbersForEmptyPatternsMissingPathsAndTheEnd) {
  int result = 0;
  FindFirstFile("", 0, result);
  EXPECT_EQ(result, -1);
  FindFirstFile(std::string("\0*.*", 4), 0, result);
  EXPECT_EQ(result, -1);
  // A pattern with wildcards that matches nothing gives 18, while a plain name that is not there
  // gives 2. A directory or drive that cannot be found gives 3, as does a file used as a
  // directory.
  FindFirstFile("*.DOC", 0, result);
  EXPECT_EQ(result, 18);
  FindFirstFile("missing.txt", 0, result);
  EXPECT_EQ(result, 2);
  FindFirstFile("no-such-dir/*.*", 0, result);
  EXPECT_EQ(result, 3);
  FindFirstFile("psalms.txt/*.*", 0, result);
  EXPECT_EQ(result, 3);
  FindFirstFile("E:*.*", 0, result);
  EXPECT_EQ(result, 3);
  FindFirstFile("D:REV.TXT", 0, result);
  EXPECT_EQ(result, 0);
  FindNextFile(result);
  EXPECT_EQ(result, 18);
  FindNextFile(result);
  EXPECT_EQ(result, 18);
  EXPECT_EQ(FoundText(), "REV.TXT");  // the last entry found stays
}

TEST_F(DirectorySearchTest, FoundNameWritesOverTheStartOfTheText) {
  int result = 0;
  FindFirstFile("BOOK01", 0, result);
  ASSERT_EQ(result, 0);
  // One character short of 12: the length comes back as -1 and the text is left untouched.
  std::string tooShort(11, '-');
  int length = 0;
  FoundName(tooShort, length);
  EXPECT_EQ(length, -1);
  EXPECT_EQ(tooShort, std::string(11, '-'));
  std::string spaces(12, ' ');
  FoundName(spaces, length);
  EXPECT_EQ(length, 6);
  EXPECT_EQ(spaces, "BOOK01      ");

  WriteFile("a-rather-long-unix-name.text", "x");
  FindFirstFile("A-RATHER*.*", 0, result);
  ASSERT_EQ(result, 0);
  // The 28-character name does not fit in 12, so the string grows to hold all of it instead of
  // cutting it.
  std::string grown(12, ' ');
  FoundName(grown, length);
  EXPECT_EQ(length, 28);
  EXPECT_EQ(grown, "a-rather-long-unix-name.text");
}

std::string CurrentDirectoryText() {
  std::string directory(64, '\0');
  int length = -1;
  CurrentDirectory(directory, length);
  EXPECT_EQ(directory[static_cast<std::size_t>(length)], '\0');
  return directory.substr(0, static_cast<std::size_t>(length));
}

TEST_F(DirectorySearchTest, CurrentDirectoryOfTheCurrentDrive) {
  // The expected text has no leading slash, hence substr(1); at the root this leaves an empty
  // text.
  const std::string here = fs::canonical(fs::current_path()).string().substr(1);
  EXPECT_EQ(CurrentDirectoryText(), here);
  SelectDrive("D");
  EXPECT_EQ(CurrentDirectoryText(), here + "/drive-d");
  SelectDrive("C");
  {
    test::ScopedWorkingDirectory root("/");
    EXPECT_EQ(CurrentDirectoryText(), "");
  }
  // The browser's path: the drive, a backslash and the current directory lead back here.
  const std::string browserPath = "C:\\" + CurrentDirectoryText() + "\\*.TXT";
  // The path mixes both separators, as in "C:\tmp/x\*.TXT", and must still resolve from the root.
  EXPECT_EQ(Listing(browserPath, 0), (Names{"Genesis.TXT", "psalms.txt"}));
}

}  // namespace
}  // namespace sd
