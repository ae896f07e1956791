// The built program in a real pseudo-terminal: what the user sees on a first run and on the title screen,
// leaving it, starting without a terminal or on one it cannot drive, the terminal after a crash, companion
// programs that start or fail to, and the command shell's EXIT.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "../services/ServiceTestSupport.h"
#include "harness/ChildProcess.h"
#include "harness/Harness.h"
#include "harness/PtySession.h"
#include "common/ConfigFile.h"
#include "console/CursorStyleReport.h"

namespace sd::test {
namespace {

const std::string Binary = SCROLLDESK_BINARY;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif

// Leaves the terminal: back on the normal screen with the Alt-sends-Esc mode reset.
constexpr std::string_view LeftAlternateScreen = "\x1b[?1049l";
constexpr std::string_view KeyModesReset = "\x1b[?1036l";

bool TitleScreenShown(const PtySession& session) {
  return session.text(6, 19, 11) == "SCROLL-DESK" && session.text(22, 11, 21) == " for program choice. ";
}

void QuitFromTitleScreen(PtySession& session) {
  session.send("\x1b");
  ASSERT_TRUE(session.waitForText(9, 27, "Do you want to quit? (Y/N)"));
  session.send("y");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(ProgramInTerminal, FirstRunShowsTheMainScreenAndQuitsCleanly) {
  ScratchDirectory directory;
  PtySession session(Binary, {}, directory.path().string());
  ASSERT_TRUE(session.waitForText(25, 23, " Scroll-Desk 5.0  *  W O R D  Search ")) << session.rowText(25);
  EXPECT_EQ(session.text(1, 1, 51), "     Search   File   Print   Options   Run-Programs");
  EXPECT_EQ(session.text(2, 1, 3), "\u2588\u2588\u2588");  // the pattern character 219 as its glyph
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(Settings{}));
  session.send("\x1b");
  ASSERT_TRUE(session.waitForText(9, 27, "Do you want to quit? (Y/N)"));
  session.send("y");
  EXPECT_EQ(session.waitForExit(), 0);
  // The terminal is handed back: alternate screen left, Alt-sends-Esc and paste modes reset.
  EXPECT_NE(session.output().rfind("\x1b[?1036l"), std::string::npos);
  EXPECT_NE(session.output().rfind("\x1b[?2004l"), std::string::npos);
}

// Colours changed in the colour menu in this order made ncurses lose entries of its colour-pair table, and the
// sanitizer build ended with a leak report and status 1 instead of 0.
TEST(ProgramInTerminal, ManyColoursInTheColourMenuEndWithoutALeak) {
  ScratchDirectory directory;
  PtySession session(Binary, {"X"}, directory.path().string());
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  session.send("o");
  ASSERT_TRUE(session.waitFor([&] { return session.rowText(3).find(" Color Option Menu ") != std::string::npos; }));
  session.send("\r");
  ASSERT_TRUE(session.waitForText(25, 30, " Bottom line information "));
  // F1 to F9, one for each colour of the scheme.
  for (const char field : std::string_view("493682185944899873439712315158777836213845757976974615369245")) {
    session.press(Keys().press(dos::F1 + (field - '1')));
    ASSERT_TRUE(session.readFor(std::chrono::seconds(5)));  // each colour drawn before the next key
  }
  session.send("\x1b");
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  session.press(Keys().press(dos::AltF1));
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.output().find("LeakSanitizer"), std::string::npos);
}

// A resize that comes while the program is still answering a key, just before it waits for the next one, is
// answered too: the size notice, then the screen again, without another key.
TEST(ProgramInTerminal, AResizeRightAfterAKeyIsAnsweredWithoutAnotherKey) {
  ScratchDirectory directory;
  WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
  PtySession session(Binary, {"X"}, directory.path().string());
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  for (int round = 0; round < 200; ++round) {
    session.press(Keys().press(dos::Down));  // the highlight moves, and the program is busy drawing it
    session.resize(20, 70);
    ASSERT_TRUE(session.waitForText(1, 1, "Scroll-Desk needs a terminal", std::chrono::seconds(5))) << round;
    session.resize(25, 80);
    ASSERT_TRUE(session.waitForText(25, 23, " Scroll-Desk 5.0  *  W O R D  Search ", std::chrono::seconds(5)))
        << round;
  }
  session.press(Keys().press(dos::AltF1));
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(ProgramInTerminal, TitleScreenShowsItsGlyphsColoursAndClock) {
  ScratchDirectory directory;
  WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
  PtySession session(Binary, {}, directory.path().string());
  // Wait for the whole frame: its last rows hold the prompt and the pattern's last cell.
  ASSERT_TRUE(session.waitFor([&] {
    return session.text(22, 11, 21) == " for program choice. " && session.text(24, 78, 1) == "\u2588";
  })) << session.rowText(22);
  EXPECT_EQ(session.text(6, 19, 11), "SCROLL-DESK");
  EXPECT_EQ(session.text(3, 8, 3), "\u2554\u2550\u2550");           // double frame of the title block
  EXPECT_EQ(session.text(5, 10, 5), "\u2580\u2580\u2588\u2580\u2580");  // the cross
  EXPECT_EQ(session.text(8, 48, 3), "\u2524 S");
  EXPECT_EQ(session.text(10, 45, 26), "1. W O R D  Search Program");
  EXPECT_EQ(session.text(4, 40, 6), "Date: ");
  EXPECT_TRUE(session.text(4, 67, 8).find("m") != std::string::npos) << session.rowText(4);
  // "Date: " is written reversed (menu background on menu foreground).
  const PtyCell label = session.cell(4, 40);
  const bool reversed = label.reverse || (label.foreground == 0 && label.background == 7);
  EXPECT_TRUE(reversed);
  session.send("\x1b");
  ASSERT_TRUE(session.waitForText(9, 27, "Do you want to quit? (Y/N)"));
  session.send("n");
  ASSERT_TRUE(session.waitFor([&] { return session.text(9, 27, 4) != "Do y"; }));
  // Esc and a letter typed together are Alt and the letter: Esc must arrive alone.
  session.send("\x1b");
  ASSERT_TRUE(session.waitForText(9, 27, "Do you want to quit? (Y/N)"));
  session.send("Y");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(ProgramInTerminal, OptionsAnswerWithoutATerminal) {
  const ProcessRun help = RunBinary({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: scroll-desk"), std::string::npos);
  const ProcessRun version = RunBinary({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Scroll-Desk 5.0\n");
  EXPECT_EQ(RunBinary({"--frobnicate"}).status, 2);
  const ProcessRun interactive = RunBinary({});
  EXPECT_EQ(interactive.status, 1);
  EXPECT_NE(interactive.err.find("must be a terminal"), std::string::npos);
}

TEST(ProgramInTerminal, ATerminalThatCannotPlaceTheCursorIsRefusedLikeAnUnknownOne) {
  for (const char* term : {"dumb", "no-such-terminal"}) {
    ScratchDirectory directory;
    PtySession session(Binary, {}, directory.path().string(), term);
    EXPECT_EQ(session.waitForExit(), 1) << term;
    EXPECT_NE(session.output().find("cannot drive this terminal (TERM=" + std::string(term) + ")"), std::string::npos)
        << session.output();
    EXPECT_FALSE(std::filesystem::exists("SEARCH.CFG")) << term;
  }
}

TEST(ProgramInTerminal, ACrashRestoresTheTerminalAndStillEndsByTheSignal) {
  rlimit savedCore{};
  ::getrlimit(RLIMIT_CORE, &savedCore);
  rlimit noCore = savedCore;
  noCore.rlim_cur = 0;  // the default action of these signals dumps core: not into the test's directory
  ::setrlimit(RLIMIT_CORE, &noCore);
  for (const int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) {
    ScratchDirectory directory;
    // The shell writes its process number and becomes the program, which keeps it.
    PtySession session("/bin/sh", {"-c", "echo $$ > program.pid; exec \"$0\"", Binary}, directory.path().string());
    ASSERT_TRUE(session.waitForText(25, 23, " Scroll-Desk 5.0  *  W O R D  Search ")) << signalNumber;
    const std::size_t before = session.output().size();
    ASSERT_EQ(::kill(std::stoi(ReadFile("program.pid")), signalNumber), 0);
    const int status = session.waitForExit();
    const std::string after = session.output().substr(before);
    EXPECT_NE(after.find(LeftAlternateScreen), std::string::npos) << signalNumber;
    EXPECT_NE(after.find(KeyModesReset), std::string::npos) << signalNumber;
    if (AddressSanitizer && signalNumber != SIGABRT) {
      // The sanitizer's own handler still follows and reports.
      EXPECT_NE(after.find("AddressSanitizer"), std::string::npos) << signalNumber;
      EXPECT_NE(status, 0) << signalNumber;
    } else {
      EXPECT_EQ(status, 128 + signalNumber);
    }
  }
  ::setrlimit(RLIMIT_CORE, &savedCore);
}

TEST(ProgramInTerminal, ACompanionProgramThatCannotStartShowsTheErrorAndRestarts) {
  struct Case {
    const char* what;
    const char* content;
  } cases[] = {
      {"a plain script without its interpreter line", "echo never\n"},
      {"a script whose interpreter is missing", "#!/nonexistent/interpreter\n"},
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
    WriteFile("SUBJECT.EXE", c.content);
    std::filesystem::permissions("SUBJECT.EXE", std::filesystem::perms::owner_all);
    PtySession session(Binary, {}, directory.path().string());
    ASSERT_TRUE(session.waitFor([&] { return TitleScreenShown(session); })) << c.what;
    session.send("3");
    ASSERT_TRUE(session.waitForText(9, 17, "Cannot find file in current directory")) << c.what << session.rowText(9);
    session.send(" ");
    ASSERT_TRUE(session.waitFor([&] { return TitleScreenShown(session) && session.text(9, 17, 6) != "Cannot"; }))
        << c.what;
    QuitFromTitleScreen(session);
  }
}

TEST(ProgramInTerminal, LoadingProgramStaysInSightUntilTheCompanionTakesTheScreen) {
  ScratchDirectory directory;
  WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
  // The companion marks its start and then writes a colour reset (no visible change), so the test sees output
  // arrive after the mark.
  WriteScript("SUBJECT.EXE", ": > started\nprintf '\\033[0m'\nread line\n");
  PtySession session(Binary, {}, directory.path().string());
  ASSERT_TRUE(session.waitFor([&] { return TitleScreenShown(session); }));
  session.send("3");
  ASSERT_TRUE(session.waitFor([&] {
    return std::filesystem::exists("started") && session.text(15, 44, 28) == "    Loading Program. . .    " &&
           session.output().find(LeftAlternateScreen) != std::string::npos;
  })) << session.rowText(15);
  // The terminal is the companion's, restored: the title screen is gone and only the notice is left.
  EXPECT_EQ(session.text(6, 19, 11), std::string(11, ' '));
  EXPECT_NE(session.output().find(KeyModesReset), std::string::npos);
  session.send("\r");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(ProgramInTerminal, ExitInCapitalsLeavesTheCommandShellAfterTheUsersOwnStartUpFiles) {
  for (const char* shellPath : {"/bin/sh", "/bin/bash"}) {
    ScratchDirectory directory;
    const std::filesystem::path home = directory.path() / "home", temporary = directory.path() / "tmp";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(temporary);
    const std::string bashrc = "echo read > \"$HOME/bashrc-read\"\n";
    const std::string shinit = "echo read > \"$HOME/shinit-read\"\n";
    WriteFile(home / ".bashrc", bashrc);
    WriteFile(home / ".shinit", shinit);
    WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
    ScopedEnvironment shell("SHELL", shellPath), homeVariable("HOME", home.string()),
        env("ENV", (home / ".shinit").string()), tmpdir("TMPDIR", temporary.string()), prompt("PS1", "$ ");
    PtySession session(Binary, {"X"}, directory.path().string());
    ASSERT_TRUE(session.waitForText(25, 23, " Scroll-Desk 5.0  *  W O R D  Search ")) << shellPath;
    session.press(Keys().type("o").press(dos::Down, 7).type("\r"));
    ASSERT_TRUE(session.waitForText(1, 1, "YOU ARE IN DOS.  TYPE  EXIT  TO RETURN TO SCROLL-DESK")) << shellPath;
    const std::string readMark = std::string(shellPath) == "/bin/bash" ? "bashrc-read" : "shinit-read";
    ASSERT_TRUE(session.waitFor([&] { return std::filesystem::exists(home / readMark); })) << shellPath;
    session.send("echo \"[$ENV]\" > env.out\r");
    // The file exists as soon as the shell opens it: wait for the whole line.
    ASSERT_TRUE(session.waitFor([&] {
      return std::filesystem::exists("env.out") && ReadFile("env.out").ends_with("]\n");
    })) << shellPath;
    session.send("EXIT\r");
    ASSERT_TRUE(session.waitForText(10, 29, " DOS Shell ")) << shellPath << session.rowText(1);
    EXPECT_EQ(ReadFile("env.out"), "[" + (home / ".shinit").string() + "]\n") << shellPath;
    EXPECT_EQ(ReadFile(home / ".bashrc"), bashrc);
    EXPECT_EQ(ReadFile(home / ".shinit"), shinit);
    session.send("\x1b");
    ASSERT_TRUE(session.waitForText(9, 27, "Do you want to quit? (Y/N)"));
    session.send("y");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(temporary)) << shellPath;  // the program's start-up file is gone
  }
}

TEST(ProgramInTerminal, ASmallWindowShowsTheSizeNoticeAndTheScreenComesBackWhenEnlarged) {
  ScratchDirectory directory;
  WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
  PtySession session(Binary, {"X"}, directory.path().string(), "xterm-256color", 20, 60);
  // Wrapped at a space to fit the 60 columns.
  ASSERT_TRUE(session.waitForText(1, 1, "Scroll-Desk needs a terminal of at least 80 x 25; this one")) << session.rowText(1);
  EXPECT_TRUE(session.waitForText(2, 1, "is 60 x 20")) << session.rowText(2);  // may come in a later write
  session.resize(25, 80);
  ASSERT_TRUE(session.waitForText(25, 23, " Scroll-Desk 5.0  *  W O R D  Search "))  << session.rowText(25);
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  session.resize(24, 100);
  ASSERT_TRUE(session.waitForText(1, 1, "Scroll-Desk needs a terminal of at least 80 x 25; this one is 100 x 24."))
      << session.rowText(1);
  session.resize(30, 100);
  // The whole screen is drawn again at the top left, the Search menu still open.
  ASSERT_TRUE(session.waitForText(25, 23, " Scroll-Desk 5.0  *  W O R D  Search "))  << session.rowText(25);
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search ")) << session.rowText(3);
  EXPECT_EQ(session.text(1, 1, 51), "     Search   File   Print   Options   Run-Programs");
  session.send("\x1b");
  ASSERT_TRUE(session.waitForText(9, 27, "Do you want to quit? (Y/N)"));
  session.send("y");
  EXPECT_EQ(session.waitForExit(), 0);
}

// The cursor-style sequences of a terminal: thin (overtype), block (insert) and the terminal's own.
struct CursorStyleCase {
  const char* what;
  const char* term;
  bool answers;  // the emulator answers the program's queries
  bool asked;    // the program asks the terminal for its cursor style
  std::string_view thin, block, own;
};
constexpr CursorStyleCase CursorStyleCases[] = {
    // The emulator reports a blinking block, which is what comes back.
    {"an xterm that reports its style", "xterm-256color", true, true, "\x1b[4 q", "\x1b[2 q", "\x1b[1 q"},
    // Waited for until the timeout; xterm's own default is ESC [ 0 SP q.
    {"an xterm that answers nothing", "xterm-256color", false, true, "\x1b[4 q", "\x1b[2 q", "\x1b[0 q"},
    // urxvt reports nothing, and its 0 is a blinking block: its default, the steady block, comes back.
    {"urxvt", "rxvt-unicode-256color", true, false, "\x1b[4 q", "\x1b[2 q", "\x1b[2 q"},
};
// ncurses' "very visible" cursor, which turns blinking on.
constexpr std::string_view VeryVisibleCursor = "\x1b[?12;25h";

// Opens Editor Set-up on the Options menu (a field in overtype: the thin cursor), then Ins for the block.
void OpenTheEditorFieldInInsertMode(PtySession& session, const CursorStyleCase& c) {
  ASSERT_TRUE(session.waitForText(25, 23, " Scroll-Desk 5.0  *  W O R D  Search ")) << c.term;
  session.press(Keys().type("o").press(dos::Down, 5).type("\r"));
  ASSERT_TRUE(session.waitForText(9, 11, "Current Editor is:")) << c.term;
  ASSERT_TRUE(session.waitFor([&] { return session.output().find(c.thin) != std::string::npos; })) << c.term;
  const std::size_t thinShown = session.output().size();
  session.press(Keys().press(dos::Ins));
  ASSERT_TRUE(session.waitFor([&] { return session.output().find(c.block, thinShown) != std::string::npos; }))
      << c.term;
}

TEST(ProgramInTerminal, TheCursorIsThinInOvertypeABlockInInsertAndTheTerminalsOwnOnEveryWayOut) {
  for (const CursorStyleCase& c : CursorStyleCases) {
    for (const bool throughTheShell : {false, true}) {
      SCOPED_TRACE(c.what);
      ScratchDirectory directory;
      WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
      ScopedEnvironment shell("SHELL", "/bin/sh"), prompt("PS1", "$ ");
      PtySession session(Binary, {"X"}, directory.path().string(), c.term);
      if (!c.answers) session.answerNoQueries();
      OpenTheEditorFieldInInsertMode(session, c);
      EXPECT_EQ(session.output().find(CursorStyleQuery) != std::string::npos, c.asked) << c.what;
      const std::size_t blockShown = session.output().size();
      session.press(Keys().press(dos::Ins));  // Ins again: overtype
      ASSERT_TRUE(session.waitFor([&] { return session.output().find(c.thin, blockShown) != std::string::npos; }))
          << c.term;
      session.send("\r");
      ASSERT_TRUE(session.waitForText(3, 29, " Color Option Menu ")) << c.term;
      if (throughTheShell) {
        // The command shell gets the terminal's own cursor.
        const std::size_t beforeShell = session.output().size();
        session.press(Keys().press(dos::Down, 7).type("\r"));
        ASSERT_TRUE(session.waitForText(1, 1, "YOU ARE IN DOS.  TYPE  EXIT  TO RETURN TO SCROLL-DESK")) << c.term;
        EXPECT_NE(session.output().find(c.own, beforeShell), std::string::npos) << c.term;
        session.send("EXIT\r");
        ASSERT_TRUE(session.waitForText(10, 29, " DOS Shell ")) << c.term;
        session.send("\x1b");
        ASSERT_TRUE(session.waitForText(9, 27, "Do you want to quit? (Y/N)")) << c.term;
        session.send("y");
        EXPECT_EQ(session.waitForExit(), 0) << c.term;
        continue;
      }
      session.send("\x1b");
      ASSERT_TRUE(session.waitForText(9, 27, "Do you want to quit? (Y/N)")) << c.term;
      const std::size_t beforeExit = session.output().size();
      session.send("y");
      EXPECT_EQ(session.waitForExit(), 0) << c.term;
      EXPECT_TRUE(session.output().substr(beforeExit).ends_with(c.own)) << c.what;
      EXPECT_EQ(session.output().find(VeryVisibleCursor), std::string::npos) << c.what;
    }
  }
}

TEST(ProgramInTerminal, ASignalPutsTheTerminalsOwnCursorBack) {
  const CursorStyleCase& c = CursorStyleCases[0];
  ScratchDirectory directory;
  WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
  PtySession session("/bin/sh", {"-c", "echo $$ > program.pid; exec \"$0\" X", Binary}, directory.path().string(),
                     c.term);
  OpenTheEditorFieldInInsertMode(session, c);
  const std::size_t before = session.output().size();
  ASSERT_EQ(::kill(std::stoi(ReadFile("program.pid")), SIGTERM), 0);
  EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
  EXPECT_NE(session.output().find(c.own, before), std::string::npos);
}

}  // namespace
}  // namespace sd::test
