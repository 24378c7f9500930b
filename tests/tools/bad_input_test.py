#!/usr/bin/env python3
"""quorvane-keys on input and output that go wrong, as scripts and terminals meet them.

    bad_input_test.py QUORVANE_KEYS VERSION

Each row runs the program once: its arguments, where standard input and output come from,
the exit status, the message on standard error (a pattern) and, where it matters, standard
output. Every message is one line of printable text. Rows fed endless input also have their
peak memory measured against the program's own on empty input.
"""

import os
import re
import resource
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from input_forms import FORMS  # noqa: E402

KEYS, VERSION = sys.argv[1], sys.argv[2]
# Memory an endless input may add to what the program takes on empty input.
MEMORY_ALLOWANCE_KIB = 8 * 1024
# A hang guard only: every row ends at once when the program is right.
TIMEOUT_S = 20

OK, IO_ERROR, UNKNOWN = 0, 1, 2


# Where standard input comes from: bytes, a path, an endless stream, or nothing at all.
class Endless:
    def __init__(self, chunk):
        self.chunk = chunk


class Path:
    def __init__(self, path):
        self.path = path


class SlowNonBlocking:
    """A pipe set non-blocking, written a line at a time with pauses: reads find it empty."""
    def __init__(self, data):
        self.data = data


CLOSED = object()

# Where standard output goes; None is a pipe read by the test.
FULL = "full"            # /dev/full: every write fails with ENOSPC
BROKEN_PIPE = "broken"   # a pipe nobody reads, SIGPIPE ignored as script runners often do
FILE_64K = "file64k"     # a file that may not grow past 64 KiB (RLIMIT_FSIZE, SIGXFSZ ignored)
SLOW_NONBLOCKING = "slow"  # a pipe set non-blocking, as some parents leave it, read slowly

# About 1.3 MB of output: "1" adds a digit to the display up to 24, then C/AC starts again.
MANY_PRESSES = ["1"] * 24 + ["C/AC"]
MANY_DISPLAYS = "".join("1" * n + "\n" for n in range(1, 25)) + "\n"

MESSAGE = r"^quorvane-keys: "
UNKNOWN_SUFFIX = r" names no button \(try --help\)$"

# name, arguments, standard input, standard output, status, stderr pattern, expected stdout
ROWS = [
    # Output that is lost is an error, the final flush at exit included.
    ("output to /dev/full", ["1"], None, FULL, IO_ERROR,
     MESSAGE + "write error: No space left on device$", None),
    ("help to /dev/full", ["--help"], None, FULL, IO_ERROR, "write error: No space left", None),
    ("standard input mode to /dev/full", [], b"1\n2\n", FULL, IO_ERROR, "No space left", None),
    ("standard output closed", ["1"], None, CLOSED, IO_ERROR, "write error: Bad file descriptor$",
     None),
    ("broken pipe, SIGPIPE ignored", ["1"] * 1000, None, BROKEN_PIPE, IO_ERROR,
     "write error: Broken pipe$", None),
    ("output cut short at 64 KiB", MANY_PRESSES * 2000, None, FILE_64K, IO_ERROR,
     "write error: File too large$", None),
    # The last line without its newline is pressed and printed, and its output flushed: an error
    # there is reported too.
    ("last line without a newline", [], b"7\n+\n8", None, OK, "", "7\n7\n8\n"),
    ("last line without a newline to /dev/full", [], b"7", FULL, IO_ERROR, "No space left", None),
    # A full non-blocking pipe is waited on, not an error: every line arrives.
    ("non-blocking output, slow reader", MANY_PRESSES * 2000, None, SLOW_NONBLOCKING, OK, "",
     MANY_DISPLAYS * 2000),
    ("non-blocking input, slow writer", [], SlowNonBlocking(b"1\n+\n2\n=\n"), None, OK, "",
     "1\n1\n2\n3\n"),
    ("non-blocking output, slow reader, standard input", [],
     ("\n".join(MANY_PRESSES * 2000) + "\n").encode(), SLOW_NONBLOCKING, OK, "",
     MANY_DISPLAYS * 2000),
    # Read errors are not the end of the input.
    ("standard input a directory", [], Path("/"), None, IO_ERROR,
     MESSAGE + "read error: Is a directory$", ""),
    ("standard input closed", [], CLOSED, None, IO_ERROR, "read error: Bad file descriptor$", ""),
    # Endless lines are given up early, with a short message and little memory.
    ("endless NUL bytes", [], Path("/dev/zero"), None, UNKNOWN,
     MESSAGE + r'line 1: "(\\x00){40}"\.\.\.' + UNKNOWN_SUFFIX, ""),
    ("endless digits without a newline", [], Endless(b"1" * 65536), None, UNKNOWN,
     r'line 1: "1{40}"\.\.\.' + UNKNOWN_SUFFIX, ""),
    ("endless line after presses", [], Endless(b"7\n+\n" + b"x" * 65536), None, UNKNOWN,
     r'line 3: "x{40}"\.\.\.', "7\n7\n"),
    ("a press, many blanks, a digit", [], b"7" + b" " * 1000 + b"8\n", None, UNKNOWN,
     r'line 1: "7 {39}"\.\.\.', ""),
    # A press shown as it can be read: escapes for control bytes and invalid UTF-8, a line number.
    ("NUL in a line", [], b"2\0\n", None, UNKNOWN, MESSAGE + r'line 1: "2\\x00"' + UNKNOWN_SUFFIX, ""),
    ("line number counts blank lines", [], b"1\n\n+\n\nnope\n2\n", None, UNKNOWN,
     r'^quorvane-keys: line 5: "nope"', "1\n1\n"),
    ("terminal title escape", [], b"\x1b]0;owned\x07\n", None, UNKNOWN,
     r'line 1: "\\x1b\]0;owned\\x07"', ""),
    ("clear-screen escape as an argument", ["\x1b[2J"], None, None, UNKNOWN,
     r'^quorvane-keys: "\\x1b\[2J"' + UNKNOWN_SUFFIX, ""),
    ("C1 control, invalid UTF-8, valid UTF-8", [os.fsdecode(b"\xc2\x9b\xff\xc3\xa9")], None, None,
     UNKNOWN, r'"\\xc2\\x9b\\xff\xe9"', ""),
    ("quote and backslash", ['say "\\"'], None, None, UNKNOWN, r'"say \\"\\\\\\""', ""),
    ("CR inside a line", [], b"Show\rHex\n", None, UNKNOWN, r'"Show\\x0dHex"', ""),
    ("a 100 kB argument is cut", ["9" * 100_000], None, None, UNKNOWN,
     r'^quorvane-keys: "9{40}"\.\.\.' + UNKNOWN_SUFFIX, ""),
    ("an argument of 40 bytes is shown whole", ["S" * 40], None, None, UNKNOWN,
     r'^quorvane-keys: "S{40}"' + UNKNOWN_SUFFIX, ""),
    ("an argument of 41 bytes is cut", ["S" * 41], None, None, UNKNOWN,
     r'^quorvane-keys: "S{40}"\.\.\.' + UNKNOWN_SUFFIX, ""),
    ("cut between the bytes of a character", ["x" + "é" * 40], None, None, UNKNOWN,
     r'"x(é){19}"\.\.\.' + UNKNOWN_SUFFIX, ""),
    ("a line of 41 bytes", [], b"S" * 41 + b"\n", None, UNKNOWN, r'"S{40}"\.\.\.', ""),
    ("a line of 40 bytes is shown whole", [], b"S" * 40 + b"\n", None, UNKNOWN, r'"S{40}" names', ""),
    ("blanks around a press do not count", [], b"2\n" + b" " * 100 + b"Show Hex" + b"\t" * 100 + b"\r\n",
     None, OK, "", "2\n2\n"),
    # Options, and every other word a press.
    ("-h", ["-h"], None, None, OK, "", re.compile(r"^usage: quorvane-keys .*exit status:", re.S)),
    ("--help after presses", ["1", "--help"], None, None, OK, "", re.compile(r"^usage: ")),
    ("--version", ["--version"], None, None, OK, "", f"quorvane-keys {VERSION}\n"),
    ("-- ends the options", ["--", "5", "-", "3", "="], None, None, OK, "", "5\n5\n3\n2\n"),
    ("-- then --help is a press", ["--", "--help"], None, None, UNKNOWN, r'"--help"' + UNKNOWN_SUFFIX,
     ""),
    ("an unknown option is a press", ["--bogus"], None, None, UNKNOWN, r'^quorvane-keys: "--bogus"',
     ""),
    ("- and +/- are presses", ["4", "+/-", "-", "1", "="], None, None, OK, "", "4\n-4\n-4\n1\n-5\n"),
    ("-- alone reads standard input", ["--"], b"6\n", None, OK, "", "6\n"),
]
# The forms a file of presses comes in (a byte-order mark, UTF-16), as on Windows.
ROWS += [(name, [], stdin, None, status, err, out) for name, stdin, status, err, out in FORMS]


# How a press's bytes are shown in the message: valid UTF-8 as it is (the first and last
# character of each length, either side of the surrogates), everything else as escapes, byte by
# byte: overlong forms, surrogates, code points beyond U+10FFFF, DEL and the C1 controls.
SHOWN = [
    ("U+00A0, the first after the C1 controls", b"\xc2\xa0", None),
    ("U+07FF", b"\xdf\xbf", None),
    ("U+0800", b"\xe0\xa0\x80", None),
    ("U+D7FF", b"\xed\x9f\xbf", None),
    ("U+E000", b"\xee\x80\x80", None),
    ("U+FFFF", b"\xef\xbf\xbf", None),
    ("U+10000", b"\xf0\x90\x80\x80", None),
    ("U+10FFFF", b"\xf4\x8f\xbf\xbf", None),
    ("overlong 2-byte NUL", b"\xc0\x80", r"\\xc0\\x80"),
    ("overlong 2-byte slash", b"\xc1\xaf", r"\\xc1\\xaf"),
    ("overlong 3-byte", b"\xe0\x9f\xbf", r"\\xe0\\x9f\\xbf"),
    ("overlong 4-byte", b"\xf0\x8f\xbf\xbf", r"\\xf0\\x8f\\xbf\\xbf"),
    ("surrogate U+D800", b"\xed\xa0\x80", r"\\xed\\xa0\\x80"),
    ("surrogate U+DFFF", b"\xed\xbf\xbf", r"\\xed\\xbf\\xbf"),
    ("U+110000", b"\xf4\x90\x80\x80", r"\\xf4\\x90\\x80\\x80"),
    ("lead byte F5", b"\xf5\x80\x80\x80", r"\\xf5\\x80\\x80\\x80"),
    ("DEL", b"a\x7fb", r"a\\x7fb"),
    ("U+0080, the first C1 control", b"\xc2\x80", r"\\xc2\\x80"),
    ("U+009F, the last C1 control", b"\xc2\x9f", r"\\xc2\\x9f"),
]
ROWS += [(f"shown: {name}", [os.fsdecode(raw)], None, None, UNKNOWN,
          '^quorvane-keys: "' + (shown or re.escape(raw.decode())) + '"' + UNKNOWN_SUFFIX, "")
         for name, raw, shown in SHOWN]


def feed_once(pipe, data):
    try:
        pipe.write(data)
    except (BrokenPipeError, ValueError, OSError):
        pass  # the program stopped reading: that is what some rows check
    finally:
        try:
            pipe.close()
        except OSError:
            pass


def feed_slowly(fd, data):
    try:
        for line in data.splitlines(keepends=True):
            time.sleep(0.05)
            os.write(fd, line)
    finally:
        os.close(fd)


def feed_endless(pipe, chunk):
    try:
        while True:
            pipe.write(chunk)
    except (BrokenPipeError, ValueError, OSError):
        pass
    finally:
        try:
            pipe.close()
        except OSError:
            pass


def run(args, stdin, stdout):
    """Runs the program; returns (status, stdout, stderr, peak RSS in KiB for endless input)."""
    opened = []
    slow_writer = None
    child_stdin, child_stdout = subprocess.DEVNULL, subprocess.PIPE
    rlimit = None
    ignore = []
    close = []
    if isinstance(stdin, bytes):
        child_stdin = subprocess.PIPE
    elif isinstance(stdin, Endless):
        child_stdin = subprocess.PIPE
    elif isinstance(stdin, SlowNonBlocking):
        child_stdin, slow_writer = os.pipe()
        os.set_blocking(child_stdin, False)
        opened.append(child_stdin)
    elif isinstance(stdin, Path):
        child_stdin = os.open(stdin.path, os.O_RDONLY)
        opened.append(child_stdin)
    elif stdin is CLOSED:
        close.append(0)
    out_file = None
    slow_reader = None
    if stdout == FULL:
        child_stdout = os.open("/dev/full", os.O_WRONLY)
        opened.append(child_stdout)
    elif stdout is CLOSED:
        child_stdout = None
        close.append(1)
    elif stdout == BROKEN_PIPE:
        read_end, child_stdout = os.pipe()
        os.close(read_end)
        opened.append(child_stdout)
        ignore.append(signal.SIGPIPE)
    elif stdout == SLOW_NONBLOCKING:
        slow_reader, child_stdout = os.pipe()
        os.set_blocking(child_stdout, False)
        opened.append(child_stdout)
    elif stdout == FILE_64K:
        out_file = tempfile.TemporaryFile()
        child_stdout = out_file
        rlimit = 64 * 1024
        ignore.append(signal.SIGXFSZ)

    def prepare():
        for signum in ignore:
            signal.signal(signum, signal.SIG_IGN)
        if rlimit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (rlimit, rlimit))
        for fd in close:
            os.close(fd)

    # Peak memory through GNU time: the test's own would count the forked interpreter too.
    measure = isinstance(stdin, Endless) or isinstance(stdin, Path) and stdin.path == "/dev/zero"
    with tempfile.TemporaryFile() as err, tempfile.NamedTemporaryFile("r") as peak:
        command = [KEYS, *args]
        if measure or stdin == b"":
            command = ["/usr/bin/time", "-f", "%M", "-o", peak.name, *command]
        # No thread runs while the child is forked (each row joins its feeder): preexec_fn is
        # only safe so.
        process = subprocess.Popen(command, stdin=child_stdin, stdout=child_stdout, stderr=err,
                                   preexec_fn=prepare if ignore or rlimit or close else None)
        for fd in opened:
            os.close(fd)
        feeder = None
        if isinstance(stdin, bytes):
            feeder = threading.Thread(target=feed_once, args=(process.stdin, stdin))
        elif isinstance(stdin, Endless):
            feeder = threading.Thread(target=feed_endless, args=(process.stdin, stdin.chunk))
        elif slow_writer is not None:
            feeder = threading.Thread(target=feed_slowly, args=(slow_writer, stdin.data))
        if feeder:
            feeder.start()
        out = b""
        if slow_reader is not None:
            # 4 KiB a millisecond at most: the program fills the pipe long before.
            timer = threading.Timer(TIMEOUT_S, process.kill)
            timer.start()
            pieces = []
            while piece := os.read(slow_reader, 4096):
                pieces.append(piece)
                time.sleep(0.001)
            os.close(slow_reader)
            out = b"".join(pieces)
            timer.cancel()
            timer.join()
        if process.stdout:
            timer = threading.Timer(TIMEOUT_S, process.kill)
            timer.start()
            out = process.stdout.read()
            timer.cancel()
            timer.join()
        timer = threading.Timer(TIMEOUT_S, process.kill)
        timer.start()
        process.wait()
        timer.cancel()
        timer.join()
        if feeder:
            feeder.join(TIMEOUT_S)
        if out_file:
            out_file.close()
        err.seek(0)
        peak_kib = int(peak.read().split()[-1]) if measure or stdin == b"" else None
        return process.returncode, out, err.read(), peak_kib


def check_row(row, baseline_kib):
    name, args, stdin, stdout, want_status, want_err, want_out = row
    status, out, err, peak_kib = run(args, stdin, stdout)
    problems = []
    if status != want_status:
        problems.append(f"status {status}, expected {want_status}")
    text = err.decode("utf-8", "replace")
    if want_err:
        if not re.search(want_err, text.rstrip("\n")):
            problems.append(f"stderr {text!r} does not match {want_err!r}")
        # One line, no control bytes: nothing in it can steer a terminal.
        if err.count(b"\n") != 1 or not err.endswith(b"\n") or re.search(rb"[\x00-\x09\x0b-\x1f\x7f]", err):
            problems.append(f"stderr is not one printable line: {err!r}")
        if len(err) > 300:
            problems.append(f"stderr is {len(err)} bytes long")
    elif err:
        problems.append(f"unexpected stderr {text!r}")
    decoded = out.decode("utf-8", "replace")
    if isinstance(want_out, re.Pattern):
        if not want_out.search(decoded):
            problems.append(f"stdout {decoded[:200]!r} does not match {want_out.pattern!r}")
    elif want_out is not None and decoded != want_out:
        at = next((i for i, (a, b) in enumerate(zip(decoded, want_out)) if a != b),
                  min(len(decoded), len(want_out)))
        problems.append(f"stdout of {len(decoded)} characters, expected {len(want_out)}; from "
                        f"character {at}: {decoded[at:at + 60]!r}, expected "
                        f"{want_out[at:at + 60]!r}")
    if peak_kib is not None:
        print(f"  {name}: peak RSS {peak_kib} KiB (empty input: {baseline_kib} KiB)")
        if peak_kib > baseline_kib + MEMORY_ALLOWANCE_KIB:
            problems.append(f"peak RSS {peak_kib} KiB, more than {MEMORY_ALLOWANCE_KIB} KiB over "
                            f"the {baseline_kib} KiB of empty input")
    return problems


def main():
    status, _, _, baseline_kib = run([], b"", None)
    assert status == OK, f"empty input: status {status}"
    failures = 0
    for row in ROWS:
        problems = check_row(row, baseline_kib)
        if problems:
            failures += 1
            print(f"FAIL: {row[0]}")
            for problem in problems:
                print(f"  {problem}")
    print(f"quorvane-keys bad input: {len(ROWS) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
