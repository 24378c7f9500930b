"""Keys faster than speech, with the Orca screen reader listening: how far Orca falls behind, how
long it takes to catch up, and how much memory Orca, the accessibility registry and the window
hold before and after. Not part of the test run (a full burst takes minutes).

usage: /usr/bin/python3 orca_flood.py PROGRAM [--keys N] [--delay MS] [--start NAME]
           [--probe-name NAME] [--probe-name2 NAME] [--catch-up S] [--monitor FILE]
           [--profile FILE] [--stderr FILE] [--slow-reader MS] [--check]
       /usr/bin/python3 orca_flood.py --gtk ...       (a plain GTK 3 window of 33 buttons)

The burst is Space, 12 Tabs, Space, 12 Shift+Tabs, over and over, from the button named --start
(the calculator's "Clear all"; for a window without one, the focus it opens with), sent with
`xdotool key --delay MS`. Then one slow Shift+Tab moves the focus to a button the burst never
reached (--probe-name: the calculator's "Plus"), and the time until Orca says it is Orca's lag;
once it is said, a second slow Shift+Tab (--probe-name2: "Multiply") shows whether Orca answers
at once again. --check fails unless Orca says the first within 30 s and grew by less than 20 MB.

--monitor FILE keeps every message of the accessibility bus (dbus-monitor) during the burst and
prints how many of each kind there were; --profile FILE keeps what Orca's main thread was doing,
sampled every 50 ms, with the length of its event queue, and prints where the time went;
--stderr FILE keeps the window's standard error and counts its lines by kind; --slow-reader MS
makes Orca answer each key event MS late, as a reader busy elsewhere does.
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import time

import harness
import orca_test
from harness import check, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
CYCLE = ["space"] + ["Tab"] * 12 + ["space"] + ["shift+Tab"] * 12


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return None


def session_processes_named(comm):
    """Processes named `comm` that belong to this check's session bus (bus daemons and the
    registry are started by activation and need not stay below the check)."""
    address = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "").encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm") as f:
                if f.read().strip() != comm:
                    continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if b"DBUS_SESSION_BUS_ADDRESS=" + address in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


def rss_mib(pid):
    kib = rss_kib(pid) if pid else None
    return None if kib is None else kib / 1024


def cpu_seconds(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError):
        return None


def start_program(args, display):
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    command = [sys.executable, os.path.join(HERE, "gtk_button_window.py")] if args.gtk \
        else [args.program]
    stderr = open(args.stderr, "w") if args.stderr else subprocess.DEVNULL
    return subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=stderr)


def summarise_stderr(path):
    """The window's standard error by kind of line: Qt's bridge writes one line for every key
    the registry does not answer in time (keyEventError)."""
    kinds = collections.Counter()
    size = os.path.getsize(path)
    with open(path, errors="replace") as f:
        for line in f:
            kinds[re.sub(r"[\"(].*", "", line).strip()[:60]] += 1
    print(f"window's standard error: {sum(kinds.values())} lines, {size} bytes")
    for kind, count in kinds.most_common(5):
        print(f"  {count:7d}  {kind}")


def accessibility_bus_address():
    out = subprocess.run(["dbus-send", "--session", "--print-reply=literal",
                          "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                         capture_output=True, text=True, timeout=10).stdout
    return out.strip()


def summarise_monitor(path, keys):
    """Counts the accessibility bus's messages by kind: signals by member and detail (the first
    string argument), method calls by destination and member."""
    signals, calls = collections.Counter(), collections.Counter()
    pending = None
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("signal "):
                member = re.search(r"member=(\w+)", line)
                iface = re.search(r"interface=([\w.]+)", line)
                pending = (iface.group(1).rsplit(".", 1)[-1] if iface else "?") + "." + \
                    (member.group(1) if member else "?")
                if "NameOwnerChanged" in line or "NameAcquired" in line:
                    pending = None
                continue
            if line.startswith("method call "):
                member = re.search(r"member=(\w+)", line)
                dest = re.search(r"destination=(\S+)", line)
                calls[(dest.group(1) if dest else "?", member.group(1) if member else "?")] += 1
                pending = None
                continue
            if pending is not None:
                detail = re.match(r'\s+string "([^"]*)"', line)
                detail = detail.group(1) if detail else ""
                signals[pending + (":" + detail if detail else "")] += 1
                pending = None
    print(f"accessibility bus, {keys} keys:")
    print("  signals (per key):")
    for kind, count in signals.most_common(25):
        print(f"    {count:7d} ({count / keys:6.2f})  {kind}")
    print("  method calls (per key):")
    for (dest, member), count in calls.most_common(25):
        print(f"    {count:7d} ({count / keys:6.2f})  {member} -> {dest}")


def summarise_profile(path, since, until):
    """Where Orca's main thread was between `since` and `until` (monotonic seconds), and how
    long its queue grew."""
    places, sizes = collections.Counter(), []
    with open(path) as f:
        for line in f:
            parts = line.rstrip("\n").split(" ", 2)
            if len(parts) < 3 or not (since <= float(parts[0]) <= until):
                continue
            sizes.append(int(parts[1]))
            stack = parts[2].split("<")
            # The innermost Orca-level function names the place; the three below say why.
            places["<".join(stack[:5])] += 1
    total = sum(places.values()) or 1
    print(f"Orca's main thread, {total} samples of 50 ms; event queue at most "
          f"{max(sizes) if sizes else '?'}, at the end {sizes[-1] if sizes else '?'}:")
    for place, count in places.most_common(12):
        print(f"  {100 * count / total:5.1f} %  {place}")


def queue_length(path):
    try:
        with open(path, "rb") as f:
            f.seek(max(0, os.path.getsize(path) - 4096))
            last = f.read().decode(errors="replace").splitlines()[-1]
        return int(last.split(" ", 2)[1])
    except (OSError, IndexError, ValueError):
        return None


def run(args):
    harness.accessibility_desktop()  # the accessibility bus, before the window starts
    extra = {"QUORVANE_ORCA_PROBE": args.profile} if args.profile else {}
    if args.slow_reader:
        extra["QUORVANE_ORCA_KEY_DELAY_MS"] = str(args.slow_reader)
    report = {}
    with harness.private_x_server() as display, \
            orca_test.private_orca(display, extra) as (reader, log):
        process = start_program(args, display)
        monitor = None
        try:
            def window():
                check(process.poll() is None, f"the program ended, status {process.returncode}")
                out = harness.x_tool(display, "xdotool", "search", "--onlyvisible", "--pid",
                                     str(process.pid))
                return out.split()[-1] if out and out.split() else None

            wid = wait_for(window, "the window to map", timeout=30)
            before = len(orca_test.spoken(log))
            harness.x_tool(display, "xdotool", "windowfocus", "--sync", wid)
            wait_for(lambda: len(orca_test.spoken(log)) > before, "Orca to read the window",
                     timeout=30)
            orca_test.settle(log)
            if args.start:
                for _ in range(40):
                    if args.start in orca_test.spoken(log)[-1]:
                        break
                    harness.x_tool(display, "xdotool", "key", "Tab")
                    time.sleep(0.3)
                    orca_test.settle(log, quiet=0.5)
                check(args.start in orca_test.spoken(log)[-1], f"no focus on {args.start!r}")

            pids = {"Orca": reader.pid, "window": process.pid}
            for pid in session_processes_named("at-spi2-registr"):
                pids["at-spi2-registryd"] = pid

            def measure(when):
                for what, pid in pids.items():
                    report.setdefault(what, {})[when] = rss_mib(pid)

            if args.monitor:
                monitor = subprocess.Popen(
                    ["dbus-monitor", "--address", accessibility_bus_address()],
                    stdout=open(args.monitor, "w"), stderr=subprocess.DEVNULL)
                time.sleep(1)
            measure("before")
            cpu_before = cpu_seconds(reader.pid)
            # Whole rounds, so that the burst ends where it began.
            sequence = CYCLE * max(1, args.keys // len(CYCLE))
            began = time.monotonic()
            for start in range(0, len(sequence), 260):
                chunk = sequence[start:start + 260]
                subprocess.run(["xdotool", "key", "--delay", str(args.delay), *chunk],
                               env=dict(os.environ, DISPLAY=display), check=True,
                               timeout=30 + len(chunk) * args.delay / 1000 * 4)
            ended = time.monotonic()
            print(f"burst: {len(sequence)} keys in {ended - began:.1f} s; Orca used "
                  f"{cpu_seconds(reader.pid) - cpu_before:.1f} s of CPU meanwhile; its queue "
                  f"{queue_length(args.profile) if args.profile else '?'}")
            measure("burst")
            if monitor is not None:
                time.sleep(2)
                monitor.terminate()
                monitor.wait()
                monitor = None
            # Back where it began, the burst having ended on a Shift+Tab.
            time.sleep(1.0)
            said = len(orca_test.spoken(log))
            harness.x_tool(display, "xdotool", "key", "shift+Tab")
            pressed = time.monotonic()
            lag = None
            last_cpu, last_at = cpu_seconds(reader.pid), pressed
            while time.monotonic() - pressed < args.catch_up:
                time.sleep(0.25)
                if any(args.probe_name in s for s in orca_test.spoken(log)[said:]):
                    lag = time.monotonic() - pressed
                    break
                if time.monotonic() - last_at >= 10:
                    now = cpu_seconds(reader.pid)
                    print(f"  +{time.monotonic() - pressed:5.0f} s: Orca at "
                          f"{100 * (now - last_cpu) / (time.monotonic() - last_at):3.0f} % CPU, "
                          f"queue {queue_length(args.profile) if args.profile else '?'}, "
                          f"{len(orca_test.spoken(log)) - said} utterances since the probe, "
                          f"{rss_mib(reader.pid):.1f} MiB", flush=True)
                    last_cpu, last_at = now, time.monotonic()
            report["lag"] = lag
            print("  Orca said since:", orca_test.spoken(log)[said:][-6:])
            measure("caught up")
            print(f"first slow Shift+Tab: Orca said {args.probe_name!r} after "
                  f"{'%.1f s' % lag if lag is not None else 'more than %d s' % args.catch_up}")
            if lag is not None:
                orca_test.settle(log, quiet=1.0, timeout=120)
                said = len(orca_test.spoken(log))
                harness.x_tool(display, "xdotool", "key", "shift+Tab")
                pressed = time.monotonic()
                try:
                    wait_for(lambda: any(args.probe_name2 in s
                                         for s in orca_test.spoken(log)[said:]),
                             f"Orca to say {args.probe_name2!r}", timeout=30)
                    report["lag2"] = time.monotonic() - pressed
                    print(f"second slow Shift+Tab: {args.probe_name2!r} after "
                          f"{report['lag2']:.2f} s")
                except harness.CheckFailed as failure:
                    print("second slow Shift+Tab:", failure)
            measure("end")
            if args.stderr:
                summarise_stderr(args.stderr)
            if args.profile:
                summarise_profile(args.profile, began, time.monotonic())
            if args.monitor:
                summarise_monitor(args.monitor, len(sequence))
        finally:
            if monitor is not None:
                monitor.terminate()
                monitor.wait()
            harness.stop(process)
        for what in ("Orca", "at-spi2-registryd", "window"):
            figures = report.get(what, {})
            print(f"{what}: VmRSS MiB " + ", ".join(
                f"{when} {value:.1f}" if value is not None else f"{when} ?"
                for when, value in figures.items()))
    if args.check:
        check(report["lag"] is not None and report["lag"] <= 30,
              "Orca did not say the first slow press within 30 s of the burst")
        grew = report["Orca"]["end"] - report["Orca"]["before"]
        check(grew < 20, f"Orca grew by {grew:.1f} MiB over the burst")


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?")
    parser.add_argument("--gtk", action="store_true")
    parser.add_argument("--keys", type=int, default=10000)
    parser.add_argument("--delay", type=int, default=12)
    parser.add_argument("--start", default=None)
    parser.add_argument("--probe-name", default="Plus")
    parser.add_argument("--probe-name2", default="Multiply")
    parser.add_argument("--catch-up", type=int, default=300)
    parser.add_argument("--monitor")
    parser.add_argument("--profile")
    parser.add_argument("--stderr")
    parser.add_argument("--slow-reader", type=int, default=0)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    if args.start is None and not args.gtk and args.program and \
            os.path.basename(args.program) == "quorvane":
        args.start = "Clear all"
    for name in ("monitor", "profile", "stderr"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    return args


if __name__ == "__main__":
    options = arguments()
    harness.main(lambda: run(options),
                 seconds=300 + int(options.keys * options.delay / 1000 * 1.6) + options.catch_up)
