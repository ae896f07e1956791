// Printing the results of the last search and the order form to the printer port.
#include "search/PrintResults.h"

#include "console/Console.h"
#include "common/MessageWindow.h"
#include "search/SaveResults.h"
#include "search/SearchState.h"
#include "services/FileServices.h"
#include "services/Failure.h"
#include "services/Printer.h"
#include "common/MessageWindow.h"

namespace sd {

namespace {

constexpr const char* FormFeed = "\f";
constexpr int LastLineOfPage = 54;  // a page holds the lines counted 0-54

constexpr std::string_view SearchStringLabel = "Search String: ";
constexpr const char* ChapterVerseHeading = "C H A P T E R   &   V E R S E   S E A R C H";

// Shows the screen while a printout runs, at most every 40 ms, so a long printout stays cheap.
class ProgressDisplay {
 public:
  void update() {
    Clock* clock = TheConsole().clock;
    const double now = clock ? clock->ticks() : 0;
    if (now - lastShown_ < 0.04 * TicksPerSecond) return;
    lastShown_ = now;
    PresentScreen();
  }

 private:
  double lastShown_ = -1e9;
};

}  // namespace

std::string PrintoutHeading(std::string_view firstLine, const SearchState& search) {
  // The work file's own first line holds the patterns ("Search String: " + Pattern1 + " " + Pattern2), so
  // the heading is right after a restart too; a lookup's patterns are empty.
  if (firstLine.starts_with(SearchStringLabel)) {
    const std::string_view patterns = firstLine.substr(SearchStringLabel.size());
    if (patterns.find_first_not_of(' ') == std::string_view::npos) return ChapterVerseHeading;
    return "Scriptures with the string: " + std::string(patterns);
  }
  if (search.Pattern1.empty()) return ChapterVerseHeading;
  return "Scriptures with the string: " + search.Pattern1 + " " + search.Pattern2;
}

Next PrintSearchFile(SharedState& state, const SearchState& search) {
  const ColourScheme& c = state.settings.colours;
  // The work file is read before anything reaches the printer, so a missing one (failure 53) prints nothing.
  // Its first line, the "Search String: " line, is not printed; an empty work file prints the heading only.
  const std::vector<std::string> lines = SplitTextLines(ReadWholeFile(search.workFile.name));
  const std::string heading = PrintoutHeading(lines.empty() ? std::string_view{} : lines[0], search);

  const bool printed = Printout(state, [&](PrinterOutput& printer) {
    int pageLine = 3;
    printer.writeLine(heading);
    printer.writeLine(std::string(70, '-'));
    printer.writeLine("");
    ++pageLine;

    DrawWindow({20, 11, 50, 13}, {FrameStyle::Double, WindowOptions::Plain, c.MenuFg, c.MenuBg});
    ProgressDisplay progress;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (pageLine > LastLineOfPage) {
        pageLine = 0;
        printer.write(FormFeed);
      }
      WriteAt(12, 22, "Printing Scriptures .... ", c.MenuFg, c.MenuBg);
      WriteNumber(pageLine);
      WriteLine();
      printer.writeLine(lines[i]);
      ++pageLine;
      progress.update();
    }
    printer.write(FormFeed);
  });
  if (printed) RestoreScreen(state.ScreenBuffer1);
  return {Place::Menu, PrintMenu};
}

Next PrintOrderForm(SharedState& state) {
  const ColourScheme& c = state.settings.colours;
  if (!FileExists(OrderFormName)) {
    ShowMessage({{6, 8, 74, 10}, WindowOptions::Shadowed, 9, 9},
                " Cannot find file titled ORDER.FRM.  Press any key to continue.", c.Window2Fg, c.Window2Bg);
    RestoreScreen(state.ScreenBuffer1);
    SetColours(c.MenuFg, c.MenuBg);
    return {Place::Menu, FileMenu};
  }
  const std::vector<std::string> lines = SplitTextLines(ReadWholeFile(OrderFormName));
  const bool printed = Printout(state, [&](PrinterOutput& printer) {
    DrawWindow({20, 10, 61, 11}, {FrameStyle::Double, WindowOptions::Shadowed, c.Window1Fg, c.Window1Bg});
    WriteAt(10, 33, " P R I N T I N G ", c.Window1Fg, c.Window1Bg);
    WriteAt(11, 33, "BIBLE ORDER FORM", c.Window1Fg, c.Window1Bg);
    PresentScreen();
    for (const std::string& line : lines) printer.writeLine(line);
    printer.writeLine(FormFeed);
  });
  if (printed) RestoreScreen(state.ScreenBuffer1);
  return {Place::Menu, PrintMenu};
}

}  // namespace sd
