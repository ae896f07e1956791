// Tests of the importer's SWORD path on the three modules the test run imports once (the import_sword_MODULE
// setup tests: one directory per module and the importer's messages in MODULE.log): exact verse lines in code page
// 437, the verses per book against the module's own versification, what the importer says it left out, and
// the record that tells a current import from an outdated one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/BookTable.h"
#include "harness/ChildProcess.h"

namespace sd {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Splits at LF only, so a line that ended in CR LF keeps its CR. The test of the recorded names
// relies on this when it compares with "\r" at the end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The fixture's directory of a module, or nullopt when it was not imported (the module is not installed).
std::optional<fs::path> ImportedModule(const std::string& module) {
  const fs::path directory = fs::path(SCROLLDESK_SWORD_TEXT) / module;
  // The last book stands for the whole import: a directory that is absent or has no BOOK66 counts
  // as not imported, and the tests then pass over that module.
  if (!fs::is_regular_file(directory / "BOOK66")) return std::nullopt;
  return directory;
}

std::string BookFile(int book) { return BookFileName("", book); }

// The importer's messages, standard output and error as one text.
test::ProcessRun RunImporter(const std::vector<std::string>& args) {
  return test::RunProcess(SCROLLDESK_IMPORTER, args, {.mergeErrors = true});
}

// The line of the book file that starts with the reference, CR LF included; empty when there is none.
std::string VerseLine(const fs::path& directory, int book, const std::string& reference) {
  const std::string content = ReadFile(directory / BookFile(book));
  // The LF in front and the space behind make the reference match whole: "19:01" is not found
  // inside "119:01", nor "119:10" in "119:105".
  size_t at = content.rfind("\n" + reference + " ");
  if (at == std::string::npos) {
    // The first line of the file has no LF before it, so it is tried separately; rfind with
    // position 0 compares at the very start only.
    if (content.rfind(reference + " ", 0) != 0) return "";
    at = 0;
  } else {
    // Steps over the LF that belongs to the line before.
    ++at;
  }
  // The length reaches up to and including the LF, which is why callers compare with a text ending
  // in "\r\n".
  return content.substr(at, content.find('\n', at) + 1 - at);
}

struct VerseCase {
  const char* module;
  int book;
  const char* reference;
  std::string text;  // UTF-8, as the book files hold it
};

TEST(SwordImport, KeyVersesOfEachModuleInUtf8WithEveryLetter) {
  const std::vector<VerseCase> cases = {
      {"engKJV2006eb", 1, "01:01", "In the beginning God created the heaven and the earth."},
      {"engKJV2006eb", 19, "119:176",
       "I have gone astray like a lost sheep; seek thy servant; for I do not forget thy commandments."},
      {"engKJV2006eb", 43, "03:16",  // the paragraph sign before "For" is left out
       "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should "
       "not perish, but have everlasting life."},
      {"engKJV2006eb", 66, "22:21", "The grace of our Lord Jesus Christ be with you all. Amen."},
      {"engWEB2015eb", 1, "01:01", "In the beginning, God created the heavens and the earth."},  // a note between words
      {"engWEB2015eb", 19, "119:176",  // two poetry lines, a curly apostrophe
       "I have gone astray like a lost sheep. Seek your servant, for I don\u2019t forget your commandments."},
      {"engWEB2015eb", 43, "03:16",
       "For God so loved the world, that he gave his only born Son, that whoever believes in him should not "
       "perish, but have eternal life."},
      {"engWEB2015eb", 66, "22:21", "The grace of the Lord Jesus Christ be with all the saints. Amen."},  // no glossary
      {"spaRV1909eb", 1, "01:01", "EN el principio cri\u00F3 Dios los cielos y la tierra."},
      {"spaRV1909eb", 19, "119:176",
       "Yo anduve errante como oveja extraviada; busca \u00E1 tu siervo; porque no me he olvidado de tus "
       "mandamientos."},
      {"spaRV1909eb", 43, "03:16",
       "Porque de tal manera am\u00F3 Dios al mundo, que ha dado \u00E1 su Hijo unig\u00E9nito, para que todo aquel que "
       "en \u00E9l cree, no se pierda, mas tenga vida eterna."},
      {"spaRV1909eb", 66, "22:21",  // no Strong's number left behind after "Jesucristo"
       "La gracia de nuestro Se\u00F1or Jesucristo sea con todos vosotros. Am\u00E9n."},
  };
  int checked = 0;
  for (const VerseCase& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " " + c.reference);
    std::optional<fs::path> directory = ImportedModule(c.module);
    if (!directory) continue;
    EXPECT_EQ(VerseLine(*directory, c.book, c.reference), std::string(c.reference) + " " + c.text + "\r\n");
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no SWORD module is installed";
}

// "Luke 17:36: no text in the module, ..." lines of a log, counted per book.
std::map<int, long> VersesLeftOutPerBook(const std::string& log) {
  // Books without a left-out verse get no entry, so callers must look a book up with find and take
  // a missing one as 0.
  std::map<int, long> leftOut;
  for (const std::string& line : Lines(log)) {
    if (line.find(": no text in the module") == std::string::npos) continue;
    for (int book = 1; book <= BookCount; ++book) {
      // The colon and space in front keep "John" from matching a line about "3 John", where a
      // number comes between them and the name.
      const std::string prefix = ": " + ShortName(BookDisplayNames[book - 1]) + " ";
      const size_t at = line.find(prefix);
      // A digit must follow, since a chapter number comes next in these messages; this rejects a
      // longer name that merely begins with the same words.
      if (at != std::string::npos && std::isdigit(static_cast<unsigned char>(line[at + prefix.size()]))) {
        ++leftOut[book];
        // One log line names one verse, so the search stops at the first book that fits and the
        // line is not counted twice.
        break;
      }
    }
  }
  return leftOut;
}

TEST(SwordImport, EveryVerseOfTheVersificationIsWrittenOrNamedAsLeftOut) {
  int checked = 0;
  for (const char* module : {"engKJV2006eb", "engWEB2015eb", "spaRV1909eb"}) {
    SCOPED_TRACE(module);
    std::optional<fs::path> directory = ImportedModule(module);
    if (!directory) continue;
    ++checked;
    // With --count the importer prints, for each book, its name and the number of verses in the
    // module's versification. That figure is the independent total against which the files are
    // held.
    test::ProcessRun count = RunImporter({"--sword", module, "--count"});
    ASSERT_EQ(count.status, 0) << count.out;
    const std::vector<std::string> counts = Lines(count.out);
    // Has to be fatal: the loop below indexes the lines by book number and would read past the end
    // of a shorter list.
    ASSERT_EQ(counts.size(), 66u);
    // The log lies beside the module's directory, not in it, and was written by the same import
    // that made the book files.
    const std::map<int, long> leftOut = VersesLeftOutPerBook(ReadFile(directory->string() + ".log"));
    for (int book = 1; book <= BookCount; ++book) {
      const std::string name = ShortName(BookDisplayNames[book - 1]);
      ASSERT_EQ(counts[book - 1].rfind(name + " ", 0), 0u) << counts[book - 1];
      // Takes the number after the name and one space: in "Genesis 1533" the name has 7
      // characters, so the number starts at index 8.
      const long expected = std::stol(counts[book - 1].substr(name.size() + 1));
      const std::string content = ReadFile(*directory / BookFile(book));
      long lines = 0;
      for (size_t at = content.find("\r\n"); at != std::string::npos; at = content.find("\r\n", at + 2)) ++lines;
      const auto skipped = leftOut.find(book);
      // Verses written plus verses named as left out must give the versification's count. A verse
      // dropped without a message makes the sum too small, and one written twice makes it too
      // large.
      EXPECT_EQ(lines + (skipped == leftOut.end() ? 0 : skipped->second), expected) << name;
    }
  }
  if (checked == 0) GTEST_SKIP() << "no SWORD module is installed";
}

TEST(SwordImport, TheImporterSaysWhatItLeftOutAndReplaced) {
  struct Said {
    const char* module;
    std::vector<std::string> parts;
  };
  const std::vector<Said> cases = {
      {"engKJV2006eb", {"engKJV2006eb: U+00B6 \xC2\xB6: 2970 times, left out (a paragraph sign)"}},
      {"engWEB2015eb",
       {"engWEB2015eb: Tobit (Tob): not one of the 66 books", "engWEB2015eb: 3 John 1:15: no text in the module",
        "engWEB2015eb: Revelation 22:21: the text after the end of the book"}},
      {"spaRV1909eb",
       {"spaRV1909eb: Job 38:39: no text in the module", "spaRV1909eb: Acts 19:41: no text in the module"}},
  };
  int checked = 0;
  for (const Said& c : cases) {
    SCOPED_TRACE(c.module);
    std::optional<fs::path> directory = ImportedModule(c.module);
    if (!directory) continue;
    ++checked;
    const std::string log = ReadFile(directory->string() + ".log");
    for (const std::string& part : c.parts) EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
  }
  if (checked == 0) GTEST_SKIP() << "no SWORD module is installed";
}

// The Reina-Valera's added words (transChange) no longer run into their neighbours; enclitics it marks as added
// stay joined to their verbs; the importer says how many spaces it put and that no letter touches a letter.
TEST(SwordImport, AddedWordsOfTheReinaValeraStandApartFromTheWordsTheyTouched) {
  std::optional<fs::path> directory = ImportedModule("spaRV1909eb");
  if (!directory) GTEST_SKIP() << "the SWORD module spaRV1909eb is not installed";
  const VerseCase cases[] = {
      {"", 1, "02:12", "Y el oro de aquella tierra es bueno: hay all\u00ED tambi\u00E9n bdelio y piedra cornerina."},
      {"", 19, "136:01", "ALABAD \u00E1 Jehov\u00E1, porque es bueno; porque para siempre es su misericordia."},
      {"", 5, "01:13",  // the enclitic the module marks as added: "Dad" and "me"
       "Dadme de entre vosotros, de vuestras tribus, varones sabios y entendidos y expertos, para que yo los "
       "ponga por vuestros jefes."},
  };
  for (const VerseCase& c : cases)
    EXPECT_EQ(VerseLine(*directory, c.book, c.reference), std::string(c.reference) + " " + c.text + "\r\n");
  EXPECT_NE(VerseLine(*directory, 66, "01:04").find(": Gracia sea con vosotros, y paz"), std::string::npos);
  const std::string log = ReadFile(directory->string() + ".log");
  EXPECT_NE(log.find("touched a word: 486 spaces in 297 verses; boundaries where a letter still touches a letter: 0"),
            std::string::npos)
      << log;
}

// Beside its book files an import records its short name, its language and the book names of that language.
TEST(SwordImport, TheImportRecordsTheShortNameAndTheBookNamesOfItsLanguage) {
  const struct {
    const char* module;
    const char* shortName;
    const char* language;
    std::string genesis, john, revelation;
  } cases[] = {
      {"spaRV1909eb", "RV1909", "es", "G\u00E9nesis", "Juan", "Apocalipsis"},
      {"engWEB2015eb", "WEB", "en", "Genesis", "John", "Revelation of John"},
  };
  int checked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    std::optional<fs::path> directory = ImportedModule(c.module);
    if (!directory) continue;
    ++checked;
    const std::vector<std::string> lines = Lines(ReadFile(*directory / ".sword-names"));
    ASSERT_GE(lines.size(), 68u);
    EXPECT_EQ(lines[0], std::string(c.shortName) + "\r");
    EXPECT_EQ(lines[1], std::string(c.language) + "\r");
    EXPECT_EQ(lines[2], c.genesis + "\r");
    EXPECT_EQ(lines[2 + 42], c.john + "\r");
    EXPECT_EQ(lines[2 + 65], c.revelation + "\r");
    // Then the abbreviations of the language's own locale, without the library's English ones elsewhere.
    const std::vector<std::string> abbreviations(lines.begin() + 68, lines.end());
    const auto has = [&](const std::string& line) {
      return std::find(abbreviations.begin(), abbreviations.end(), line + "\r") != abbreviations.end();
    };
    if (std::string(c.language) == "es") {
      EXPECT_TRUE(has("02 \u00C9XODO"));
      EXPECT_TRUE(has("44 HCH"));
      EXPECT_FALSE(has("17 ES"));
    } else {
      EXPECT_TRUE(has("01 GEN"));
    }
  }
  if (checked == 0) GTEST_SKIP() << "no SWORD module is installed";
}

class SwordRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    std::optional<fs::path> imported = ImportedModule("engWEB2015eb");
    // Skipping in SetUp keeps the test body from running, but TearDown still runs, with root_
    // empty.
    if (!imported) GTEST_SKIP() << "the SWORD module engWEB2015eb is not installed";
    std::string pattern = (fs::path(testing::TempDir()) / "sword-record-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // The tests change the import's record, so they work on a copy and leave the shared import as
    // the other tests expect it. The copy takes the hidden record files along with the books.
    fs::copy(*imported, root_ / "WEB");
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }
  // Checks the copy as an import of `module`, which need not be the module it came from.
  test::ProcessRun Check(const std::string& module = "engWEB2015eb") {
    return RunImporter({"--check", "--sword", module, (root_ / "WEB").string()});
  }
  fs::path root_;
};

// The steps build on one another: the untouched copy is checked first, against its own module and
// another, then its record is replaced, and at last removed. The book files stay the same
// throughout, so the later refusals come from the record alone.
TEST_F(SwordRecordTest, CheckTellsACurrentImportFromAnOutdatedOne) {
  test::ProcessRun current = Check();
  EXPECT_EQ(current.status, 0) << current.out;
  EXPECT_NE(current.out.find("66 books, 31095 verses of engWEB2015eb verified"), std::string::npos)
      << current.out;

  test::ProcessRun otherModule = Check("spaRV1909eb");
  EXPECT_EQ(otherModule.status, 1);
  EXPECT_NE(otherModule.out.find("is not the current import of spaRV1909eb"), std::string::npos)
      << otherModule.out;

  // The stream is a temporary that closes at the end of this statement, so the new record is
  // complete on disk before the next check reads it. Opening it also discards the old record.
  std::ofstream(root_ / "WEB" / ".sword-import") << "engWEB2015eb 425.0 rules-1 31095\n";  // an older module
  test::ProcessRun older = Check();
  EXPECT_EQ(older.status, 1);
  EXPECT_NE(older.out.find("(its record: engWEB2015eb 425.0 rules-1 31095)"), std::string::npos)
      << older.out;

  // Good book files are not enough: without a record the check refuses the directory.
  fs::remove(root_ / "WEB" / ".sword-import");  // an import that stopped before its end
  test::ProcessRun unrecorded = Check();
  EXPECT_EQ(unrecorded.status, 1);
  EXPECT_NE(unrecorded.out.find("(no record of an import)"), std::string::npos) << unrecorded.out;
}

// An import in code page 437 (rules-2) of the same module and version is not current: start.sh imports it again,
// and the new import is in UTF-8.
TEST_F(SwordRecordTest, ACodePageImportIsNotCurrentAndIsImportedAgainInUtf8) {
  const test::ProcessRun info = RunImporter({"--sword", "engWEB2015eb", "--info"});
  ASSERT_EQ(info.status, 0) << info.out;
  const std::string version = info.out.substr(info.out.find(' ') + 1, info.out.find('\n') - info.out.find(' ') - 1);
  std::ofstream(root_ / "WEB" / ".sword-import") << "engWEB2015eb " << version << " rules-2 31095\n";
  std::ofstream(root_ / "WEB" / "BOOK19", std::ios::binary | std::ios::trunc) << "119:176 I don't forget.\r\n";
  const test::ProcessRun old = Check();
  EXPECT_EQ(old.status, 1);
  EXPECT_NE(old.out.find("is not the current import of engWEB2015eb"), std::string::npos) << old.out;
  const test::ProcessRun again = RunImporter({"--sword", "engWEB2015eb", (root_ / "WEB").string()});
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(Check().status, 0);
  EXPECT_NE(VerseLine(root_ / "WEB", 19, "119:176").find("don\u2019t forget"), std::string::npos);
}

TEST(SwordImport, InfoGivesTheShortNameForTheDirectoryAndTheVersion) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"engKJV2006eb", "KJV "}, {"engWEB2015eb", "WEB "}, {"spaRV1909eb", "RV1909 "}};
  int checked = 0;
  for (const auto& [module, shortName] : cases) {
    if (!ImportedModule(module)) continue;
    ++checked;
    test::ProcessRun info = RunImporter({"--sword", module, "--info"});
    EXPECT_EQ(info.status, 0) << info.out;
    // The name is compared with the space after it, at the very start of the output, so a longer
    // name with the same beginning would not pass.
    EXPECT_EQ(info.out.rfind(shortName, 0), 0u) << info.out;
    // The output must be exactly one line, its line end included.
    EXPECT_EQ(std::count(info.out.begin(), info.out.end(), '\n'), 1) << info.out;
  }
  if (checked == 0) GTEST_SKIP() << "no SWORD module is installed";
}

TEST(SwordImport, RefusesUnknownModulesAndOptionsThatDoNotGoTogether) {
  // Only a name: nothing creates this directory, and the last line of the test checks that no
  // refused command did either.
  const std::string dir = (fs::path(testing::TempDir()) / "never-made").string();
  test::ProcessRun unknown = RunImporter({"--sword", "noSuchModule", dir});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.out.find("no SWORD Bible module named noSuchModule is installed"), std::string::npos)
      << unknown.out;
  // In order: --count without a module, --count with a directory to write to, two reports at once,
  // a second source of text, a verse total given for a module, and --sword without a name. The
  // test does not skip when no module is installed, so these must be refused with 2 either way.
  const std::vector<std::vector<std::string>> usageErrors = {
      {"--count"},
      {"--sword", "engWEB2015eb", "--count", dir},
      {"--sword", "engWEB2015eb", "--count", "--info"},
      {"--sword", "engWEB2015eb", "--from", "listing.txt", dir},
      {"--sword", "engWEB2015eb", "--expect-verses", "5", dir},
      {"--sword"},
  };
  for (const std::vector<std::string>& args : usageErrors) {
    SCOPED_TRACE(args.front() + " ... " + args.back());
    EXPECT_EQ(RunImporter(args).status, 2);
  }
  EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
}  // namespace sd
