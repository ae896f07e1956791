// The terminal's own cursor style: which terminals can change the cursor's shape, asking one that can report
// its style (DECRQSS for DECSCUSR) at start, and the style that gives the cursor back as it was when the
// program ends.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sd {

// DECSCUSR styles: 0 the terminal's default, 1 blinking block, 2 steady block, 3 blinking underline, 4 steady
// underline, 5 blinking bar, 6 steady bar.
inline constexpr int SteadyBlock = 2, SteadyUnderline = 4, HighestCursorStyle = 6;
// The DECSCUSR sequence of a style: ESC [ n SP q.
std::string CursorStyleSequence(int style);

// How a terminal takes the cursor's shape.
enum class CursorFamily {
  NoStyles,  // no cursor shapes (the Linux console, screen): the cursor is only shown or hidden
  Rxvt,      // rxvt and urxvt: DECSCUSR, but no report of the style, and 0 is a blinking block there
  Xterm,     // xterm and the terminals that follow it (VTE, tmux, ...): DECSCUSR, 0 the user's own default
};
// The family from TERM, whether its terminal description has the cursor-style capability (Ss), and whether
// the terminal is a VTE one (VTE_VERSION is set), whose descriptions often lack it.
CursorFamily CursorFamilyOf(std::string_view term, bool hasStyleCapability, bool vte);

// Asks the style (DECRQSS " q"), then the primary device attributes, which every terminal answers: the second
// reply ends the wait without a timeout where the terminal does not report its cursor.
inline constexpr std::string_view CursorStyleQuery = "\x1bP$q q\x1b\\\x1b[c";
// How long a terminal that answers neither is waited for at start.
inline constexpr int CursorStyleReplyTimeoutMs = 300;

struct TerminalReplies {
  std::optional<int> cursorStyle;  // the style the terminal reported (1 to 6), if it did
  bool complete = false;           // the device attributes reply arrived: nothing more is coming
  std::string typed;               // bytes that belong to no reply: keys typed meanwhile, in order
};
// Takes apart what the terminal sent after the query: the status string reply (ESC P 1 $ r n SP q ESC \; older
// xterms say 0 where newer ones say 1, and 0 with no text is "not known"), the device attributes reply
// (ESC [ ? ... c), and everything else as typed bytes. A reply cut off at the end makes it incomplete.
TerminalReplies ParseTerminalReplies(std::string_view bytes);

// Waits until bytes can be read from the descriptor, at most `timeoutMs`; false when none came.
using WaitForInput = std::function<bool(int fd, int timeoutMs)>;
bool PollForInput(int fd, int timeoutMs);
// Reads the replies from the descriptor until they are complete or no byte has come for `timeoutMs`.
TerminalReplies ReadTerminalReplies(int fd, int timeoutMs, const WaitForInput& wait = PollForInput);

// The style that gives the terminal's cursor back: the one it reported, else its family's way to its own
// default (ESC [ 0 SP q in xterm and VTE, where it is the user's setting; the steady block of rxvt's default
// there); empty where the family has no styles.
std::string OwnCursorStyle(CursorFamily family, std::optional<int> reported);

}  // namespace sd
