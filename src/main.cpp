// The program entry: options, the terminal, and the run.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/CursesTerminal.h"
#include "console/TerminalRestore.h"
#include "search/BatchLookup.h"
#include "search/BatchSearch.h"
#include "services/Clock.h"
#include "services/SignalActions.h"
#include "shell/CommandLine.h"
#include "shell/Program.h"

int main(int argc, char** argv) {
  using namespace sd;
  // A save, a work file or batch output past the file-size limit is a failed write, reported as one.
  LetWritesPastTheSizeLimitFail();
  const CommandLine commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (commandLine.action) {
    case CommandLine::Action::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::BadOption:
      std::fprintf(stderr, "scroll-desk: unknown option %s\n\n%s", VisibleText(commandLine.badOption).c_str(),
                   UsageText().c_str());
      return 2;
    case CommandLine::Action::BatchSearch:
      // No terminal: the batch search runs with its output redirected and never starts the screen.
      return BatchSearchCommand(commandLine.batchArguments, UsageText());
    case CommandLine::Action::BatchLookup:
      return BatchLookupCommand(commandLine.batchArguments, UsageText());
    case CommandLine::Action::Run:
      break;
  }
  if (!StdioIsTerminal()) {
    std::fputs("scroll-desk: standard input and output must be a terminal\n", stderr);
    return 1;
  }

  SystemClock clock;
  Program program;
  program.commandLine = commandLine.argumentText;
  try {
    CursesTerminal terminal;
    InstallTerminalRestoreHandlers();
    AttachConsole(&terminal, &clock);
    const int status = RunProgram(program);
    terminal.shutdown();
    AttachConsole(nullptr, &clock);
    if (!program.exitMessage.empty()) std::fprintf(stderr, "%s\n", program.exitMessage.c_str());
    return status;
  } catch (const std::exception& error) {
    // The terminal object has restored the terminal on its way out.
    // The message can name TERM, which comes from outside: shown escaped, it cannot act on the terminal.
    std::fprintf(stderr, "scroll-desk: %s\n", VisibleText(error.what()).c_str());
    return 1;
  }
}
