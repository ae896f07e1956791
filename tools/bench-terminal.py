#!/usr/bin/env python3
"""Times what a user waits for at a real terminal: the built program runs in an 80x25 pseudo-terminal.

  tools/bench-terminal.py [BUILD_DIR]     (the desk is $SCROLLDESK_BENCH_DESK, else desk/ of the source tree)

- a lone Esc on the Search menu until the quit question shows (the escape delay is ESCDELAY, default 25 ms);
- Enter on the search string "love" over books 1-66, the display off, until "SEARCH IS COMPLETED" shows;
- a letter typed in the editor until its echo arrives (the whole screen presented after a key).
The desk's SEARCH.CFG is not touched: the program runs in a copy of the desk with the display and sound off.
Medians of repeated tries are printed; compare them with `scroll-desk --search 1-66 love` timed by hyperfine.
"""
import os, pty, select, shutil, statistics, struct, sys, tempfile, time, fcntl, termios

source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(source, "build"))
program = os.path.join(build, "scroll-desk")
desk = os.environ.get("SCROLLDESK_BENCH_DESK", os.path.join(source, "desk"))


def settings_file():
    # Colours of scheme 1 and the external command; then case 4, sound 0, display 1 (off), port LPT1.
    zones = lambda values: "".join((" %d " % v).ljust(14) for v in values)
    line1 = zones([7, 0, 15, 0, 2, 0, 10, 8, 0, 219]) + "Custom\r\n"
    return line1 + zones([4, 0, 1]) + "LPT1\r\n"


class Session:
    def __init__(self, directory, arguments=("X",)):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(directory)
            os.environ["TERM"] = "xterm-256color"
            os.environ["LC_ALL"] = "C.UTF-8"
            os.execv(program, [program, *arguments])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.output = b""

    def wait_for(self, text, seconds=5.0):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.001)
            if ready:
                self.output += os.read(self.fd, 65536)
                if text in self.output:
                    return time.monotonic()
        raise RuntimeError("no %r on the screen" % text)

    def settle(self):
        time.sleep(0.1)
        ready, _, _ = select.select([self.fd], [], [], 0)
        if ready:
            os.read(self.fd, 65536)
        self.output = b""

    def send(self, data):
        os.write(self.fd, data)
        return time.monotonic()


def main():
    if not os.path.exists(os.path.join(desk, "BOOK66")):
        sys.exit("bench-terminal.py: no book files in %s; set SCROLLDESK_BENCH_DESK" % desk)
    with tempfile.TemporaryDirectory() as directory:
        for n in range(1, 67):
            shutil.copy(os.path.join(desk, "BOOK%02d" % n), directory)
        with open(os.path.join(directory, "SEARCH.CFG"), "w", newline="") as f:
            f.write(settings_file())
        session = Session(directory)
        session.wait_for(b"Word/Phrase")
        session.settle()
        escape, search = [], []
        for _ in range(15):
            sent = session.send(b"\x1b")
            escape.append(session.wait_for(b"quit") - sent)
            session.settle()
            session.send(b"n")
            session.settle()
        for _ in range(9):
            session.send(b"\x1b[21~")
            session.wait_for(b"search:")
            session.settle()
            session.send(b"1-66\r")
            session.wait_for(b"String:")
            session.settle()
            sent = session.send(b"love\r")
            search.append(session.wait_for(b"COMPLETED") - sent)
            session.settle()
            session.send(b" ")
            session.settle()
        session.send(b"\x1b")
        session.settle()
        session.send(b"y")
        os.waitpid(session.pid, 0)

        # The editor from the title screen's program menu; each letter typed is echoed by one present.
        session = Session(directory, ())
        session.wait_for(b"Editor")
        session.settle()
        session.send(b"2")
        session.wait_for(b"Scroll-Desk Editor")
        session.settle()
        echo = []
        for n in range(40):
            letter = b"qwxz"[n % 4:n % 4 + 1]
            sent = session.send(letter)
            echo.append(session.wait_for(letter) - sent)
            session.settle()
        session.send(b"\x1b")
        session.wait_for(b"EXIT")
        session.settle()
        session.send(b"y")
        session.wait_for(b"Word/Phrase")
        session.settle()
        session.send(b"\x1b")
        session.settle()
        session.send(b"y")
        os.waitpid(session.pid, 0)
    print("lone Esc to the quit question:        median %5.1f ms (%d tries)" % (statistics.median(escape) * 1000, len(escape)))
    print("Enter on love 1-66 to the result screen: median %5.1f ms (%d tries)" % (statistics.median(search) * 1000, len(search)))
    print("a letter typed in the editor to its echo: median %5.2f ms (%d tries)" % (statistics.median(echo) * 1000, len(echo)))


main()
