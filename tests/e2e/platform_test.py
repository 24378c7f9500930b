"""Which display the window opens on, under Debian's weston (headless, with Xwayland) as a Wayland
desktop: through X11 wherever an X server is reachable, so that it can place itself and stay out
of the task bar; natively on Wayland alone or when the user asks for it, closing with status 0;
and with no display at all, one line on standard error and status 1.

usage: /usr/bin/python3 platform_test.py PROGRAM
"""

import contextlib
import ctypes
import os
import re
import shutil
import struct
import subprocess
import sys
import threading
import time

import harness
from harness import check, check_equal, wait_for
from window_layout import CLIENT_LEFT, CLIENT_SIZE, CLIENT_TOP
from window_test import close_window

NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None}
# weston's screen when it runs in a window of an X server, in pixels.
SCREEN = (640, 480)


def environment(changes):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    for name in ("QT_QPA_PLATFORMTHEME", "XDG_SESSION_TYPE"):
        env.pop(name, None)
    return harness.changed_environment(env, changes)


@contextlib.contextmanager
def weston(on_x_display=None):
    """Starts weston on a socket of this check's own in the session's runtime directory; yields
    (Wayland socket, X display). Without on_x_display it has no screen at all and serves X
    clients through Xwayland (the X display yielded); with it, its screen is a window on that X
    server, where clicks reach it (and no Xwayland: None is yielded)."""
    program = shutil.which("weston")
    check(program is not None, "weston not found (scripts/install-deps --test)")
    runtime = os.environ["XDG_RUNTIME_DIR"]
    socket = f"quorvane-{os.getpid()}-{'x11' if on_x_display else 'headless'}"
    log = os.path.join(runtime, socket + ".log")
    if on_x_display:
        backend = ["--backend=x11-backend.so", f"--width={SCREEN[0]}", f"--height={SCREEN[1]}"]
        env = dict(os.environ, DISPLAY=on_x_display)
    else:
        backend = ["--backend=headless-backend.so", "--xwayland"]
        env = dict(os.environ)
        env.pop("DISPLAY", None)
    # No panel, a plain background and no animations: a new window is drawn at once and alone.
    config = os.path.join(runtime, socket + ".ini")
    with open(config, "w") as f:
        f.write("[shell]\npanel-position=none\nbackground-color=0xff203040\nanimation=none\n"
                "startup-animation=none\nclose-animation=none\nfocus-animation=none\n")
    compositor = subprocess.Popen(
        [program, *backend, f"--socket={socket}", f"--log={log}", f"--config={config}",
         "--idle-time=0"], env=env,
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def listening():
            check(compositor.poll() is None, f"weston ended, status {compositor.returncode}")
            if not os.path.exists(os.path.join(runtime, socket)) or not os.path.exists(log):
                return None
            if on_x_display:
                return "ready"
            with open(log) as f:
                found = re.search(r"xserver listening on display (:\d+)", f.read())
            return found.group(1) if found else None
        display = wait_for(listening, "weston to listen")
        yield socket, None if on_x_display else display
    finally:
        harness.stop(compositor)


class StateRequests:
    """Records, through the X server's RECORD extension, every _NET_WM_STATE any client writes
    to any window, as the sets of atom names written: what the program asks for, before a window
    manager can rewrite it (weston's does, as it maps the window)."""

    CHANGE_PROPERTY = 18  # the core request's opcode
    ALL_CLIENTS = 3
    FROM_CLIENT, START_OF_DATA = 1, 4  # categories of recorded data

    class Intercepted(ctypes.Structure):
        _fields_ = [("id_base", ctypes.c_ulong), ("server_time", ctypes.c_ulong),
                    ("client_seq", ctypes.c_ulong), ("category", ctypes.c_int),
                    ("client_swapped", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                    ("data_len", ctypes.c_ulong)]

    def __init__(self, display):
        x = self.x = ctypes.CDLL("libX11.so.6")
        record = self.record = ctypes.CDLL("libXtst.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetAtomName.restype = ctypes.c_void_p
        x.XGetAtomName.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XFree.argtypes = [ctypes.c_void_p]
        record.XRecordAllocRange.restype = ctypes.c_void_p
        record.XRecordCreateContext.restype = ctypes.c_ulong
        record.XRecordCreateContext.argtypes = [
            ctypes.c_void_p, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong), ctypes.c_int,
            ctypes.POINTER(ctypes.c_void_p), ctypes.c_int]
        self.callback_type = ctypes.CFUNCTYPE(None, ctypes.c_void_p,
                                              ctypes.POINTER(self.Intercepted))
        record.XRecordEnableContextAsync.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                     self.callback_type, ctypes.c_void_p]
        record.XRecordProcessReplies.argtypes = [ctypes.c_void_p]
        record.XRecordDisableContext.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        record.XRecordFreeContext.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        record.XRecordFreeData.argtypes = [ctypes.POINTER(self.Intercepted)]

        # One connection to ask, one that the recorded data arrives on.
        self.control = x.XOpenDisplay(display.encode())
        self.data = x.XOpenDisplay(display.encode())
        check(self.control and self.data, f"cannot open {display}")
        self.state = x.XInternAtom(self.control, b"_NET_WM_STATE", 0)
        requests = record.XRecordAllocRange()
        ctypes.memmove(requests, bytes([self.CHANGE_PROPERTY, self.CHANGE_PROPERTY]), 2)
        clients = ctypes.c_ulong(self.ALL_CLIENTS)
        ranges = ctypes.c_void_p(requests)
        self.context = record.XRecordCreateContext(self.control, 0, ctypes.byref(clients), 1,
                                                   ctypes.byref(ranges), 1)
        x.XFree(requests)
        check(self.context, "the X server does not record (RECORD extension)")
        x.XSync(self.control, 0)

        self.written = []  # raw atom lists, named later on the control connection
        self.started = False
        self.on_data = self.callback_type(self.intercepted)
        check(record.XRecordEnableContextAsync(self.data, self.context, self.on_data, None),
              "could not start recording")
        wait_for(self.poll, "the X server to start recording")
        self.running = True
        self.thread = threading.Thread(target=self.keep_up, daemon=True)
        self.thread.start()

    def intercepted(self, _closure, data):
        item = data.contents
        if item.category == self.START_OF_DATA:
            self.started = True
        elif item.category == self.FROM_CLIENT and item.data_len >= 6:
            raw = ctypes.string_at(item.data, item.data_len * 4)
            window, atom, _kind, size, count = struct.unpack_from("=IIIB3xI", raw, 4)
            if raw[0] == self.CHANGE_PROPERTY and atom == self.state and size == 32:
                self.written.append(list(struct.unpack_from(f"={count}I", raw, 24)))
        self.record.XRecordFreeData(data)

    def poll(self):
        self.x.XPending(self.data)  # reads what the server has sent
        self.record.XRecordProcessReplies(self.data)
        return self.started

    def keep_up(self):
        while self.running:
            self.poll()
            time.sleep(0.002)

    def states(self):
        """Every _NET_WM_STATE written so far, as sets of atom names."""
        named = []
        for atoms in list(self.written):
            names = set()
            for atom in atoms:
                name = self.x.XGetAtomName(self.control, atom)
                names.add(ctypes.string_at(name).decode())
                self.x.XFree(name)
            named.append(names)
        return named

    def close(self):
        self.running = False
        self.thread.join()
        self.record.XRecordDisableContext(self.control, self.context)
        self.record.XRecordFreeContext(self.control, self.context)
        self.x.XSync(self.control, 0)
        self.x.XCloseDisplay(self.data)
        self.x.XCloseDisplay(self.control)


def on_x11_when_an_x_server_is_reachable(program, socket, display):
    spy = StateRequests(display)
    try:
        env = environment({"DISPLAY": display, "WAYLAND_DISPLAY": socket,
                           "XDG_SESSION_TYPE": "wayland", "QT_QPA_PLATFORM": None})
        process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL)
        try:
            def mapped():
                out = harness.x_tool(display, "xdotool", "search", "--onlyvisible", "--name",
                                     "^" + re.escape(harness.CAPTION) + "$")
                check(process.poll() is None, f"the program ended, status {process.returncode}")
                return out.split()[0] if out else None
            window = wait_for(mapped, "the window to open on X11 (Xwayland)")
            written = spy.states()
            check(any("_NET_WM_STATE_SKIP_TASKBAR" in s for s in written),
                  f"the window never asked for skip-taskbar: {written}")
            hints = harness.x_tool(display, "xprop", "-id", window, "WM_NORMAL_HINTS") or ""
            check(f"specified location: {CLIENT_LEFT}, {CLIENT_TOP}" in hints,
                  f"no position {CLIENT_LEFT}, {CLIENT_TOP} asked for: {hints}")
            size = "{} by {}".format(*CLIENT_SIZE)
            check(f"minimum size: {size}" in hints and f"maximum size: {size}" in hints,
                  f"not a fixed size of {size}: {hints}")
            close_window(display, window)
            status = process.wait(10)
            check(status == 0, f"closed, the program ended with status {status}")
        finally:
            harness.stop(process)
    finally:
        spy.close()
    print(f"X11 through Xwayland {display}: position and skip-taskbar asked for, closed with 0")


def natively_on_wayland(program, desktop, changes, what):
    """Opens the program with the environment changes and expects a native Wayland window: the
    protocol log shows a fixed-size top-level with the caption and the menu entry's app id, and the
    window reaches the accessibility layer."""
    env = environment(dict(changes, WAYLAND_DEBUG="client"))
    process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        dialog = harness.find_dialog(desktop, process)
        size = dialog.queryComponent().getSize()
        check_equal(tuple(size), CLIENT_SIZE, f"{what}: window size")
    finally:
        harness.stop(process)
    requests = toplevel_requests(process.stderr.read())
    check(requests, f"{what}: no xdg_toplevel request in the protocol log")
    for request in (("set_title", f'"{harness.CAPTION}"'),
                    ("set_app_id", '"org.quorvane.Quorvane"')):
        check(request in requests, f"{what}: no {request[0]}({request[1]}) in the protocol log")
    # Fixed: each size asked for is both the least and the most; the first is the window's own,
    # and a later one may add the frame Qt draws around it (Qt 6.8 does).
    sizes = {name: [args for request, args in requests if request == name]
             for name in ("set_min_size", "set_max_size")}
    check(sizes["set_min_size"] and sizes["set_min_size"] == sizes["set_max_size"],
          f"{what}: not a fixed size: {sizes}")
    check(sizes["set_min_size"][0] == "{}, {}".format(*CLIENT_SIZE),
          f"{what}: first size asked for {sizes}")
    print(f"{what}: native Wayland window, fixed size, app id and caption")


def toplevel_requests(log):
    """The requests the client sent to its xdg_toplevel, in order, as (request, "args"), from
    libwayland's WAYLAND_DEBUG=client log, which names the object "xdg_toplevel@15" before
    libwayland 1.23 and "xdg_toplevel#15" since."""
    return re.findall(r"-> xdg_toplevel[@#]\d+\.(\w+)\((.*)\)\s*$", log, re.MULTILINE)


def frame_on_screen(display):
    """Where Qt's own frame around the window (a Wayland window draws its title bar itself) is on
    the X screen that shows weston, as (left, top): the top edge is the first row with a run of
    one colour as wide as the frame, and the frame's left side below it must be of that colour
    too, all the way down."""
    env = dict(os.environ, DISPLAY=display)
    rgb = subprocess.run(["import", "-window", "root", "-crop", f"{SCREEN[0]}x{SCREEN[1]}+0+0",
                          "-depth", "8", "rgb:-"], env=env, capture_output=True, timeout=15).stdout
    if len(rgb) != SCREEN[0] * SCREEN[1] * 3:
        return None

    def pixel(x, y):
        i = (y * SCREEN[0] + x) * 3
        return rgb[i:i + 3]

    width, height = CLIENT_SIZE[0] + 2 * 3, CLIENT_SIZE[1] + 30 + 3  # the client area, its frame
    for y in range(SCREEN[1] - height):
        x = 0
        while x < SCREEN[0]:
            end = x + 1
            while end < SCREEN[0] and pixel(end, y) == pixel(x, y):
                end += 1
            # the corners are rounded: the straight part of the top edge is a little shorter
            if width - 10 <= end - x <= width:
                left = x - (width - (end - x)) // 2
                if all(pixel(left + 1, y + dy) == pixel(x, y) for dy in range(5, height - 5)):
                    return left, y
            x = end
    return None


def settled_frame(display):
    """The frame's place once two screenshots in a row agree on it."""
    last = []

    def probe():
        found = frame_on_screen(display)
        agreed = found is not None and last == [found]
        last[:] = [found]
        return found if agreed else None

    # Each probe is a screenshot and a scan of it in Python, a second or more on a loaded
    # machine, and two must agree: the wait allows for a handful of slow ones.
    return wait_for(probe, "the window's frame on screen", timeout=30.0)


def closes_natively_on_wayland(program, desktop):
    """Wayland alone, on a weston whose screen is an Xvfb window: the close box of the title bar
    Qt draws ends the program with status 0."""
    with harness.private_x_server() as display, weston(on_x_display=display) as (socket, _):
        env = environment({"DISPLAY": None, "WAYLAND_DISPLAY": socket, "QT_QPA_PLATFORM": None})
        process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL)
        try:
            harness.find_dialog(desktop, process)
            # Qt's close box: 18 pixels square, 8 from the frame's right edge, centred in the
            # 30-pixel title bar. A click the window missed (still settling) is tried again.
            for _attempt in range(3):
                left, top = settled_frame(display)
                x, y = left + CLIENT_SIZE[0] + 2 * 3 - 8 - 9, top + 15
                # From outside weston's screen (so that weston sees the pointer come in) over the
                # window's body (so that the window has it) onto the box.
                harness.xdotool(display, "mousemove", str(SCREEN[0] + 100),
                                str(SCREEN[1] + 100), "sleep", "0.2", "mousemove",
                                str(left + 100), str(top + 150), "sleep", "0.2",
                                "mousemove", str(x), str(y),
                                "sleep", "0.2", "mousedown", "1", "sleep", "0.1", "mouseup", "1")
                try:
                    status = process.wait(5)
                    break
                except subprocess.TimeoutExpired:
                    pass
            else:
                raise harness.CheckFailed(f"the close box at ({x}, {y}) of the frame at "
                                          f"({left}, {top}) did not close the window")
            check(status == 0, f"closed, the program ended with status {status}")
        finally:
            harness.stop(process)
    print("Wayland alone: closed through its close box with status 0")


def no_display(program, changes, what):
    env = environment(dict(NO_DISPLAY, **changes))
    result = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, timeout=20)
    lines = result.stderr.splitlines()
    check(result.returncode == 1, f"{what}: status {result.returncode}, stderr {lines}")
    check(len(lines) == 1 and "display" in lines[0], f"{what}: stderr {lines}")
    print(f"{what}: status 1, {lines[0]!r}")


def run():
    program = sys.argv[1]
    no_display(program, {}, "no display")
    no_display(program, {"DISPLAY": ":65000"}, "an X display nobody serves")
    no_display(program, {"QT_QPA_PLATFORM": "xcb"}, "X11 asked for, no display")

    desktop = harness.accessibility_desktop()
    with weston() as (socket, display):
        on_x11_when_an_x_server_is_reachable(program, socket, display)
        natively_on_wayland(program, desktop, {"DISPLAY": None, "WAYLAND_DISPLAY": socket,
                                               "QT_QPA_PLATFORM": None}, "Wayland alone")
        natively_on_wayland(program, desktop, {"DISPLAY": ":65000", "WAYLAND_DISPLAY": socket,
                                               "QT_QPA_PLATFORM": None},
                            "an X display nobody serves, Wayland there")
        natively_on_wayland(program, desktop, {"DISPLAY": display, "WAYLAND_DISPLAY": socket,
                                               "QT_QPA_PLATFORM": "wayland"},
                            "QT_QPA_PLATFORM=wayland with X reachable")
    closes_natively_on_wayland(program, desktop)


if __name__ == "__main__":
    harness.main(run)
