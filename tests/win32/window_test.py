"""The Windows program under Wine, in a private Xvfb server with openbox.

    window_test.py --wine W --probe PROBE.exe --hook HOOK.exe --recorded RECORDED.exe
                   --program quorvane.exe --work DIR --wineserver S --prefix P window|file

window: the window as Windows sees it, read by the probe helper from inside Windows (class,
        caption, styles, owner, client area, every control's id, class, caption, rectangle and
        place in the Tab order, the default button, the focus, the name a screen reader speaks
        for each control); what Wine tells the X server
        (no task-bar entry, no resizing or maximising, the icon); then real input from outside
        with xdotool: the keyboard (Tab, Shift+Tab, Enter, Space, Escape, typed keys), the
        default push button following the focus, Copy (Ctrl+C, the display's menu) read back
        from the clipboard, what a WinEvent hook hears after each click
        (quorvane-event-hook: the display's live-region changes, its name staying "Display"),
        the display through UI Automation, the UI Automation notifications of each press
        (quorvane-recorded-window), a table of click sequences
        with the display read back after each press, the display's contrast on
        a screenshot, and closing with Alt+F4, which ends the program with status 0; then the
        rectangles again at 144 dpi.
file:   the program file's icon images and version record, read back with LoadLibraryEx,
        FindResource and GetFileVersionInfo.
keys-file: the same of quorvane-keys.exe.
bold:   the display's font where the message font's face has no bold.
"""

import argparse
import os
import queue
import re
import subprocess
import sys
import threading
import time
from xml.etree import ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))

import harness  # noqa: E402
import window_layout  # noqa: E402
import window_details  # noqa: E402
from harness import CheckFailed, check, check_equal, wait_for  # noqa: E402
from window_manager_test import atoms, window_manager  # noqa: E402
from wine_prefix import KNOWN_FONTS, WinePrefix  # noqa: E402

CAPTION = harness.CAPTION

# The buttons in the order of their dialog-item ids, 1001 upwards (the order of the enum); the
# display is 1000.
BUTTON_IDS = {b.name: 1001 + i for i, b in enumerate(window_layout.BUTTONS)}
DISPLAY_ID = 1000
DISPLAY_SPOKEN_NAME = window_layout.DISPLAY_SPOKEN_NAME
DIALOG_FAMILY = window_layout.DISPLAY_FONT_FAMILY  # the display's and buttons'

# name: caption, left, top, width, height (twips), place in the Tab order, the name screen
# readers speak: the layout table both windows are built from.
LAYOUT = {b.name: (b.caption, *b.rect, b.focus, b.spoken) for b in window_layout.BUTTONS}
BY_CAPTION = {caption: name for name, (caption, *_rest) in LAYOUT.items()}
TAB_ORDER = window_layout.TAB_ORDER

# Click sequences, each from C/AC, with the display after every press.
CLICKS = [
    ("2 + 3 = = =", ["2", "2", "3", "5", "10", "20"]),
    ("7 Enter", ["7", "77"]),  # a click gives the button the focus; Enter presses it again
    ("1 / 0 =", ["1", "1", "0", "Division by zero!"]),
    ("2 5 5 Show_Hex", ["2", "25", "255", "FF"]),
    ("9 Sqrt M+ C/AC MR", ["9", "3", "3", "", "0"]),
    ("1 . 5 Backspace +/-", ["1", "1.", "1.5", "1.", "-1"]),
]

DPI_KEY = r"HKCU\Control Panel\Desktop"

WS_CAPTION, WS_SYSMENU, WS_THICKFRAME = 0x00C00000, 0x00080000, 0x00040000
WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_POPUP = 0x00020000, 0x00010000, 0x80000000
WS_DISABLED, WS_TABSTOP, WS_VISIBLE = 0x08000000, 0x00010000, 0x10000000
WS_EX_APPWINDOW, WS_EX_TOOLWINDOW, WS_EX_CLIENTEDGE = 0x00040000, 0x00000080, 0x00000200
ES_RIGHT, ES_MULTILINE = 0x0002, 0x0004
BS_TYPEMASK, BS_PUSHBUTTON, BS_DEFPUSHBUTTON = 0x0F, 0x0, 0x1
STATE_SYSTEM_DEFAULT = 0x100


def pixels(twips, dpi=96):
    """Twips on a screen of this dpi, to the nearest pixel: at 96 dpi 15 twips make one."""
    return (twips * dpi + 720) // 1440


def pixel_rect(left, top, width, height, dpi=96):
    return tuple(pixels(v, dpi) for v in (left, top, width, height))


class Session:
    """The program running under Wine on one X display, and the probe that reads it."""

    def __init__(self, args, display, program=None, wine=None):
        self.args = args
        self.display = display
        self.program = program or args.program
        self.wine = wine or wine_prefix(args, display)
        self.env = self.wine.env
        self.process = None
        self.output = None

    def start(self):
        recorded = self.program != self.args.program
        self.process = subprocess.Popen(self.wine.command(self.program), env=self.env,
                                        stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE if recorded else subprocess.DEVNULL,
                                        text=True)
        if recorded:
            # quorvane-recorded-window's lines, one per notification.
            self.notified = queue.Queue()
            threading.Thread(target=lambda: [self.notified.put(line.rstrip("\r\n").split("\t"))
                                             for line in self.process.stdout],
                             daemon=True).start()
        self.x_window = harness.find_window(self.display, self.process)
        # Input is only taken once the window is active and the focus is on its first button.
        wait_for(lambda: (harness.x_tool(self.display, "xdotool", "getactivewindow") or "")
                 .strip() == self.x_window, "the window to become active")
        wait_for(lambda: self.focus() == BUTTON_IDS["cmdZero"], "the focus on cmdZero")
        self.window = self.read_window()

    def stop(self):
        if self.process is not None:
            harness.stop(self.process)

    def notification(self, what):
        """The recorded window's next notification's fields."""
        try:
            return self.notified.get(timeout=15)
        except queue.Empty:
            raise CheckFailed(f"no notification {what}") from None

    def close(self):
        """Alt+F4, as a user closes the window; the program ends with status 0."""
        self.key("alt+F4")
        try:
            status = self.process.wait(10)
        except subprocess.TimeoutExpired:
            raise CheckFailed("Alt+F4 did not end the program") from None
        check(status == 0, f"the program ended with status {status}")

    def probe(self, *command):
        result = subprocess.run(self.wine.command(self.args.probe, *command), env=self.env,
                                capture_output=True, text=True, timeout=30)
        check(result.returncode == 0, f"probe {' '.join(command)}: status {result.returncode}")
        return result.stdout.replace("\r\n", "\n")

    def text(self):
        return self.probe("text").rstrip("\n")

    def focus(self):
        out = self.probe("focus").strip() if self.process.poll() is None else ""
        return int(out) if out.isdigit() else None

    def read_window(self):
        window = {"controls": []}
        for line in self.probe("window").splitlines():
            fields = line.split("\t")
            if fields[0] == "control":
                window["controls"].append(dict(
                    id=int(fields[1]), cls=fields[2], style=int(fields[3], 16),
                    exstyle=int(fields[4], 16), rect=tuple(int(f) for f in fields[5:9]),
                    limit=int(fields[9]), text=fields[10] if len(fields) > 10 else ""))
            else:
                window[fields[0]] = fields[1:] if len(fields) > 2 else fields[1]
        return window

    def key(self, *keys):
        harness.xdotool(self.display, "key", "--delay", "20", *keys)

    def click(self, name):
        """Clicks the middle of a button on the screen, as a user would."""
        control = next(c for c in self.window["controls"] if c["id"] == BUTTON_IDS[name])
        left, top, width, height = control["rect"]
        x0, y0 = (int(v) for v in self.window["client"][:2])
        harness.xdotool(self.display, "mousemove", str(x0 + left + width // 2),
                        str(y0 + top + height // 2), "click", "1")

    def shows(self, expected, what):
        """Waits for the display to show the expected text."""
        last = []

        def probe():
            last[:] = [self.text()]
            return last[0] == expected

        try:
            wait_for(probe, what, timeout=5)
        except CheckFailed:
            raise CheckFailed(f"{what}: display {last[0]!r}, expected {expected!r}") from None


def check_frame(session):
    w = session.window
    check(w["class"] == "#32770", f"window class {w['class']!r}, expected a dialog's")
    check(w["caption"] == CAPTION, f"caption {w['caption']!r}")
    style, exstyle = int(w["style"], 16), int(w["exstyle"], 16)
    check(style & WS_CAPTION == WS_CAPTION and style & WS_SYSMENU and style & WS_POPUP,
          f"style {style:#x}: expected a caption and a system menu")
    check(not style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
          f"style {style:#x}: the frame resizes, minimises or maximises")
    # No task-bar button: owned by a window that is never shown, and no flag that asks for one.
    check(w["owner"] == "hidden", f"owner: {w['owner']}")
    check(not exstyle & WS_EX_APPWINDOW, f"extended style {exstyle:#x} asks for a task-bar button")
    check(w["dpi"] == "96", f"dpi {w['dpi']}")
    check_client_area(session, 96)
    check(int(w["default"]) == BUTTON_IDS["cmdEqual"], f"default button id {w['default']}")

    # What the window manager is told.
    x = session.x_window
    state = atoms(session.display, x, "_NET_WM_STATE")
    check("_NET_WM_STATE_SKIP_TASKBAR" in state, f"_NET_WM_STATE {state}")
    allowed = atoms(session.display, x, "_NET_WM_ALLOWED_ACTIONS")
    check({"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE"} <= allowed, f"allowed {allowed}")
    refused = {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
               "_NET_WM_ACTION_MAXIMIZE_VERT"}
    check(not allowed & refused, f"resizing or maximising allowed: {allowed}")
    icons = harness.x_tool(session.display, "xprop", "-id", x, "-notype", "_NET_WM_ICON") or ""
    sizes = set(re.findall(r"Icon \((\d+) x (\d+)\)", icons))
    check({("16", "16"), ("32", "32")} <= sizes, f"window icons {sorted(sizes)}")


def check_client_area(session, dpi):
    client = tuple(int(v) for v in session.window["client"])
    check_equal(client, pixel_rect(*window_layout.CLIENT_TWIPS, dpi), f"client area at {dpi} dpi")


def check_controls(session, dpi=96, focused="cmdZero"):
    controls = session.window["controls"]
    check_equal(len(controls), window_layout.CONTROL_COUNT, "controls")
    display, buttons = controls[0], controls[1:]
    check(display["id"] == DISPLAY_ID and display["cls"] == "Edit", f"first control {display}")
    want = pixel_rect(*window_layout.DISPLAY_TWIPS, dpi)
    check(display["rect"] == want, f"display at {display['rect']}, expected {want}")
    check(display["style"] & WS_DISABLED and display["style"] & ES_RIGHT
          and not display["style"] & ES_MULTILINE, f"display style {display['style']:#x}")
    check(display["exstyle"] & WS_EX_CLIENTEDGE, "the display has no sunken border")
    check(display["limit"] == 25, f"display takes {display['limit']} characters")
    check(display["text"] == "", f"display starts with {display['text']!r}")

    order = [next((n for n, i in BUTTON_IDS.items() if i == b["id"]), b["id"]) for b in buttons]
    check(order == TAB_ORDER, f"Tab order {order}")
    for button in buttons:
        name = order[buttons.index(button)]
        caption, left, top, width, height, _, _ = LAYOUT[name]
        check(button["cls"] == "Button", f"{name}: class {button['cls']}")
        check(button["text"] == caption, f"{name}: caption {button['text']!r}, not {caption!r}")
        rect = pixel_rect(left, top, width, height, dpi)
        check(button["rect"] == rect, f"{name}: at {button['rect']}, expected {rect} ({dpi} dpi)")
        style = button["style"]
        check(style & WS_TABSTOP and style & WS_VISIBLE and not style & WS_DISABLED,
              f"{name}: style {style:#x}")
        # The focused push button is the default one while it has the focus.
        kind = BS_DEFPUSHBUTTON if name == focused else BS_PUSHBUTTON
        check(style & BS_TYPEMASK == kind, f"{name}: button type {style & BS_TYPEMASK}")


def check_spoken_names(session):
    """Each control's object for screen readers (MSAA): the name from the table, early- and
    late-bound, where Windows' own object would say the caption; the rest, the role here, is
    Windows' own object's."""
    spoken = [line.split("\t") for line in session.probe("names").splitlines()]
    ids = [c["id"] for c in session.window["controls"]]
    check([int(f[1]) for f in spoken] == ids, f"the probe read objects of {spoken}")
    for fields in spoken:
        check(len(fields) == 8, f"no object for control {fields[1]}: {fields[2:]}")
        control_id, name, role, late_bound, plain_name, plain_role, _state = fields[1:]
        control = next((n for n, i in BUTTON_IDS.items() if i == int(control_id)), "txtRes")
        if control == "txtRes":
            want, caption = DISPLAY_SPOKEN_NAME, "-"
            check(role == "42", f"txtRes: role {role}, expected editable text (42)")
        else:
            caption, want = LAYOUT[control][0], LAYOUT[control][6]
        check(name == want, f"{control}: spoken name {name!r}, expected {want!r}")
        check(late_bound == want, f"{control}: name through IDispatch {late_bound!r}")
        check(plain_name == caption, f"{control}: Windows' own object says {plain_name!r}")
        check(role == plain_role != "-1", f"{control}: role {role}, Windows' own {plain_role}")


def check_keyboard(session):
    ids = [BUTTON_IDS[name] for name in TAB_ORDER]
    visited = []
    for _ in TAB_ORDER:
        before = session.focus()
        session.key("Tab")
        wait_for(lambda: session.focus() != before, "Tab to move the focus")
        visited.append(session.focus())
    check(visited == ids[1:] + ids[:1], f"Tab visits {visited}")
    session.key("shift+Tab")
    wait_for(lambda: session.focus() == BUTTON_IDS[TAB_ORDER[-1]],
             f"Shift+Tab back to the last button, {TAB_ORDER[-1]}")
    session.key("Tab", "Tab")  # on to cmdOne
    wait_for(lambda: session.focus() == BUTTON_IDS["cmdOne"], "Tab on to cmdOne")
    session.key("Return")
    session.shows("1", "Enter presses the focused button, not the default one")
    session.key("space")
    session.shows("11", "Space presses the focused button")
    # Escape and typed keys do nothing: the Tab after them shows they were handled.
    session.key("Escape", "7", "plus", "equal", "Tab")
    wait_for(lambda: session.focus() == BUTTON_IDS["cmdTwo"], "Tab after Escape and typed keys")
    check(session.text() == "11", f"Escape or typed keys changed the display to {session.text()!r}")
    check(session.process.poll() is None, "Escape closed the window")


# What moves the default push button: (what is done, the one button styled as default after it).
DEFAULT_MOVES = [
    ("click cmdSeven", "cmdSeven"),
    ("key Tab", "cmdEight"),
    ("key shift+Tab", "cmdSeven"),
    ("click cmdTan", "cmdTan"),
    ("key Tab", "cmdSqr"),
    ("click cmdEqual", "cmdEqual"),
]


def check_default_button(session):
    """The style BS_DEFPUSHBUTTON (GetWindowLong) is on the focused button and on no other; the
    dialog's default id (DM_GETDEFID) stays cmdEqual."""
    for action, want in DEFAULT_MOVES:
        kind, what = action.split()
        session.click(what) if kind == "click" else session.key(what)
        wait_for(lambda: session.focus() == BUTTON_IDS[want], f"{action}: the focus on {want}")
        window = session.read_window()
        marked = [next(n for n, i in BUTTON_IDS.items() if i == c["id"])
                  for c in window["controls"][1:] if c["style"] & BS_TYPEMASK == BS_DEFPUSHBUTTON]
        check(marked == [want], f"after {action}: default-styled buttons {marked}, expected {want}")
        check(int(window["default"]) == BUTTON_IDS["cmdEqual"],
              f"after {action}: the dialog's default id {window['default']}")
        # What screen readers are told: the state "default" on that button alone.
        spoken = [line.split("\t") for line in session.probe("names").splitlines()]
        said = [next(n for n, i in BUTTON_IDS.items() if i == int(f[1])) for f in spoken
                if int(f[1]) != DISPLAY_ID and int(f[7], 16) & STATE_SYSTEM_DEFAULT]
        check(said == [want], f"after {action}: screen readers hear {said} as the default")


def check_clicks(session):
    for sequence, expected in CLICKS:
        session.click("cmdCac")
        session.shows("", "C/AC")
        for step, shown in zip(sequence.split(), expected):
            if step == "Enter":
                session.key("Return")
            else:
                session.click(BY_CAPTION[step.replace("_", " ")])
            session.shows(shown, f"{sequence}: after {step}")
        check(len(sequence.split()) == len(expected), f"{sequence}: table row is uneven")


# Each press, the display after it and what screen readers are given to say, from a display that
# is not empty: every press, those that leave the display as it was ("+") among them, is told.
# The words are the shared ones of ui/model/announcement.hpp, as the Qt window says them (the
# point a word, the digits after it one by one); they
# are a UI Automation notification's text, while the display's own name stays "Display".
LIVE_PRESSES = [("C/AC", "", "empty"), ("2", "2", "2"), ("+", "2", "2"), ("3", "3", "3"),
                ("=", "5", "5"), ("Sqrt", "2.23606797749979", "2 point 2 3 6 0 6 7 9 7 7 4 9 9 7 9"),
                ("C/AC", "", "empty"), ("1", "1", "1"), (".", "1.", "1 point")]


class EventHook:
    """quorvane-event-hook on the program: the events of one kind it hears, line by line."""

    def __init__(self, session, kind, count):
        self.process = subprocess.Popen(
            session.wine.command(session.args.hook, kind, str(count), "60"), env=session.env,
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=lambda: [self.lines.put(line.rstrip("\r\n"))
                                         for line in self.process.stdout], daemon=True).start()
        try:
            check(self.next("before its hook was set") == ["ready"], "the hook did not start")
        except CheckFailed:
            self.stop()
            raise

    def next(self, what):
        """The next event: kind, control id, name, value, state bits, focused control id."""
        try:
            return self.lines.get(timeout=15).split("\t")
        except queue.Empty:
            raise CheckFailed(f"the event hook heard nothing {what}") from None

    def stop(self):
        harness.stop(self.process)


def check_default_state_events(session):
    """A click on another button tells screen readers of both buttons' new state: the one that
    was the default is no longer, the clicked one is."""
    before = session.focus()
    check(before != BUTTON_IDS["cmdSeven"], "the focus is already on cmdSeven")
    hook = EventHook(session, "state", 100)
    try:
        session.click("cmdSeven")
        want = {(before, False), (BUTTON_IDS["cmdSeven"], True)}
        heard = set()
        while not want <= heard:
            fields = hook.next(f"of the default button moving from {before} to cmdSeven")
            check(len(fields) == 6 and fields[0] == "state", f"the hook said {fields}")
            heard.add((int(fields[1]), bool(int(fields[4], 16) & STATE_SYSTEM_DEFAULT)))
    finally:
        hook.stop()


def check_live_region(session):
    """What a WinEvent hook on the program hears: after each click a live-region change of the
    display, whose object, read in the hook, is still named "Display" (so that a reader that
    moves there says what it is) and has the new text as its value, with the focus still on the
    clicked button."""
    session.click("cmdNine")
    session.shows("9", "a digit before the live-region check")
    hook = EventHook(session, "live", len(LIVE_PRESSES))
    try:
        for caption, shown, said in LIVE_PRESSES:
            name = BY_CAPTION[caption]
            session.click(name)
            fields = hook.next(f"after {caption}")
            check(len(fields) == 6 and fields[0] == "live", f"after {caption}: hook said {fields}")
            control, spoken, value, focus = fields[1], fields[2], fields[3], int(fields[5])
            check(control == str(DISPLAY_ID), f"after {caption}: the change came from {control}")
            check(value == shown, f"after {caption}: the display's value {value!r}, not {shown!r}")
            check(spoken == DISPLAY_SPOKEN_NAME,
                  f"after {caption}: the display's name {spoken!r}, not {DISPLAY_SPOKEN_NAME!r}")
            check(focus == BUTTON_IDS[name], f"after {caption}: the focus on {focus}, not {name}")
        status = hook.process.wait(15)
        check(status == 0, f"the event hook ended with status {status}")
    finally:
        hook.stop()


def check_automation(session):
    """The display as a UI Automation client reads it, from its own provider (WM_GETOBJECT with
    UiaRootObjectId): named "Display", its value the text shown. Said and skipped where the
    Wine at hand has no client calls."""
    for caption, shown in (("C/AC", ""), ("1", "1"), (".", "1.")):
        session.click(BY_CAPTION[caption])
        session.shows(shown, f"before reading UI Automation: after {caption}")
    calls = dict(line.split("\t") for line in session.probe("uia-calls").splitlines())
    # For the record: Windows 10 1709 and later raise notifications; Wine 8 cannot.
    print("uiautomationcore.dll: " + ", ".join(f"{k} {v}" for k, v in calls.items()))
    check(calls["UiaReturnRawElementProvider"] == "yes", f"no way to give a provider: {calls}")
    fields = session.probe("uia").rstrip("\n").split("\t")
    if fields == ["none"]:
        print("UI Automation: this Wine has no client calls; the provider is not read")
        return
    check(len(fields) == 3, f"the UI Automation probe said {fields}")
    name, value, live = fields
    check(live == "1", f"live setting {live!r}: the display gives UI Automation no provider of its own")
    check(name == DISPLAY_SPOKEN_NAME, f"UI Automation name {name!r}, not {DISPLAY_SPOKEN_NAME!r}")
    # Wine 8 answers "not supported" (VT_UNKNOWN) for every Value pattern property of another
    # program's element; the value is read from the provider itself in check_notifications.
    if value == "vt13":
        print("UI Automation: this Wine does not carry the display's value across")
    else:
        check(value == "1.", f"UI Automation value {value!r}, not '1.'")


# Windows' numbers for a notification: the kind ActionCompleted, the processing MostRecent (the
# newest display replaces any not yet spoken), one activity for every display.
NOTIFICATION = ("2", "3", "quorvane.display")


# The arrow keys from the first button, cmdZero, across the keypad as in the Qt window (the
# window model's neighbours): (key, the button focused after it). At the keypad's edge the focus
# stays.
ARROWS = [("Up", "cmdOne"), ("Right", "cmdTwo"), ("Left", "cmdOne"), ("Up", "cmdFour"),
          ("Down", "cmdOne"), ("Right", "cmdTwo"), ("Right", "cmdThree"), ("Down", "cmdEqual"),
          ("Right", "cmdXpowy")]
# 2 + 3 = from the start by the arrow keys and Space: (keys, the display after their Space).
TWO_PLUS_THREE = [("Up Right space", "2"), ("Right Right Up space", "2"),
                  ("Left Down space", "3"), ("Down space", "5")]


def check_arrows(session):
    """From the start, with the focus on cmdZero, the arrows move across the keypad; then 2 + 3 =
    by arrows and Space alone, each press notified."""
    check(session.focus() == BUTTON_IDS["cmdZero"], "the focus does not start on cmdZero")
    for key, want in ARROWS:
        before = session.focus()
        session.key(key)
        wait_for(lambda: session.focus() == BUTTON_IDS[want],
                 f"{key} from {before} to focus {want} (on {session.focus()})")
    session.key("Left")  # back along the row: Left from x^y is =
    wait_for(lambda: session.focus() == BUTTON_IDS["cmdEqual"], "Left from x^y to =")
    session.key(*"Up Up Left Left Down Down".split())  # to 3, 6, 5, 4, 1, 0
    wait_for(lambda: session.focus() == BUTTON_IDS["cmdZero"], "arrows back to cmdZero")
    for keys, shown in TWO_PLUS_THREE:
        session.key(*keys.split())
        session.shows(shown, f"2 + 3 = by arrows: after {keys}")
        fields = session.notification(f"after {keys}")
        check(fields[3:4] == [shown], f"after {keys}: notified {fields}")


def check_notifications(args, display):
    """The window's UI Automation notifications, written down by quorvane-recorded-window (the
    same window with a recorder in place of Windows' UiaRaiseNotificationEvent): one per press,
    saying what a listener is to hear, from the display's provider, which is named "Display"
    and has the text shown as its value as each is raised; a copy is confirmed."""
    session = Session(args, display, program=args.recorded)
    try:
        session.start()
        check_arrows(session)
        for caption, shown, said in LIVE_PRESSES:
            session.click(BY_CAPTION[caption])
            fields = session.notification(f"after {caption}")
            want = ["notification", *NOTIFICATION[:2], said, NOTIFICATION[2],
                    DISPLAY_SPOKEN_NAME, shown]
            check(fields == want, f"after {caption}: notified {fields}, expected {want}")
        session.key("ctrl+c")
        fields = session.notification("after Ctrl+C")
        check(fields[3:4] == ["Copied 1 point"], f"Ctrl+C on 1. notified {fields}")
        session.close()
    finally:
        session.stop()


def check_copy(session):
    """Ctrl+C and the display's menu (Shift+F10 and the menu key on a focused button, a right
    click on the display) put the display's text on the clipboard, read back from inside Wine; an
    empty display leaves the clipboard as it was; the focus stays and nothing is pressed."""
    def clipboard():
        return session.probe("clipboard").rstrip("\n")

    def menu_open(open_):
        wait_for(lambda: session.probe("menu").strip() == ("open" if open_ else "none"),
                 "the display's menu to " + ("open" if open_ else "close"))

    session.probe("set-clipboard", "kept")
    session.click("cmdCac")
    session.shows("", "C/AC before copying")
    session.key("ctrl+c", "Tab")  # the Tab shows that Ctrl+C was handled
    wait_for(lambda: session.focus() == BUTTON_IDS["cmdDivide"], "Tab after Ctrl+C")
    check(clipboard() == "text\tkept", f"Ctrl+C on an empty display: clipboard {clipboard()!r}")
    # From the keyboard no menu opens on an empty display: a greyed Copy alone would say nothing
    # and hold every key. The Tab after the menu key moves on.
    session.key("Menu", "Tab")
    wait_for(lambda: session.focus() == BUTTON_IDS["cmdMinus"], "Tab after the menu key")
    check(session.probe("menu").strip() == "none", "the empty display's menu opened")
    check(clipboard() == "text\tkept", f"the empty display's menu key: clipboard {clipboard()!r}")

    for caption, shown in (("2", "2"), ("+", "2"), ("3", "3"), ("=", "5")):
        session.click(BY_CAPTION[caption])
        session.shows(shown, f"2 + 3 = before copying: after {caption}")
    # Screen readers follow the menu's items; when it closes they are told the focus is on the
    # button again. Ctrl+C, which opens nothing, tells nothing: the first event would be its.
    equal = BUTTON_IDS["cmdEqual"]
    hook = EventHook(session, "focus", 3)

    def focus_told_back(what):
        fields = hook.next(f"when {what} closed")
        check(fields[:2] == ["focus", str(equal)] and fields[5] == str(equal),
              f"when {what} closed the hook heard {fields}, not the focus on cmdEqual")

    try:
        session.key("ctrl+c")
        wait_for(lambda: clipboard() == "text\t5", "Ctrl+C to copy 5")
        for keys in (("shift+F10",), ("Menu",)):
            session.probe("set-clipboard", "other")
            session.key(*keys)
            menu_open(True)
            session.key("c")  # Copy, by its access key
            menu_open(False)
            wait_for(lambda: clipboard() == "text\t5", f"Copy from the menu of {keys[0]}")
            focus_told_back(f"the menu of {keys[0]}")
        session.probe("set-clipboard", "other")
        display = session.window["controls"][0]["rect"]
        x0, y0 = (int(v) for v in session.window["client"][:2])
        harness.x_tool(session.display, "xdotool", "mousemove",
                       str(x0 + display[0] + display[2] // 2),
                       str(y0 + display[1] + display[3] // 2), "click", "3")
        menu_open(True)
        session.key("Escape")
        menu_open(False)
        focus_told_back("the menu of a right click, by Escape,")
    finally:
        hook.stop()
    check(clipboard() == "text\tother", f"a menu closed by Escape copied: {clipboard()!r}")
    check(session.focus() == BUTTON_IDS["cmdEqual"], f"copying moved the focus: {session.focus()}")
    check(session.text() == "5", f"copying changed the display to {session.text()!r}")
    check(session.process.poll() is None, "Escape in the menu closed the window")


def check_copy_keys(session):
    """Only the copy keys copy: "c" and Insert alone do not, Ctrl+Insert does; the display's
    menu opens for the display alone, not for a right click on a button nor for F10 without
    Shift. Each key is followed by a Tab, which moves the focus only where no menu took the
    keyboard, so nothing here waits on a menu that fails to appear."""
    def clipboard():
        return session.probe("clipboard").rstrip("\n")

    def tab_moves_focus(what):
        before = session.focus()
        session.key("Tab")
        wait_for(lambda: session.focus() != before, f"Tab after {what} (a menu open?)")
        check(session.probe("menu").strip() == "none", f"{what} opened a menu")

    check(session.text() == "5", f"the display shows {session.text()!r} before the copy keys")
    session.probe("set-clipboard", "other")
    for keys in (("c",), ("Insert",)):
        session.key(*keys)
        tab_moves_focus(keys[0])
        check(clipboard() == "text\tother", f"{keys[0]} alone copied: {clipboard()!r}")
    session.key("ctrl+Insert")
    wait_for(lambda: clipboard() == "text\t5", "Ctrl+Insert to copy 5")

    control = next(c for c in session.window["controls"] if c["id"] == BUTTON_IDS["cmdSeven"])
    left, top, width, height = control["rect"]
    x0, y0 = (int(v) for v in session.window["client"][:2])
    harness.xdotool(session.display, "mousemove", str(x0 + left + width // 2),
                    str(y0 + top + height // 2), "click", "3")
    tab_moves_focus("a right click on cmdSeven")
    session.key("F10")
    time.sleep(0.3)
    menu = session.probe("menu").strip()
    session.key("Escape")  # out of the menu bar's mode, should F10 have entered it
    check(menu == "none", "F10 alone opened the display's menu")
    tab_moves_focus("F10 and Escape")
    check(session.text() == "5", f"the copy keys changed the display to {session.text()!r}")


def check_contrast(session, shot):
    """The display's text against its background, on a screenshot after the click sequences."""
    colours = window_details.colours_inside(session, shot, DISPLAY_ID, 2)
    check(len(colours) >= 2, f"the display shows no text: its colours {colours}")
    background = max(colours)[1]
    ink = max((c for _, c in colours), key=lambda c: harness.contrast(c, background))
    ratio = harness.contrast(ink, background)
    check(ratio >= 4.5, f"display text {ink} on {background}: contrast {ratio:.2f}:1")
    return ratio


def check_fonts(wine, args, what=""):
    """The display's bold is its face's own (not the regular face thickened), and the buttons
    are in the dialog family where Windows has it, else in the message font's face: the fonts
    the window's code picks (quorvane-font-check) on the prefix's fonts."""
    result = wine.run(args.font_check, timeout=30)
    check(result.returncode == 0, f"font check: status {result.returncode}")
    lines = [line.split("\t") for line in result.stdout.replace("\r\n", "\n").splitlines()]
    fonts = {f[1]: f[2:] for f in lines if f[0] == "font"}
    message = next(f[1] for f in lines if f[0] == "message-font")
    display, button = fonts["display"], fonts["button"]
    check(len(display) == 5 and int(display[1]) >= 700 and display[4] == "1",
          f"{what}the display's font {display}: expected a bold of the face's own")
    # The face asked for: the message font's by its name ("MS Shell Dlg" may come to any face).
    check(len(button) == 5 and int(button[1]) == 400 and
          (button[0] == message or button[0] == button[2] == DIALOG_FAMILY),
          f"{what}a button's font {button}: expected {DIALOG_FAMILY!r} or "
          f"the message font, {message!r}")
    return display, button


def check_close(session):
    session.click("cmdCac")
    session.click("cmdFive")
    session.shows("5", "a press before closing")
    session.close()


def wine_prefix(args, display=None):
    """The build's Wine prefix (tests/wine/wine_prefix.py): its fonts the known ones."""
    return WinePrefix(args.wine, args.wineserver, args.prefix, display=display).make()


def end_wineserver(args):
    """Ends the wineserver of the build's Wine prefix, and what still runs under it."""
    wine_prefix(args).end(timeout=30)


def check_dpi(args, session):
    """At 144 dpi (Wine's LogPixels) every rectangle is the same twips in larger pixels."""
    end_wineserver(args)
    wine_prefix(args).run("reg", "add", DPI_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                          "144", "/f", check=True, timeout=60)
    try:
        end_wineserver(args)
        session.start()
        check(session.window["dpi"] == "144", f"dpi {session.window['dpi']}, expected 144")
        # The fallback for Windows before 10 1607 reads the same 144.
        out = session.wine.run(args.font_check, timeout=30).stdout.replace("\r\n", "\n")
        fallback = [line.split("\t")[1] for line in out.splitlines()
                    if line.startswith("system-dpi\t")]
        check(fallback == ["144"], f"the system's dpi, before Windows 10 1607: {fallback}")
        check_client_area(session, 144)
        check_controls(session, 144)
        session.stop()
    finally:
        end_wineserver(args)
        default_dpi(args)
        end_wineserver(args)


def default_dpi(args):
    wine_prefix(args).run("reg", "delete", DPI_KEY, "/v", "LogPixels", "/f", timeout=60)


def window_checks(args):
    # A wineserver that earlier programs started without a display would give the window none.
    # The first run of the wrapper also makes the Wine prefix, without a display; a check cut
    # short at 144 dpi is undone.
    default_dpi(args)
    end_wineserver(args)
    with harness.private_x_server() as display, window_manager(display):
        check_notifications(args, display)
        session = Session(args, display)
        try:
            session.start()
            check_frame(session)
            check_controls(session)
            check_spoken_names(session)
            check_fonts(session.wine, args)
            check_keyboard(session)
            check_default_state_events(session)
            check_default_button(session)
            check_live_region(session)
            check_automation(session)
            check_copy(session)
            check_copy_keys(session)
            check_clicks(session)
            ratio = check_contrast(session, os.path.join(args.work, "quorvane-wine.png"))
            print(f"display contrast {ratio:.1f}:1")
            window_details.check_button_font_regular(
                session, os.path.join(args.work, "quorvane-wine-weight.png"), DISPLAY_ID,
                BUTTON_IDS["cmdOne"])
            window_details.check_clicked_button_is_default(session, BUTTON_IDS, "cmdSeven",
                                                           "cmdEqual")
            check_close(session)
            # The next run starts afresh.
            session.start()
            check(session.text() == "", f"a new run starts with {session.text()!r}")
            session.stop()
            check_dpi(args, session)
        finally:
            session.stop()
            end_wineserver(args)


def bold_checks(args):
    """Where the message font's face has no bold (Tahoma without its bold file), the display takes
    a face that has one; the buttons keep the message font."""
    fonts = [f for f in KNOWN_FONTS if os.path.basename(f) != "tahomabd.ttf"]
    with WinePrefix(args.wine, args.wineserver, os.path.join(args.work, "wineprefix-no-bold"),
                    fonts=fonts) as wine:
        shown, button = check_fonts(wine, args, "Tahoma without its bold: ")
    print(f"display in {shown[2]} ({shown[3]}), buttons in {button[2]}")


ASM_V1, ASM_V3 = "{urn:schemas-microsoft-com:asm.v1}", "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def check_manifest(text, version):
    """The manifest: the program's own identity at the build's version, Common Controls 6
    (visual styles), per-monitor v2 dpi awareness, and Windows 10 and 11 among the supported
    systems."""
    check(text is not None, "the program file has no manifest")
    root = ElementTree.fromstring(text.strip())
    own = [a.get("version") for a in root.iter(ASM_V1 + "assemblyIdentity")
           if a.get("name") == "Quorvane.Calculator"]
    check(own == [version], f"the program's identity has version {own}, expected {version}")
    controls = [a.attrib for a in root.iter(ASM_V1 + "assemblyIdentity")
                if a.get("name") == "Microsoft.Windows.Common-Controls"]
    check([c.get("version") for c in controls] == ["6.0.0.0"], f"common controls {controls}")
    systems = {s.get("Id") for s in root.iter(COMPATIBILITY + "supportedOS")}
    check(WINDOWS_10_AND_11 in systems, f"supported systems {sorted(systems)}")
    awareness = [e.text for e in root.iter() if e.tag.endswith("}dpiAwareness")]
    check(len(awareness) == 1 and awareness[0].split(",")[0].strip() == "PerMonitorV2",
          f"dpi awareness {awareness}")
    check(any(e.text == "true/pm" for e in root.iter() if e.tag.endswith("}dpiAware")),
          "no per-monitor dpiAware for Windows before 10 1703")
    check(root.find(f"{ASM_V3}trustInfo") is not None, "no requested execution level")


def program_file(args, path):
    """A program file's resources as the probe reads them, once it has checked that the file
    carries the calculator's icon, all five images loading: {what: value}, the version record's
    strings by their names."""
    out = wine_prefix(args).run(args.probe, "file", path, timeout=60)
    check(out.returncode == 0, f"the probe cannot open {path}: status {out.returncode}")
    lines = [line.split("\t") for line in out.stdout.replace("\r\n", "\n").splitlines()]
    icons = [tuple(f[1:]) for f in lines if f[0] == "icon"]
    want = [(str(s), str(s), "24", "loads") for s in (16, 32, 48, 64, 72)]
    check(icons == want, f"icon images {icons}, expected {want}")
    return {f[0] if f[0] != "string" else f[1]: f[-1] for f in lines}


def check_version_record(args, values, file_name):
    """The version record of the build's version: the numbers, and the text as Windows writes it
    (A.BB), both CMake's, not typed twice; the original file name `file_name`."""
    version, text = args.version, args.version_text
    for key, want_value in (("file-version", version), ("product-version", version),
                            ("FileVersion", text), ("ProductVersion", text),
                            ("OriginalFilename", file_name)):
        check(values.get(key) == want_value, f"{key}: {values.get(key)!r}, expected {want_value!r}")


def file_checks(args):
    values = program_file(args, args.program)
    check(values.get("icon-groups") == "1", f"icon groups: {values.get('icon-groups')}")
    check_manifest(values.get("manifest"), args.version)
    check_version_record(args, values, "quorvane.exe")


def keys_file_checks(args):
    """quorvane-keys.exe carries the calculator's icon, a manifest naming the Windows versions it
    was made for, and a version record of the project's version, as quorvane.exe's."""
    values = program_file(args, args.keys)
    manifest = values.get("manifest")
    check(manifest is not None, "quorvane-keys.exe has no manifest")
    root = ElementTree.fromstring(manifest.strip())
    systems = {s.get("Id") for s in root.iter(COMPATIBILITY + "supportedOS")}
    check(WINDOWS_10_AND_11 in systems, f"supported systems {sorted(systems)}")
    check(root.find(f"{ASM_V3}trustInfo") is not None, "no requested execution level")
    check_version_record(args, values, "quorvane-keys.exe")


def run_check(work):
    """Runs work(), a check of the program under Wine, and returns the exit status: 0 when it
    passed, saying how long it took, 1 when it failed, saying why. A check still running after
    170 s fails (about 50 s alone under Wine 8 or 10; the rest is for a machine busy with other
    work)."""
    harness.watchdog(170)
    started = time.monotonic()
    try:
        work()
    except CheckFailed as failure:
        print("FAILED:", failure, file=sys.stderr)
        return 1
    print(f"passed in {time.monotonic() - started:.1f} s")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    for option in ("--wine", "--probe", "--hook", "--recorded", "--program", "--work",
                   "--wineserver", "--prefix"):
        parser.add_argument(option, required=True)
    parser.add_argument("--font-check")
    parser.add_argument("--keys")
    # The build's version, as the version record holds it (A.B.C.D), and its text (A.BB).
    parser.add_argument("--version")
    parser.add_argument("--version-text")
    parser.add_argument("what", choices=("window", "file", "bold", "keys-file"))
    args = parser.parse_args()
    checks = {"window": window_checks, "file": file_checks, "bold": bold_checks,
              "keys-file": keys_file_checks}
    return run_check(lambda: checks[args.what](args))


if __name__ == "__main__":
    sys.exit(main())
