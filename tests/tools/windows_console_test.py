"""quorvane-keys.exe in a console, under Wine: what is typed and what is shown stay UTF-8.

A Windows console reads and writes in its own code page (437 here), where a typed "ｘ" would
arrive as "x" and press the multiplication, and a message's "ｘ" would appear as three stray
characters; the program reads what was typed in UTF-16, and writes UTF-8 from Windows 8 on. Each case runs the program in a pseudo-terminal, which Wine makes a console of, in a
UTF-8 locale (Wine's console speaks the locale's character set to the terminal), and then checks
that the shell's console keeps its own code page afterwards.

usage: windows_console_test.py WINE_RUN QUORVANE_KEYS_EXE WORK_DIR
"""

import os
import pty
import re
import select
import shutil
import subprocess
import sys
import termios
import time

from failure_report import report


def in_console(command, typed=b"", timeout=20.0):
    """Runs command with a pseudo-terminal as its console; returns its status and all it showed.
    A program still running after timeout (one waiting for more input) is ended, status -9."""
    controller, terminal = pty.openpty()
    env = dict(os.environ, LC_ALL="C.UTF-8")
    process = subprocess.Popen(command, stdin=terminal, stdout=terminal, stderr=terminal,
                               env=env, start_new_session=True)
    os.close(terminal)
    if typed:
        # Typed only once Wine's console has taken the terminal (no more line editing by the
        # terminal itself, which would echo the keys and turn Enter into a line feed).
        wait_until = time.monotonic() + timeout / 2
        while termios.tcgetattr(controller)[3] & termios.ICANON and time.monotonic() < wait_until:
            time.sleep(0.05)
        # A Ctrl+Z typed is a character for the program, as in a Windows console, not the
        # terminal's signal to stop it, which Wine leaves on.
        attributes = termios.tcgetattr(controller)
        attributes[3] &= ~termios.ISIG
        termios.tcsetattr(controller, termios.TCSANOW, attributes)
        os.write(controller, typed)
    shown = b""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([controller], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(controller, 4096)
            except OSError:  # the terminal's last user has gone
                break
            if not chunk:
                break
            shown += chunk
        elif process.poll() is not None:
            break
    else:
        process.kill()
    os.close(controller)
    return process.wait(), shown.decode("utf-8", errors="backslashreplace")


def main():
    wine_run, keys, work = sys.argv[1], sys.argv[2], sys.argv[3]
    # Wine passes for Windows 7 unless told otherwise; a copy of the program under a name of its
    # own passes for Windows 10. Both write a console in UTF-16, so the message reads the same.
    keys10 = os.path.join(work, "quorvane-keys-win10.exe")
    shutil.copyfile(keys, keys10)
    key = r"HKCU\Software\Wine\AppDefaults\quorvane-keys-win10.exe"
    subprocess.run([wine_run, "reg", "add", key, "/v", "Version", "/d", "win10", "/f"],
                   check=True, capture_output=True, timeout=60)
    failures = []

    def expect(name, condition, shown):
        if not condition:
            failures.append(f"{name}: the console showed {shown!r}")

    def windows_path(path):
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    # An argument in a message, between two looks at the code page of the same console.
    for program, windows in ((keys10, "10"), (keys, "7")):
        _, shown = in_console([wine_run, "cmd", "/c",
                               f"chcp & {windows_path(program)} 1 \uff58 & chcp"])
        pages = re.findall(r"Active code page: (\d+)", shown)
        expect(f"Windows {windows}: the console's code page is given back",
               len(pages) == 2 and pages[0] == pages[1] and pages[0] != "65001", shown)
        expect(f"Windows {windows}: a fullwidth x quoted as typed",
               '"\uff58" names no button (try --help)' in shown, shown)

        # Typed presses: "1", then the fullwidth x, which must not press "x" (the message shows
        # it as typed where the console's output is UTF-8).
        status, shown = in_console([wine_run, program], typed="1\r\uff58\r".encode())
        expect(f"Windows {windows}: a typed fullwidth x names no button",
               status == 2 and re.search(r'line 2: ".+" names no button', shown), shown)
        expect(f"Windows {windows}: a typed fullwidth x quoted as typed",
               'line 2: "\uff58" names no button' in shown, shown)

        # Ctrl+Z at the start of a line ends the input, as in every Windows program: what was
        # pressed before it is shown and the run succeeds, without waiting for more.
        status, shown = in_console([wine_run, program], typed=b"7\r+\r\x1a\r", timeout=10)
        lines = re.sub(r"\x1b\[\?25[lh]|\r", "", shown)  # the console's cursor hiding, CRs
        expect(f"Windows {windows}: Ctrl+Z ends the input",
               status == 0 and "7\n7\n+\n7\n^Z\n" in lines, shown)

    return report("quorvane-keys.exe in a console", failures)


if __name__ == "__main__":
    sys.exit(main())
