// The text console and screen services every screen uses: colours, cursor, text and number writing, keys,
// tones, pauses, framed windows, snapshots and scrolling. All of them work on the one screen model of the
// run; the console's terminal presents it before every wait.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/Screen.h"
#include "console/Terminal.h"
#include "console/Windows.h"
#include "services/Clock.h"

namespace sd {

struct Console {
  Screen screen;
  Terminal* terminal = nullptr;
  Clock* clock = nullptr;
  double lastPollPresentTicks = -1e9;  // when PollKey last presented the screen
};

// The console of the run. Its terminal and clock are attached by the program entry (or a test harness).
Console& TheConsole();
Screen& TheScreen();
void AttachConsole(Terminal* terminal, Clock* clock);

// Colours and cursor.
void SetColours(int foreground, int background);
void Locate(int row, int column);
void ShowCursor(bool visible);
// The cursor shapes of the input fields, as the scan lines of the character cell they cover: a line at the
// bottom while typing overwrites, a full block while it inserts.
struct CursorShape {
  int firstScanLine, lastScanLine;
};
constexpr CursorShape OvertypeCursor{7, 9}, InsertCursor{0, 7};
void SetCursorShape(CursorShape shape);
int CursorRow();
int CursorColumn();

// Writes text at the cursor in the current colours; the cursor ends behind it. Past column 80 the text goes
// on at column 1 of the next row; nothing is written below row 25.
void WriteText(std::string_view text);
// Writes text and ends the line: the cursor moves to column 1 of the next row.
void WriteLine(std::string_view text = {});
// Writes text at (row, column) in the given colours (a frequent pattern: locate, set colours, write).
void WriteAt(int row, int column, std::string_view text, int foreground, int background);
// Writes UTF-8 text (verses, editor lines, names a user gave) at the cursor in the current colours, by display
// columns (console/DisplayText.h), no further than lastColumn of the row: content text is laid out by its
// caller and never goes on in the next row. A wide character that does not fit leaves a space in the last
// column. The cursor ends behind what was written.
void WriteUtf8Text(std::string_view utf8, int lastColumn = ScreenColumns);
void WriteUtf8At(int row, int column, std::string_view utf8, int foreground, int background,
                 int lastColumn = ScreenColumns);
// Writes a number as text: a space (or "-"), the digits, and one space behind.
void WriteNumber(long number);
std::string NumberText(long number);
// Clears every cell to a space in the current colours; the cursor goes to (1, 1).
void ClearScreen();

// Keys. ReadKey does not wait: it returns "" when no key is waiting. ReadKeyWithin waits up to the given
// milliseconds (for polling loops that must not spin). WaitKey waits without limit.
Key ReadKey();
Key ReadKeyWithin(int milliseconds);
Key WaitKey();
void WaitKey(Key& key);
// Reads a key typed while the program works, without waiting. The screen is presented at most every 40 ms,
// so a loop that polls once per verse stays cheap.
Key PollKey();
// Forgets the keys typed while the program was busy, so they do not act once it waits for keys again.
void DiscardTypeAhead();

// Sound. Beep is the two-tone warning and confirmation; PlayTones sounds any tone sequence as one sound.
void Beep();
void PlayTones(const std::vector<Tone>& tones);
// Pauses for n x 18 clock ticks (n = 3 is about 2.97 s); 0 returns at once.
void WaitSeconds(int n);
// Shows the screen model on the terminal now (ReadKey, WaitKey and WaitSeconds do this themselves).
void PresentScreen();

}  // namespace sd
