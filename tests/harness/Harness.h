// The scripted terminal harness: an in-memory terminal with a fake clock attached to the console, a scratch
// working directory, and readers for the cells, colours and files the program leaves behind.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "console/MemoryTerminal.h"
#include "services/Clock.h"
#include "shell/Program.h"

namespace sd::test {

// A fresh directory that is the working directory for the object's lifetime.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);

class ScreenHarness {
 public:
  ScreenHarness();
  ~ScreenHarness();

  FakeClock clock;
  MemoryTerminal terminal{clock};
  ScratchDirectory directory;

  // The characters of the live screen model as code page bytes, as the program's own texts are written: a
  // whole row, or `length` cells from (row, column). A character the code page lacks reads as '?', the right
  // half of a wide character as nothing.
  static std::string Row(int row);
  // The same for a recorded screen (for example the screen shown when a key was read).
  static std::string RowOf(const Screen& screen, int row);
  static std::string TextOf(const Screen& screen, int row, int column, int length);
  static std::string Text(int row, int column, int length);
  // The characters as UTF-8 text, each with its combining marks (console/Screen.h, ScreenTextUtf8).
  static std::string Utf8Row(int row) { return ScreenTextUtf8(TheScreen(), row, 1, ScreenColumns); }
  static std::string Utf8Text(int row, int column, int length) {
    return ScreenTextUtf8(TheScreen(), row, column, length);
  }
  static std::uint8_t Attr(int row, int column);
  static int Foreground(int row, int column) { return AttributeForeground(Attr(row, column)); }
  static int Background(int row, int column) { return AttributeBackground(Attr(row, column)); }
  // True when every cell of the range has the attribute of (fg, bg).
  static bool Coloured(int row, int column, int length, int foreground, int background);
  // Number of sounds of the given tone sequence (a Beep is 890 Hz then 695 Hz).
  int Beeps() const;
};

// Runs the whole program on the scripted terminal.
class ProgramHarness : public ScreenHarness {
 public:
  Program program;
  int Run(const std::string& argumentText = "") {
    program.commandLine = argumentText;
    return RunProgram(program);
  }
  // Runs from the search program's main screen (start flag X); the script then ends with Esc and y.
  int RunFromMainScreenAndQuit() {
    terminal.type("\x1by");
    return Run("X");
  }
  // The screen shown when the key `back` places from the end of the script was read (1 for the last key).
  const Screen& ScreenFromEnd(std::size_t back) const {
    return terminal.screensAtKeys.at(terminal.screensAtKeys.size() - back);
  }
};

}  // namespace sd::test

namespace sd::test {
// Runs the work on a thread with a 1 MiB stack and waits for it; exceptions come back to the caller.
void RunOnSmallStack(const std::function<void()>& work);
}  // namespace sd::test
