// The text files of a Unix desk: UTF-8 text turned into the code page and back, LF line ends kept, a last line
// without a line end kept so, tabs as spaces to the next multiple of 8, characters the code page lacks as one
// stand-in with the count on row 1; the program's own form (code page 437, CR LF) for everything else.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/EditorTexts.h"
#include "editor/FileLines.h"

namespace sd::test {
namespace {

constexpr int DefaultFieldWidth = 78;

// "é" in UTF-8 and as the code page byte; "■", the stand-in, in UTF-8.
const std::string EAcute = "\xC3\xA9", EAcuteByte = "\x82", StandInUtf8 = "\xE2\x96\xA0";

class TextFileFormTest : public EditorTest {
 protected:
  FileLines Read(const std::string& content, int fieldWidth = DefaultFieldWidth) {
    WriteFile("DOC.TXT", content);
    return ReadFileLines("DOC.TXT", LineReading{fieldWidth, MaxDocumentLines, PageBreakText});
  }
  static std::vector<std::string> LinesOf(const FileLines& lines) {
    std::vector<std::string> texts;
    for (int i = 0; i < lines.count(); ++i) texts.emplace_back(lines.line(i));
    return texts;
  }
  // Loads the file with F8 into a fresh editor, then types the keys.
  void LoadThenType(const std::string& name, const Keys& keys) {
    Document({});
    Run(Keys().press(dos::F8).type(name + "\r").then(keys));
  }
  // F10 under the document's own name, answering the overwrite question.
  void SaveOver() { Run(Keys().press(dos::F10).type("\ry")); }
};

TEST_F(TextFileFormTest, Utf8TextIsTurnedIntoTheCodePageAndEveryOtherFileIsTakenByteForByte) {
  const struct {
    const char* what;
    std::string content;
    std::vector<std::string> lines;
    bool utf8;
    int replaced;
  } cases[] = {
      {"accents", "Caf" + EAcute + " cr\xC3\xA8me\nna\xC3\xAFve\n", {"Caf\x82 cr\x8Ame", "na\x8Bve"}, true, 0},
      {"a no-break space is the code page's own", "a\xC2\xA0" "b\n", {"a\xFF" "b"}, true, 0},
      // The arrow, the note, and letters with macron and acute: the note's byte is CR in a file and must not end
      // the line; the acute A is no bare A, which would hide that something was replaced.
      {"characters the code page lacks", "\xE2\x86\x92 \xE2\x99\xAA \xC4\x80 \xC3\x81 ok\n",
       {"\xFE \xFE \xFE \xFE ok"}, true, 4},
      {"a C1 control is no code page character", "x\xC2\x85y\n", {"x\xFEy"}, true, 1},
      {"the code page's own bytes", "Caf\x82\r\n", {"Caf\x82"}, false, 0},
      {"ASCII only", "plain\nlines\n", {"plain", "lines"}, false, 0},
      {"one byte that is no UTF-8 makes the whole file bytes", "caf" + EAcute + " \xFF\n", {"caf" + EAcute + " \xFF"},
       false, 0},
      {"an overlong form is no UTF-8", "\xC0\xAF" + EAcute + "\n", {"\xC0\xAF" + EAcute}, false, 0},
      {"a character cut by a line end is no UTF-8", "\xC3\n\xA9\n", {"\xC3", "\xA9"}, false, 0},
      {"a character cut by the file's end is no UTF-8", EAcute + "\xC3", {EAcute + "\xC3"}, false, 0},
      {"a character cut by the end mark is no UTF-8", EAcute + "\xC3\x1a\xA9", {EAcute + "\xC3"}, false, 0},
      {"a NUL inside a character is dropped as anywhere", std::string("\xC3\0\xA9\n", 4), {EAcuteByte}, true, 0},
      {"a form feed line of UTF-8 text is a page break", EAcute + "\n\f\n", {EAcuteByte, PageBreakText}, true, 0},
      {"the saved page-break marker reads back as the marker", "\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90Pg Brk"
       "\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90\n", {PageBreakText}, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FileLines lines = Read(c.content);
    EXPECT_EQ(LinesOf(lines), c.lines);
    EXPECT_EQ(lines.form.utf8, c.utf8);
    EXPECT_EQ(lines.replaced, c.replaced);
  }
}

TEST_F(TextFileFormTest, TheFormRecordsTheLineEndsMostLinesHadAndAMissingLastLineEnd) {
  const struct {
    const char* what;
    std::string content;
    bool lineFeedEnds;
    bool lastLineEnded;
    bool byteOrderMark;
  } cases[] = {
      {"LF", "a\nb\n", true, true, false},
      {"CR LF", "a\r\nb\r\n", false, true, false},
      {"mostly LF", "a\nb\nc\r\n", true, true, false},
      {"mostly CR LF", "a\r\nb\r\nc\n", false, true, false},
      {"lone CRs count with CR LF", "a\rb\rc\n", false, true, false},
      {"LF without an end on the last line", "a\nb", true, false, false},
      {"no line end in code page text: CR LF", "abc", false, false, false},
      {"no line end in UTF-8 text: LF", EAcute, true, false, false},
      {"the end mark ends the last line without a line end", "a\nb\x1a\n", true, false, false},
      {"a byte-order mark is no character", "\xEF\xBB\xBFna\xC3\xAFve\r\n", false, true, true},
      {"empty", "", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FileLines lines = Read(c.content);
    EXPECT_EQ(lines.form.lineFeedEnds, c.lineFeedEnds);
    EXPECT_EQ(lines.form.lastLineEnded, c.lastLineEnded);
    EXPECT_EQ(lines.form.byteOrderMark, c.byteOrderMark);
  }
  EXPECT_EQ(LinesOf(Read("\xEF\xBB\xBFna\xC3\xAFve\r\n")), std::vector<std::string>{"na\x8Bve"});
}

TEST_F(TextFileFormTest, ATabBecomesSpacesToTheNextMultipleOf8ColumnsOfItsFileLine) {
  const struct {
    const char* what;
    std::string content;
    std::vector<std::string> lines;
    int fieldWidth = DefaultFieldWidth;
  } cases[] = {
      {"after one character", "a\tb\n", {"a       b"}},
      {"at the start of a further line", "ab\n\tc\n", {"ab", "        c"}},
      {"on a tab stop: a full 8", "12345678\td\n", {"12345678        d"}},
      {"two in a row", "\t\te\n", {std::string(16, ' ') + "e"}},
      {"a UTF-8 character is one column", EAcute + "\tx\n", {EAcuteByte + "       x"}},
      // Columns count from the start of the file line, not of the piece broken off.
      {"beyond a break", std::string(21, 'a') + "\tb\n", {std::string(20, 'a'), "a   b"}, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LinesOf(Read(c.content, c.fieldWidth)), c.lines);
  }
}

TEST_F(TextFileFormTest, LongUtf8LinesBreakByCharactersNotBytes) {
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += EAcute;
  const FileLines lines = Read(hundred + "\n");
  ASSERT_EQ(lines.count(), 2);  // byte for byte its 200 bytes would make six pieces
  EXPECT_EQ(lines.line(0), std::string(39, '\x82'));
  EXPECT_EQ(lines.line(1), std::string(61, '\x82'));
}

TEST_F(TextFileFormTest, ACharacterAcrossTheReadPiecesIsOneCharacter) {
  // Lines of 63 letters and LF fill the first 65,536-byte piece but one byte, where the "é" begins.
  std::string content;
  while (content.size() + 64 <= 65535) content += std::string(63, 'x') + "\n";
  content += std::string(65535 - content.size(), 'y') + EAcute + "\n";
  const FileLines lines = Read(content, 255);
  EXPECT_TRUE(lines.form.utf8);
  EXPECT_EQ(lines.replaced, 0);
  EXPECT_EQ(lines.line(lines.count() - 1).back(), '\x82');
}

TEST_F(TextFileFormTest, LoadEditAndSaveWriteTheFileBackInItsOwnForm) {
  const struct {
    const char* what;
    std::string content;
    std::string saved;  // after End and " !" on line 1
  } cases[] = {
      {"UTF-8 with LF", "Caf" + EAcute + "\nna\xC3\xAFve\n", "Caf" + EAcute + " !\nna\xC3\xAFve\n"},
      {"UTF-8 with CR LF", "Caf" + EAcute + "\r\nx\r\n", "Caf" + EAcute + " !\r\nx\r\n"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "Caf" + EAcute + "\n", "\xEF\xBB\xBF" "Caf" + EAcute + " !\n"},
      {"a stand-in is saved as itself", "\xE2\x86\x92\n", StandInUtf8 + " !\n"},
      {"code page text with LF", "caf\x82\nx\n", "caf\x82 !\nx\n"},
      {"the program's own form", "caf\x82\r\nx\r\n", "caf\x82 !\r\nx\r\n"},
      {"tabs are saved as their spaces", "a\tb\n", "a       b !\n"},
      {"an LF file's last line without an end", "one\ntwo", "one !\ntwo"},
      {"a UTF-8 file without any line end", EAcute, EAcute + " !"},
      {"the program's own form ends every line", "one\r\ntwo", "one !\r\ntwo\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("NOTES.TXT", c.content);
    LoadThenType("NOTES.TXT", Keys().press(dos::End).type(" !"));
    SaveOver();
    EXPECT_EQ(ReadFile("NOTES.TXT"), c.saved);
  }
}

TEST_F(TextFileFormTest, FilesWithNothingReplacedRoundTripByteForByte) {
  const std::string files[] = {
      "Caf" + EAcute + " cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e\n\xC2\xBD litre, 20\xC2\xB0" "C\n\nna\xC3\xAFve\n",
      "\xEF\xBB\xBF\xCE\xB1\xC3\x9F \xE2\x89\xA5 \xE2\x88\x9E\r\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n",
      "no end " + EAcute,
      "plain\n  indented  \n",
      std::string("\x80\x81\xB0\xDB\xFE\r\n\x01\x1b[2J\r\n", 14),
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(testing::PrintToString(file));
    WriteFile("NOTES.TXT", file);
    LoadThenType("NOTES.TXT", Keys());
    SaveOver();
    EXPECT_EQ(ReadFile("NOTES.TXT"), file);
  }
}

TEST_F(TextFileFormTest, AnEmptyLastLineKeepsItsLineEndWhereTheFileHadNone) {
  // Without its line end an empty last line would be no line at all, and the next load would lose it.
  WriteFile("NOTES.TXT", "first\nlast");
  LoadThenType("NOTES.TXT", Keys().press(dos::Down).press(dos::Del, 4));
  SaveOver();
  EXPECT_EQ(ReadFile("NOTES.TXT"), "first\n\n");
}

TEST_F(TextFileFormTest, ALastLineOfADroppedNulAloneIsSavedWithItsLineEnd) {
  WriteFile("NUL.TXT", std::string("ab\n\0", 4));
  LoadThenType("NUL.TXT", Keys());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ab", ""}));
  SaveOver();
  EXPECT_EQ(ReadFile("NUL.TXT"), "ab\n\n");
}

TEST_F(TextFileFormTest, RowOneSaysHowManyCharactersTheStandInTookAndTheFileIsUntouched) {
  const std::string content = "\xE2\x86\x92 \xE2\x86\x90 \xE2\x98\x85\n";
  WriteFile("ARROWS.TXT", content);
  harness.terminal.recordPresents = true;
  LoadThenType("ARROWS.TXT", Keys());
  EXPECT_EQ(Lines(), std::vector<std::string>{"\xFE \xFE \xFE"});
  // The message stands for its two seconds while no key is read: look at the screens presented.
  const std::string message = "\xFE stands for 3 characters the code page lacks; the file is unchanged";
  const auto& screens = harness.terminal.presentedScreens;
  EXPECT_TRUE(std::any_of(screens.begin(), screens.end(), [&](const Screen& screen) {
    return ScreenHarness::TextOf(screen, 1, 1, static_cast<int>(message.size())) == message;
  }));
  EXPECT_EQ(ReadFile("ARROWS.TXT"), content);
}

TEST_F(TextFileFormTest, MergeKeepsTheDocumentsFormUnlessTheDocumentWasEmpty) {
  const struct {
    const char* what;
    std::string document;  // "" for an empty, unnamed document
    std::string merged;
    std::string saved;
  } cases[] = {
      // The document's lines keep their bytes; the merged text is in the code page as every line is.
      {"UTF-8 into the program's own form", "caf\x82\r\n", "na\xC3\xAFve\n", "caf\x82\r\nna\x8Bve\r\n"},
      {"code page text into UTF-8", "na\xC3\xAFve\n", "caf\x82\r\n", "na\xC3\xAFve\ncaf" + EAcute + "\n"},
      {"UTF-8 into an empty document: the file's form", "", "na\xC3\xAFve\n", "na\xC3\xAFve\n"},
      {"the merged file's last line ends the document", "one\ntwo\n", "three", "one\ntwo\nthree"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("MERGED.TXT", c.merged);
    std::filesystem::remove("OUT.TXT");
    if (c.document.empty()) {
      Document({});
    } else {
      WriteFile("DOC.TXT", c.document);
      LoadThenType("DOC.TXT", Keys());
    }
    Run(Keys().press(dos::F9).press(dos::Del, 30).type("MERGED.TXT\r").press(dos::F10).press(dos::Del, 30)
            .type("OUT.TXT\r"));
    EXPECT_EQ(ReadFile("OUT.TXT"), c.saved);
  }
}

TEST_F(TextFileFormTest, ANewDocumentAfterAUtf8OneIsWrittenInTheProgramsOwnForm) {
  WriteFile("NOTES.TXT", "na\xC3\xAFve\n");
  LoadThenType("NOTES.TXT", Keys().press(dos::F7).type("café"));
  Run(Keys().press(dos::F10).type("NEW.TXT\r"));
  EXPECT_EQ(ReadFile("NEW.TXT"), "caf\x82\r\n");
}

}  // namespace
}  // namespace sd::test
