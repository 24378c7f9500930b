"""The real window under a real window manager (openbox): the frame goes around the client area,
which stays where the program put it; the manager offers neither resizing nor maximising, and
keeps the window out of the task bar.

usage: /usr/bin/python3 window_manager_test.py PROGRAM
"""

import contextlib
import re
import shutil
import subprocess
import sys

import harness
from harness import check, wait_for


@contextlib.contextmanager
def window_manager(display):
    program = shutil.which("openbox")
    check(program is not None, "openbox not found (scripts/install-deps --test)")
    env = dict(harness.os.environ, DISPLAY=display)
    manager = subprocess.Popen([program, "--sm-disable"], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: "window id" in (harness.x_tool(
            display, "xprop", "-root", "_NET_SUPPORTING_WM_CHECK") or ""), "openbox to start")
        yield manager
    finally:
        harness.stop(manager)


def atoms(display, window, name):
    out = harness.x_tool(display, "xprop", "-id", window, name) or ""
    return set(re.findall(r"_[A-Z_]+", out.partition("=")[2]))


def client_area(display, window):
    info = harness.x_tool(display, "xwininfo", "-id", window) or ""
    return {key: int(value) for key, value in re.findall(
        r"(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)", info)}


def settled(read, good, what):
    """Waits until read() gives a value that good() accepts; fails showing the last value."""
    last = []

    def probe():
        last[:] = [read()]
        return good(last[0])

    try:
        wait_for(probe, what, timeout=5)
    except harness.CheckFailed:
        raise harness.CheckFailed(f"{what}: got {last[0] if last else None}") from None


def run():
    program = sys.argv[1]
    with harness.private_x_server() as display, window_manager(display), \
            harness.calculator(program, display) as process:
        window = harness.find_window(display, process)
        # Managed: the manager has put a frame around the window.
        extents = wait_for(lambda: re.findall(r"\d+", (harness.x_tool(
            display, "xprop", "-id", window, "_NET_FRAME_EXTENTS") or "").partition("=")[2]),
            "the window to be framed")
        check(len(extents) == 4 and int(extents[2]) > 0, f"no title bar: frame {extents}")

        # The manager settles the window in steps; each property is awaited, not sampled once.
        layout = harness.window_layout
        expected = {"Absolute upper-left X": layout.CLIENT_LEFT,
                    "Absolute upper-left Y": layout.CLIENT_TOP,
                    "Width": layout.CLIENT_WIDTH, "Height": layout.CLIENT_HEIGHT}
        settled(lambda: client_area(display, window), lambda g: g == expected, "client area")

        settled(lambda: atoms(display, window, "_NET_WM_ALLOWED_ACTIONS"),
                lambda a: {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE"} <= a
                and not a & {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                             "_NET_WM_ACTION_MAXIMIZE_VERT"},
                "allowed actions: close and move, no resize or maximise")

        settled(lambda: atoms(display, window, "_NET_WM_STATE"),
                lambda a: "_NET_WM_STATE_SKIP_TASKBAR" in a, "the skip-taskbar state")


if __name__ == "__main__":
    harness.main(run)
