// Putting the terminal back on every way out: the bytes and modes to restore, kept ready beforehand so that a
// signal handler can restore with tcsetattr and write alone, and the handlers for the signals that end the
// program, a crash, a stop sent from outside and an uncaught exception.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sd {

// Key reporting modes of xterm (and terminals that follow it), on while the program runs: Alt sends ESC
// before the key, and modified keys that would otherwise be lost (Ctrl-Enter) are reported as
// ESC[27;mods;code~. Terminals that do not know them ignore them.
// Paste mode (?2004) brackets what is pasted, so that it is inserted as text and never read as keys.
inline constexpr std::string_view KeyModesOn = "\x1b[?1036h\x1b[>4;1m\x1b[?2004h";
inline constexpr std::string_view KeyModesOff = "\x1b[?2004l\x1b[>4m\x1b[?1036l";

// Writes the bytes to standard output whole (async-signal-safe).
void WriteToTerminal(std::string_view bytes);

// Keeps the terminal modes of the shell, as they are now, for restoring.
void KeepShellModes();
// Puts the shell's terminal modes back now.
void RestoreShellModes();

// Sets the bytes that put the terminal back (at most 512 are kept) and arms the restore.
void ArmTerminalRestore(std::string_view bytes);
// The program hands the terminal to another one (or has restored it itself): the handlers leave it alone
// until the restore is armed again.
void DisarmTerminalRestore();
void RearmTerminalRestore();

// The cursor styles of a terminal that can change the cursor's shape: a thin one, a block, and the terminal's
// own (all empty where it cannot). At most 32 bytes each are kept.
struct CursorStyles {
  std::string thin, block, own;
};
void SetCursorStyles(const CursorStyles& styles);
enum CursorStyle : int { OwnCursor = 0, ThinCursor = 1, BlockCursor = 2 };
// Sends the style when it is not the one shown already. A stop sent from outside shows the terminal's own
// cursor while stopped and the program's again when it continues.
void ShowCursorStyle(CursorStyle style);

// Makes every signal whose default action ends the program (SIGINT, SIGQUIT, SIGUSR1, SIGPIPE, SIGALRM, the
// real-time signals, ...), a crash (SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS) and an uncaught
// exception restore the terminal (terminal modes, normal screen, visible cursor, colours, keypad and Alt mode)
// before the program ends as the signal would have ended it. Signals that have a handler from before keep it
// (after a crash, the sanitizer's report still follows). SIGHUP and SIGTERM are hang-ups, below. Call it once the
// CursesTerminal exists. Ctrl-Z and Ctrl-C arrive as keys in raw mode; a SIGTSTP sent from outside goes to
// ncurses' handler, which restores the terminal before stopping and redraws when the program continues.
void InstallTerminalRestoreHandlers();

// A hang-up (SIGHUP, SIGTERM) is not ended in its handler, where no document can be written safely: the handler
// notes it and wakes the key wait through the descriptor given here; the key wait takes it and throws
// TerminalHangUp, which unwinds to the top of the program. A program that reaches no key wait within
// HangUpGraceSeconds (busy, or another program has the terminal), or gets a second hang-up before, is ended from
// the handler as any other signal ends it: the terminal restored, then the signal's default action.
inline constexpr unsigned HangUpGraceSeconds = 1;
// Once taken, the hang-up leaves the program this long to keep its document and end; past it, the program is
// ended as the signal ends it. Further hang-ups meanwhile change nothing.
inline constexpr unsigned OrderlyEndSeconds = 5;
void WakeOnHangUp(int descriptor);
// For the key wait alone: the signal of the hang-up to act on, or 0 when there is none.
int HangUpToTake();
// For the key wait alone: the terminal is gone, which ends the program as a hang-up does (SIGHUP, returned;
// or the signal of a hang-up noted already).
int TakeGoneTerminal();
// Puts the terminal back as the signal handlers do, once the program ends after a hang-up (ncurses' own end
// would leave the cursor where ncurses last knew it).
void RestoreTerminalAsOnSignal();
// Ends the process as the signal's default action does, whatever the signal's action and mask were; a signal
// that would not end it ends it with the status 128 + its number.
[[noreturn]] void EndAsSignalled(int signalNumber);

}  // namespace sd
