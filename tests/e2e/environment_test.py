"""What the program takes from its start: the command line is not Qt's to read, and the session
bus the accessibility layer joins is the one in the runtime directory when the environment names
none, or names only one to autolaunch.

Each case starts the window with the accessibility bridge on and no DBUS_SESSION_BUS_ADDRESS of
its own; the check's session bus is reachable only through a link named "bus" in the runtime
directory the case gives it, so the window reaches the accessibility tree only if it looked there:
- a runtime directory whose name holds "~", which a D-Bus address must escape;
- DBUS_SESSION_BUS_ADDRESS=autolaunch:, which must not be taken as an address;
- no XDG_RUNTIME_DIR, where a session keeps it: /run/user/UID (in a mount namespace of the case's
  own, with a private /run/user, so that no real session's directory is touched).

usage: /usr/bin/python3 environment_test.py PROGRAM
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

import harness
from harness import check
from window_test import close_window


def session_bus_socket():
    address = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "")
    found = re.match(r"unix:path=([^,;]+)", address)
    check(found is not None, f"the check's session bus is not a socket file: {address!r}")
    return found.group(1)


def program_environment(display, changes):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                        "QT_QPA_PLATFORMTHEME")}
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    return harness.changed_environment(env, changes)


def joins_the_bus(command, display, desktop, env, what):
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL)
    try:
        try:
            harness.find_dialog(desktop, process)
        except harness.CheckFailed as failure:
            raise harness.CheckFailed(f"{what}: the window did not join the session bus in its "
                                      f"runtime directory ({failure})") from None
        close_window(display, harness.find_window(display, process))
        harness.check_equal(process.wait(10), 0, f"{what}: exit status")
    finally:
        harness.stop(process)
    print(f"{what}: joined the session bus in its runtime directory")


def bus_in_runtime_directories(program, display, desktop):
    socket = session_bus_socket()
    with tempfile.TemporaryDirectory(prefix="quorvane~bus-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        os.symlink(socket, os.path.join(runtime_dir, "bus"))
        joins_the_bus([program], display, desktop,
                      program_environment(display, {"XDG_RUNTIME_DIR": runtime_dir}),
                      "a runtime directory with \"~\" in its name")
        joins_the_bus([program], display, desktop,
                      program_environment(display, {"XDG_RUNTIME_DIR": runtime_dir,
                                                    "DBUS_SESSION_BUS_ADDRESS": "autolaunch:"}),
                      "DBUS_SESSION_BUS_ADDRESS=autolaunch:")

    # /run/user/UID, in a mount namespace: unshare -m as root, with a user namespace otherwise.
    unshare = shutil.which("unshare")
    check(unshare is not None, "unshare not found (util-linux)")
    namespace = [unshare, "-m"] if os.getuid() == 0 else [unshare, "-Ur", "-m"]
    probe = subprocess.run([*namespace, "true"], capture_output=True, text=True)
    if probe.returncode != 0:
        print(f"/run/user/UID not checked: no mount namespace here ({probe.stderr.strip()})")
        return
    setup = ('mount -t tmpfs -o mode=755 quorvane-run-user /run/user && d=/run/user/$(id -u) && '
             'mkdir -m 700 "$d" && ln -s "$0" "$d/bus" && exec "$@"')
    joins_the_bus([*namespace, "sh", "-c", setup, socket, program], display, desktop,
                  program_environment(display, {"XDG_RUNTIME_DIR": None}),
                  "no XDG_RUNTIME_DIR, the bus in /run/user/UID")


def ignores_qt_options(program, display):
    """Options Qt would act on, were it shown them, change nothing: the window still opens on the
    X display of the environment."""
    env = program_environment(display, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": None})
    process = subprocess.Popen([program, "-platform", "offscreen", "-display", ":65000"], env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    try:
        window = harness.find_window(display, process)
        close_window(display, window)
        harness.check_equal(process.wait(10), 0, "exit status after -platform offscreen")
    finally:
        harness.stop(process)
    print("-platform offscreen -display :65000: ignored, the window opened on", display)


def run():
    program = sys.argv[1]
    desktop = harness.accessibility_desktop()
    with harness.private_x_server() as display:
        ignores_qt_options(program, display)
        bus_in_runtime_directories(program, display, desktop)


if __name__ == "__main__":
    harness.main(run)
