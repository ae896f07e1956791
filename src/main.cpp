// The program entry: options, the desk, the terminal, and the run.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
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
#include "shell/Desk.h"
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
      std::fprintf(stderr, "scroll-desk: %s\n\n%s", VisibleText(commandLine.error).c_str(), UsageText().c_str());
      return 2;
    case CommandLine::Action::BatchSearch:
    case CommandLine::Action::BatchLookup:
    case CommandLine::Action::Run:
      break;
  }
  const bool batch = commandLine.action != CommandLine::Action::Run;
  // Checked before a desk is prepared, so that a start without a terminal changes nothing.
  if (!batch && !StdioIsTerminal()) {
    std::fputs("scroll-desk: standard input and output must be a terminal\n", stderr);
    return 1;
  }

  const DeskFacts facts = DeskFactsNow(commandLine.deskDirectory, commandLine.driveDirectoryGiven);
  const Desk desk = ChooseDesk(facts);
  std::error_code noDirectory;
  const std::string note = PassedOverNote(facts, desk, std::filesystem::current_path(noDirectory).string());
  if (!note.empty()) std::fprintf(stderr, "%s\n", VisibleText(note).c_str());
  if (batch) {
    // The batch commands read the book files from --drive-dir, else SCROLLDESK_DRIVE_C, else the desk, which is
    // prepared only for arguments that will run (help and bad arguments change nothing). No screen: they run
    // with their output redirected and never start the terminal.
    const bool search = commandLine.action == CommandLine::Action::BatchSearch;
    std::vector<std::string> arguments = commandLine.batchArguments;
    const bool willRun = search ? ParseBatchArguments(arguments).request.has_value()
                                : ParseBatchLookupArguments(arguments).request.has_value();
    if (willRun) {
      if (!PrepareDesk(desk, facts.installed, stderr)) return 1;
      const BatchOptions options = ParseBatchOptions(arguments);
      RenewOutdatedImports(facts.installed, stderr, {options.driveDirectory, options.compareDirectory});
      if (!desk.directory.empty() && !facts.bookDirectoryNamed)
        arguments.insert(arguments.begin(), {"--drive-dir", desk.directory});
    }
    return search ? BatchSearchCommand(arguments, UsageText()) : BatchLookupCommand(arguments, UsageText());
  }
  if (!PrepareDesk(desk, facts.installed, stderr)) return 1;
  RenewOutdatedImports(facts.installed, stderr);
  if (!desk.directory.empty() && ::chdir(desk.directory.c_str()) != 0) {
    std::fprintf(stderr, "scroll-desk: cannot work in the desk %s: %s\n", desk.directory.c_str(),
                 std::strerror(errno));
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
    // After a hang-up the program ends as the signal would have ended it, the terminal put back as then.
    if (program.endingSignal != 0)
      RestoreTerminalAsOnSignal();
    else
      terminal.shutdown();
    AttachConsole(nullptr, &clock);
    if (!program.exitMessage.empty()) std::fprintf(stderr, "%s\n", program.exitMessage.c_str());
    if (program.endingSignal != 0) EndAsSignalled(program.endingSignal);
    return status;
  } catch (const std::exception& error) {
    // The terminal object has restored the terminal on its way out.
    // The message can name TERM, which comes from outside: shown escaped, it cannot act on the terminal.
    std::fprintf(stderr, "scroll-desk: %s\n", VisibleText(error.what()).c_str());
    return 1;
  }
}
