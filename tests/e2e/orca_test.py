"""What the Orca screen reader says when the calculator is worked from the keyboard, as a blind user
would: Tab to each button, Space to press it. After each press it says the display's new text once,
as a listener needs it ("2 point" for "2.", "empty" for an empty display). Asked for the window's
default button after a whole round of Tab, it names the focused button, never one the focus has
left.

usage: /usr/bin/python3 orca_test.py PROGRAM [--speech-log FILE]

Orca runs privately, beside any other Orca of the same user (a desktop's own, another test run's):
its own main module under a process name of its own, "quorvane-orca", so that Orca's check for
other instances does not see them and they do not see it; in the check's own X server, session bus
and accessibility bus, with preferences of its own in a temporary directory. Nothing is replaced
or ended but what the check started. A customisation there writes every utterance to a file, kept
as the speech log when given.

The check's Orca speaks through no speech server: Orca decides what to say either way, and its
settings there name none, so the speech-dispatcher installed with Orca is neither started nor
waited on. With a synthesizer module installed (espeak-ng, as on every desktop with Orca), that
server kept Orca waiting after its first words, and Orca answered no key event; spawned, it ran on
as a daemon after the check. Any process Orca leaves running fails the check, and is ended.

With Qt 6.8 or later the window announces through Qt's announcement event; before, through a
notification in a status bar. Orca says either alone, without the word "notification". A burst of 10,000 keys is
orca_flood.py's (not part of the test run).
"""

import argparse
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

import harness
from harness import check, wait_for

PROCESS_NAME = "quorvane-orca"

RECORDER = '''
import os
import time
import orca.settings
import orca.speech

# No speech server: Orca loads this before it starts speech, and an empty factory name means none
# (not the next one it knows), in Orca 43 and 48 alike.
orca.settings.speechServerFactory = ""


def _recording(speak):
    def recorded(text, *args, **kwargs):
        if isinstance(text, str):
            with open(os.environ["QUORVANE_SPEECH_LOG"], "a") as log:
                log.write(text.replace("\\n", " ") + "\\n")
            # Asked for, each utterance again with the moment Orca spoke it (the monotonic clock,
            # which every process of the machine shares), for speech_timing.py.
            if os.environ.get("QUORVANE_SPEECH_TIMES"):
                with open(os.environ["QUORVANE_SPEECH_TIMES"], "a") as log:
                    log.write("%.4f %s\\n" % (time.monotonic(), text.replace("\\n", " ")))
        return speak(text, *args, **kwargs)
    return recorded


for _name in ("_speak", "_speak_single_string"):
    if hasattr(orca.speech, _name):
        setattr(orca.speech, _name, _recording(getattr(orca.speech, _name)))
        break


# Asked for, a thread looks at Orca every 50 ms and writes a line: the time, the length of its
# event queue and the innermost functions its main thread is in (a sampling profile).
def _probe(path):
    import sys, threading, time
    from orca import event_manager
    main = threading.main_thread().ident
    manager = getattr(event_manager, "getManager", None) or getattr(event_manager, "get_manager")
    with open(path, "a", buffering=1) as out:
        while True:
            time.sleep(0.05)
            queue = getattr(manager(), "_eventQueue", getattr(manager(), "_event_queue", None))
            frame, names = sys._current_frames().get(main), []
            while frame is not None and len(names) < 12:
                names.append(frame.f_code.co_name)
                frame = frame.f_back
            size = queue.qsize() if queue is not None else -1
            out.write("%.3f %d %s\\n" % (time.monotonic(), size, "<".join(names)))


# Asked for, Orca answers every key event that many milliseconds late, as a reader busy with
# something else does (orca_flood.py --slow-reader): what a window does while the registry waits.
if os.environ.get("QUORVANE_ORCA_KEY_DELAY_MS"):
    from orca import event_manager as _events

    def _late(answer, seconds=int(os.environ["QUORVANE_ORCA_KEY_DELAY_MS"]) / 1000):
        def answered(self, event):
            time.sleep(seconds)
            return answer(self, event)
        return answered

    _events.EventManager._processKeyboardEvent = _late(_events.EventManager._processKeyboardEvent)


if os.environ.get("QUORVANE_ORCA_PROBE"):
    import threading
    threading.Thread(target=_probe, args=(os.environ["QUORVANE_ORCA_PROBE"],), daemon=True).start()
'''

# Orca's own launcher, read as a module and run with two of its functions replaced: the process
# takes a name of its own, and other Orcas are neither looked for nor ended.
LAUNCHER = '''
import ctypes, sys
name = sys.argv[1]
launcher = sys.argv[2]
sys.argv = ["orca"] + sys.argv[3:]


def set_name(_ignored=None):
    sys.argv[0] = name
    ctypes.CDLL("libc.so.6").prctl(15, ctypes.c_char_p(name.encode()), 0, 0, 0)  # PR_SET_NAME
    return True


set_name()
scope = {"__name__": "quorvane_orca", "__file__": launcher}
with open(launcher) as f:
    exec(compile(f.read(), launcher, "exec"), scope)
scope["setProcessName"] = set_name
scope["otherOrcas"] = lambda: []
sys.exit(scope["main"]())
'''

CHECK_SECONDS = 170


def spoken(log):
    try:
        with open(log) as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def settle(log, quiet=1.0, timeout=60.0):
    """Waits until Orca has said nothing for `quiet` seconds; returns how many utterances so far."""
    deadline = time.monotonic() + timeout
    count, since = len(spoken(log)), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        now = len(spoken(log))
        if now != count:
            count, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return count
    raise harness.CheckFailed(f"Orca did not fall silent within {timeout:.0f} s")


def heard(said):
    """One announcement, as the utterances after a press give it ("2."), said alone: the word
    "notification" before it (Orca 43's for a notification outside a status bar) fails it."""
    words = " ".join(s.strip() for s in said).strip()
    if "notification" in words:
        return None
    return words[:-1] if words.endswith(".") else words


DEFAULT_BUTTON_IS = "Default button is "


def orca_major_version():
    result = subprocess.run([sys.executable, "-c",
                             "from orca import orca_platform; print(orca_platform.version)"],
                            capture_output=True, text=True, timeout=30)
    digits = result.stdout.strip().split(".")[0]
    return int(digits) if digits.isdigit() else 0


def default_button_named(display, log, orca_version, tries=3):
    """Asks Orca for the window's default button, and returns what Orca said and the buttons it
    named as the default ("Default button is Equals"). Orca 43 tells it when asked for the title
    twice in quick succession (Orca+Enter on the keypad), later ones have a command of its own
    (Orca+E). A loaded machine can part the two keys of a pair by more than Orca's double-press
    time (Orca then says the title alone), so a question that names no button is asked again."""
    keys = ["KP_Insert+KP_Enter"] * 2 if orca_version <= 43 else ["KP_Insert+e"]
    said, named = [], []
    for _ in range(tries):
        before = settle(log, quiet=0.5)
        harness.x_tool(display, "xdotool", "key", "--delay", "60", *keys)
        after = settle(log, quiet=1.5)
        said += spoken(log)[before:after]
        named = [s.strip()[len(DEFAULT_BUTTON_IS):].rstrip(".") for s in said
                 if s.strip().startswith(DEFAULT_BUTTON_IS)]
        if named:
            break
    return said, named


@contextlib.contextmanager
def private_orca(display, extra_env=None, keep_log=None):
    """Starts Orca privately on the display and yields (process, speech log) once it has said
    "Screen reader on"; ends it on the way out, copying its speech log to `keep_log` first where
    one is given. extra_env goes into its environment."""
    launcher = shutil.which("orca")
    check(launcher is not None, "orca is not installed")
    with tempfile.TemporaryDirectory(prefix="quorvane-orca-") as home:
        prefs = os.path.join(home, "prefs")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
            f.write(RECORDER)
        log = os.path.join(home, "speech.log")
        env = dict(os.environ, DISPLAY=display, HOME=home, XDG_DATA_HOME=home,
                   XDG_CONFIG_HOME=home, QUORVANE_SPEECH_LOG=log)
        env.update(extra_env or {})
        before = harness.children()
        reader = subprocess.Popen(
            [sys.executable, "-c", LAUNCHER, PROCESS_NAME, launcher, "-u", prefs], env=env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def started():
            check(reader.poll() is None, f"Orca ended at start, status {reader.returncode}")
            return any("Screen reader on" in s for s in spoken(log))

        try:
            # A loaded machine takes Orca many seconds to start: it is waited for, not timed.
            wait_for(started, "Orca to start", timeout=90)
            with open(f"/proc/{reader.pid}/comm") as f:
                check(f.read().strip() == PROCESS_NAME, "Orca does not run under a name of its own")
            yield reader, log
        finally:
            if keep_log and os.path.exists(log):
                shutil.copyfile(log, keep_log)
            harness.stop(reader)
            # Daemons Orca started are this process's children now (harness.adopt_orphans).
            left = harness.end_orphans(known=before)
        check(not left, f"Orca left running: {harness.describe(left)}")


@contextlib.contextmanager
def calculator_with_orca(program, display, log, desktop=None, focus="Zero", extra_env=None):
    """Starts the calculator on the display where private_orca's Orca listens (its speech log
    `log`), gives its window the focus and yields (process, dialog) once Orca has read the focused
    button, named `focus` in the window's language, and fallen silent. Given the AT-SPI desktop,
    the window is found in the accessibility tree first (the dialog; None without)."""
    with harness.calculator(program=program, display=display, extra_env=extra_env) as process:
        window = harness.find_window(display, process)
        dialog = harness.find_dialog(desktop, process) if desktop is not None else None
        harness.x_tool(display, "xdotool", "windowfocus", "--sync", window)
        wait_for(lambda: any(focus in s for s in spoken(log)), f"Orca to read the focus, {focus!r}",
                 timeout=30)
        settle(log)
        yield process, dialog


def run(args):
    desktop = harness.accessibility_desktop()
    with harness.private_x_server() as display, \
            private_orca(display, keep_log=args.speech_log) as (_reader, log):
        with calculator_with_orca(args.program, display, log, desktop):
            def press(moves, name, result):
                """Moves the focus to `name`, presses it, and checks what Orca says."""
                if moves:
                    harness.x_tool(display, "xdotool", "key", "--delay", "60", *moves)
                    wait_for(lambda: spoken(log) and name in spoken(log)[-1],
                             f"Orca to say {name!r}", timeout=30)
                before = settle(log, quiet=0.5)
                harness.x_tool(display, "xdotool", "key", "space")
                wait_for(lambda: heard(spoken(log)[before:]) == result,
                         f"Orca to say {result!r} after {name!r}", timeout=30)
                # Settled first: an utterance that comes while Orca settles (a second
                # announcement) is in what it said.
                end = settle(log, quiet=0.7)
                said = spoken(log)[before:end]
                print(f"{name}: {said}")
                check(heard(said) == result,
                      f"after {name!r} Orca said {said}, not the announcement {result!r} once")

            press(["Tab"] * 2, "Two", "2")
            press(["Tab"] * 8, "Decimal point", "2 point")
            press(["Tab"] * 3, "Plus", "2")
            press(["shift+Tab"] * 10, "Three", "3")
            press(["Tab"] * 8, "Equals", "5")

            # The display's menu from the keyboard, on the focused button: Orca reads its one
            # item; Escape closes it, and Orca names "=", which has the focus again.
            for keys in (["Menu"], ["shift+F10"]):
                before = settle(log, quiet=0.5)
                harness.x_tool(display, "xdotool", "key", *keys)
                wait_for(lambda: any("Copy" in s for s in spoken(log)[before:]),
                         f"Orca to read the menu opened by {keys[0]}", timeout=30)
                opened = settle(log, quiet=0.7)
                print(f"{keys[0]}: {spoken(log)[before:opened]}")
                harness.x_tool(display, "xdotool", "key", "Escape")
                wait_for(lambda: any("Equals" in s for s in spoken(log)[opened:]),
                         f"Orca to name 'Equals' when Escape closes the menu of {keys[0]}",
                         timeout=30)
                closed = settle(log, quiet=0.7)
                print(f"Escape: {spoken(log)[opened:closed]}")

            press(["Tab"] * 3, "Clear all", "empty")
            press(["shift+Tab"] * 14, "Zero", "empty")
            press(["Tab"] * 10, "Decimal point", "0 point")

            # A whole round of Tab, back to "Decimal point": every button was the default on
            # the way, and Orca names only the one it came back to.
            harness.x_tool(display, "xdotool", "key", "--delay", "60",
                           *["Tab"] * harness.window_layout.BUTTON_COUNT)
            settle(log)
            said, named = default_button_named(display, log, orca_major_version())
            print(f"default button: {said}")
            check(named and all(n == "Decimal point" for n in named),
                  f"asked for the default button with the focus on 'Decimal point', Orca "
                  f"said {said}")


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("speech_log_positional", nargs="?")
    parser.add_argument("--speech-log")
    args = parser.parse_args()
    args.speech_log = args.speech_log or args.speech_log_positional
    return args


if __name__ == "__main__":
    options = arguments()
    harness.main(lambda: run(options), seconds=CHECK_SECONDS)
