// Tests of the scripture importer: runs the built program on small listings written by the test and checks
// the bytes of the book files, the refusal of malformed listings, the verification of existing books, and
// (where Debian's KJV program is installed) the import of the real text.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness/ChildProcess.h"

namespace sd {
namespace {

namespace fs = std::filesystem;

using test::ProcessRun;

// The importer's messages, standard output and error as one text; `path` replaces PATH when given.
ProcessRun RunImporter(const std::vector<std::string>& args, const char* path = nullptr) {
  test::ProcessOptions options{.mergeErrors = true};
  if (path) options.path = path;
  return test::RunProcess(SCROLLDESK_IMPORTER, args, options);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::set<std::string> FileNames(const fs::path& dir) {
  std::set<std::string> names;
  if (fs::exists(dir))
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Splits PATH at its colons and asks the system whether each directory holds an executable of that
// name. An unset PATH counts as empty, and empty entries are skipped, so both lead to false.
bool ProgramOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

class ImporterTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "importer-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer itself, so it needs the string's own
    // writable data, and `pattern` holds the real directory name only after the call. A failure
    // here is fatal, which keeps the test body from running.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Only the name is set, the directory is not created. Tests that need it beforehand make it
    // themselves, and others check that a refused run has not made it.
    books_ = root_ / "desk";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes a listing fixture and imports it into books_.
  ProcessRun ImportListing(const std::string& listing, std::vector<std::string> extra = {}) {
    // The importer's messages quote this file name with a line number, so the expected texts such
    // as "listing.txt:3:" depend on it.
    WriteFile(root_ / "listing.txt", listing);
    std::vector<std::string> args{"--from", (root_ / "listing.txt").string()};
    // The extra options go in before the books directory, which stays the last argument.
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(books_.string());
    return RunImporter(args);
  }

  fs::path root_;
  fs::path books_;
};

TEST_F(ImporterTest, WritesOneVersePerLineWithPaddedReferencesAndCrLf) {
  books_ = root_ / "new" / "desk";  // created with its parents
  // One listing covers blank lines at the start and between books, LF and CR LF line ends, a book
  // with two chapters, numbers of one to three digits, a book name of several words and a last
  // line that has no line end.
  const std::string listing =
      "\nGenesis 1\n\n"
      "  1 In the beginning God created the heaven and the earth.\n"
      "  2 And the earth was without form, and void.\n"
      "Genesis 10\n"
      "  1 Now these are the generations of the sons of Noah.\n"
      "Psalms 9\n"
      "  1 I will praise thee, O LORD.\n"
      "Psalms 119\r\n"  // CR LF input lines are taken too
      "  105 Thy word is a lamp unto my feet.\r\n"
      "  176 I have gone astray like a lost sheep.\r\n"
      "\r\nSong of Solomon 3\r\n"
      "  1 By night on my bed I sought him.";  // no newline at the end

  ProcessRun run = ImportListing(listing);

  ASSERT_EQ(run.status, 0) << run.out;
  // Genesis gives 2 + 1 verses, Psalms 1 + 2 and Song of Solomon 1, which makes 7 in 3 books.
  EXPECT_EQ(run.out, "3 books, 7 verses written to " + books_.string() + "\n");
  // A file's number is the book's place among the 66, not its place in the listing: Genesis is 1,
  // Psalms 19 and Song of Solomon 22.
  EXPECT_EQ(FileNames(books_), (std::set<std::string>{"BOOK01", "BOOK19", "BOOK22"}));
  // Chapter and verse are padded to at least two digits, so chapter 1 verse 2 becomes 01:02, while
  // 119:105 below keeps its three digits. The indentation of the listing is gone, and LF input
  // still comes out as CR LF.
  EXPECT_EQ(ReadFile(books_ / "BOOK01"),
            "01:01 In the beginning God created the heaven and the earth.\r\n"
            "01:02 And the earth was without form, and void.\r\n"
            "10:01 Now these are the generations of the sons of Noah.\r\n");
  EXPECT_EQ(ReadFile(books_ / "BOOK19"),
            "09:01 I will praise thee, O LORD.\r\n"
            "119:105 Thy word is a lamp unto my feet.\r\n"
            "119:176 I have gone astray like a lost sheep.\r\n");
  EXPECT_EQ(ReadFile(books_ / "BOOK22"), "03:01 By night on my bed I sought him.\r\n");
}

TEST_F(ImporterTest, ReplacesAnExistingBookWhole) {
  fs::create_directories(books_);
  // The old content is longer than the new on purpose: writing over it without cutting the file
  // off would leave its tail behind the new verse.
  WriteFile(books_ / "BOOK01", "01:01 old text that is longer than the new one\r\n01:02 more\r\n");
  ProcessRun run = ImportListing("Genesis 1\n  1 New.\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(ReadFile(books_ / "BOOK01"), "01:01 New.\r\n");
}

TEST_F(ImporterTest, ABookHardLinkedFromAnotherDeskPartsFromItAndTheOtherDeskKeepsItsText) {
  fs::create_directories(books_);
  const std::string old = "01:01 the other desk's text\r\n";
  WriteFile(books_ / "shared", old);
  // Both names now stand for the same file on disk. Writing into BOOK01 in place would change
  // `shared` as well, so the test passes only if the importer puts a new file under the name
  // BOOK01.
  fs::create_hard_link(books_ / "shared", books_ / "BOOK01");
  ProcessRun run = ImportListing("Genesis 1\n  1 New.\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(ReadFile(books_ / "BOOK01"), "01:01 New.\r\n");
  EXPECT_EQ(ReadFile(books_ / "shared"), old);
  // The exact set of names also shows that no temporary file stays behind after a successful
  // import.
  EXPECT_EQ(FileNames(books_), (std::set<std::string>{"BOOK01", "shared"}));
}

TEST_F(ImporterTest, AFailedWriteLeavesNoTemporaryFile) {
  // The directory is given an entry of its own, so it is not even an empty one that could make way
  // for the file.
  fs::create_directories(books_ / "BOOK01" / "in-the-way");  // a directory cannot be replaced by the book
  ProcessRun run = ImportListing("Genesis 1\n  1 a\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("cannot replace"), std::string::npos) << run.out;
  // FileNames lists the top level only, so the directory BOOK01 is all that may be seen; a
  // leftover temporary file would appear beside it.
  EXPECT_EQ(FileNames(books_), std::set<std::string>{"BOOK01"});
}

// One refused listing. `extraArgs` is empty unless the refusal depends on an option, as with the
// verse total.
struct MalformedCase {
  const char* name;
  std::string listing;
  std::vector<std::string> extraArgs;
  const char* message;  // a part of the expected message
};

TEST_F(ImporterTest, RefusesMalformedListingsAndLeavesTheBooksAlone) {
  const std::vector<MalformedCase> cases = {
      {"verse before heading", "  1 In the beginning.\n", {}, "listing.txt:1: verse line before the first"},
      {"unknown book", "Genesys 1\n  1 a\n", {}, "listing.txt:1: \"Genesys 1\" is neither a chapter heading"},
      {"heading without chapter", "Genesis\n  1 a\n", {}, "neither a chapter heading"},
      {"books out of order", "Exodus 1\n  1 a\nGenesis 1\n  1 b\n", {}, "Genesis comes after Exodus"},
      {"chapter repeated", "Genesis 1\n  1 a\nGenesis 1\n  2 b\n", {}, "chapters must be in rising order"},
      {"verse repeated", "Genesis 1\n  1 a\n  1 b\n", {}, "listing.txt:3: verse 1 of Genesis 1 comes after"},
      {"verse zero", "Genesis 1\n  0 a\n", {}, "is not a verse line"},
      {"verse number only", "Genesis 1\n  1\n", {}, "is not a verse line"},
      {"verse without text", "Genesis 1\n  1 \n", {}, "the verse has no text"},
      {"three-digit chapter outside Psalms", "Genesis 100\n  1 a\n", {}, "only Psalms"},
      {"chapter 200 of Psalms", "Psalms 200\n  1 a\n", {}, "only Psalms"},
      {"chapter without verses", "Genesis 1\nGenesis 2\n  1 a\n", {}, "Genesis 1 has no verses"},
      {"last chapter without verses", "Genesis 1\n  1 a\nGenesis 2\n", {}, "Genesis 2 has no verses"},
      {"non-ASCII byte", "Genesis 1\n  1 caf\xC3\xA9\n", {}, "byte 0xC3 is not plain ASCII"},
      {"escape sequence", "Genesis 1\n  1 a\x1B[2Jb\n", {}, "control character 0x1B"},
      {"carriage return inside a verse", "Genesis 1\n  1 a\rb\n", {}, "control character 0x0D"},
      {"empty listing", "\n\n", {}, "no chapter headings and verses found"},
      {"verse total differs", "Genesis 1\n  1 a\n  2 b\n", {"--expect-verses", "3"}, "gave 2 verses, expected 3"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a directory holding just one known book, so damage done by one listing
    // cannot carry over into the next case.
    fs::remove_all(books_);
    fs::create_directories(books_);
    WriteFile(books_ / "BOOK01", "01:01 kept\r\n");

    ProcessRun run = ImportListing(c.listing, c.extraArgs);

    // Status 1 means that the input was refused; wrong command lines give 2, as the usage test
    // checks.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_EQ(FileNames(books_), std::set<std::string>{"BOOK01"});
    // Several listings hold good verses of Genesis before the faulty line. The old BOOK01 survives
    // only if nothing is written until the whole listing has been accepted.
    EXPECT_EQ(ReadFile(books_ / "BOOK01"), "01:01 kept\r\n");
  }
}

// In order: no arguments, an option without its value, a verse count that is not a number, an
// unknown option, and two directories where one is expected. Asking for help is no error and exits
// with 0.
TEST_F(ImporterTest, UsageErrorsExitWithTwo) {
  EXPECT_EQ(RunImporter({}).status, 2);
  EXPECT_EQ(RunImporter({"--from"}).status, 2);
  EXPECT_EQ(RunImporter({"--expect-verses", "many", books_.string()}).status, 2);
  EXPECT_EQ(RunImporter({"--frm", "x", books_.string()}).status, 2);
  EXPECT_EQ(RunImporter({"a", "b"}).status, 2);
  EXPECT_FALSE(fs::exists(books_));
  ProcessRun help = RunImporter({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: import-scripture"), std::string::npos);
}

TEST_F(ImporterTest, MissingBibleProgramNamesThePackagesToInstall) {
  fs::create_directories(root_ / "empty-bin");
  // With an empty directory as the whole PATH the program cannot be found, even on a machine where
  // it is installed.
  ProcessRun run = RunImporter({books_.string()}, (root_ / "empty-bin").c_str());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("'bible' is not on PATH"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("bible-kjv and bible-kjv-text"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(books_));
}

TEST_F(ImporterTest, CheckFindsMissingAndMalformedBooks) {
  // Importing one book leaves a desk whose BOOK01 is well formed and whose other 65 books are
  // absent, so the first complaint can be about BOOK02.
  ASSERT_EQ(ImportListing("Genesis 1\n  1 a\n").status, 0);
  ProcessRun missing = RunImporter({"--check", books_.string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("BOOK02 is missing"), std::string::npos) << missing.out;

  // Each entry is the whole content of BOOK01 with one departure from the form "CC:VV text" and CR
  // LF: a bare LF, a missing line end, a lone CR, an unpadded chapter or verse, no space or no
  // text after the reference, a wrong chapter, falling order, a trailing 0x1A byte, or nothing at
  // all.
  const std::vector<std::pair<std::string, const char*>> corrupted = {
      {"01:01 a\n", "BOOK01 line 1 does not end with CR LF"},
      {"01:01 a\r\n01:02 b", "BOOK01 line 2 does not end with CR LF"},
      {"01:01 a\rb\r\n", "BOOK01 line 1 does not end with CR LF"},
      {"1:01 a\r\n", "BOOK01 line 1 does not start with a reference"},
      {"01:1 a\r\n", "BOOK01 line 1 does not start with a reference"},
      {"01:01a\r\n", "BOOK01 line 1 does not start with a reference"},
      {"01:01 \r\n", "BOOK01 line 1 has no verse text"},
      {"100:01 a\r\n", "only Psalms"},
      {"01:02 a\r\n01:01 b\r\n", "BOOK01 line 2: reference out of order"},
      {"01:01 a\r\n\x1A", "end-of-file byte"},
      {"", "is empty"},
  };
  for (const auto& [bytes, message] : corrupted) {
    SCOPED_TRACE(message);
    WriteFile(books_ / "BOOK01", bytes);
    ProcessRun run = RunImporter({"--check", books_.string()});
    // The other books are still missing, so the status would be 1 even with a good BOOK01. It is
    // the message below that proves the fault in BOOK01 was found.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
  }
}

TEST_F(ImporterTest, ImportsTheWholeKingJamesText) {
  if (!ProgramOnPath("bible")) GTEST_SKIP() << "bible (Debian package bible-kjv) is not installed";

  ProcessRun run = RunImporter({books_.string()});

  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "66 books, 31102 verses written to " + books_.string() + "\n");
  std::set<std::string> expectedNames;
  long lines = 0;
  for (int book = 1; book <= 66; ++book) {
    std::string name = (book < 10 ? "BOOK0" : "BOOK") + std::to_string(book);
    expectedNames.insert(name);
    std::string text = ReadFile(books_ / name);
    // Counts CR LF pairs, going on two bytes past each match. With one verse to a line, the sum
    // over the books must equal the verse total that the importer printed.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  }
  EXPECT_EQ(FileNames(books_), expectedNames);
  EXPECT_EQ(lines, 31102);
  // 62 is the length of the whole first line: 6 for the reference and its space, 54 for the text
  // and 2 for CR LF.
  EXPECT_EQ(ReadFile(books_ / "BOOK01").substr(0, 62),
            "01:01 In the beginning God created the heaven and the earth.\r\n");
  // The CR LF in front ties the match to the start of a line.
  EXPECT_NE(ReadFile(books_ / "BOOK19").find("\r\n119:176 I have gone astray"), std::string::npos);
  std::string revelation = ReadFile(books_ / "BOOK66");
  EXPECT_TRUE(revelation.ends_with("\r\n22:21 The grace of our Lord Jesus Christ be with you all. Amen.\r\n"));

  // The check reads the files just written, so the importer's writing and its verification must
  // agree on the format and on the totals.
  ProcessRun check = RunImporter({"--check", books_.string()});
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(check.out, "66 books, 31102 verses verified in " + books_.string() + "\n");
}

}  // namespace
}  // namespace sd
