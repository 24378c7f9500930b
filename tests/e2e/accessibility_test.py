"""The calculator through the accessibility layer, as a screen reader meets it: every control
has a spoken name, the buttons can be pressed through their actions, and the display can be read.

usage: /usr/bin/python3 accessibility_test.py PROGRAM
"""

import sys

import harness
from harness import check, wait_for

# The spoken names of the buttons this check presses.
SEVEN, PLUS, EIGHT, EQUALS = "Seven", "Plus", "Eight", "Equals"


def press(button):
    """Runs the button's "Press" action and waits until the press has come back up, which is
    when the button's click has been handled."""
    import pyatspi
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Press" in names, f"{button.name!r} has no Press action, only {names}")
    check(action.doAction(names.index("Press")), f"pressing {button.name!r} failed")
    wait_for(lambda: not harness.fresh(button).getState().contains(pyatspi.STATE_PRESSED),
             f"{button.name!r} to be released", timeout=10)


def check_controls(dialog):
    import pyatspi
    buttons = [c for c in dialog if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check(len(buttons) == 33, f"{len(buttons)} buttons")
    names = [b.name for b in buttons]
    check(all(n.strip() for n in names), f"a button without a spoken name: {names}")
    check(len(set(names)) == len(names), f"two buttons share a name: {names}")
    for b in buttons:
        state = harness.fresh(b).getState()
        check(state.contains(pyatspi.STATE_ENABLED) and state.contains(pyatspi.STATE_FOCUSABLE),
              f"{b.name!r} is not an enabled, focusable button")

    display = harness.display_of(dialog)
    check(display.name.strip() != "", "the display has no spoken name")
    state = harness.fresh(display).getState()
    check(not state.contains(pyatspi.STATE_ENABLED), "the display is enabled")
    check(not state.contains(pyatspi.STATE_FOCUSABLE), "the display can take the focus")
    return display


def run():
    import pyatspi
    program = sys.argv[1]
    desktop = harness.accessibility_desktop()
    with harness.private_x_server() as display, harness.calculator(program, display) as process:
        dialog = harness.find_dialog(desktop, process)
        text = check_controls(dialog)
        check(harness.shown(text) == "", "the display is not empty at start")

        steps = [(SEVEN, "7"), (PLUS, "7"), (EIGHT, "8"), (EQUALS, "15")]
        for name, value in steps:
            press(harness.child_named(dialog, pyatspi.ROLE_PUSH_BUTTON, name))
            shown = harness.shown(text)
            check(shown == value, f"after {name!r} the display reads {shown!r}, not {value!r}")


if __name__ == "__main__":
    harness.main(run)
