"""Runs a command while a user's Orca is running, as on a desktop where the screen reader is on,
and checks that it is still running afterwards: the checks start Orcas of their own and must
neither end nor disturb the user's.

usage: /usr/bin/python3 beside_users_orca.py COMMAND [ARG...]

"The user's" Orca is plain Debian Orca, started as a session starts it: its own X server (Xvfb),
its own session bus, and a home and runtime directory of its own in a temporary directory, so its
settings are Orca's defaults and it speaks through speech-dispatcher where one is installed. The
exit status is the command's, or 1 when the user's Orca did not start or had gone by the end.
Everything started here, the speech-dispatcher that Orca spawns included, is ended afterwards.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import harness


def orca_running(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            arguments = f.read().split(b"\0")
    except OSError:
        return False
    return any(os.path.basename(a) == b"orca" for a in arguments[:2])


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    orca = shutil.which("orca")
    session = shutil.which("dbus-run-session")
    if orca is None or session is None:
        print("beside_users_orca: needs orca and dbus-run-session", file=sys.stderr)
        return 1
    harness.adopt_orphans()
    try:
        return run_beside_users_orca(orca, session)
    finally:
        harness.end_orphans()


def run_beside_users_orca(orca, session):
    status = 1
    with tempfile.TemporaryDirectory(prefix="quorvane-users-orca-") as top:
        home, runtime = os.path.join(top, "home"), os.path.join(top, "run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        with harness.private_x_server() as display:
            env = {k: v for k, v in os.environ.items()
                   if not k.startswith(("DBUS_", "AT_SPI", "XDG_", "QUORVANE_"))}
            env.update(DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=runtime)
            users = subprocess.Popen([session, "--", orca], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                # Orca is dbus-run-session's child; it is running once its process is there.
                reader = harness.wait_for(
                    lambda: next((pid for pid in descendants(users.pid) if orca_running(pid)),
                                 None), "the user's Orca to start", timeout=60)
                time.sleep(5)  # past its start, when it has its speech and settings up
                harness.check(orca_running(reader), "the user's Orca ended at start")
                print(f"beside_users_orca: the user's Orca runs (pid {reader}) on {display}",
                      flush=True)
                status = subprocess.call(sys.argv[1:])
                if orca_running(reader):
                    print(f"beside_users_orca: the user's Orca (pid {reader}) still runs")
                else:
                    print(f"beside_users_orca: FAILED: the user's Orca (pid {reader}) has gone")
                    status = status or 1
            except harness.CheckFailed as failure:
                print("beside_users_orca: FAILED:", failure)
            finally:
                harness.stop(users)
    return status


def descendants(pid):
    """The processes below pid."""
    parents = {p: parent for p, (_, _, parent) in harness.processes().items()}
    found, todo = [], [pid]
    while todo:
        above = todo.pop()
        kids = [p for p, parent in parents.items() if parent == above]
        found += kids
        todo += kids
    return found


if __name__ == "__main__":
    sys.exit(main())
