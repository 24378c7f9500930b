"""What Orca says for the window's own keys: the menu key on an empty display opens nothing and
leaves Tab working; the arrow keys move across the keypad (Up from Zero to One, Right to Two);
Ctrl+C is confirmed ("Copied 2"); a German window says the division-by-zero message in German.

usage: /usr/bin/python3 orca_keys_test.py PROGRAM PO_DIR [--speech-log FILE]

Orca runs privately, as in orca_test.py (whose helpers this check uses), beside any other Orca.
"""

import argparse
import re

import harness
from harness import check, wait_for
from orca_test import calculator_with_orca, heard, private_orca, settle, spoken

CHECK_SECONDS = 170


def catalog_text(po_path, context, english):
    """A text's translation in a catalog (gettext writes each string on one line)."""
    with open(po_path, encoding="utf-8") as po:
        entries = po.read()
    m = re.search(r'msgctxt "%s"\nmsgid "%s"\nmsgstr "(.*)"' % (re.escape(context),
                                                               re.escape(english)), entries)
    check(m is not None and m.group(1), f"no translation of {english!r} in {po_path}")
    return m.group(1)


def keys(display, *names):
    harness.x_tool(display, "xdotool", "key", "--delay", "80", *names)


def says(display, log, names, expected, what):
    """Presses the keys and waits until Orca's words since then contain `expected`."""
    before = settle(log, quiet=0.5)
    keys(display, *names)
    wait_for(lambda: expected in " ".join(spoken(log)[before:]), f"Orca to say {expected!r} "
             f"after {what}", timeout=30)
    end = settle(log, quiet=0.7)
    print(f"{what}: {spoken(log)[before:end]}")
    return spoken(log)[before:end]


# What Orca 48 says of its own when the clipboard changes, whatever the window tells.
ORCAS_OWN_COPY = "Copied selection to clipboard."


def announced(display, log, names, result, what):
    """Presses the keys and checks Orca says the announcement `result`, once. The buttons that
    arrow keys among them move to may be named on the way ("Gleich push button."), and Orca 48
    tells a change of the clipboard in its own words first ("Copied selection to clipboard.")."""
    def announcement(said):
        return heard([s for s in said if not s.strip().endswith((" push button.", " button."))
                      and s.strip() != ORCAS_OWN_COPY])

    before = settle(log, quiet=0.5)
    keys(display, *names)
    wait_for(lambda: announcement(spoken(log)[before:]) == result,
             f"Orca to say {result!r} after {what}", timeout=30)
    end = settle(log, quiet=0.7)
    said = spoken(log)[before:end]
    print(f"{what}: {said}")
    check(announcement(said) == result, f"after {what} Orca said {said}, not {result!r}")


def run(args):
    desktop = harness.accessibility_desktop()
    german = f"{args.po_dir}/de.po"
    division = catalog_text(german, "announcement", "Division by zero!")
    german_zero = catalog_text(german, "cmdZero", "Zero")
    german_equals = catalog_text(german, "cmdEqual", "Equals")
    with harness.private_x_server() as display, \
            private_orca(display, keep_log=args.speech_log) as (_reader, log):
        # English: the keys.
        with calculator_with_orca(args.program, display, log, desktop):
            # The menu key on the empty display: no menu, nothing to leave; Tab moves on.
            for menu_keys in (["Menu"], ["shift+F10"]):
                before = settle(log, quiet=0.5)
                keys(display, *menu_keys)
                after = settle(log, quiet=1.5)
                said = spoken(log)[before:after]
                print(f"{menu_keys[0]} on the empty display: {said}")
                check(not any("Copy" in s or "menu" in s.lower() for s in said),
                      f"{menu_keys[0]} on the empty display opened a menu: {said}")
            says(display, log, ["Tab"], "One", "Tab after the menu keys")
            says(display, log, ["shift+Tab"], "Zero", "Shift+Tab")

            # Across the keypad.
            says(display, log, ["Up"], "One", "Up from Zero")
            says(display, log, ["Right"], "Two", "Right from One")
            announced(display, log, ["space"], "2", "Space on Two")
            announced(display, log, ["ctrl+c"], "Copied 2", "Ctrl+C")

        # German: the message in German, the display in English (the accessibility check
        # reads the display's text).
        env = {"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8", "LANGUAGE": ""}
        settle(log, quiet=0.5)
        with calculator_with_orca(args.program, display, log, desktop, focus=german_zero,
                                  extra_env=env) as (_process, dialog):
            # 1 / 0 =, by the arrows: Up to 1; up and right to /; down and left to 0; = .
            for group in (["Up", "space"], ["Up", "Up", "Right", "Right", "Right", "Right",
                                            "space"],
                          ["Down", "Down", "Down", "Left", "Left", "Left", "Left", "space"]):
                keys(display, *group)
                settle(log, quiet=0.7)
                print(f"{group}: the display shows "
                      f"{harness.shown(harness.display_of(dialog))!r}")
            says(display, log, ["Right", "Right"], german_equals, "Right, Right to =")
            announced(display, log, ["space"], division, "1 / 0 = in German")
            check(harness.shown(harness.display_of(dialog)) == "Division by zero!",
                  "the German display does not keep the English message")


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("po_dir")
    parser.add_argument("--speech-log")
    return parser.parse_args()


if __name__ == "__main__":
    options = arguments()
    harness.main(lambda: run(options), seconds=CHECK_SECONDS)
