"""What a listener hears over time when presses come faster than speech: for each rhythm, 20
presses of Space (on "One") or 20 presses of Space with a Tab or Shift+Tab between them (between
"One" and "Two"), the displays Orca says, when, and whether an older display is said after the
newest one was shown. Not part of the test run: it measures, it does not judge (a loaded machine
moves every figure).

usage: /usr/bin/python3 speech_timing.py PROGRAM [--rhythms 80,150,300] [--presses 20]
           [--rounds N] [--times FILE]

Orca runs as in orca_test.py, through no speech server: the moment an utterance is logged is the
moment Orca hands it to speech, so the figures show what Orca decided to say and when, not how
long a synthesizer took to say it. Each key is sent by its own xdotool call at its moment in the
rhythm, and the moment each call returned is the key's time.

For each case it prints: the announcements heard (count), the last display heard and whether it is
the final display, its delay after the last key, how many older displays were said after the
newest was shown ("stale"), and for each press announced on its own the delay from press to
announcement (min / median / max).
"""

import argparse
import os
import re
import statistics
import subprocess
import tempfile
import time

import harness
import orca_test
from harness import check


def announced(text):
    """The display an utterance announces ("notification 121." -> "121"), or None."""
    words = text.strip()
    if words.startswith("notification "):
        words = words[len("notification "):]
    words = words[:-1] if words.endswith(".") else words
    return words if re.fullmatch(r"\d+|empty", words) else None


def utterances(path, since):
    try:
        with open(path) as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return []
    found = []
    for line in lines:
        moment, _, text = line.partition(" ")
        if float(moment) >= since:
            found.append((float(moment), text))
    return found


def go_to(display, log, name, key="Tab"):
    for _ in range(40):
        said = orca_test.spoken(log)
        if said and re.search(r"\b%s\b" % re.escape(name), said[-1]):
            return
        harness.x_tool(display, "xdotool", "key", key)
        time.sleep(0.3)
        orca_test.settle(log, quiet=0.5)
    raise harness.CheckFailed(f"no focus on {name!r}")


def play(display, keys, rhythm):
    """Sends the keys `rhythm` ms apart, each by itself; returns each key's moment."""
    env = dict(os.environ, DISPLAY=display)
    moments = []
    start = time.monotonic()
    for i, key in enumerate(keys):
        delay = start + i * rhythm / 1000 - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        subprocess.run(["xdotool", "key", key], env=env, check=True, timeout=15)
        moments.append(time.monotonic())
    return moments


def measure(display, log, times, pattern, rhythm, presses):
    """One case; returns its figures. The display is cleared before, the focus is on "One"."""
    if pattern == "space":
        keys, digits = ["space"] * presses, "1" * presses
    else:
        keys = []
        for i in range(presses):
            keys += ["space", "Tab" if i % 2 == 0 else "shift+Tab"]
        keys = keys[:-1]
        digits = "".join("12"[i % 2] for i in range(presses))
    displays = [digits[:i + 1] for i in range(presses)]
    press_moments = [m for m, k in zip(play(display, keys, rhythm), keys) if k == "space"]
    orca_test.settle(log, quiet=1.5, timeout=120)
    heard = [(m, announced(t)) for m, t in utterances(times, press_moments[0] - 0.01)]
    heard = [(m, d) for m, d in heard if d is not None and d in displays]
    final, last_key = displays[-1], press_moments[-1]
    figures = {"pattern": pattern, "rhythm": rhythm, "presses": presses,
               "rhythm_real": (press_moments[-1] - press_moments[0]) / (presses - 1) * 1000,
               "announcements": len(heard), "distinct": len({d for _, d in heard})}
    if heard:
        moment, last = heard[-1]
        figures["last"] = last
        figures["last_is_final"] = last == final
        finals = [m for m, d in heard if d == final]
        figures["delay_ms"] = (finals[-1] - last_key) * 1000 if finals else None
    # Stale: a display said after the newest one was shown (the last press), or after a newer
    # display was said.
    figures["stale_after_newest"] = sum(1 for m, d in heard if m > last_key and d != final)
    newest, out_of_order = -1, 0
    for _, d in heard:
        index = displays.index(d)
        if index < newest:
            out_of_order += 1
        newest = max(newest, index)
    figures["older_after_newer"] = out_of_order
    # Per press: the first announcement of its display after it.
    delays = []
    for index, moment in enumerate(press_moments):
        said = [m for m, d in heard if d == displays[index] and m >= moment]
        if said:
            delays.append((said[0] - moment) * 1000)
    figures["per_press"] = delays
    return figures


def clear(display, log):
    go_to(display, log, "Clear all")
    harness.x_tool(display, "xdotool", "key", "space")
    orca_test.settle(log, quiet=1.0)
    go_to(display, log, "One", "shift+Tab")


def report(f):
    per = f["per_press"]
    spread = (f"{min(per):.0f} / {statistics.median(per):.0f} / {max(per):.0f}"
              if per else "-")
    delay = f"{f['delay_ms']:.0f}" if f.get("delay_ms") is not None else "-"
    print(f"| {f['pattern']} | {f['rhythm']} ({f['rhythm_real']:.0f}) | {f['announcements']} "
          f"({f['distinct']} distinct) | {f.get('last', '-')} "
          f"({'final' if f.get('last_is_final') else 'NOT final'}) | {delay} | "
          f"{f['stale_after_newest']} | {f['older_after_newer']} | {len(per)}: {spread} |",
          flush=True)


def run(args):
    harness.accessibility_desktop()
    with tempfile.TemporaryDirectory(prefix="quorvane-timing-") as scratch:
        times = args.times or os.path.join(scratch, "times.log")
        with harness.private_x_server() as display, \
                orca_test.private_orca(display, {"QUORVANE_SPEECH_TIMES": times}) as (_, log):
            with orca_test.calculator_with_orca(args.program, display, log) as (process, _):
                print(f"load average {os.getloadavg()[0]:.2f}")
                print("| keys | rhythm ms (real) | announcements | last heard | delay after "
                      "last key ms | stale after newest | older after newer | presses "
                      "announced alone: min / median / max ms |")
                print("|---|---|---|---|---|---|---|---|")
                for _ in range(args.rounds):
                    for pattern in ("space", "space+tab"):
                        for rhythm in args.rhythms:
                            clear(display, log)
                            report(measure(display, log, times, pattern, rhythm, args.presses))
                print(f"load average {os.getloadavg()[0]:.2f}")
                check(process.poll() is None, "the window ended")


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--rhythms", default="80,150,300",
                        type=lambda s: [int(x) for x in s.split(",")])
    parser.add_argument("--presses", type=int, default=20)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--times")
    args = parser.parse_args()
    if args.times:
        args.times = os.path.abspath(args.times)
    return args


if __name__ == "__main__":
    options = arguments()
    harness.main(lambda: run(options), seconds=240 * options.rounds + 120)
