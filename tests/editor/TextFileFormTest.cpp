// The text files of a Unix desk, as the document holds them: UTF-8 text as it is (ASCII too), code page 437
// files as their characters, every line with its own line end, tabs and form feeds as they are, long lines
// as several document lines saved as one, and what the document has no room for kept and written back.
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

// "é" in UTF-8 and as the code page byte.
const std::string EAcute = "\xC3\xA9", EAcuteByte = "\x82";

class TextFileFormTest : public EditorTest {
 protected:
  FileLines Read(const std::string& content, int fieldWidth = DefaultFieldWidth, int maxLines = MaxDocumentLines) {
    WriteFile("DOC.TXT", content);
    return ReadFileLines("DOC.TXT", LineReading{fieldWidth, maxLines});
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

TEST_F(TextFileFormTest, Utf8TextIsKeptAsItIsAndCodePageFilesBecomeTheirCharacters) {
  const struct {
    const char* what;
    std::string content;
    std::vector<std::string> lines;
    bool utf8;
  } cases[] = {
      {"accents", "Caf" + EAcute + "\nna\xC3\xAFve\n", {"Caf" + EAcute, "na\xC3\xAFve"}, true},
      {"characters any code page lacks", "\xE2\x86\x92 \xCE\xB8\xCE\xB5\xCF\x8C\xCF\x82 \xF0\x9F\x98\x80\n",
       {"\xE2\x86\x92 \xCE\xB8\xCE\xB5\xCF\x8C\xCF\x82 \xF0\x9F\x98\x80"}, true},
      {"ASCII is UTF-8", "plain\nlines\n", {"plain", "lines"}, true},
      {"the code page's own bytes", "Caf\x82\r\n", {"Caf" + EAcute}, false},
      {"Latin-1 bytes are code page characters", "caf\xE9 \xF1\n", {"caf\xCE\x98 \xC2\xB1"}, false},
      {"a stray byte among UTF-8 characters stays as it is", "caf" + EAcute + " " + EAcute + " \xFF\n",
       {"caf" + EAcute + " " + EAcute + " \xFF"}, true},
      {"tabs stay tabs", "a\tb\n", {"a\tb"}, true},
      {"a form feed stays a form feed", "a\n\f\nb\n", {"a", "\f", "b"}, true},
      {"NUL stays", std::string("a\0b\n", 4), {std::string("a\0b", 3)}, true},
      {"the end mark ends the text", "a\nb\x1a" "c\n", {"a", "b"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FileLines lines = Read(c.content);
    EXPECT_EQ(LinesOf(lines), c.lines);
    EXPECT_EQ(lines.form.utf8, c.utf8);
  }
}

TEST_F(TextFileFormTest, EachLineKeepsItsOwnLineEnd) {
  const FileLines lines = Read("a\nb\r\nc\rd");
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(lines.lineEnds, (std::vector<LineEnd>{LineEnd::Lf, LineEnd::CrLf, LineEnd::Cr, LineEnd::None}));
  EXPECT_FALSE(lines.form.lastLineEnded);
  EXPECT_TRUE(Read("a\nb\nc\r\n").form.lineFeedEnds);
  EXPECT_FALSE(Read("a\r\nb\r\nc\n").form.lineFeedEnds);
  EXPECT_TRUE(Read("\xEF\xBB\xBFna\xC3\xAFve\n").form.byteOrderMark);
}

TEST_F(TextFileFormTest, ALineWiderThanTheFieldIsHeldAsPiecesThatContinue) {
  const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa";  // 56 columns
  const FileLines lines = Read(words + "\nnext\n", 20);
  ASSERT_EQ(lines.count(), 4);
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"alpha beta gamma ", "delta epsilon zeta ",
                                                       "eta theta iota kappa", "next"}));
  EXPECT_EQ(lines.lineEnds, (std::vector<LineEnd>{LineEnd::Continues, LineEnd::Continues, LineEnd::Lf, LineEnd::Lf}));
  // Wide characters count two columns: 30 of them are 60 columns, three pieces of 20.
  std::string wide;
  for (int i = 0; i < 30; ++i) wide += "\xE6\x97\xA5";
  EXPECT_EQ(Read(wide + "\n", 20).count(), 3);
  // A tab takes its columns.
  EXPECT_EQ(Read("\t\t\tx\n", 20).count(), 2);
}

TEST_F(TextFileFormTest, LinesTheDocumentHasNoRoomForAreKeptAsTheFilesBytes) {
  const FileLines lines = Read("one\r\ntwo\nthree\nfour", DefaultFieldWidth, 2);
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(lines.rest, "three\nfour");
  EXPECT_EQ(lines.linesLeftOut, 2);
  // A file line is taken whole or not at all.
  const FileLines pieces = Read("ab\n" + std::string(30, 'x') + "\n", 20, 2);
  EXPECT_EQ(LinesOf(pieces), std::vector<std::string>{"ab"});
  EXPECT_EQ(pieces.rest, std::string(30, 'x') + "\n");
  EXPECT_EQ(Read("a\n\x1a" "after").rest, "\x1a" "after");
}

TEST_F(TextFileFormTest, FilesLoadedAndSavedUntouchedAreByteForByteTheSame) {
  std::string longLine;
  for (int i = 0; i < 40; ++i) longLine += "word" + std::to_string(i) + " ";
  const std::string files[] = {
      "Caf" + EAcute + " cr\xC3\xA8me\n\xC2\xBD litre\n\nna\xC3\xAFve\n",
      "\xEF\xBB\xBF\xCE\xB1\xC3\x9F \xE2\x89\xA5 \xE2\x88\x9E\r\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n",
      "no end " + EAcute,
      "plain\n  indented  \n",
      std::string("\x80\x81\xB0\xDB\xFE\r\n\x01\x1b[2J\r\n", 14),
      "all:\n\tcc -o x x.c\n\tIFS=\" \t\"\n",
      "page one\n\f\npage two\n",
      "mixed\r\nends\nhere\rand none",
      longLine + "\n" + longLine + longLine + "\r\n",
      "caf\xE9 latin-1\n",
      std::string("with\0nul\n", 9),
      "text\x1a" "after the mark",
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0\n",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(testing::PrintToString(file));
    WriteFile("NOTES.TXT", file);
    LoadThenType("NOTES.TXT", Keys());
    SaveOver();
    EXPECT_EQ(ReadFile("NOTES.TXT"), file);
  }
}

TEST_F(TextFileFormTest, TypingChangesOnlyTheLineTyped) {
  const struct {
    const char* what;
    std::string content;
    std::string saved;  // after End and " !" on line 1
  } cases[] = {
      {"UTF-8 with LF", "Caf" + EAcute + "\nna\xC3\xAFve\n", "Caf" + EAcute + " !\nna\xC3\xAFve\n"},
      {"CR LF and LF mixed", "a\r\nb\nc\r\n", "a !\r\nb\nc\r\n"},
      {"a byte-order mark", "\xEF\xBB\xBF" "Caf" + EAcute + "\n", "\xEF\xBB\xBF" "Caf" + EAcute + " !\n"},
      {"code page text", "caf\x82\nx\x82\n", "caf\x82 !\nx\x82\n"},
      {"a tab before the end", "a\tb\n", "a\tb !\n"},
      {"the last line without an end", "one", "one !"},
      {"a long line, its last piece typed on", std::string(100, 'x') + "\nz\n", std::string(100, 'x') + " !\nz\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("NOTES.TXT", c.content);
    LoadThenType("NOTES.TXT", Keys().press(dos::End).type(" !"));
    SaveOver();
    EXPECT_EQ(ReadFile("NOTES.TXT"), c.saved);
  }
}

TEST_F(TextFileFormTest, TypedCharactersAreWrittenInTheFilesForm) {
  // Into an ASCII file and a new document: UTF-8. Into a code page file: its byte.
  const std::string enye = "\xC3\xB1";
  WriteFile("ASCII.TXT", "and\n");
  LoadThenType("ASCII.TXT", Keys().press(dos::End).press(Key(enye)));
  SaveOver();
  EXPECT_EQ(ReadFile("ASCII.TXT"), "and" + enye + "\n");

  WriteFile("CP.TXT", "caf\x82\r\n");
  LoadThenType("CP.TXT", Keys().press(dos::End).press(Key(enye)));
  SaveOver();
  EXPECT_EQ(ReadFile("CP.TXT"), "caf\x82\xA4\r\n");

  // A character the code page lacks asks first: it would be saved as the stand-in.
  WriteFile("CP.TXT", "caf\x82\r\n");
  LoadThenType("CP.TXT", Keys().press(dos::End).type("\xE2\x86\x92"));
  Run(Keys().press(dos::F10).type("\rn"));
  EXPECT_EQ(ReadFile("CP.TXT"), "caf\x82\r\n");
  const std::string question = "1 character the file's code page lacks";
  EXPECT_TRUE(std::any_of(harness.terminal.screensAtKeys.begin(), harness.terminal.screensAtKeys.end(),
                          [&](const Screen& screen) {
                            return ScreenHarness::TextOf(screen, 9, 11, static_cast<int>(question.size())) == question;
                          }));
  Run(Keys().press(dos::F10).type("\ryy"));
  EXPECT_EQ(ReadFile("CP.TXT"), "caf\x82\xFE\r\n");

  editor.DocumentName.clear();
  Document({});
  Run(Keys().type("e").press(Key(enye)).type("e~").press(dos::F10).type("NEW.TXT\r"));
  EXPECT_EQ(ReadFile("NEW.TXT"), "e" + enye + "e~\n");
}

TEST_F(TextFileFormTest, AnEmptyLastLineKeepsItsLineEndWhereTheFileHadNone) {
  // Without its line end an empty last line would be no line at all, and the next load would lose it.
  WriteFile("NOTES.TXT", "first\nlast");
  LoadThenType("NOTES.TXT", Keys().press(dos::Down).press(dos::Del, 4));
  SaveOver();
  EXPECT_EQ(ReadFile("NOTES.TXT"), "first\n\n");
}

TEST_F(TextFileFormTest, MergedLinesKeepTheirLineEndsAndTakeTheDocumentsForm) {
  const struct {
    const char* what;
    std::string document;  // "" for an empty, unnamed document
    std::string merged;
    std::string saved;
  } cases[] = {
      {"UTF-8 into code page text", "caf\x82\r\n", "na\xC3\xAFve\n", "caf\x82\r\nna\x8Bve\n"},
      {"code page text into UTF-8", "na\xC3\xAFve\n", "caf\x82\r\n", "na\xC3\xAFve\ncaf" + EAcute + "\r\n"},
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
    Run(Keys().press(dos::F9).type("MERGED.TXT\r").press(dos::F10).type("OUT.TXT\r"));
    EXPECT_EQ(ReadFile("OUT.TXT"), c.saved);
  }
}

TEST_F(TextFileFormTest, ANewDocumentAfterAUtf8OneIsWrittenAsUtf8WithLineFeeds) {
  WriteFile("NOTES.TXT", "caf\x82\r\n");
  LoadThenType("NOTES.TXT", Keys().press(dos::F7).type("caf").press(Key(EAcute)));
  Run(Keys().press(dos::F10).type("NEW.TXT\r"));
  EXPECT_EQ(ReadFile("NEW.TXT"), "caf" + EAcute + "\n");
}

}  // namespace
}  // namespace sd::test
