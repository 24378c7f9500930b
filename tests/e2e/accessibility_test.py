"""The calculator through the accessibility layer, as a screen reader meets it: every control
has a spoken name, the buttons can be pressed through their actions, the display can be read, and
each press from the keyboard is followed by the event a screen reader presents, once, while the
focus stays on the button: a notification named after the new display text appearing (with Qt
6.8 and later, an announcement of the text), in the words a listener needs ("2 point" for "2.",
"empty" for an empty display). The default button moves with the focus, and a screen reader that
keeps the states it was told of always knows which button it is. The display's menu, opened from
the keyboard, takes the screen reader's focus to its item, and closing it (Escape, or choosing
"Copy") gives the focus back to the button, once; an announcement does not close it.

usage: /usr/bin/python3 accessibility_test.py PROGRAM
"""

import sys

import harness
from harness import check, press, wait_for

# The spoken names of the buttons this check presses.
SEVEN, PLUS, EIGHT, EQUALS = "Seven", "Plus", "Eight", "Equals"


def check_controls(dialog):
    import pyatspi
    buttons = [c for c in dialog if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    harness.check_equal(len(buttons), harness.window_layout.BUTTON_COUNT, "buttons")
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


class Announcements:
    """Collects what is announced: the names of notifications that appear, and the texts of
    announcements."""

    def __init__(self):
        import pyatspi
        self.seen = []
        pyatspi.Registry.registerEventListener(self.heard, "object:state-changed:showing")
        try:
            pyatspi.Registry.registerEventListener(self.announced, "object:announcement")
        except Exception:
            pass  # an accessibility layer older than announcements

    def announced(self, event):
        if isinstance(event.any_data, str):
            self.seen.append(event.any_data)

    def heard(self, event):
        import pyatspi
        try:
            if event.source.getRole() == pyatspi.ROLE_NOTIFICATION and event.detail1 == 1:
                self.seen.append(event.source.name)
        except Exception:
            pass

    def after(self, what, expect_some=True, pump_seconds=0.4):
        """What was announced for the last press: the window announces once the presses pause
        (a tenth of a second), so this waits for a first announcement (up to 5 s on a loaded
        machine) and then a little longer for any second one."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        start = harness.time.monotonic()
        first = None
        while True:
            while context.iteration(False):
                pass
            now = harness.time.monotonic()
            if first is None and (self.seen or not expect_some or now - start > 5):
                first = now
            if first is not None and now - first >= pump_seconds:
                break
            harness.time.sleep(0.01)
        seen, self.seen = self.seen, []
        return seen


def check_announcements(display, dialog, text, window):
    """Presses 2 + 3 = and C/AC from the keyboard, moving with Tab as a screen-reader user does."""
    import pyatspi
    announcements = Announcements()
    harness.xdotool(display, "windowfocus", "--sync", window)

    def keys(*names):
        harness.xdotool(display, "key", "--delay", "20", *names)

    # (moves to the button, its spoken name, display afterwards, what is announced)
    steps = [(["Tab"] * 2, "Two", "2", ["2"]),
             (["Tab"] * 8, "Decimal point", "2.", ["2 point"]),
             (["Tab"] * 3, PLUS, "2", ["2"]),
             (["shift+Tab"] * 10, "Three", "3", ["3"]),
             (["Tab"] * 8, EQUALS, "5", ["5"]),
             (["Tab"] * 3, "Clear all", "", ["empty"])]
    for moves, name, value, expected in steps:
        keys(*moves)
        button = harness.child_named(dialog, pyatspi.ROLE_PUSH_BUTTON, name)
        wait_for(lambda: harness.fresh(button).getState().contains(pyatspi.STATE_FOCUSED),
                 f"the focus to reach {name!r}")
        announcements.after(f"moving to {name!r}", expect_some=False)
        keys("space")
        wait_for(lambda: harness.shown(text) == value, f"the display to show {value!r}")
        heard = announcements.after(f"pressing {name!r}")
        check(heard == expected, f"pressing {name!r} announced {heard}, not {expected}")
        check(harness.fresh(button).getState().contains(pyatspi.STATE_FOCUSED),
              f"the focus left {name!r} when it was pressed")
        check(harness.fresh(button).name == name, f"{name!r} changed its spoken name")


class DefaultButtonChanges:
    """Keeps the default button as a screen reader that caches states knows it: the states read
    once, then only the is-default state changes announced on the bus."""

    def __init__(self):
        import pyatspi
        self.changes = []  # (spoken name, 1 when it became the default, 0 when it stopped)
        pyatspi.Registry.registerEventListener(self.changed, "object:state-changed:is-default")

    def changed(self, event):
        self.changes.append((event.source.name, event.detail1))

    def pump(self, seconds=0.3, at_least=0, timeout=20.0):
        """The changes that came in until there were `at_least` and then none for `seconds`
        (a loaded machine takes its time to catch up with the keys)."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        quiet_since = harness.time.monotonic()
        deadline = quiet_since + timeout
        count = len(self.changes)
        while (harness.time.monotonic() - quiet_since < seconds or count < at_least) \
                and harness.time.monotonic() < deadline:
            while context.iteration(False):
                pass
            if len(self.changes) != count:
                count, quiet_since = len(self.changes), harness.time.monotonic()
            harness.time.sleep(0.01)
        changes, self.changes = self.changes, []
        return changes


def buttons_with(dialog, state):
    import pyatspi
    return sorted(b.name for b in dialog if b.getRole() == pyatspi.ROLE_PUSH_BUTTON
                  and harness.fresh(b).getState().contains(state))


def check_default_button(display, dialog, window):
    """Tab by Tab, and after a whole round of Tab and of Shift+Tab: the button that has the focus
    is the one default button, both as read afresh and as the changes announced tell it; each move
    is told as the old default button losing the state and the new one gaining it."""
    import pyatspi
    changes = DefaultButtonChanges()
    harness.xdotool(display, "windowfocus", "--sync", window)
    layout = harness.window_layout
    order = [layout.BY_NAME[name].spoken for name in layout.TAB_ORDER]
    focused = wait_for(lambda: buttons_with(dialog, pyatspi.STATE_FOCUSED), "a focused button")
    check(len(focused) == 1, f"the focus is on {focused}")
    start = order.index(focused[0])
    spoken = order[start:] + order[:start]  # in the focus order, from the focused button on
    changes.pump()
    cached = set(buttons_with(dialog, pyatspi.STATE_IS_DEFAULT))
    check(cached == {spoken[0]}, f"at start the default buttons are {sorted(cached)}, "
          f"not the focused {spoken[0]!r} alone")

    def move(key, to):
        harness.xdotool(display, "key", "--delay", "20", key)
        wait_for(lambda: buttons_with(dialog, pyatspi.STATE_FOCUSED) == [to],
                 f"{key} to move the focus to {to!r}")
        return changes.pump()

    def check_cache(told, what):
        for name, on in told:
            (cached.add if on else cached.discard)(name)
        focused = buttons_with(dialog, pyatspi.STATE_FOCUSED)
        read = buttons_with(dialog, pyatspi.STATE_IS_DEFAULT)
        check(read == focused, f"{what}: the default buttons read are {read}, the focus is on "
              f"{focused}")
        check(sorted(cached) == focused, f"{what}: after the changes told ({told}) a screen "
              f"reader takes {sorted(cached)} for the default buttons, the focus is on {focused}")

    # One Tab: exactly the two changes, the old default first.
    told = move("Tab", spoken[1])
    check(told == [(spoken[0], 0), (spoken[1], 1)],
          f"Tab from {spoken[0]!r} to {spoken[1]!r} told {told}")
    check_cache(told, "after one Tab")
    told = move("shift+Tab", spoken[0])
    check(told == [(spoken[1], 0), (spoken[0], 1)],
          f"Shift+Tab back to {spoken[0]!r} told {told}")
    check_cache(told, "after Shift+Tab")

    # A whole round each way, faster than anyone types, back to where it began.
    for key in ("Tab", "shift+Tab"):
        harness.xdotool(display, "key", "--delay", "20", *[key] * len(spoken))
        told = changes.pump(0.5, at_least=2 * len(spoken))
        check(len(told) == 2 * len(spoken), f"a round of {len(spoken)} {key} told {len(told)} "
              f"changes of the default button, not {2 * len(spoken)}")
        wait_for(lambda: buttons_with(dialog, pyatspi.STATE_FOCUSED) == [spoken[0]],
                 f"a round of {key} to come back to {spoken[0]!r}")
        check_cache(told, f"after a round of {key}")


class FocusChanges:
    """Collects where a screen reader is told the focus went: ("focus", role, name) for each
    focus event, ("showing", role, name) for each menu that appears. Events of a menu that is gone
    by the time they are read are left out."""

    def __init__(self):
        import pyatspi
        self.seen = []
        pyatspi.Registry.registerEventListener(self.focused, "focus:")
        pyatspi.Registry.registerEventListener(self.showing, "object:state-changed:showing")

    def note(self, what, event):
        try:
            self.seen.append((what, event.source.getRoleName(), event.source.name))
        except Exception:
            pass

    def focused(self, event):
        self.note("focus", event)

    def showing(self, event):
        import pyatspi
        try:
            if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_POPUP_MENU:
                self.note("showing", event)
        except Exception:
            pass

    def after(self, keys, display, until=None, quiet=0.5, timeout=5.0):
        """What was told after the keys: once `until` has come (or at most `timeout` s), and then
        nothing more for `quiet` s."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        self.seen = []
        harness.xdotool(display, "key", *keys)
        start = harness.time.monotonic()
        count, quiet_since = 0, start
        while True:
            while context.iteration(False):
                pass
            now = harness.time.monotonic()
            if len(self.seen) != count:
                count, quiet_since = len(self.seen), now
            came = until is None or until in self.seen or now - start > timeout
            if came and now - quiet_since >= quiet:
                break
            harness.time.sleep(0.01)
        seen, self.seen = self.seen, []
        return seen


def check_menu_focus(display, dialog, text, window):
    """The display's menu from the keyboard on the focused button, closed by Escape or by
    choosing "Copy": the screen reader is told the button has the focus again, once, and the
    button's state says so; on an empty display no menu opens, nothing is told, and Tab moves on;
    Ctrl+C, which opens nothing, tells nothing."""
    import pyatspi
    changes = FocusChanges()
    harness.xdotool(display, "windowfocus", "--sync", window)
    focused = wait_for(lambda: buttons_with(dialog, pyatspi.STATE_FOCUSED), "a focused button")
    # Where the checks before left it: Space there empties the display.
    check(focused == ["Clear all"], f"the focus is on {focused}, not on 'Clear all'")
    button = harness.child_named(dialog, pyatspi.ROLE_PUSH_BUTTON, focused[0])
    # The button's role as this AT-SPI names it: "push button" in older ones, "button" in newer.
    back = ("focus", button.getRoleName(), button.name)
    menu = ("showing", "popup menu", harness.display_of(dialog).name)
    copy_item = ("focus", "menu item", "Copy")
    # (display shown, keys that open, what is told then, keys that close). Pressed just before
    # the menu opens, the button's announcement comes while the menu is open, and leaves it open.
    cases = [("", ["Menu"], [], None),
             ("", ["space", "Menu"], [], None),
             ("", ["shift+F10"], [], None),
             ("7", ["Menu"], [menu, copy_item], ["Escape"]),
             ("7", ["shift+F10"], [menu, copy_item], ["Escape"]),
             ("7", ["Menu"], [menu, copy_item], ["Return"])]
    for value, opening, opened, closing in cases:
        if harness.shown(text) != value:
            press(harness.child_named(dialog, pyatspi.ROLE_PUSH_BUTTON,
                                      "Seven" if value else "Clear all"))
        told = changes.after(opening, display, until=opened[-1] if opened else None)
        check(told == opened, f"{'+'.join(opening)} on {button.name!r} with {value!r} shown told "
              f"{told}, not {opened}")
        if closing is None:
            # Nothing opened, nothing holds the keys: Tab and Shift+Tab move the focus.
            onwards = ("focus", button.getRoleName(), "Divide")
            told = changes.after(["Tab"], display, until=onwards)
            check(told == [onwards], f"Tab after {'+'.join(opening)} on an empty display told "
                  f"{told}, not the focus on 'Divide'")
            changes.after(["shift+Tab"], display, until=back)
            continue
        told = changes.after(closing, display, until=back)
        check(told == [back], f"{closing[0]} closing the menu of {'+'.join(opening)} told {told}, "
              f"not the focus back on {button.name!r} once")
        check(buttons_with(dialog, pyatspi.STATE_FOCUSED) == [button.name],
              f"after {closing[0]} the focused buttons are "
              f"{buttons_with(dialog, pyatspi.STATE_FOCUSED)}")
    told = changes.after(["ctrl+c"], display)
    check(told == [], f"Ctrl+C on {button.name!r} told {told}")


def run():
    import pyatspi
    program = sys.argv[1]
    desktop = harness.accessibility_desktop()
    with harness.private_x_server() as display, harness.calculator(program, display) as process:
        window = harness.find_window(display, process)
        dialog = harness.find_dialog(desktop, process)
        text = check_controls(dialog)
        check(harness.shown(text) == "", "the display is not empty at start")

        steps = [(SEVEN, "7"), (PLUS, "7"), (EIGHT, "8"), (EQUALS, "15")]
        for name, value in steps:
            press(harness.child_named(dialog, pyatspi.ROLE_PUSH_BUTTON, name))
            shown = harness.shown(text)
            check(shown == value, f"after {name!r} the display reads {shown!r}, not {value!r}")

        press(harness.child_named(dialog, pyatspi.ROLE_PUSH_BUTTON, "Clear all"))
        check_announcements(display, dialog, text, window)
        check_default_button(display, dialog, window)
        check_menu_focus(display, dialog, text, window)


if __name__ == "__main__":
    harness.main(run)
