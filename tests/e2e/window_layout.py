"""The window's layout as the window tests expect it, read from the program's own tables.

ui/model/window_layout.hpp and .cpp (the client area, the display, each button's spoken name,
rectangle in twips and place in the Tab order) and engine/buttons.cpp (the buttons in the order
of the enum, with their captions) are read when this module is imported, so that the checks of
the Qt window (tests/e2e) and of the Windows window (tests/win32) take the window's size, the
control count and every control's place from the one table both windows are built from. A table
this module cannot read, or two tables that disagree on the buttons, fail at import, naming what
is wrong.
"""

import collections
import os
import re

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


class LayoutUnreadable(RuntimeError):
    pass


def _read(relative):
    with open(os.path.join(SOURCE, relative), encoding="utf-8") as f:
        return f.read()


def _one(pattern, text, what):
    found = re.findall(pattern, text)
    if len(found) != 1:
        raise LayoutUnreadable(f"{what}: expected one match of {pattern!r}, found {len(found)}")
    return found[0]


_HEADER = _read("ui/model/window_layout.hpp")
_LAYOUT = _read("ui/model/window_layout.cpp")
_BUTTONS = _read("engine/buttons.cpp")


def _int_constant(name):
    return int(_one(rf"inline constexpr int {name} = (\d+);", _HEADER, name))


def _text_constant(name):
    return _one(rf'inline constexpr std::string_view {name} = "([^"]*)";', _HEADER, name)


TWIPS_PER_PIXEL = _int_constant("kTwipsPerPixel")
CAPTION = _text_constant("kCaption")
WINDOW_NAME = _text_constant("kWindowName")
DISPLAY_NAME = _text_constant("kDisplayName")
DISPLAY_SPOKEN_NAME = _text_constant("kDisplayAccessibleName")
# The client area when the window opens, (left, top, width, height) in twips.
CLIENT_TWIPS = tuple(_int_constant(n) for n in
                     ("kClientLeft", "kClientTop", "kClientWidth", "kClientHeight"))
DISPLAY_TWIPS = tuple(int(v) for v in _one(
    r"inline constexpr TwipsRect kDisplayRect\{(\d+), (\d+), (\d+), (\d+)\};", _HEADER,
    "kDisplayRect"))

Button = collections.namedtuple("Button", "name caption spoken rect focus")


def _buttons():
    # engine/buttons.cpp: {cmdZero, "cmdZero", "0"}, in the order of the enum.
    captions = re.findall(r'\{(cmd\w+), "(cmd\w+)", "((?:[^"\\]|\\.)*)"\}', _BUTTONS)
    # ui/model/window_layout.cpp: {cmdShowHex, "Show hexadecimal", {120, 600, 1095, 375}, 33}
    rows = re.findall(r'\{(cmd\w+), "([^"]*)", \{(\d+), (\d+), (\d+), (\d+)\}, (\d+)\}', _LAYOUT)
    if not captions or not rows:
        raise LayoutUnreadable(f"read {len(captions)} buttons from engine/buttons.cpp and "
                               f"{len(rows)} from ui/model/window_layout.cpp")
    placed = {row[0]: row for row in rows}
    named = [enumerator for enumerator, _, _ in captions]
    if len(placed) != len(rows) or set(placed) != set(named):
        raise LayoutUnreadable(
            "engine/buttons.cpp and ui/model/window_layout.cpp disagree: only in the first "
            f"{sorted(set(named) - set(placed))}, only in the second "
            f"{sorted(set(placed) - set(named))}, {len(rows) - len(placed)} rows twice")
    buttons = []
    for enumerator, name, caption in captions:
        _, spoken, left, top, width, height, focus = placed[enumerator]
        buttons.append(Button(name, caption.replace('\\"', '"'), spoken,
                              (int(left), int(top), int(width), int(height)), int(focus)))
    return buttons


BUTTONS = _buttons()  # in the order of the enum
BUTTON_COUNT = len(BUTTONS)
CONTROL_COUNT = BUTTON_COUNT + 1  # the buttons and the display
BY_NAME = {b.name: b for b in BUTTONS}
BY_CAPTION = {b.caption: b for b in BUTTONS}
TAB_ORDER = [b.name for b in sorted(BUTTONS, key=lambda b: b.focus)]


def pixels(twips, dpi=96):
    """Twips on a screen of this dpi, to the nearest pixel: at 96 dpi 15 twips make one."""
    return (twips * dpi + 720) // 1440


def pixel_rect(rect, dpi=96):
    return tuple(pixels(v, dpi) for v in rect)


# At 96 dpi, the one the window's pixels are reckoned in on X11: (292, 110) and 209 x 266.
CLIENT_LEFT, CLIENT_TOP, CLIENT_WIDTH, CLIENT_HEIGHT = pixel_rect(CLIENT_TWIPS)
CLIENT_SIZE = (CLIENT_WIDTH, CLIENT_HEIGHT)
