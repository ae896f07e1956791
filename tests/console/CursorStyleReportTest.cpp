// The terminal's own cursor style: the replies to the start-up query taken apart (with keys typed meanwhile),
// reading them with a timeout that ends the wait where nothing answers, and the style each family of
// terminals gets back at the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "console/CursorStyleReport.h"

namespace sd::test {
namespace {

// xterm's replies: the status string, then the device attributes.
constexpr std::string_view XtermStyle = "\x1bP1$r4 q\x1b\\";
// This reply is the one that ends the exchange: once it has been read whole, the replies count as
// complete, with or without a style before it.
constexpr std::string_view XtermAttributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

TEST(CursorStyleReport, RepliesAreTakenApartAndTypedKeysKeptInOrder) {
  const struct {
    const char* what;
    std::string bytes;
    std::optional<int> style;
    bool complete;
    // Bytes that belong to no whole reply come back here in their order, and that includes a reply
    // cut off halfway. In the row with keys around the replies, "a", the Up sequence, "b" and Esc
    // "c" are left once both replies are taken out. Its literal is split before the "c" because
    // the hex escape would otherwise swallow that letter as a digit.
    std::string typed;
  } cases[] = {
      {"a style, then the attributes", std::string(XtermStyle) + std::string(XtermAttributes), 4, true, ""},
      {"the attributes alone: no style reported", "\x1b[?62;22c", std::nullopt, true, ""},
      {"a request the terminal does not know", "\x1bP0$r\x1b\\\x1b[?1;2c", std::nullopt, true, ""},
      {"an older xterm's 0 for a valid request", "\x1bP0$r2 q\x1b\\\x1b[?1;2c", 2, true, ""},
      {"the parameter left out is 0", "\x1bP1$r q\x1b\\\x1b[?1;2c", 0, true, ""},
      {"a style out of range is none", "\x1bP1$r9 q\x1b\\\x1b[?1;2c", std::nullopt, true, ""},
      {"another setting's reply is none", "\x1bP1$r0m\x1b\\\x1b[?1;2c", std::nullopt, true, ""},
      {"keys typed around the replies", "a\x1b[A" + std::string(XtermStyle) + "b" + std::string(XtermAttributes) +
       "\x1b" "c", 4, true, "a\x1b[Ab\x1b" "c"},
      {"cut off in the status string", "x" + std::string(XtermStyle.substr(0, 5)), std::nullopt, false,
       "x" + std::string(XtermStyle.substr(0, 5))},
      {"cut off in the attributes", std::string(XtermStyle) + "\x1b[?64;1", 4, false, "\x1b[?64;1"},
      {"nothing", "", std::nullopt, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TerminalReplies replies = ParseTerminalReplies(c.bytes);
    EXPECT_EQ(replies.cursorStyle, c.style);
    EXPECT_EQ(replies.complete, c.complete);
    EXPECT_EQ(replies.typed, c.typed);
  }
}

// A real descriptor for ReadTerminalReplies to read from. Both ends stay open until the
// destructor, so an emptied pipe looks like a silent terminal and not like the end of input.
class Pipe {
 public:
  // A constructor cannot use ASSERT_EQ, which returns from the function it stands in; write()
  // returns void and can.
  Pipe() { EXPECT_EQ(::pipe(ends_), 0); }
  ~Pipe() {
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  int in() const { return ends_[0]; }
  void write(std::string_view bytes) { ASSERT_EQ(::write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

 private:
  int ends_[2] = {-1, -1};
};

// A wait that never sleeps: bytes in the pipe are there at once, and no bytes is the timeout run out.
struct CountingWait {
  int waits = 0;
  int lastTimeoutMs = -1;
  bool operator()(int fd, int timeoutMs) {
    ++waits;
    lastTimeoutMs = timeoutMs;
    // The timeout asked for is only recorded. Polling with 0 answers at once, so the tests take no
    // real time however long the timeout is.
    return PollForInput(fd, 0);
  }
};

TEST(CursorStyleReport, ReadingEndsAtTheAttributesReply) {
  Pipe pipe;
  pipe.write(std::string(XtermStyle) + std::string(XtermAttributes));
  CountingWait wait;
  // std::ref hands over this very object; a copy would do the counting and leave `wait` at 0.
  const TerminalReplies replies = ReadTerminalReplies(pipe.in(), CursorStyleReplyTimeoutMs, std::ref(wait));
  EXPECT_EQ(replies.cursorStyle, 4);
  EXPECT_TRUE(replies.complete);
  // Both replies lie in the pipe together, so one wait brings them in, and the attributes end the
  // reading before a second wait that would time out.
  EXPECT_EQ(wait.waits, 1);
}

TEST(CursorStyleReport, ATerminalThatAnswersNothingIsWaitedForOnlyUntilTheTimeout) {
  Pipe pipe;
  pipe.write("q");  // a key typed at once, then nothing more
  CountingWait wait;
  const TerminalReplies replies = ReadTerminalReplies(pipe.in(), CursorStyleReplyTimeoutMs, std::ref(wait));
  EXPECT_FALSE(replies.cursorStyle);
  EXPECT_FALSE(replies.complete);
  EXPECT_EQ(replies.typed, "q");
  EXPECT_EQ(wait.waits, 2);  // the key, then the wait that timed out
  // The wait after the key is still given the whole timeout.
  EXPECT_EQ(wait.lastTimeoutMs, CursorStyleReplyTimeoutMs);
}

TEST(CursorStyleReport, EachFamilyGetsItsOwnCursorBack) {
  const struct {
    const char* what;
    std::string term;
    bool styleCapability;
    bool vte;
    std::optional<int> reported;
    // Either the capability or the VTE mark is enough for the Xterm family, as the row with
    // "xterm" and no capability shows. That family gets the reported number back, 4 as "\x1b[4 q",
    // or 0 where nothing was reported. The Rxvt row gets 2, and a family without styles gets an
    // empty string, so nothing is sent to it.
    CursorFamily family;
    std::string own;
  } cases[] = {
      {"xterm reporting an underline", "xterm-256color", true, false, 4, CursorFamily::Xterm, "\x1b[4 q"},
      {"xterm reporting nothing: its configured default", "xterm", true, false, std::nullopt, CursorFamily::Xterm,
       "\x1b[0 q"},
      {"VTE reporting nothing: the profile's shape", "xterm-256color", true, true, std::nullopt,
       CursorFamily::Xterm, "\x1b[0 q"},
      {"VTE whose entry lacks the capability", "xterm", false, true, std::nullopt, CursorFamily::Xterm, "\x1b[0 q"},
      {"urxvt: its steady block, not its blinking 0", "rxvt-unicode-256color", false, false, std::nullopt,
       CursorFamily::Rxvt, "\x1b[2 q"},
      {"the Linux console: no shapes", "linux", false, false, std::nullopt, CursorFamily::NoStyles, ""},
      {"screen: no shapes", "screen-256color", false, false, std::nullopt, CursorFamily::NoStyles, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CursorFamily family = CursorFamilyOf(c.term, c.styleCapability, c.vte);
    EXPECT_EQ(family, c.family);
    // The family just worked out is passed on, so each row checks the two functions together as a
    // chain.
    EXPECT_EQ(OwnCursorStyle(family, c.reported), c.own);
  }
}

}  // namespace
}  // namespace sd::test
