"""Without a session bus, the window leaves no bus daemon behind.

Started outside any session bus (no DBUS_SESSION_BUS_ADDRESS, or one that asks for autolaunch,
an empty runtime directory), the accessibility layer would have D-Bus autolaunch a bus for the program through dbus-launch, and
that daemon would outlive the window until the X server ends. The program is started with a mark
in its environment, which every process it starts inherits; once its window is closed and it has
ended, no process may carry the mark. Runs plainly, with the accessibility bridge forced on, and
without a runtime directory.

usage: /usr/bin/python3 session_bus_test.py PROGRAM
"""

import os
import signal
import subprocess
import sys
import tempfile
import uuid

import harness
from harness import check
from window_test import close_window

MARK = "QUORVANE_BUS_CHECK"


def marked_processes(token):
    """Processes whose environment carries MARK=token, as {pid: command name}."""
    found = {}
    needle = f"{MARK}={token}".encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if needle not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{entry}/comm", encoding="utf-8") as f:
                found[int(entry)] = f.read().strip()
        except OSError:
            continue
    return found


def run_once(program, display, runtime_dir, extra_env):
    token = uuid.uuid4().hex
    env = {k: v for k, v in os.environ.items()
           if k not in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS")}
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime_dir)
    harness.changed_environment(env, extra_env)
    env[MARK] = token
    process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL)
    try:
        window = harness.find_window(display, process)
        close_window(display, window)
        status = process.wait(10)
        check(status == 0, f"the program ended with status {status}")
        left = marked_processes(token)
    finally:
        harness.stop(process)
    # What the program left behind is ours to end, whatever the verdict.
    for pid in left:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    check(not left, f"still running after the window closed ({extra_env or 'plain start'}): "
                    + ", ".join(f"{name} (pid {pid})" for pid, name in sorted(left.items())))


def main():
    program = sys.argv[1]
    harness.watchdog(50)
    try:
        with tempfile.TemporaryDirectory(prefix="quorvane-nobus-") as runtime_dir, \
                harness.private_x_server() as display:
            os.chmod(runtime_dir, 0o700)
            on = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
            # An address that asks for autolaunch, alone or after a bus that is not there.
            for extra_env in ({}, on, {"XDG_RUNTIME_DIR": None},
                              dict(on, DBUS_SESSION_BUS_ADDRESS="autolaunch:"),
                              dict(on, DBUS_SESSION_BUS_ADDRESS="autolaunch:", XDG_RUNTIME_DIR=None),
                              dict(on, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/bus;"
                                                               "autolaunch:scope=*user")):
                run_once(program, display, runtime_dir, extra_env)
    except harness.CheckFailed as failure:
        print("FAILED:", failure, file=sys.stderr)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
