// The directory browser: the highlight's moves over a list of 25 files, "No Files", the pattern prompt with a
// drive, the chosen file appended or loaded in place, the 300-name limit, only regular files listed in order,
// and a file that cannot be loaded keeping the document.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "editor/DirectoryBrowser.h"
#include "editor/EditorFixture.h"
#include "harness/ScopedEnvironment.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

// Twenty rows (4 to 23) carry the names. The row arithmetic in the tests rests on this: entry n of
// an unscrolled list stands on row n + 3.
constexpr int ListTop = 4, ListBottom = 23, NameColumn = 34, NameWidth = 13;

// For a blank text find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole string
// goes and a blank row compares equal to "".
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Files NAME01.TXT ... in the directory, each holding one line with its own name.
void NumberedFiles(const fs::path& directory, int count, const char* format = "F%02d.TXT") {
  fs::create_directories(directory);
  for (int n = 1; n <= count; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    WriteFile(directory / name, std::string(name) + "\r\n");
  }
}

// Helpers to drive the browser by keys and read the list back from recorded screens. The list is
// gone once the browser closes, so the tests judge the screen saved when a key was read, not the
// final one.
class DirectoryBrowserTest : public EditorTest {
 protected:
  // The list as a screen shows it: the names on rows 4 to 23 and the highlighted row.
  struct ListShown {
    std::vector<std::string> names;
    // 0 means no highlighted row was found, as the list starts on row 4.
    int highlightRow = 0;
  };
  // The highlight is recognised by colour alone, MenuFg on MenuBg in the first name column, so the
  // screen passed in must be one with the list open.
  ListShown ListOn(const Screen& screen) const {
    const ColourScheme& c = shared.settings.colours;
    ListShown shown;
    for (int row = ListTop; row <= ListBottom; ++row) {
      shown.names.push_back(Trimmed(ScreenHarness::TextOf(screen, row, NameColumn, NameWidth)));
      const std::uint8_t attribute = screen.attribute(row, NameColumn);
      if (AttributeForeground(attribute) == c.MenuFg && AttributeBackground(attribute) == c.MenuBg) {
        // highlightRow is still 0 at the first match, so a second row in the highlight colours
        // fails here.
        EXPECT_EQ(shown.highlightRow, 0) << "a second highlight on row " << row;
        shown.highlightRow = row;
      }
    }
    return shown;
  }
  // Opens the quick list on `path`, presses the keys and leaves with Esc; the list as it stood at the Esc.
  ListShown Browse(const std::string& path, const Keys& keys) {
    Document({"one", "two"});
    editor.BrowserPath = path;
    Keys script = Keys().press(dos::CtrlF1).then(keys).type("\x1b");
    // Cleared after the document is set up, so that index 0 is the screen at this script's first
    // key.
    harness.terminal.screensAtKeys.clear();
    Run(script);
    // A key's screen is recorded as the key is read, before it acts, so the Esc, last in the
    // script, finds the list with the earlier keys done. With no extra keys the script is Ctrl-F1
    // and Esc, and the index is 1.
    return ListOn(harness.terminal.screensAtKeys.at(script.size() - 1));
  }
  static std::vector<std::string> Names(int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "F%02d.TXT", n);
      names.push_back(name);
    }
    return names;
  }
  // The rows 4 to 23 showing entries first to last, then blank rows.
  static std::vector<std::string> Rows(int first, int last) {
    std::vector<std::string> rows = Names(first, last);
    // Pads to 20 entries with "", which is what ListOn gives for blank rows: Rows(1, 5) is five
    // names and 15 empty strings.
    rows.resize(ListBottom - ListTop + 1);
    return rows;
  }
  // Keys that empty the pattern field (the cursor starts on its first column) and type a new pattern.
  static Keys NewPattern(const std::string& old, const std::string& pattern) {
    // `old` must be the pattern as the prompt offers it, the browser path followed by "*.*". One
    // that is too short would leave the tail of the old pattern behind the new one.
    return Keys().press(dos::AltD).press(dos::Del, static_cast<int>(old.size())).type(pattern + "\r");
  }
};

// With 25 files the last full page starts at entry 6 (25 - 20 + 1). Nineteen Downs reach entry 20
// on row 23, and the twentieth scrolls the list by one to 2 to 21.
TEST_F(DirectoryBrowserTest, HighlightMovesOverTwentyFiveFiles) {
  NumberedFiles("docs", 25);
  const struct Case {
    const char* what;
    Keys keys;
    std::vector<std::string> rows;
    int highlightRow;
  } cases[] = {
      {"the list opens on entry 1", Keys(), Rows(1, 20), 4},
      {"End shows 6 to 24 above entry 25 on the last row", Keys().press(dos::End), Rows(6, 25), 23},
      {"Down past the end starts again at the top", Keys().press(dos::End).press(dos::Down), Rows(1, 20), 4},
      {"Down on the last row scrolls the list", Keys().press(dos::Down, 20), Rows(2, 21), 23},
      {"Up on the first row scrolls back", Keys().press(dos::Down, 20).press(dos::CtrlHome).press(dos::Up),
       Rows(1, 20), 4},
      {"Up on entry 1 does nothing", Keys().press(dos::Up), Rows(1, 20), 4},
      {"PgDn without 20 more shows the last 20", Keys().press(dos::Down, 2).press(dos::PgDn), Rows(6, 25), 4},
      {"PgUp from entry 6 shows 1 to 20", Keys().press(dos::PgDn).press(dos::PgUp), Rows(1, 20), 4},
      {"Ctrl-End goes to the last row", Keys().press(dos::CtrlEnd), Rows(1, 20), 23},
      {"Ctrl-Home goes to the first row", Keys().press(dos::Down, 5).press(dos::CtrlHome), Rows(1, 20), 4},
      {"Home draws the list afresh", Keys().press(dos::End).press(dos::Home), Rows(1, 20), 4},
      {"other keys do nothing", Keys().type("x ").press(dos::Left).press(dos::Down), Rows(1, 20), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Browse opens the list anew for each case, so no case depends on where the highlight stood in
    // the one before.
    const ListShown shown = Browse("docs/", c.keys);
    EXPECT_EQ(shown.names, c.rows);
    EXPECT_EQ(shown.highlightRow, c.highlightRow);
  }
}

TEST_F(DirectoryBrowserTest, WindowPromptAndFewerFilesThanRows) {
  NumberedFiles("few", 5);
  ListShown shown = Browse("few/", Keys().press(dos::End));
  EXPECT_EQ(shown.names, Rows(1, 5));
  // Five entries fill rows 4 to 8, so End stops on row 8 and not on the window's last row.
  EXPECT_EQ(shown.highlightRow, 8);
  // Index 1 is the screen when End was read: the list freshly drawn after Ctrl-F1.
  const Screen& listed = harness.terminal.screensAtKeys.at(1);
  EXPECT_EQ(ScreenHarness::TextOf(listed, 1, 1, 49), "Press ESC to exit or arrow keys to select a file:");
  // The frame's top line shows the pattern in brackets and is filled up to 17 columns: corner, 9
  // characters of pattern, 6 of line, corner.
  EXPECT_EQ(ScreenHarness::TextOf(listed, 3, 31, 17), "\xc9[few/*.*]\xcd\xcd\xcd\xcd\xcd\xcd\xbb");

  // The first list of a run is the working directory's, on drive C.
  WriteFile("HERE.TXT", "");
  shown = Browse("", Keys());
  EXPECT_EQ(editor.DirectoryMask, "C:/" + fs::canonical(".").string().substr(1) + "/*.*");
  EXPECT_NE(std::find(shown.names.begin(), shown.names.end(), "HERE.TXT"), shown.names.end());

  shown = Browse("few/", Keys().press(dos::Down).press(dos::CtrlEnd));
  EXPECT_EQ(shown.highlightRow, 8) << "Ctrl-End stops on the last entry shown";
  shown = Browse("few/", Keys().press(dos::PgDn));
  EXPECT_EQ(shown.names, Rows(1, 5));
  // With no further page the names stay as they are, yet the highlight is back on the first row.
  EXPECT_EQ(shown.highlightRow, 4);
}

TEST_F(DirectoryBrowserTest, EscLeavesTheDocumentUnnamedAndTheScreenAsItWas) {
  NumberedFiles("docs", 3);
  Document({"one", "two"});
  editor.DocumentName = "KEEP.TXT";
  editor.BrowserPath = "docs/";
  Run(Keys().press(dos::CtrlF1).press(dos::Down).type("\x1b"));
  // Leaving the opened list clears the document's name although its lines stay. Esc at the pattern
  // prompt, below, does not get that far and keeps the name.
  EXPECT_EQ(editor.DocumentName, "");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Trimmed(ShownText(4, 32, 15)), "");
  EXPECT_EQ(ShownText(3, 2, 3), "one");

  // Esc at the pattern prompt changes nothing, not even the name.
  editor.DocumentName = "KEEP.TXT";
  harness.terminal.screensAtKeys.clear();
  Run(Keys().press(dos::AltD).type("\x1b"));
  EXPECT_EQ(editor.DocumentName, "KEEP.TXT");
  EXPECT_EQ(ShownText(3, 2, 3), "one");
  EXPECT_EQ(Trimmed(ShownText(1, 1, 20)), "KEEP.TXT");
}

TEST_F(DirectoryBrowserTest, NoFilesClosesOnAnyKey) {
  // The subdirectory is there to show that a directory holding nothing else still counts as empty.
  fs::create_directories("empty/sub");
  const struct {
    const char* what;
    std::string path;
  } cases[] = {{"a directory without files", "empty/"},
               {"a directory that does not exist", "nowhere/"},
               {"a pattern that matches nothing", "empty/*.XYZ"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Document({"one", "two"});
    editor.DocumentName = "KEEP.TXT";
    editor.BrowserPath = "x/";
    harness.terminal.screensAtKeys.clear();
    Run(NewPattern("x/*.*", c.path).type("q"));
    // The last recorded screen belongs to the Home that ends a run. The one before it is the
    // screen when "q" was read, with the list still open.
    const Screen& listed = harness.terminal.screensAtKeys.at(harness.terminal.screensAtKeys.size() - 2);
    EXPECT_EQ(ListOn(listed).names[0], "No Files");
    EXPECT_EQ(editor.DocumentName, "");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two"}));
  }
}

TEST_F(DirectoryBrowserTest, PatternWithDriveListsAndOpensOnThatDrive) {
  fs::create_directories("drive-d");
  WriteFile("drive-d/A.TXT", "from d\r\n");
  WriteFile("drive-d/B.DOC", "other\r\n");
  // Same name as the file on drive D but other contents, so opening it from the wrong directory
  // would show in the lines.
  WriteFile("A.TXT", "from c\r\n");
  ScopedEnvironment driveD("SCROLLDESK_DRIVE_D", fs::absolute("drive-d").string());
  ScopedEnvironment driveQ("SCROLLDESK_DRIVE_Q", std::nullopt);
  Document({"only"});
  editor.BrowserPath = "docs/";
  Run(NewPattern("docs/*.*", "D:*.TXT").type("\r"));
  EXPECT_EQ(editor.DocumentName, "D:A.TXT");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"from d"}));
  // The path keeps the drive and drops the pattern, so the next list is not limited to *.TXT.
  EXPECT_EQ(editor.BrowserPath, "D:");

  // The quick list goes back to that drive's directory, the whole of it.
  harness.terminal.screensAtKeys.clear();
  Run(Keys().press(dos::CtrlF1).type("\x1b"));
  EXPECT_EQ(editor.DirectoryMask, "D:*.*");
  // B.DOC, which the earlier pattern left out, is now the second entry after A.TXT.
  EXPECT_EQ(ListOn(harness.terminal.screensAtKeys.at(1)).names[1], "B.DOC");

  // A drive that does not exist lists nothing, and the document stays.
  Document({"one", "two"});
  // The old pattern is "D:*.*" here, since the browser path was left at "D:" by the runs above.
  Run(NewPattern("D:*.*", "Q:*.*").type("\r"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(editor.DocumentName, "");
}

TEST_F(DirectoryBrowserTest, ChosenFileIsAppendedOrLoadedInPlace) {
  fs::create_directories("docs");
  WriteFile("docs/NOTE.TXT", "alpha\r\nbeta\r\n");
  WriteFile("docs/A.TXT", "first\r\n");
  const struct {
    const char* what;
    std::vector<std::string> document;
    std::vector<std::string> result;
    std::string name;  // the document's name afterwards
  } cases[] = {
      // The document keeps its name: a save writes it, never the file added to it.
      {"a two-line document gets the file after its last line", {"one", "two"}, {"one", "two", "alpha", "beta"},
       "MINE.TXT"},
      {"a one-line document is replaced", {"one"}, {"alpha", "beta"}, "docs/NOTE.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Document(c.document);
    editor.DocumentName = "MINE.TXT";
    editor.BrowserPath = "docs";  // a path without its separator gets one
    // A.TXT sorts first, so one Down is needed to reach NOTE.TXT.
    Run(Keys().press(dos::CtrlF1).press(dos::Down).type("\r"));
    EXPECT_EQ(editor.DocumentName, c.name);
    EXPECT_EQ(Lines(), c.result);
    EXPECT_EQ(editor.CurrentLine, 1);
    EXPECT_EQ(ShownText(3, 2, c.result[0].size()), c.result[0]);
  }
}

TEST_F(DirectoryBrowserTest, EndAtThePromptOnlyMovesTheCursor) {
  NumberedFiles("docs", 2);
  Document({"one", "two"});
  editor.BrowserPath = "docs/";
  // The first Enter accepts the offered pattern unchanged and opens the list, and Esc then leaves
  // it.
  Run(Keys().press(dos::AltD).press(dos::End).type("\r\x1b"));
  EXPECT_EQ(editor.DirectoryMask, "docs/*.*");
  EXPECT_EQ(editor.BrowserPath, "docs/");
}

TEST_F(DirectoryBrowserTest, AtMostThreeHundredNamesAreListed) {
  NumberedFiles("many", 301, "N%03d");
  const std::vector<std::string> names = ListFiles("many/*.*");
  // Fatal on a mismatch, because front() and back() below are undefined on an empty vector.
  ASSERT_EQ(names.size(), 300u);
  EXPECT_EQ(names.front(), "N001");
  // N301 is the one dropped: the limit cuts off the end of the sorted names, whatever order the
  // directory yields them in.
  EXPECT_EQ(names.back(), "N300");

  ListShown shown = Browse("many/", Keys().press(dos::End));
  EXPECT_EQ(shown.names.back(), "N300");
  shown = Browse("many/", Keys().press(dos::PgDn));
  EXPECT_EQ(shown.names.front(), "N021") << "PgDn with 20 more shows the next 20";
  EXPECT_EQ(shown.names.back(), "N040");
}

TEST_F(DirectoryBrowserTest, OnlyRegularFilesSortedAsTheyAreNamed) {
  fs::create_directories("mixed/subdir");
  for (const char* name : {"b", "B", "a10", "a2", "A", "ab", "abc", "lower.txt", ".hidden"})
    WriteFile(fs::path("mixed") / name, "x\r\n");
  // Asserted because a FIFO that was never created would be missing from the list for the wrong
  // reason.
  ASSERT_EQ(mkfifo("mixed/fifo", 0600), 0);
  // A link's target is resolved from the link's own directory, so this one reaches mixed/lower.txt
  // and is listed as a regular file, while the dangling one is not.
  fs::create_symlink("lower.txt", "mixed/link");
  fs::create_symlink("gone", "mixed/dangling");
  // The order is by character code: capitals before small letters, and "a10" before "a2" because
  // '1' comes before '2'. The hidden file is left out as well.
  EXPECT_EQ(ListFiles("mixed/*.*"),
            (std::vector<std::string>{"A", "B", "a10", "a2", "ab", "abc", "b", "link", "lower.txt"}));

  // A name wider than the list shows its start and a mark; choosing it opens the whole name.
  WriteFile("mixed/a-very-long-name.txt", "long\r\n");
  const ListShown shown = Browse("mixed/", Keys());
  // The 13 columns hold 12 characters of the name and the mark. It is the third entry because '-'
  // sorts before the digits of "a10".
  EXPECT_EQ(shown.names[2], "a-very-long-~");
  Document({"one"});
  editor.BrowserPath = "mixed/";
  Run(Keys().press(dos::CtrlF1).press(dos::Down, 2).type("\r"));
  EXPECT_EQ(editor.DocumentName, "mixed/a-very-long-name.txt");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"long"}));
}

TEST_F(DirectoryBrowserTest, FileThatCannotBeLoadedKeepsTheDocument) {
  // A regular file used as a directory makes the second path fail differently from a missing file,
  // hence the two messages.
  WriteFile("NOTE.TXT", "a file, not a directory\r\n");
  const struct {
    const char* what;
    std::string name;
    std::string message;
  } cases[] = {
      {"a file that went away", "docs/GONE.TXT", "Cannot find file docs/GONE.TXT"},
      {"a path through a file", "NOTE.TXT/x", "  Error #  76: path not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Document({"one", "two", "three"});
    editor.DocumentName = "KEEP.TXT";
    const int beeps = harness.Beeps();
    // The key is queued first because the loader is called directly, without Run to feed it, and
    // its error window waits for a key.
    harness.terminal.press(Key(1, ' '));
    LoadChosenFile(shared, editor, c.name);
    // No closing Home follows here, so the last recorded screen is the one with the window open.
    const Screen& window = harness.terminal.screensAtKeys.back();
    EXPECT_EQ(ScreenHarness::TextOf(window, 9, 17, static_cast<int>(c.message.size())), c.message);
    // Compared with the count taken before the call, as beeps add up over the cases.
    EXPECT_EQ(harness.Beeps(), beeps + 1);
    EXPECT_EQ(editor.DocumentName, "KEEP.TXT");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(ScreenHarness::Text(9, 17, 10), std::string(10, ' ')) << "the window is gone after the key";
    EXPECT_EQ(ScreenHarness::Text(3, 2, 3), "one");
  }
}

}  // namespace
}  // namespace sd::test
