"""The window's layout as the window tests expect it, read from the program's own table.

The table (ui/model/window_layout.*: the client area, the display, and each button's control
name, caption, spoken name, rectangle in twips and place in the Tab order) is read through
quorvane-layout-dump, which prints it as JSON, so that the checks of the Qt window (tests/e2e)
and of the Windows window (tests/win32) take the window's size, the control count and every
control's place from the one table both windows are built from, and no parser of C++ stands
in between.

Under ctest the test layout.dump writes that JSON once and QUORVANE_LAYOUT_JSON names the file.
Run by hand, set QUORVANE_LAYOUT_DUMP to the program instead (build/dev/ui/model/
quorvane-layout-dump). A layout this module cannot read fails when it is first used, naming what is wrong.
"""

import collections
import json
import os
import subprocess


class LayoutUnreadable(RuntimeError):
    pass


def _load():
    path = os.environ.get("QUORVANE_LAYOUT_JSON")
    program = os.environ.get("QUORVANE_LAYOUT_DUMP")
    try:
        if path:
            with open(path, encoding="utf-8") as f:
                return json.load(f)
        if program:
            out = subprocess.run([program], capture_output=True, check=True, timeout=60)
            return json.loads(out.stdout.decode("utf-8"))
    except (OSError, ValueError, subprocess.SubprocessError) as error:
        raise LayoutUnreadable(f"the layout from {path or program}: {error}") from None
    raise LayoutUnreadable("neither QUORVANE_LAYOUT_JSON (the file the test layout.dump writes) "
                           "nor QUORVANE_LAYOUT_DUMP (build/dev/ui/model/quorvane-layout-dump) "
                           "is set")


def _field(table, key, what):
    if key not in table:
        raise LayoutUnreadable(f"the layout has no {what} ({key!r})")
    return table[key]


Button = collections.namedtuple("Button", "name caption spoken rect focus")


def pixels(twips, dpi=96):
    """Twips on a screen of this dpi, to the nearest pixel: at 96 dpi 15 twips make one."""
    return (twips * dpi + 720) // 1440


def pixel_rect(rect, dpi=96):
    return tuple(pixels(v, dpi) for v in rect)


def _read():
    """The constants below, read from the table the first time one of them is asked for, so that
    a script that imports this module (through the harness) without needing the layout runs
    where no layout is given."""
    _TABLE = _load()

    TWIPS_PER_PIXEL = _field(_TABLE, "twips_per_pixel", "twips per pixel")
    CAPTION = _field(_TABLE, "caption", "window caption")
    WINDOW_NAME = _field(_TABLE, "window_name", "window name")
    _DISPLAY = _field(_TABLE, "display", "display")
    DISPLAY_NAME = _field(_DISPLAY, "name", "display name")
    DISPLAY_SPOKEN_NAME = _field(_DISPLAY, "spoken", "display's spoken name")
    DISPLAY_FONT_FAMILY = _field(_DISPLAY, "font", "display's font family")
    # The client area when the window opens, (left, top, width, height) in twips.
    CLIENT_TWIPS = tuple(_field(_TABLE, "client", "client area"))
    DISPLAY_TWIPS = tuple(_field(_DISPLAY, "rect", "display's rectangle"))

    # In the order of the enum; a button the table does not place has no rect.
    rows = _field(_TABLE, "buttons", "buttons")
    unplaced = [row.get("name") for row in rows if "rect" not in row]
    if not rows or unplaced:
        raise LayoutUnreadable(f"{len(rows)} buttons, of which the layout table does not place "
                               f"{unplaced}")
    BUTTONS = [Button(row["name"], row["caption"], row["spoken"], tuple(row["rect"]),
                      row["focus"]) for row in rows]  # in the order of the enum
    BUTTON_COUNT = len(BUTTONS)
    CONTROL_COUNT = BUTTON_COUNT + 1  # the buttons and the display
    BY_NAME = {b.name: b for b in BUTTONS}
    BY_CAPTION = {b.caption: b for b in BUTTONS}
    TAB_ORDER = [b.name for b in sorted(BUTTONS, key=lambda b: b.focus)]
    # At 96 dpi, the one the window's pixels are reckoned in on X11: (292, 110) and 209 x 266.
    CLIENT_LEFT, CLIENT_TOP, CLIENT_WIDTH, CLIENT_HEIGHT = pixel_rect(CLIENT_TWIPS)
    CLIENT_SIZE = (CLIENT_WIDTH, CLIENT_HEIGHT)
    return {name: value for name, value in locals().items() if name.isupper()}


_READ = None


def __getattr__(name):
    global _READ
    if name.isupper():
        if _READ is None:
            _READ = _read()
        if name in _READ:
            return _READ[name]
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
