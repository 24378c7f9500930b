"""The calculator as a real X11 program, for the end-to-end checks.

Each check runs the program in a private Xvfb server of its own, on a display number the server
picks itself (-displayfd), and in a session bus of its own (dbus-run-session) with a runtime
directory of its own, so checks can run side by side and next to a desktop session. The session
bus is for the accessibility layer (AT-SPI), which is also how the checks read the display back;
its bus launcher keeps its socket in the runtime directory (under ~/.cache without one), where
two checks at once would otherwise meet.

Nothing here outlives the check: every process started is ended on the way out, and so is
every daemon one of them left behind (see adopt_orphans).
"""

import contextlib
import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import window_layout


class CheckFailed(AssertionError):
    pass


# The checks take the caption and the twips per pixel from here; they are the layout table's,
# read when first asked for, so that a script that needs no layout can import the harness.
def __getattr__(name):
    if name in ("CAPTION", "TWIPS_PER_PIXEL"):
        return getattr(window_layout, name)
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


def check_equal(actual, expected, what):
    """Fails with both values: "window size: (209, 267), expected (209, 266)"."""
    if actual != expected:
        raise CheckFailed(f"{what}: {actual!r}, expected {expected!r}")


def wait_for(probe, what, timeout=10.0):
    """Polls probe() until it returns something true and returns that; fails after timeout."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() > deadline:
            raise CheckFailed(f"timed out after {timeout:.0f} s waiting for {what} (last: {last!r})")
        time.sleep(0.02)


def luminance(rgb):
    """The relative luminance of an sRGB colour (0-255 channels), as WCAG 2 defines it."""
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """WCAG 2's contrast ratio of two colours, 1 to 21; text wants at least 4.5."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def watchdog(seconds):
    """Ends a hung check with an exception, so that the clean-up below still runs."""

    def expire(signum, frame):
        raise CheckFailed(f"the check did not finish within {seconds} s")

    signal.signal(signal.SIGALRM, expire)
    signal.alarm(seconds)


def stop(process, timeout=5.0):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


# A process that detaches from its parent to run on as a daemon (speech-dispatcher, spawned by
# Orca; a bus's services) is handed to the nearest ancestor marked as a "child subreaper" instead
# of to PID 1. The checks mark themselves so, which makes whatever their processes leave running a
# child of theirs, to be found and ended: never anything of another session's or another check's.
PR_SET_CHILD_SUBREAPER = 36


def adopt_orphans():
    """Makes this process the one that daemons started below it are handed to."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def processes():
    """Every process to be seen, as {pid: (command name, state, parent pid)}."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as f:
                stat = f.read()
        except OSError:
            continue
        # "pid (name) state ppid ...": the name may hold spaces and parentheses.
        name = stat[stat.find("(") + 1:stat.rfind(")")]
        fields = stat[stat.rfind(")") + 2:].split()
        if len(fields) > 1:
            found[int(entry)] = (name, fields[0], int(fields[1]))
    return found


def children():
    """This process's children, as {pid: (command name, state)}: those it started and those
    handed to it."""
    me = os.getpid()
    return {pid: (name, state) for pid, (name, state, parent) in processes().items()
            if parent == me}


def end_orphans(known=(), grace=3.0):
    """Ends the children of this process that are not in `known` (the ones it started and still
    waits for itself), which are daemons handed to it, and returns those that were still running
    after `grace` seconds, as {pid: name}. Each gets SIGTERM, and SIGKILL 3 s later (the
    speech-dispatcher Orca spawns ignores SIGTERM); what they leave in turn is handed here too,
    and ended the same way."""
    known = set(known)
    ended, terminated = {}, {}
    start = time.monotonic()
    while time.monotonic() - start < grace + 30:
        alive = {}
        for pid, (name, state) in children().items():
            if pid in known:
                continue
            if state == "Z":
                with contextlib.suppress(ChildProcessError):
                    os.waitpid(pid, os.WNOHANG)
                continue
            alive[pid] = name
        if not alive:
            break
        now = time.monotonic()
        if now - start >= grace:
            for pid, name in alive.items():
                if pid not in terminated:
                    sig, terminated[pid], ended[pid] = signal.SIGTERM, now, name
                elif now - terminated[pid] >= 3.0:
                    sig = signal.SIGKILL
                else:
                    continue
                with contextlib.suppress(ProcessLookupError):
                    os.kill(pid, sig)
        time.sleep(0.05)
    return ended


def describe(processes):
    return ", ".join(f"{name} (pid {pid})" for pid, name in sorted(processes.items()))


@contextlib.contextmanager
def private_x_server():
    """Starts Xvfb on a free display and yields its name, ":N"."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE)
    os.close(write_end)
    try:
        ready, _, _ = select.select([read_end], [], [], 15.0)
        number = os.read(read_end, 32).decode().strip() if ready else ""
        if not number.isdigit():
            stop(server)
            raise CheckFailed("Xvfb did not start: " + server.stderr.read().decode(errors="replace"))
        yield ":" + number
    finally:
        os.close(read_end)
        stop(server)


def changed_environment(env, changes):
    """Makes `changes` in the environment `env` and returns it: a name given None is removed, any
    other set to its value."""
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


@contextlib.contextmanager
def calculator(program, display, extra_env=None):
    """Starts the program on the display with the accessibility bridge on, and yields it.
    extra_env is added to its environment (a desktop's look, say)."""
    env = dict(os.environ)
    for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR",
                 "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"):
        env.pop(name, None)
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.update(extra_env or {})
    process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL)
    try:
        yield process
    finally:
        stop(process)


def x_tool(display, *args):
    """Runs one of the X utilities (xprop, xwininfo, xdotool) against the display."""
    env = dict(os.environ, DISPLAY=display)
    result = subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=15)
    return result.stdout if result.returncode == 0 else None


def xdotool(display, *args):
    """Runs xdotool against the display; fails, with its status and message, when it does."""
    env = dict(os.environ, DISPLAY=display)
    result = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                            timeout=15)
    if result.returncode != 0:
        raise CheckFailed(f"xdotool {' '.join(args)}: status {result.returncode}, "
                          f"{result.stderr.strip() or 'no message'}")
    return result.stdout


def find_window(display, process):
    """The calculator's mapped top-level window, by its caption."""

    def mapped():
        check(process.poll() is None, f"the program ended early, status {process.returncode}")
        out = x_tool(display, "xdotool", "search", "--onlyvisible", "--name",
                     "^" + re.escape(window_layout.CAPTION) + "$")
        ids = out.split() if out else []
        return ids[0] if len(ids) == 1 else None

    return wait_for(mapped, "the window to map")


# AT-SPI, through Debian's python3-pyatspi. pyatspi is imported late so that the X11-only
# helpers above work without it.

def accessibility_desktop():
    """Starts the accessibility bus (through the session bus) and returns the AT-SPI desktop.

    Do this before starting the program: Qt's bridge connects at start-up when the bus is there
    already, and otherwise only once it sees the bus appear.
    """
    check("DBUS_SESSION_BUS_ADDRESS" in os.environ, "no session bus")
    # libatspi asks the session bus for the accessibility bus; X11 plays no part in that here.
    os.environ.pop("DISPLAY", None)
    import pyatspi
    return pyatspi.Registry.getDesktop(0)


def fresh(accessible):
    """The accessible with libatspi's cached properties dropped, so states are read anew."""
    accessible.clear_cache()
    return accessible


def find_dialog(desktop, process):
    """The calculator's window in the accessibility tree: a dialog named by its caption."""
    import pyatspi

    counts = []  # the control counts of the calculator's dialogs seen on the way

    def found():
        check(process.poll() is None, f"the program ended early, status {process.returncode}")
        for app in desktop:
            if app is None:
                continue
            try:
                pid = app.get_process_id()
            except Exception:
                continue
            if pid != process.pid:
                continue
            for child in app:
                if child is not None and child.getRole() == pyatspi.ROLE_DIALOG \
                        and child.name == window_layout.CAPTION:
                    counts[:] = [child.childCount]
                    if child.childCount == window_layout.CONTROL_COUNT:
                        return child
        return None

    try:
        return wait_for(found, "the window in the accessibility tree")
    except CheckFailed:
        if not counts:
            raise
        raise CheckFailed(f"the window in the accessibility tree has {counts[0]} controls, "
                          f"expected {window_layout.CONTROL_COUNT} (the buttons of "
                          "ui/model/window_layout.cpp and the display)") from None


def child_named(dialog, role, name):
    for child in dialog:
        if child.getRole() == role and child.name == name:
            return child
    raise CheckFailed(f"no {role} named {name!r} among the window's controls")


def press(button):
    """Runs the button's "Press" action and waits until the press has come back up, which is
    when the button's click has been handled."""
    import pyatspi
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Press" in names, f"{button.name!r} has no Press action, only {names}")
    check(action.doAction(names.index("Press")), f"pressing {button.name!r} failed")
    wait_for(lambda: not fresh(button).getState().contains(pyatspi.STATE_PRESSED),
             f"{button.name!r} to be released", timeout=10)


def display_of(dialog):
    import pyatspi
    texts = [c for c in dialog if c.getRole() == pyatspi.ROLE_TEXT]
    check(len(texts) == 1, f"expected one text control, found {len(texts)}")
    return texts[0]


def shown(display):
    """What the display shows, read through the AT-SPI Text interface."""
    return display.queryText().getText(0, -1)


SESSION_MARK = "QUORVANE_E2E_SESSION"


def main(run, seconds=50):
    """Runs a check in a session of its own: run() raises CheckFailed (or anything) on failure,
    and a check still running after `seconds` fails.

    Started plainly, the script starts itself again under dbus-run-session with a fresh runtime
    directory, and removes that directory afterwards. Both processes adopt the daemons started
    below them; what is still running once the check has ended, it ends, and fails, naming it.
    """
    if os.environ.get(SESSION_MARK) != "1":
        launcher = shutil.which("dbus-run-session")
        if launcher is None:
            print("FAILED: dbus-run-session not found (scripts/install-deps --test)", file=sys.stderr)
            sys.exit(1)
        with tempfile.TemporaryDirectory(prefix="quorvane-e2e-") as runtime_dir:
            env = dict(os.environ, XDG_RUNTIME_DIR=runtime_dir)
            env[SESSION_MARK] = "1"
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            adopt_orphans()
            inner = subprocess.Popen([launcher, "--", sys.executable, *sys.argv], env=env)
            try:
                status = inner.wait(seconds + 5)
            except subprocess.TimeoutExpired:
                stop(inner)
                status = 1
            # The bus's own services (the accessibility bus) end once the bus has gone.
            left = end_orphans()
            if left:
                print("FAILED: still running after the check:", describe(left), file=sys.stderr)
                status = status or 1
        sys.exit(status)

    adopt_orphans()
    watchdog(seconds)
    try:
        run()
    except CheckFailed as failure:
        print("FAILED:", failure, file=sys.stderr)
        sys.exit(1)
    print("passed")
