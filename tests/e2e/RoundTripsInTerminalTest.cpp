// Real kinds of text files through the built program in a pseudo-terminal: each loaded, one word changed,
// saved, and compared byte for byte with the file plus that word; and the desk's book files, which Save never
// writes.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>

#include "common/ConfigFile.h"
#include "harness/Harness.h"
#include "harness/PtySession.h"
#include "harness/ScopedEnvironment.h"

namespace sd::test {
namespace {

// Every file holds "zebra" at the start of one line; the test changes it to "horse".
constexpr std::string_view Word = "zebra", NewWord = "horse";

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The word comes twice, and only the first one, at the start of a line, is to change: "if zebra:"
// must come back as it was.
std::string PythonFile() {
  return "#!/usr/bin/env python3\n\"\"\"A module with lines longer than any field.\"\"\"\n\n"
         "def long_call(first_argument, second_argument, third_argument, fourth_argument, fifth_argument, "
         "sixth_argument):\n    return {'key': first_argument, 'other': second_argument, 'url': "
         "'https://example.org/a/very/long/path/that/goes/on/and/on/beyond/the/right/margin/of/the/screen'}\n\n"
         "zebra = long_call(1, 2, 3, 4, 5, 6)  # a comment that makes this line wider than seventy-eight columns too\n"
         "\tif zebra:\n\t\tprint('tab indented')\n";
}

// The recipe lines must keep their leading tabs and IFS its tab inside quotes. The second "zebra",
// in the .PHONY line, stays.
std::string Makefile() {
  return "CFLAGS = -O2 -Wall\nIFS = \" \t\"\n\nall: prog\n\nprog: prog.o util.o\n\t$(CC) -o $@ $^\n\n"
         "zebra:\n\t@echo \"a target\"\t# with a tab inside\n\n.PHONY: all zebra\n";
}

std::string Changelog() {
  std::string log;
  for (int release = 1; release <= 700; ++release) {
    log += "package (1." + std::to_string(release) + "-1) unstable; urgency=medium\n\n";
    // Each release adds seven line ends, so 149 * 7 + 2 = 1,045 of them come before the word.
    if (release == 150) log += "zebra entry of a release in the middle\n";
    log += "  * A change of this release, described at some length so that the line is long enough.\n"
           "  * Another change.\n\n -- A Maintainer <maintainer@example.org>  Mon, 01 Jan 2024 12:00:00 +0000\n\n";
  }
  return log;  // 6,300 lines: more than the document holds
}

std::string Licence() {
  // Repeat's std::string is what makes these additions work: two bare literals cannot be added
  // with +.
  return "\t\t    GNU-LIKE PUBLIC LICENSE\n\t\t       Version 2, June 1991\n\n" +
         Repeat("  The licenses for most software are designed to take away your\nfreedom to share and change it.\n", 3) +
         "\f\n\t\t    TERMS AND CONDITIONS\n\nzebra clause.\n\f\n" + "  END OF TERMS\n";
}

// Dashes and curly quotes take three bytes in UTF-8 and the emoji four. The changed line has both
// kinds after the word.
std::string Markdown() {
  return "# Notes \xE2\x80\x94 a \xE2\x80\x9Cquoted\xE2\x80\x9D title \xF0\x9F\x98\x80\n\n"
         "Some text with \xE2\x80\x98single\xE2\x80\x99 quotes \xE2\x80\x93 and a dash, and an emoji \xF0\x9F\x8E\x89 in it.\n"
         "zebra \xE2\x80\x9Cquoted\xE2\x80\x9D \xF0\x9F\x91\x8D\n";
}

std::string CrLfFile() { return "first line\r\nsecond line\r\nzebra line\r\nlast line\r\n"; }
// The word follows a lone CR, so it starts a line only where a CR by itself counts as a line end.
// All three kinds of line end must survive the save.
std::string MixedEnds() { return "unix line\nwindows line\r\nold mac line\rzebra mixed\nend\r\n"; }
// The changed line is also the last one, and the save must not add a line end to it.
std::string NoLastEnd() { return "one\ntwo\nzebra and no line end"; }
// Single bytes above 0x7F that are not valid UTF-8. The literal is split before the "e" because a
// hex escape takes every hex digit after it: \xE9e would be one value too large for a char.
std::string Latin1() { return "caf\xE9 cr\xE8me br\xFBl\xE9" "e\nzebra na\xEFve \xA9 1999\n"; }
std::string Greek() {
  return "\xCE\x95\xCE\xBD \xCE\xB1\xCF\x81\xCF\x87\xE1\xBF\x87 \xE1\xBC\xA6\xCE\xBD \xE1\xBD\x81 \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82\n"
         "zebra \xCE\xB8\xCE\xB5\xCF\x8C\xCF\x82 \xCE\x98\xCE\xB5\xCF\x8C\xCF\x82 \xCE\x98\xCE\x95\xCE\x9F\xCE\xA3\n";
}
std::string Japanese() {
  const std::string sentence = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82";
  // The sentence has 9 characters of three bytes each, so the first line is 108 characters in 324
  // bytes.
  return Repeat(sentence, 12) + "\n" + "zebra " + Repeat(sentence, 3) + "\n";  // 108 columns: two rows
}

// The name is the file's name on disk, what is typed at the load prompt and the source of the
// test's name. The content is a function, so a text is built only when its test runs.
struct FileKind {
  const char* name;
  std::string (*content)();
};
const FileKind Kinds[] = {
    {"long-lines.py", PythonFile}, {"Makefile", Makefile}, {"changelog", Changelog}, {"COPYING", Licence},
    {"notes.md", Markdown},       {"crlf.txt", CrLfFile},  {"mixed.txt", MixedEnds}, {"no-end.txt", NoLastEnd},
    {"latin1.txt", Latin1},       {"greek.txt", Greek},    {"japanese.txt", Japanese},
};

// GoogleTest finds this through the type's namespace, and prints the file name for a parameter
// instead of its raw bytes.
void PrintTo(const FileKind& kind, std::ostream* out) { *out << kind.name; }

// A desk of its own with the sound off, the current directory while it lives.
struct QuietDesk {
  // The directory member is built before this body runs, so the relative name lands in the new
  // desk.
  QuietDesk() {
    Settings settings;
    settings.sound = 0;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
  }
  ScratchDirectory directory;
};

class RoundTripsInTerminal : public ::testing::TestWithParam<FileKind> {
 protected:
  QuietDesk desk;
};

TEST_P(RoundTripsInTerminal, OneWordChangedIsTheOnlyChange) {
  const FileKind kind = GetParam();
  const std::string content = kind.content();
  WriteFile(kind.name, content);
  std::string expected = content;
  // Only the first occurrence is replaced, as the editor's search is expected to stop there. Both
  // words have five letters, so typing over the old one leaves the rest of the line in place.
  const std::size_t at = expected.find(std::string(Word));
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, Word.size(), NewWord);

  PtySession session(SCROLLDESK_BINARY, {}, desk.directory.path().string());
  session.send("2");
  ASSERT_TRUE(session.waitForText(2, 31, " Scroll-Desk Editor "));
  session.press(Keys().press(dos::F8));
  ASSERT_TRUE(session.waitForText(1, 1, "Load Filename:"));
  session.send(std::string(kind.name) + "\r");
  ASSERT_TRUE(session.waitForText(1, 1, kind.name));
  // Find the word: the cursor comes to the line after it; Up, and the word is typed over.
  session.press(Keys().press(dos::F2));
  ASSERT_TRUE(session.waitForText(1, 1, "Srch ->"));
  session.send(std::string(Word) + "\r");
  // The missing "SEARCHING" alone would already hold while the prompt is still up, so the file
  // name must be back on the row too.
  ASSERT_TRUE(session.waitFor([&] { return session.rowText(1).find("SEARCHING") == std::string::npos &&
                                           session.rowText(1).find(kind.name) != std::string::npos; }));
  session.press(Keys().press(dos::Up));
  session.send(std::string(NewWord));
  session.press(Keys().press(dos::F10));
  ASSERT_TRUE(session.waitForText(1, 1, "Save Filename:"));
  // Enter alone accepts the name offered, which is the loaded file's, hence the overlay question.
  session.send("\r");
  ASSERT_TRUE(session.waitForText(9, 24, "Overlay existing file?  Y/N"));
  session.send("y");
  ASSERT_TRUE(session.waitFor([&] { return ReadFile(kind.name) != content; }));
  EXPECT_EQ(ReadFile(kind.name), expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoundTripsInTerminal, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<FileKind>& info) {
                           std::string name;
                           // GoogleTest allows only letters, digits and underscores here, and
                           // names must differ: "long-lines.py" becomes "longlinespy". The cast
                           // matters because isalnum is undefined for a negative char.
                           for (const char c : std::string(info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

TEST(BookFilesInTerminal, SaveNeverWritesABookFileAndOffersAnotherName) {
  QuietDesk desk;
  const std::string genesis = "01:01 In the beginning God created the heaven and the earth.\r\n";
  WriteFile("BOOK01", genesis);
  PtySession session(SCROLLDESK_BINARY, {}, desk.directory.path().string());
  session.send("2");
  ASSERT_TRUE(session.waitForText(2, 31, " Scroll-Desk Editor "));
  // Enter leaves the cursor on a second, empty line, which is the blank line before the book in
  // the saved text.
  session.send("my notes\r");
  // The browser appends the book to the document, which keeps its name (none).
  session.press(Keys().press(dos::CtrlF1));
  ASSERT_TRUE(session.waitForText(4, 34, "BOOK01"));
  session.send("\r");
  ASSERT_TRUE(session.waitForText(5, 2, "01:01 In the beginning"));
  session.press(Keys().press(dos::F10));
  ASSERT_TRUE(session.waitForText(1, 1, "Save Filename:"));
  // Index 15 is column 16, where the name field begins after the prompt.
  EXPECT_EQ(session.rowText(1).substr(15, 10), std::string(10, ' '));  // no name offered
  // Typed in lower case, the name must still be taken for the book file BOOK01.
  session.send("book01\r");
  ASSERT_TRUE(session.waitFor([&] { return session.rowText(9).find("the desk's book files") != std::string::npos; }));
  session.send(" ");
  // The name offered instead keeps the typed letters and adds .TXT, and Enter accepts it.
  ASSERT_TRUE(session.waitForText(1, 16, "book01.TXT"));
  session.send("\r");
  ASSERT_TRUE(session.waitFor([&] { return std::filesystem::exists("book01.TXT"); }));
  EXPECT_EQ(ReadFile("BOOK01"), genesis);
  // The typed lines end in LF while the book's line keeps its CR LF.
  EXPECT_EQ(ReadFile("book01.TXT"), "my notes\n\n" + genesis);
}

}  // namespace
}  // namespace sd::test
