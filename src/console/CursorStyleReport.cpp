// Cursor styles: the families of terminals, the report of the style a terminal shows, and the style that gives
// its cursor back.
#include "console/CursorStyleReport.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace sd {
namespace {

constexpr char Escape = '\x1b';
constexpr std::string_view StringTerminator = "\x1b\\";
// Replies are a few dozen bytes; a terminal (or a typist) that sends more is no longer waited for.
constexpr std::size_t MostReplyBytes = 4096;

// The style in the text of a status string reply: "1$r2 q" (or "0$r2 q" from older xterms).
std::optional<int> StyleInStatusString(std::string_view text) {
  if (text.size() < 3 || (text[0] != '0' && text[0] != '1') || text.substr(1, 2) != "$r") return std::nullopt;
  text.remove_prefix(3);
  if (!text.ends_with(" q")) return std::nullopt;
  text.remove_suffix(2);
  if (text.empty()) return 0;  // "1$r q": the parameter left out is 0
  if (text.size() != 1 || text[0] < '0' || text[0] > '0' + HighestCursorStyle) return std::nullopt;
  return text[0] - '0';
}

}  // namespace

std::string CursorStyleSequence(int style) { return "\x1b[" + std::to_string(style) + " q"; }

CursorFamily CursorFamilyOf(std::string_view term, bool hasStyleCapability, bool vte) {
  if (term.starts_with("rxvt")) return CursorFamily::Rxvt;
  if (hasStyleCapability || vte || term.starts_with("vte")) return CursorFamily::Xterm;
  return CursorFamily::NoStyles;
}

TerminalReplies ParseTerminalReplies(std::string_view bytes) {
  TerminalReplies replies;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::string_view rest = bytes.substr(at);
    if (rest[0] != Escape || rest.size() < 2) {
      replies.typed += rest[0];
      ++at;
      continue;
    }
    if (rest[1] == 'P') {  // a device control string: the status string reply
      const std::size_t end = rest.find(StringTerminator, 2);
      if (end == std::string_view::npos) {
        replies.typed += rest;  // cut off: whatever it is, it is not complete
        return replies;
      }
      if (const std::optional<int> style = StyleInStatusString(rest.substr(2, end - 2))) replies.cursorStyle = style;
      at += end + StringTerminator.size();
      continue;
    }
    if (rest[1] == '[' && rest.size() >= 3 && rest[2] == '?') {  // ESC [ ? parameters final: a report
      std::size_t end = 3;
      while (end < rest.size() && ((rest[end] >= '0' && rest[end] <= '9') || rest[end] == ';')) ++end;
      if (end == rest.size()) {
        replies.typed += rest;
        return replies;
      }
      if (rest[end] == 'c') {
        replies.complete = true;
        at += end + 1;
        continue;
      }
    }
    replies.typed += rest[0];
    ++at;
  }
  return replies;
}

bool PollForInput(int fd, int timeoutMs) {
  pollfd watched{fd, POLLIN, 0};
  int ready;
  do ready = ::poll(&watched, 1, timeoutMs);
  while (ready < 0 && errno == EINTR);
  return ready > 0;
}

TerminalReplies ReadTerminalReplies(int fd, int timeoutMs, const WaitForInput& wait) {
  std::string bytes;
  while (bytes.size() < MostReplyBytes && wait(fd, timeoutMs)) {
    char piece[256];
    const ssize_t got = ::read(fd, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(piece, static_cast<std::size_t>(got));
    TerminalReplies replies = ParseTerminalReplies(bytes);
    if (replies.complete) return replies;
  }
  return ParseTerminalReplies(bytes);
}

std::string OwnCursorStyle(CursorFamily family, std::optional<int> reported) {
  switch (family) {
    case CursorFamily::NoStyles:
      return {};
    case CursorFamily::Rxvt:
      return CursorStyleSequence(reported.value_or(SteadyBlock));
    case CursorFamily::Xterm:
      return CursorStyleSequence(reported.value_or(0));
  }
  return {};
}

}  // namespace sd
