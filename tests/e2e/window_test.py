"""The real window in a real X server, with no window manager: what it tells a window manager
(caption, fixed size, no task-bar button, dialog frame, position, icon), that mouse clicks
and keys reach the buttons, and that Ctrl+C puts the display on the clipboard. The display is read
back through the accessibility layer, the clipboard through xclip.

usage: /usr/bin/python3 window_test.py PROGRAM
"""

import ctypes
import re
import sys

import harness
import window_layout
from harness import check, check_equal, wait_for

# Where the buttons are, in twips from the client area's top-left corner.
BUTTONS = {b.caption: b.rect for b in window_layout.BUTTONS}
CLIENT_SIZE = tuple(str(v) for v in window_layout.CLIENT_SIZE)

# _MOTIF_WM_HINTS bits
MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 1, 2
MWM_FUNC_RESIZE, MWM_FUNC_MOVE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 2, 4, 8, 16, 32
MWM_DECOR_RESIZEH, MWM_DECOR_TITLE, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 4, 8, 32, 64


def prop(display, window, name):
    out = harness.x_tool(display, "xprop", "-id", window, name)
    check(out is not None, f"xprop could not read {name}")
    return out


def check_frame(display, window):
    for name in ("WM_NAME", "_NET_WM_NAME"):
        out = prop(display, window, name)
        check(f'= "{harness.CAPTION}"' in out, f"{name} is not the caption: {out.strip()}")

    hints = prop(display, window, "WM_NORMAL_HINTS")
    minimum = re.search(r"minimum size: (\d+) by (\d+)", hints)
    maximum = re.search(r"maximum size: (\d+) by (\d+)", hints)
    check_equal(minimum and minimum.groups(), CLIENT_SIZE, "minimum size")
    check_equal(maximum and maximum.groups(), CLIENT_SIZE, "maximum size")

    state = prop(display, window, "_NET_WM_STATE")
    check("_NET_WM_STATE_SKIP_TASKBAR" in state, f"no skip-taskbar state: {state.strip()}")

    kind = prop(display, window, "_NET_WM_WINDOW_TYPE")
    check("_NET_WM_WINDOW_TYPE_DIALOG" in kind, f"not a dialog: {kind.strip()}")

    motif = prop(display, window, "_MOTIF_WM_HINTS")
    fields = [int(v, 16) for v in re.findall(r"0x[0-9a-fA-F]+", motif)]
    check(len(fields) == 5, f"_MOTIF_WM_HINTS: {motif.strip()}")
    flags, functions, decorations = fields[:3]
    check(flags & MWM_HINTS_FUNCTIONS and flags & MWM_HINTS_DECORATIONS, f"motif flags {flags:#x}")
    check(functions & MWM_FUNC_CLOSE and functions & MWM_FUNC_MOVE,
          f"the window cannot be moved or closed: functions {functions:#x}")
    check(not functions & (MWM_FUNC_RESIZE | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE),
          f"resize, minimise or maximise offered: functions {functions:#x}")
    check(decorations & MWM_DECOR_TITLE, f"no title bar: decorations {decorations:#x}")
    check(not decorations & (MWM_DECOR_RESIZEH | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE),
          f"resize handle or min/max box: decorations {decorations:#x}")

    icon = prop(display, window, "_NET_WM_ICON")
    sizes = sorted({int(w) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", icon) if w == h})
    check(sizes == [16, 32, 48, 64, 72], f"icon sizes {sizes}")

    # Without a window manager the client area is where the program put it.
    info = harness.x_tool(display, "xwininfo", "-id", window)
    check(info is not None, "xwininfo failed")
    geometry = {key: int(value) for key, value in re.findall(
        r"(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)", info)}
    check_equal(geometry, {"Absolute upper-left X": window_layout.CLIENT_LEFT,
                           "Absolute upper-left Y": window_layout.CLIENT_TOP,
                           "Width": window_layout.CLIENT_WIDTH,
                           "Height": window_layout.CLIENT_HEIGHT}, "geometry")
    return geometry["Absolute upper-left X"], geometry["Absolute upper-left Y"]


def click(display, origin, caption):
    left, top, width, height = BUTTONS[caption]
    x = origin[0] + (left + width // 2) // harness.TWIPS_PER_PIXEL
    y = origin[1] + (top + height // 2) // harness.TWIPS_PER_PIXEL
    harness.xdotool(display, "mousemove", "--sync", str(x), str(y), "click", "1")


def keys(display, *names):
    harness.xdotool(display, "key", "--delay", "20", *names)


def expect(display_text, value, after):
    wait_for(lambda: harness.shown(display_text) == value,
             f"the display to show {value!r} after {after}", timeout=10)


def clipboard(display):
    """The text on the X clipboard (the CLIPBOARD selection), as xclip reads it."""
    env = dict(harness.os.environ, DISPLAY=display)
    result = harness.subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env,
                                    capture_output=True, text=True, timeout=10)
    return result.stdout if result.returncode == 0 else None


def close_window(display, window):
    """What a window manager's close box does: sends WM_DELETE_WINDOW (ICCCM)."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(Event)]
    # Without these the connection pointer would be passed as a C int, cut to 32 bits.
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = xlib.XOpenDisplay(display.encode())
    check(connection, f"cannot open {display}")
    try:
        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window)
        event.xclient.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        check(xlib.XSendEvent(connection, int(window), 0, 0, ctypes.byref(event)),
              "XSendEvent failed")
        xlib.XFlush(connection)
    finally:
        xlib.XCloseDisplay(connection)


def run():
    program = sys.argv[1]
    desktop = harness.accessibility_desktop()
    with harness.private_x_server() as display, harness.calculator(program, display) as process:
        window = harness.find_window(display, process)
        origin = check_frame(display, window)
        text = harness.display_of(harness.find_dialog(desktop, process))
        check(harness.shown(text) == "", "the display is not empty at start")

        # The keyboard, with the input focus on the window: the focus starts on "0"; Enter and
        # Space press the focused button; typed digits and Escape do nothing.
        harness.xdotool(display, "windowfocus", "--sync", window)
        keys(display, "Return", "Tab", "space")
        expect(text, "1", "Enter on 0, Tab, Space on 1")
        keys(display, "shift+Tab", "Return")
        expect(text, "10", "Shift+Tab back to 0, Enter")
        keys(display, "7", "KP_7", "Escape", "Return")
        expect(text, "100", "typed 7s, Escape, Enter on 0")

        # The mouse: a click runs the button's operation and gives it the focus.
        for caption in ("C/AC", "7", "+", "8", "="):
            click(display, origin, caption)
        expect(text, "15", "clicks on C/AC 7 + 8 =")
        keys(display, "Return")
        expect(text, "30", "Enter after the click on =")

        # Ctrl+C copies the display and changes nothing: the next Enter presses "=" again, as
        # "2 + 3 = =" does.
        for caption in ("C/AC", "2", "+", "3", "="):
            click(display, origin, caption)
        expect(text, "5", "clicks on C/AC 2 + 3 =")
        keys(display, "ctrl+c")
        wait_for(lambda: clipboard(display) == "5", "the clipboard to hold 5")
        keys(display, "Return")
        expect(text, "10", "Enter after Ctrl+C")

        # Closing ends the program at once, and cleanly.
        close_window(display, window)
        try:
            status = process.wait(10)
        except harness.subprocess.TimeoutExpired:
            raise harness.CheckFailed("the program is still running 10 s after its window closed")
        check(status == 0, f"the program ended with status {status}")


if __name__ == "__main__":
    harness.main(run)
