"""Which display the window opens on, under Debian's weston (headless, with Xwayland) as a Wayland
desktop: through X11 wherever an X server is reachable, so that it can place itself and stay out
of the task bar; natively on Wayland alone or when the user asks for it; and with no display at
all, one line on standard error and status 1.

usage: /usr/bin/python3 platform_test.py PROGRAM
"""

import contextlib
import ctypes
import os
import re
import shutil
import subprocess
import sys
import threading
import time

import harness
from harness import check, wait_for
from window_test import close_window

NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None}


def environment(changes):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    for name in ("QT_QPA_PLATFORMTHEME", "XDG_SESSION_TYPE"):
        env.pop(name, None)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


@contextlib.contextmanager
def weston():
    """Starts weston without any screen, with Xwayland, on a socket of this check's own in the
    session's runtime directory; yields (Wayland socket, X display)."""
    program = shutil.which("weston")
    check(program is not None, "weston not found (scripts/install-deps --test)")
    runtime = os.environ["XDG_RUNTIME_DIR"]
    socket = f"quorvane-{os.getpid()}"
    log = os.path.join(runtime, socket + ".log")
    compositor = subprocess.Popen(
        [program, "--backend=headless-backend.so", "--xwayland", f"--socket={socket}",
         f"--log={log}", "--idle-time=0"],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def listening():
            check(compositor.poll() is None, f"weston ended, status {compositor.returncode}")
            if not os.path.exists(os.path.join(runtime, socket)) or not os.path.exists(log):
                return None
            with open(log) as f:
                found = re.search(r"xserver listening on display (:\d+)", f.read())
            return found.group(1) if found else None
        display = wait_for(listening, "weston and its X server to listen")
        yield socket, display
    finally:
        harness.stop(compositor)


class StateSpy:
    """Watches an X server for new windows and reads each one's _NET_WM_STATE the moment the
    program sets it, before any window manager can rewrite it (weston's does, on mapping)."""

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetAtomName.restype = ctypes.c_void_p
        x.XGetAtomName.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # Windows may be gone before the spy gets to them; Xlib's default would end the check.
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self.ignore_errors = handler(lambda connection, error: 0)
        x.XSetErrorHandler.argtypes = [handler]
        x.XSetErrorHandler(self.ignore_errors)
        self.connection = x.XOpenDisplay(display.encode())
        check(self.connection, f"cannot open {display}")
        self.state = x.XInternAtom(self.connection, b"_NET_WM_STATE", 0)
        substructure_notify = 1 << 19
        x.XSelectInput(self.connection, x.XDefaultRootWindow(self.connection), substructure_notify)
        x.XSync(self.connection, 0)  # watching before the program starts
        self.seen = []  # every state read, as a set of atom names
        self.event = (ctypes.c_long * 24)()
        # A window's properties can only be watched once it exists, and the program sets them
        # right after creating it: the spy keeps up in a thread of its own.
        self.running = True
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.thread.start()

    def watch(self):
        while self.running:
            self.poll()
            time.sleep(0.0005)

    def close(self):
        self.running = False
        self.thread.join()
        self.x.XCloseDisplay(self.connection)

    def read_state(self, window):
        kind, size, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        xa_atom = 4
        self.x.XGetWindowProperty(self.connection, window, self.state, 0, 64, 0, xa_atom,
                                  ctypes.byref(kind), ctypes.byref(size), ctypes.byref(count),
                                  ctypes.byref(after), ctypes.byref(data))
        names = set()
        if data.value:
            atoms = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))
            for i in range(count.value):
                name = self.x.XGetAtomName(self.connection, atoms[i])
                names.add(ctypes.string_at(name).decode())
                self.x.XFree(name)
            self.x.XFree(data)
        return names

    def poll(self):
        """Handles what has arrived; returns at once."""
        create_notify, property_notify, property_change_mask = 16, 28, 1 << 22
        while self.x.XPending(self.connection):
            self.x.XNextEvent(self.connection, self.event)
            kind = self.event[0] & 0xFFFFFFFF
            # XCreateWindowEvent: type, serial, send_event, display, parent, window, ...
            # XPropertyEvent: type, serial, send_event, display, window, atom, ...
            if kind == create_notify:
                self.x.XSelectInput(self.connection, self.event[5], property_change_mask)
            elif kind == property_notify and self.event[5] == self.state:
                self.seen.append(self.read_state(self.event[4]))


def on_x11_when_an_x_server_is_reachable(program, socket, display):
    spy = StateSpy(display)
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
            check(any("_NET_WM_STATE_SKIP_TASKBAR" in s for s in spy.seen),
                  f"the window never asked for skip-taskbar: {spy.seen}")
            hints = harness.x_tool(display, "xprop", "-id", window, "WM_NORMAL_HINTS") or ""
            check("specified location: 292, 110" in hints, f"no position asked for: {hints}")
            check("minimum size: 209 by 266" in hints and "maximum size: 209 by 266" in hints,
                  f"not a fixed size: {hints}")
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
        check(tuple(size) == (209, 266), f"{what}: window size {tuple(size)}")
    finally:
        harness.stop(process)
    log = process.stderr.read()
    for request in ("set_min_size(209, 266)", "set_max_size(209, 266)",
                    f'set_title("{harness.CAPTION}")', 'set_app_id("org.quorvane.Quorvane")'):
        check("xdg_toplevel@" in log and request in log, f"{what}: no {request} in the log")
    print(f"{what}: native Wayland window, fixed size, app id and caption")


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
        natively_on_wayland(program, desktop, {"DISPLAY": display, "WAYLAND_DISPLAY": socket,
                                               "QT_QPA_PLATFORM": "wayland"},
                            "QT_QPA_PLATFORM=wayland with X reachable")


if __name__ == "__main__":
    harness.main(run)
