"""What the Orca screen reader says when 2 + 3 = is pressed from the keyboard, as a blind user
would: Tab to each button, Space to press it. After each press it says the display's new text and
nothing else.

usage: /usr/bin/python3 orca_test.py PROGRAM [SPEECH_LOG]

Orca runs in the private X server and session bus of the check, with preferences of its own in a
temporary directory; a customisation there writes every utterance to a file, kept as SPEECH_LOG
when given. No speech server is needed: Orca decides what to say either way.
"""

import os
import shutil
import subprocess
import sys
import tempfile

import harness
from harness import check, wait_for

RECORDER = '''
import os
import orca.speech

_speak = orca.speech._speak


def _recorded(text, acss, interrupt):
    with open(os.environ["QUORVANE_SPEECH_LOG"], "a") as log:
        log.write(text + "\\n")
    return _speak(text, acss, interrupt)


orca.speech._speak = _recorded
'''


def spoken(log):
    try:
        with open(log) as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def run():
    program = sys.argv[1]
    keep = sys.argv[2] if len(sys.argv) > 2 else None
    orca = shutil.which("orca")
    check(orca is not None, "orca is not installed")
    desktop = harness.accessibility_desktop()
    with tempfile.TemporaryDirectory(prefix="quorvane-orca-") as home, \
            harness.private_x_server() as display:
        prefs = os.path.join(home, "prefs")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
            f.write(RECORDER)
        log = os.path.join(home, "speech.log")
        env = dict(os.environ, DISPLAY=display, HOME=home, XDG_DATA_HOME=home,
                   XDG_CONFIG_HOME=home, QUORVANE_SPEECH_LOG=log)
        reader = subprocess.Popen([orca, "--replace", "-u", prefs], env=env,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            wait_for(lambda: any("Screen reader on" in s for s in spoken(log)), "Orca to start",
                     timeout=20)
            with harness.calculator(program, display) as process:
                window = harness.find_window(display, process)
                harness.find_dialog(desktop, process)
                harness.x_tool(display, "xdotool", "windowfocus", "--sync", window)
                wait_for(lambda: any("Zero" in s for s in spoken(log)), "Orca to read the focus")

                def press(moves, name, result):
                    harness.x_tool(display, "xdotool", "key", "--delay", "60", *moves)
                    wait_for(lambda: spoken(log) and name in spoken(log)[-1],
                             f"Orca to say {name!r}")
                    before = len(spoken(log))
                    harness.x_tool(display, "xdotool", "key", "space")
                    wait_for(lambda: len(spoken(log)) > before, f"Orca to speak after {name!r}")
                    harness.time.sleep(0.5)  # anything more it would say about this press
                    said = spoken(log)[before:]
                    print(f"{name}: {said}")
                    check(said == [f"notification {result}."],
                          f"after {name!r} Orca said {said}, not the result {result!r} alone")

                press(["Tab"] * 2, "Two", "2")
                press(["Tab"] * 11, "Plus", "2")
                press(["shift+Tab"] * 10, "Three", "3")
                press(["Tab"] * 8, "Equals", "5")
        finally:
            harness.stop(reader)
            if keep:
                shutil.copyfile(log, keep)


if __name__ == "__main__":
    harness.main(run)
