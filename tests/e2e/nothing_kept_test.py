"""The program keeps nothing: started in a fresh home, with fresh XDG directories inside it, given
a few presses and closed, it leaves not one file, link, FIFO or directory there that was not
there before. Run once plainly and once with the accessibility bridge forced on (which makes the
window's announcements on the first press).

What counts is anything in that home at all, whoever in the process wrote it, libraries included.
fontconfig is the one library that could: it writes its user cache ($XDG_CACHE_HOME/fontconfig)
only where the system's cache does not cover a font directory, and on a machine where it does, a
new file there would be the program's own doing as much as any. The check says which file it
found, so such a machine's fontconfig shows for what it is.

usage: /usr/bin/python3 nothing_kept_test.py PROGRAM
"""

import os
import subprocess
import sys
import tempfile

import harness
from harness import check
from window_test import close_window

# The directories the session gives a program, all inside the fresh home.
XDG_DIRS = {
    "XDG_CONFIG_HOME": ".config",
    "XDG_CACHE_HOME": ".cache",
    "XDG_DATA_HOME": ".local/share",
    "XDG_STATE_HOME": ".local/state",
    "XDG_RUNTIME_DIR": "runtime",
}


def everything_under(root):
    """Every path under root, relative to it, directories included."""
    found = set()
    for where, dirs, files in os.walk(root):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(where, name), root))
    return found


def start_press_and_close(program, display, extra_env):
    with tempfile.TemporaryDirectory(prefix="quorvane-home-") as home:
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS")}
        env.update(HOME=home, DISPLAY=display, QT_QPA_PLATFORM="xcb", **extra_env)
        for name, path in XDG_DIRS.items():
            os.makedirs(os.path.join(home, path), mode=0o700)
            env[name] = os.path.join(home, path)
        before = everything_under(home)
        process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL)
        try:
            window = harness.find_window(display, process)
            harness.xdotool(display, "windowfocus", "--sync", window)
            harness.xdotool(display, "type", "--window", window, "12+3=")
            close_window(display, window)
            status = process.wait(10)
        finally:
            harness.stop(process)
        check(status == 0, f"the program ended with status {status}")
        left = sorted(everything_under(home) - before)
        check(not left, f"left in the fresh home ({extra_env or 'plain start'}): " + ", ".join(left))


def run():
    program = sys.argv[1]
    with harness.private_x_server() as display:
        for extra_env in ({}, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}):
            start_press_and_close(program, display, extra_env)


if __name__ == "__main__":
    harness.main(run)
