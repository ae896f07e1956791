// The ncursesw back end: presenting changed cells, reading and decoding keys, tones, hand-over to other
// programs, and preparing what restores the terminal when the program is killed or fails.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include "console/CursesTerminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "console/Cp437.h"
#include "console/TerminalHangUp.h"
#include "console/CursorStyleReport.h"
#include "console/DisplayText.h"
#include "console/Utf8.h"
#include "console/TerminalDescription.h"
#include "console/TerminalRestore.h"
#include "services/Clock.h"

namespace sd {
namespace {

// How long a key's later bytes are waited for once ncurses has handed over its first ones.
constexpr int FollowingBytesWaitMs = 5;

// A resize is told by SIGWINCH, which ncurses reports only while it reads: one signalled just before its read
// begins would go unseen until the next key. Every signal also puts a byte into this pipe, so a wait for a key
// is a wait for the keyboard or the pipe, and no resize is missed without waking the program for nothing. A
// hang-up wakes the wait through the same pipe.
int resizePipe[2] = {-1, -1};
struct sigaction resizeActionBefore {};

void OnResizeSignal(int signalNumber, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  if (resizePipe[1] >= 0) (void)!::write(resizePipe[1], "w", 1);
  errno = savedErrno;
  const struct sigaction& before = resizeActionBefore;
  if (before.sa_flags & SA_SIGINFO) {
    if (before.sa_sigaction != nullptr) before.sa_sigaction(signalNumber, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(signalNumber);
  }
}

// Once per process, after ncurses has installed its own handler, which ours passes each signal on to.
void WatchResizes() {
  if (resizePipe[0] >= 0) return;
  if (::pipe2(resizePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    resizePipe[0] = resizePipe[1] = -1;
    return;
  }
  struct sigaction action {};
  ::sigaction(SIGWINCH, nullptr, &resizeActionBefore);
  action.sa_sigaction = OnResizeSignal;
  action.sa_flags = SA_SIGINFO | (resizeActionBefore.sa_flags & SA_RESTART);
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGWINCH, &action, nullptr);
  WakeOnHangUp(resizePipe[1]);
}

void DrainResizePipe() {
  char bytes[64];
  while (::read(resizePipe[0], bytes, sizeof bytes) > 0) {
  }
}

bool HasCapability(const char* name) {
  const char* text = tigetstr(name);
  return text != nullptr && text != reinterpret_cast<char*>(-1) && *text != '\0';
}

std::string CannotDriveMessage() {
  const char* term = std::getenv("TERM");
  return std::string("Scroll-Desk cannot drive this terminal (TERM=") + (term ? term : "") + ")";
}

// A capability's text without padding marks ("$<5>"), which are delays for old hardware.
std::string WithoutPadding(const char* text) {
  std::string bytes;
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return bytes;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      if (const char* end = std::strchr(p, '>')) {
        p = end;
        continue;
      }
    }
    bytes.push_back(*p);
  }
  return bytes;
}

// The terminal's own strings for leaving the program's modes, for writing raw.
std::string RestoreBytes() {
  std::string bytes;
  for (const char* capability : {"rmkx", "sgr0", "cnorm", "rmcup"}) bytes += WithoutPadding(tigetstr(capability));
  // CAN first: a signal may cut ncurses off in the middle of an escape sequence, and CAN ends it.
  return "\x18" + bytes + std::string(KeyModesOff);
}

CursorFamily TerminalCursorFamily() {
  const char* term = std::getenv("TERM");
  return CursorFamilyOf(term != nullptr ? term : "", HasCapability("Ss"), std::getenv("VTE_VERSION") != nullptr);
}

// The terminal's cursor-style sequences: its terminfo entry's Ss where it has one, else the DECSCUSR sequence
// of its family. Steady underline for the thin cursor and a steady block, never blinking; the terminal's own
// style as it reported it, or as its family goes back to its default. None for terminals without styles.
CursorStyles TerminalCursorStyles(CursorFamily family, std::optional<int> reported) {
  if (family == CursorFamily::NoStyles) return {};
  CursorStyles styles{CursorStyleSequence(SteadyUnderline), CursorStyleSequence(SteadyBlock),
                      OwnCursorStyle(family, reported)};
  if (HasCapability("Ss")) {
    const char* style = tigetstr("Ss");
    styles.thin = WithoutPadding(tiparm(style, SteadyUnderline));
    styles.block = WithoutPadding(tiparm(style, SteadyBlock));
  }
  return styles;
}

// DOS colour index to curses colour: the bit order of red and blue differs; 8-15 are the bright ones.
int CursesColour(int dosColour) {
  static constexpr int Base[] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return Base[dosColour & 7] + ((dosColour & 8) ? 8 : 0);
}

// Where ncurses gives a terminfo key capability a key code (extended names such as kLFT5 get codes of
// their own per terminal).
int CapabilityKeyCode(const char* name) {
  const char* sequence = tigetstr(name);
  if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) return 0;
  const int code = key_defined(sequence);
  return code > 0 ? code : 0;
}

// Key codes handed to define_key for sequences this TERM's entry lacks; far above ncurses' own codes.
constexpr int FirstPrivateKeyCode = 0x3000;

constexpr int DefaultEscapeDelayMs = 25;
constexpr int LongestEscapeDelayMs = 1000;

// What a read, poll or ioctl of a terminal that has gone (hung up, its other side closed) fails with.
bool IsGoneTerminalError(int error) { return error == EIO || error == EBADF || error == ENXIO; }

// A wait woken by a readable keyboard from which nothing can be read, this many times in a row: the keyboard is
// at its end (a pseudo-terminal whose other side closed), and waiting on would wake at once for ever.
constexpr int MostEmptyReads = 8;

bool EnvironmentSays(const char* name, const char* value) {
  const char* setting = std::getenv(name);
  return setting != nullptr && std::strcmp(setting, value) == 0;
}

}  // namespace

int EscapeDelayMs(const char* setting) {
  if (setting == nullptr) return DefaultEscapeDelayMs;
  const std::string_view text(setting);
  // Digits alone, so "-1", "abc", " 5" and "5ms" are no setting; more than four digits are more than a second.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return DefaultEscapeDelayMs;
  const int value = std::stoi(std::string(text));
  return value <= LongestEscapeDelayMs ? value : DefaultEscapeDelayMs;
}

bool StdioIsTerminal() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

CursesTerminal::CursesTerminal() {
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  KeepShellModes();

  // Asked of the terminal description alone first: a newterm that fails keeps what it allocated for good, and
  // one that succeeds has already taken the terminal over.
  if (!CanDriveTerminal()) throw std::runtime_error(CannotDriveMessage());
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) throw std::runtime_error(CannotDriveMessage());
  set_term(screen_);
  raw();
  noecho();
  nonl();  // Enter arrives as 13, Ctrl-J as 10
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  typeahead(-1);  // no peeking at the keyboard while drawing: it costs a poll every few lines
  scrollok(stdscr, FALSE);
  escapeDelayMs_ = EscapeDelayMs(std::getenv("ESCDELAY"));
  set_escdelay(escapeDelayMs_);

  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 16 * 8) {
      colourMode_ = ColourMode::Sixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
      colourMode_ = ColourMode::Eight;
    }
  }
  if (colourMode_ != ColourMode::Mono) {
    // Pair 0 serves black on black, painted in those colours rather than the terminal's own: cells are
    // pairs foreground + colours x background, and a window larger than 80x25 is black around the screen.
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    pairReady_.set(0);
    // Every pair at once, in ascending order: ncurses loses entries of its table of pairs when they are made
    // in another order (they are never freed), and the program would end with a leak.
    const int colours = colourMode_ == ColourMode::Sixteen ? 16 : 8;
    for (int pair = 1; pair < colours * 8; ++pair) pairFor(pair % colours, pair / colours);
  }

  learnKeys();
  WatchResizes();
  quiet_ = EnvironmentSays("SCROLLDESK_QUIET", "1");
  const char* term = std::getenv("TERM");
  consoleTones_ = term != nullptr && std::strncmp(term, "linux", 5) == 0 && ::ioctl(STDOUT_FILENO, KDMKTONE, 0) == 0;

  // A terminal that can report its cursor's style is asked before anything reads the keyboard; keys typed
  // meanwhile are kept for the program.
  cursorFamily_ = TerminalCursorFamily();
  std::optional<int> reportedStyle;
  if (cursorFamily_ == CursorFamily::Xterm) {
    WriteToTerminal(CursorStyleQuery);
    TerminalReplies replies = ReadTerminalReplies(STDIN_FILENO, CursorStyleReplyTimeoutMs);
    reportedStyle = replies.cursorStyle;
    pendingBytes_ = std::move(replies.typed);
  }
  SetCursorStyles(TerminalCursorStyles(cursorFamily_, reportedStyle));
  ArmTerminalRestore(RestoreBytes());

  erase();
  wnoutrefresh(stdscr);
  doupdate();
  WriteToTerminal(KeyModesOn);
  tooSmall_ = LINES < ScreenRows || COLS < ScreenColumns;
  if (tooSmall_) showSizeNotice();
}

CursesTerminal::~CursesTerminal() {
  shutdown();
  if (screen_ != nullptr) delscreen(screen_);
}

void CursesTerminal::learnKeys() {
  keys_ = CursesKeyTable(CapabilityKeyCode);
  int code = FirstPrivateKeyCode;
  for (const std::string& sequence : SequencesToTeachCurses()) {
    if (key_defined(sequence.c_str()) != 0) continue;  // known already, or in conflict with a longer key
    const DecodedKey decoded = DecodeKeyBytes(sequence, false);
    if (decoded.status != DecodeStatus::Key) continue;
    if (define_key(sequence.c_str(), code) == OK) keys_.bind(code++, decoded.key);
  }
}

// The DOS key of an ncurses key code. Codes the table does not know (extended capabilities of this TERM
// with names of their own, such as kcbt2 of the Linux console) are decoded from the sequence bound to them.
Key CursesTerminal::translateCode(int code) {
  Key key = keys_.translate(code);
  if (!key.empty()) return key;
  if (char* sequence = keybound(code, 0)) {
    key = DecodeKeyBytes(sequence, false).key;
    std::free(sequence);
    if (!key.empty()) keys_.bind(code, key);
  }
  return key;
}

// ---- Presenting ----

void CursesTerminal::present(const Screen& screen) {
  if (ended_ || suspended_ || tooSmall_) {
    last_ = screen;  // drawn whole once the terminal is back
    return;
  }
  // last_ holds the cells as they are on the terminal: only the cells that changed are drawn and copied.
  bool changed = fullRedraw_;
  for (int row = 1; row <= ScreenRows; ++row) {
    const int first = Screen::Index(row, 1);
    // Most rows are as they were; one comparison of the whole row passes over each of them.
    if (!fullRedraw_ && std::memcmp(&screen.image[first], &last_.image[first], ScreenColumns * sizeof(Cell)) == 0)
      continue;
    for (int column = 1; column <= ScreenColumns; ++column) {
      const int at = first + column - 1;
      const Cell& cell = screen.image[at];
      if (!fullRedraw_ && last_.image[at] == cell) continue;
      changed = true;
      // The right half of a wide character is drawn with its left half.
      if (cell.half != CellHalf::Right) drawCell(row - 1, column - 1, cell);
      last_.image[at] = cell;
    }
  }
  last_.foreground = screen.foreground;
  last_.background = screen.background;
  last_.cursor = screen.cursor;
  if (fullRedraw_) clearok(curscr, TRUE);
  fullRedraw_ = false;

  const Cursor& cursor = screen.cursor;
  // A first scan line of 32 or more is the BIOS way of switching the cursor off.
  int visibility = 0;
  if (cursor.visible && cursor.firstScanLine < 32 && Screen::Inside(cursor.row, cursor.column)) {
    // A cursor reaching up into the upper half of the cell is a block: ncurses' "very visible" cursor.
    visibility = cursor.firstScanLine < 5 ? 2 : 1;
    if (cursor.row - 1 != getcury(stdscr) || cursor.column - 1 != getcurx(stdscr)) changed = true;
    wmove(stdscr, cursor.row - 1, cursor.column - 1);
  }
  if (visibility != cursorVisibility_) changed = true;
  if (!changed) return;  // an idle poll loop presents the same screen over and over
  setCursorVisibility(visibility);
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::drawCell(int row, int column, const Cell& cell) {
  const std::uint8_t attribute = cell.attribute;
  const int foreground = AttributeForeground(attribute), background = AttributeBackground(attribute);
  attr_t attributes = AttributeBlinks(attribute) ? A_BLINK : A_NORMAL;
  int pair = 0;
  switch (colourMode_) {
    case ColourMode::Sixteen:
      pair = pairFor(foreground, background);
      break;
    case ColourMode::Eight:
      if (foreground & 8) attributes |= A_BOLD;
      pair = pairFor(foreground & 7, background);
      break;
    case ColourMode::Mono:
      if (background != 0) attributes |= A_REVERSE;
      if (foreground & 8) attributes |= A_BOLD;
      break;
  }
  const int columns = cell.half == CellHalf::Left ? 2 : 1;
  wchar_t text[MarksPerCell + 2] = {};
  bool whole = columns == 1;  // drawn as one character across its cells
  if (foreground == background) {
    // Text in its own background colour cannot be seen, whatever the terminal makes of bold or reverse.
    text[0] = L' ';
  } else if (!utf8_) {
    const std::optional<std::uint8_t> byte = Cp437ByteOfGlyph(cell.character);
    text[0] = byte ? static_cast<wchar_t>(Cp437AsciiFallback(*byte)) : L'?';
  } else {
    // What the C library does not give the width of the cell would move everything behind it on the
    // terminal: it shows as a replacement, and marks it does not take as combining are left out.
    text[0] = static_cast<wchar_t>(cell.character);
    if (cell.character >= 0x7F) whole = ::wcwidth(text[0]) == columns;
    if (!whole) text[0] = static_cast<wchar_t>(ReplacementCharacter);
    int length = 1;
    for (const char16_t mark : cell.marks) {
      if (mark == 0 || !whole) break;
      if (::wcwidth(mark) == 0) text[length++] = static_cast<wchar_t>(mark);
    }
  }
  cchar_t shown;
  if (whole) {
    if (setcchar(&shown, text, attributes, 0, &pair) != OK) {
      text[1] = L'\0';  // marks ncurses refuses: the character alone
      setcchar(&shown, text, attributes, 0, &pair);
    }
    mvwadd_wch(stdscr, row, column, &shown);  // the bottom-right cell reports ERR (no room to advance) but is set
    return;
  }
  // A space, or a character not drawn as one: its first cell shows what stands for it, a second a space.
  for (int i = 0; i < columns; ++i) {
    const wchar_t one[2] = {i == 0 ? text[0] : L' ', L'\0'};
    setcchar(&shown, one, attributes, 0, &pair);
    mvwadd_wch(stdscr, row, column + i, &shown);
  }
}

int CursesTerminal::pairFor(int foreground, int background) {
  const int colours = colourMode_ == ColourMode::Sixteen ? 16 : 8;
  const int pair = foreground + colours * background;
  if (!pairReady_.test(pair)) {
    init_extended_pair(pair, CursesColour(foreground), CursesColour(background));
    pairReady_.set(pair);
  }
  return pair;
}

void CursesTerminal::setCursorVisibility(int visibility) {
  if (visibility == cursorVisibility_) return;
  if (cursorFamily_ != CursorFamily::NoStyles) {
    // The shape comes from the style; the "very visible" cursor (cvvis) would make it blink.
    curs_set(visibility == 0 ? 0 : 1);
  } else if (curs_set(visibility) == ERR && visibility == 2) {
    curs_set(1);  // terminals without a "very visible" cursor keep the normal one
  }
  if (visibility != 0) ShowCursorStyle(visibility == 2 ? BlockCursor : ThinCursor);
  cursorVisibility_ = visibility;
}

void CursesTerminal::showSizeNotice() {
  erase();
  setCursorVisibility(0);
  int pair = colourMode_ == ColourMode::Mono ? 0 : pairFor(7, 0);
  wattr_set(stdscr, A_NORMAL, 0, &pair);
  char notice[128];
  std::snprintf(notice, sizeof notice, "Scroll-Desk needs a terminal of at least %d x %d; this one is %d x %d.",
                ScreenColumns, ScreenRows, COLS, LINES);
  // One line where it fits; a narrow window gets it wrapped at spaces.
  int row = 0, column = 0;
  for (const char* word = notice; *word != '\0' && row < LINES;) {
    const int length = static_cast<int>(std::strcspn(word, " "));
    if (column > 0 && column + 1 + length > COLS) ++row, column = 0;
    if (column > 0) mvwaddch(stdscr, row, column++, ' ');
    mvwaddnstr(stdscr, row, column, word, std::min(length, COLS));
    column += length;
    word += length;
    while (*word == ' ') ++word;
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::handleResize() {
  tooSmall_ = LINES < ScreenRows || COLS < ScreenColumns;
  if (tooSmall_) {
    pendingBytes_.clear();
    pendingCode_.reset();
    showSizeNotice();
    return;
  }
  erase();
  fullRedraw_ = true;
  cursorVisibility_ = -1;
  present(last_);
}

// ---- Keys ----

CursesTerminal::Input CursesTerminal::readInput(int timeoutMs) {
  // A resize signalled while the program was busy, outside ncurses' read, is not reported by it; the size is
  // looked at here before every wait.
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
    if (IsGoneTerminalError(errno)) return {Input::Gone, 0};
  } else if (size.ws_row > 0 && size.ws_col > 0 && (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
    return {Input::Resize, 0};
  }
  // What ncurses holds already comes first; then the wait, for a key's bytes, a resize or a hang-up.
  wint_t c = 0;
  wtimeout(stdscr, 0);
  int result = wget_wch(stdscr, &c);
  if (result == ERR) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {resizePipe[0], POLLIN, 0}};  // poll skips a pipe of -1
    const int ready = ::poll(watched, 2, timeoutMs);
    if (ready < 0) return {errno == EINTR ? Input::Timeout : Input::Gone, 0};
    if (watched[1].revents & POLLIN) {
      DrainResizePipe();
      return readInput(0);  // the size is looked at first; a key that came with it is taken too
    }
    if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return {Input::Gone, 0};
    if (ready == 0) {
      emptyReads_ = 0;
      return {Input::Timeout, 0};
    }
    errno = 0;
    result = wget_wch(stdscr, &c);
    if (result == ERR) {
      // Readable, and nothing read: the keyboard's end or a failed read, unless a key's first bytes came alone.
      if (IsGoneTerminalError(errno) || ++emptyReads_ >= MostEmptyReads) return {Input::Gone, 0};
      return {Input::Timeout, 0};
    }
  }
  emptyReads_ = 0;
  if (result == KEY_CODE_YES) {
    if (c == KEY_RESIZE) return {Input::Resize, 0};
    return {Input::CursesKey, static_cast<int>(c)};
  }
  return {Input::Character, static_cast<int>(c)};
}

void CursesTerminal::appendCharacter(int codePoint) {
  // ncurses has decoded the locale's multibyte text; the decoder takes it as UTF-8 again.
  AppendUtf8(pendingBytes_, static_cast<char32_t>(codePoint));
}

// Decodes the pending bytes into one key, reading more within the escape delay while a sequence is open.
// Returns an empty key when the bytes were no key of the program.
Key CursesTerminal::takePendingKey() {
  for (;;) {
    DecodedKey decoded = DecodeKeyBytes(pendingBytes_, true);
    // A paste is read on to its end while its bytes keep coming, looking at the tail only: a long paste costs
    // one pass over its bytes.
    while (decoded.status == DecodeStatus::NeedMore && pendingBytes_.starts_with(PasteStart)) {
      const Input input = readInput(FollowingBytesWaitMs);
      if (input.kind != Input::Character) {
        if (input.kind == Input::CursesKey) pendingCode_ = input.value;
        if (input.kind == Input::Gone) throw TerminalHangUp{TakeGoneTerminal()};
        decoded = DecodeKeyBytes(pendingBytes_, false);
        break;
      }
      appendCharacter(input.value);
      if (pendingBytes_.ends_with(PasteEnd)) decoded = DecodeKeyBytes(pendingBytes_, false);
    }
    if (decoded.status == DecodeStatus::NeedMore) {
      // ncurses has waited its escape delay for the bytes after an ESC already: what belongs to the key is
      // there by now, so a short look suffices, and a lone Esc is answered after one delay, not two.
      const Input input = readInput(std::min(escapeDelayMs_, FollowingBytesWaitMs));
      if (input.kind == Input::Character) {
        appendCharacter(input.value);
        continue;
      }
      if (input.kind == Input::CursesKey) {
        if (pendingBytes_.size() == 1 && pendingBytes_[0] == '\x1b') {
          // ESC, then a key that ncurses decoded: that key with Alt (Alt-F1 in rxvt).
          Key alt = WithAlt(translateCode(input.value));
          if (!alt.empty()) {
            pendingBytes_.clear();
            return alt;
          }
        }
        pendingCode_ = input.value;
      } else if (input.kind == Input::Resize) {
        handleResize();
        if (tooSmall_) return {};
      } else if (input.kind == Input::Gone) {
        throw TerminalHangUp{TakeGoneTerminal()};
      }
      decoded = DecodeKeyBytes(pendingBytes_, false);
    }
    pendingBytes_.erase(0, decoded.consumed);
    return decoded.key;
  }
}

Key CursesTerminal::readKey(int timeoutMs) {
  if (const int signalNumber = HangUpToTake()) throw TerminalHangUp{signalNumber};
  if (ended_ || suspended_) {
    // No keyboard now; a caller that polls anyway must not spin.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs < 0 ? 100 : timeoutMs));
    return {};
  }
  using SteadyClock = std::chrono::steady_clock;
  const auto started = SteadyClock::now();
  // A busy loop polls once per verse it walks: asking the terminal each time would cost more than the work.
  // A look that finds nothing stands for the next millisecond, so a key is still seen within one.
  if (timeoutMs == 0 && pendingBytes_.empty() && !pendingCode_ && started - lastEmptyPoll_ < EmptyPollValidFor)
    return {};
  const auto deadline = started + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    if (!pendingBytes_.empty()) {
      Key key = takePendingKey();
      if (!key.empty()) return key;
      continue;
    }
    if (pendingCode_) {
      Key key = translateCode(*pendingCode_);
      pendingCode_.reset();
      if (!key.empty()) return key;
      continue;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
      wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    const Input input = readInput(wait);
    if (const int signalNumber = HangUpToTake()) throw TerminalHangUp{signalNumber};
    switch (input.kind) {
      case Input::Gone:
        throw TerminalHangUp{TakeGoneTerminal()};
      case Input::Timeout:
        // A timed read returns once all its time has passed (a wake for nothing waits on); an untimed one
        // waits on.
        if (timeoutMs == 0) lastEmptyPoll_ = SteadyClock::now();
        if (timeoutMs >= 0 && SteadyClock::now() >= deadline) return {};
        break;
      case Input::Resize:
        handleResize();
        break;
      case Input::CursesKey:
        if (!tooSmall_) {
          Key key = translateCode(input.value);
          if (!key.empty()) return key;
        }
        break;
      case Input::Character:
        if (!tooSmall_) appendCharacter(input.value);  // while the window is too small, keys are ignored
        break;
    }
  }
}

void CursesTerminal::discardTypeAhead() {
  if (ended_ || suspended_) return;
  flushinp();
  pendingBytes_.clear();
  pendingCode_.reset();
}

// ---- Sound ----

void CursesTerminal::sound(const std::vector<Tone>& tones) {
  if (quiet_ || tones.empty() || ended_ || suspended_) return;
  if (!consoleTones_) {
    beep();
    return;
  }
  // The Linux console plays the real frequencies; each tone lasts its length before the next starts.
  for (const Tone& tone : tones) {
    const double ms = tone.ticks * 1000.0 / TicksPerSecond;
    const int length = std::clamp(static_cast<int>(ms + 0.5), 1, 0xFFFF);
    if (tone.hertz >= 20 && tone.hertz <= 20000) {
      ::ioctl(STDOUT_FILENO, KDMKTONE, (length << 16) | (1193180 / tone.hertz));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(length));
  }
}

// ---- Hand-over and restoring ----

void CursesTerminal::suspend() {
  if (ended_ || suspended_) return;
  DisarmTerminalRestore();  // the terminal is the other program's now
  def_prog_mode();
  curs_set(1);
  endwin();
  WriteToTerminal(KeyModesOff);
  ShowCursorStyle(OwnCursor);
  suspended_ = true;
}

void CursesTerminal::resume() {
  if (ended_ || !suspended_) return;
  suspended_ = false;
  WriteToTerminal(KeyModesOn);
  reset_prog_mode();
  RearmTerminalRestore();
  pendingBytes_.clear();
  pendingCode_.reset();
  cursorVisibility_ = -1;
  fullRedraw_ = true;
  tooSmall_ = LINES < ScreenRows || COLS < ScreenColumns;
  if (tooSmall_) {
    showSizeNotice();
  } else {
    present(last_);
  }
}

void CursesTerminal::handOverForExec(const TextAt& notice) {
  suspend();
  if (!suspended_ || notice.text.empty()) return;
  // The normal screen, cleared, with the notice where it stood on the program's screen.
  std::string bytes = WithoutPadding(tigetstr("clear"));
  const char* address = tigetstr("cup");
  if (address != nullptr && address != reinterpret_cast<char*>(-1))
    bytes += WithoutPadding(tiparm(address, notice.row - 1, notice.column - 1));
  bytes += WithoutPadding(tigetstr("bold"));
  for (const char c : notice.text) bytes.push_back(c >= 0x20 && c < 0x7F ? c : ' ');
  bytes += WithoutPadding(tigetstr("sgr0"));
  WriteToTerminal(bytes);
}

void CursesTerminal::shutdown() {
  if (ended_) return;
  ended_ = true;
  DisarmTerminalRestore();
  if (!suspended_) {
    curs_set(1);
    endwin();
    WriteToTerminal(KeyModesOff);
    ShowCursorStyle(OwnCursor);
  }
  suspended_ = false;
}

}  // namespace sd
