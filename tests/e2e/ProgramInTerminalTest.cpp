// The built program in a real pseudo-terminal: what the user sees on a first run and on the title screen,
// leaving it, and starting without a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "harness/Harness.h"
#include "harness/PtySession.h"
#include "shell/ConfigFile.h"

namespace sd::test {
namespace {

const std::string Binary = SCROLLDESK_BINARY;

// Runs a shell command line, returning its exit status and standard output.
std::pair<int, std::string> Capture(const std::string& commandLine) {
  std::FILE* pipe = ::popen(commandLine.c_str(), "r");
  std::string output;
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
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
  // The terminal is handed back: alternate screen left, Alt-sends-Esc mode reset.
  EXPECT_NE(session.output().rfind("\x1b[?1036l"), std::string::npos);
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
  const auto [helpStatus, help] = Capture(Binary + " --help </dev/null");
  EXPECT_EQ(helpStatus, 0);
  EXPECT_NE(help.find("Usage: scroll-desk"), std::string::npos);
  const auto [versionStatus, version] = Capture(Binary + " --version </dev/null");
  EXPECT_EQ(versionStatus, 0);
  EXPECT_EQ(version, "Scroll-Desk 5.0\n");
  EXPECT_EQ(Capture(Binary + " --frobnicate 2>/dev/null").first, 2);
  const auto [status, message] = Capture(Binary + " </dev/null 2>&1");
  EXPECT_EQ(status, 1);
  EXPECT_NE(message.find("must be a terminal"), std::string::npos);
}

}  // namespace
}  // namespace sd::test
