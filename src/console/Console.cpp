// The text console procedures: colours, cursor, text writing and keys on the run's screen model.
#include "console/Console.h"
#include "console/DisplayText.h"
#include "services/Text.h"

#include <stdexcept>

namespace sd {

// Holds the run's one console, created on first use, and does all writing on its screen model.
// Nothing written shows until a call that presents the screen, reads a key or waits hands the
// model to the terminal. Colours and cursor stay in the model between calls, so WriteAt and
// WriteUtf8At also set them for whatever is written next. AttachConsole has to run before anything
// that presents, reads keys, sounds or waits.
Console& TheConsole() {
  static Console console;
  return console;
}

Screen& TheScreen() { return TheConsole().screen; }

// Only the pointers are kept, so both objects must outlive their use here. After a null terminal,
// calls that need one throw.
void AttachConsole(Terminal* terminal, Clock* clock) {
  TheConsole().terminal = terminal;
  SetTerminalHandOver(terminal);
  TheConsole().clock = clock;
}

void SetColours(int foreground, int background) {
  TheScreen().foreground = foreground;
  TheScreen().background = background;
}

// Rows and columns count from 1, and the values are stored unchecked.
void Locate(int row, int column) {
  TheScreen().cursor.row = row;
  TheScreen().cursor.column = column;
}

void ShowCursor(bool visible) { TheScreen().cursor.visible = visible; }

void SetCursorShape(CursorShape shape) {
  TheScreen().cursor.firstScanLine = shape.firstScanLine;
  TheScreen().cursor.lastScanLine = shape.lastScanLine;
}

int CursorRow() { return TheScreen().cursor.row; }
int CursorColumn() { return TheScreen().cursor.column; }

// Writes one byte per cell and wraps at the right edge. On an 80-column screen, three characters
// from column 79 fill 79 and 80, then column 1 of the next row. There is no scrolling: past the
// end of the last row, writing goes on from column 1 of that same row.
void WriteText(std::string_view text) {
  Screen& screen = TheScreen();
  const std::uint8_t attr = MakeAttribute(screen.foreground, screen.background);
  Cursor& cursor = screen.cursor;
  for (char c : text) {
    if (cursor.row > ScreenRows) break;
    screen.put(cursor.row, cursor.column, static_cast<std::uint8_t>(c), attr);
    if (++cursor.column > ScreenColumns) {
      cursor.column = 1;
      if (cursor.row < ScreenRows) ++cursor.row;
    }
  }
}

// Text that ends exactly in the last column has already wrapped, so this moves down once more and
// leaves an empty row between.
void WriteLine(std::string_view text) {
  WriteText(text);
  Cursor& cursor = TheScreen().cursor;
  cursor.column = 1;
  if (cursor.row < ScreenRows) ++cursor.row;
}

void WriteAt(int row, int column, std::string_view text, int foreground, int background) {
  Locate(row, column);
  SetColours(foreground, background);
  WriteText(text);
}

// Unlike WriteText this never wraps: text beyond lastColumn is dropped. Marks go into the cell of
// their character, and the cursor advances by the columns each character takes.
void WriteUtf8Text(std::string_view utf8, int lastColumn) {
  Screen& screen = TheScreen();
  const std::uint8_t attr = MakeAttribute(screen.foreground, screen.background);
  Cursor& cursor = screen.cursor;
  if (lastColumn > ScreenColumns) lastColumn = ScreenColumns;
  for (const DisplayCharacter& character : DisplayCharacters(utf8)) {
    if (cursor.column > lastColumn) break;
    // A two-column character cannot be split, so with one column left a blank fills it and the
    // text ends there.
    if (character.columns == 2 && cursor.column == lastColumn) {
      screen.put(cursor.row, cursor.column++, ' ', attr);
      break;
    }
    if (character.columns == 2) {
      screen.putWide(cursor.row, cursor.column, character.character, character.marks, attr);
    } else {
      screen.putNarrow(cursor.row, cursor.column, character.character, character.marks, attr);
    }
    cursor.column += character.columns;
  }
}

void WriteUtf8At(int row, int column, std::string_view utf8, int foreground, int background, int lastColumn) {
  Locate(row, column);
  SetColours(foreground, background);
  WriteUtf8Text(utf8, lastColumn);
}

// The trailing space belongs to the text, so a following text that begins with a space stands two
// spaces off.
std::string NumberText(long number) { return FormatNumber(number) + " "; }

void WriteNumber(long number) { WriteText(NumberText(number)); }

// The blanks take the current colours, so set these first.
void ClearScreen() {
  Screen& screen = TheScreen();
  const std::uint8_t attr = MakeAttribute(screen.foreground, screen.background);
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column) screen.put(row, column, ' ', attr);
  Locate(1, 1);
}

// Turns a missing terminal into an exception instead of a null dereference.
static Terminal& AttachedTerminal() {
  if (!TheConsole().terminal) throw std::logic_error("no terminal attached to the console");
  return *TheConsole().terminal;
}

void PresentScreen() { AttachedTerminal().present(TheScreen()); }

Key ReadKeyWithin(int milliseconds) {
  Terminal& terminal = AttachedTerminal();
  terminal.present(TheScreen());
  return terminal.readKey(milliseconds);
}

// A limit of 0 means no waiting, so the key is empty when none is ready.
Key ReadKey() { return ReadKeyWithin(0); }

Key WaitKey() {
  Terminal& terminal = AttachedTerminal();
  terminal.present(TheScreen());
  for (;;) {
    // -1 sets no time limit, yet an empty key can still come back; the loop then goes on waiting.
    Key key = terminal.readKey(-1);
    if (!key.empty()) return key;
  }
}

void WaitKey(Key& key) { key = WaitKey(); }

// For loops that look for a key very often: the screen is presented at most once in 0.04 seconds,
// while the key is checked on each call. The attached clock is needed here.
Key PollKey() {
  constexpr double PresentEveryTicks = 0.04 * TicksPerSecond;
  Console& console = TheConsole();
  Terminal& terminal = AttachedTerminal();
  const double now = console.clock->ticks();
  if (now - console.lastPollPresentTicks >= PresentEveryTicks) {
    terminal.present(console.screen);
    console.lastPollPresentTicks = now;
  }
  return terminal.readKey(0);
}

void DiscardTypeAhead() { AttachedTerminal().discardTypeAhead(); }

void PlayTones(const std::vector<Tone>& tones) { AttachedTerminal().sound(tones); }

void Beep() { PlayTones({{890, 0.5}, {695, 0.5}}); }

// Zero or less returns at once without presenting. Three seconds are 54 ticks; if a sleep ends
// after 20, the next one asks for the remaining 34.
void WaitSeconds(int n) {
  if (n <= 0) return;
  PresentScreen();
  Clock& clock = *TheConsole().clock;
  // Sleep until the monotonic tick count has moved on by n x 18, whatever wakes the sleep early.
  const double end = clock.ticks() + n * 18.0;
  for (double now = clock.ticks(); now < end; now = clock.ticks()) clock.sleepTicks(end - now);
}

}  // namespace sd
