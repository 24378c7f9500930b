"""The window in the user's language, through the accessibility layer, as a screen reader meets
it: under each locale below every control's spoken name is its catalog's (po/LANG.po; English
where there is none), the display's context menu offers its catalog's "Copy", while the caption,
the numbers and the messages stay the same, and right-to-left languages leave the keypad where it
is; without a display, the one line the program prints is in the language too.

usage: /usr/bin/python3 language_test.py PROGRAM PO_DIR
"""

import os
import re
import subprocess
import sys

import harness
import window_layout
from catalog_texts import read_catalog
from harness import check, press, wait_for

# Locale, catalog (None: English). Arabic and Hebrew have none but turn the text direction round.
LOCALES = [("de_DE.UTF-8", "de"), ("fr_FR.UTF-8", "fr"), ("ja_JP.UTF-8", "ja"),
           ("ar_EG.UTF-8", None), ("he_IL.UTF-8", None)]

# Presses by control name, and what the display shows after the last one.
SUMS = [
    (["cmdZero", "cmdDot", "cmdFive", "cmdPlus", "cmdZero", "cmdDot", "cmdTwo", "cmdFive",
      "cmdEqual"], "0.75"),
    (["cmdCac", "cmdNine", "cmdZero", "cmdTan"], "Overflow Error!"),
]


def left_edge(accessible):
    import pyatspi
    return accessible.queryComponent().getExtents(pyatspi.WINDOW_COORDS).x


class FocusedItems:
    """Collects the names of the menu items that take the focus. A popup menu is not among the
    application's children over AT-SPI; a screen reader learns of it, and of its items, from
    their events, as this does."""

    def __init__(self):
        import pyatspi
        self.seen = []
        pyatspi.Registry.registerEventListener(self.heard, "object:state-changed:focused")

    def heard(self, event):
        import pyatspi
        try:
            if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_MENU_ITEM:
                self.seen.append(event.source.name)
        except Exception:
            pass

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return self.seen


def open_display_menu(display, window):
    """Clicks the display with the right mouse button, as a user would."""
    info = harness.x_tool(display, "xwininfo", "-id", window) or ""
    origin = [int(v) for v in re.findall(r"Absolute upper-left [XY]:\s+(-?\d+)", info)]
    check(len(origin) == 2, f"no place of the window in {info!r}")
    left, top, width, height = window_layout.DISPLAY_TWIPS
    x = origin[0] + (left + width // 2) // harness.TWIPS_PER_PIXEL
    y = origin[1] + (top + height // 2) // harness.TWIPS_PER_PIXEL
    # Without --sync, which waits for ever where the pointer is there already.
    harness.x_tool(display, "xdotool", "mousemove", str(x), str(y), "sleep", "0.2", "click", "3")


def check_no_display_line(program, locale, texts):
    """Without any display, the one line the program prints is in the language too."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(LANG=locale, LC_ALL=locale, LANGUAGE="")
    result = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, timeout=20)
    lines = result.stderr.splitlines()
    check(result.returncode == 1, f"{locale}: no display, status {result.returncode}")
    check(lines == ["quorvane: " + texts["main"]], f"{locale}: no display, stderr {lines}")


def check_locale(desktop, focused, display, program, locale, texts, english):
    import pyatspi
    env = {"LANG": locale, "LC_ALL": locale, "LANGUAGE": ""}
    with harness.calculator(program, display, env) as process:
        window = harness.find_window(display, process)
        dialog = harness.find_dialog(desktop, process)
        names = sorted(c.name for c in dialog)
        controls = [c for c in english if "/" not in c]
        wanted = sorted(texts[c] for c in controls if c.startswith(("cmd", "txtRes")) and
                        c != "txtResMenu")
        check(names == wanted, f"{locale}: spoken names {names}, expected {wanted}")
        by_name = {c: harness.child_named(dialog, pyatspi.ROLE_PUSH_BUTTON, texts[c])
                   for c in controls if c.startswith("cmd")}
        # The keypad is not mirrored: each row runs from left to right as in English.
        for row in (["cmdShowHex", "cmdBackspace", "cmdCac"],
                    ["cmdSqrt", "cmdFactorial", "cmdPercent", "cmdOnebyx", "cmdMemrecall"]):
            edges = [left_edge(by_name[c]) for c in row]
            check(edges == sorted(edges) and len(set(edges)) == len(edges),
                  f"{locale}: {row} at {edges}, not from left to right")
        text = harness.display_of(dialog)
        check(dialog.name == harness.CAPTION, f"{locale}: caption {dialog.name!r}")
        for presses, shows in SUMS:
            for name in presses:
                press(by_name[name])
            got = harness.shown(text)
            check(got == shows, f"{locale}: {' '.join(presses)} shows {got!r}, not {shows!r}")
        focused.pump()
        focused.seen.clear()
        open_display_menu(display, window)
        harness.time.sleep(0.3)
        harness.x_tool(display, "xdotool", "key", "Down")
        items = wait_for(lambda: focused.pump(), f"{locale}: an item of the display's menu")
        check(items == [texts["txtResMenu/Copy"]], f"{locale}: the display's menu offers {items}")
        harness.x_tool(display, "xdotool", "key", "Escape")


def run():
    program, po_dir = sys.argv[1], sys.argv[2]
    english = read_catalog(os.path.join(po_dir, "quorvane.pot"))
    desktop = harness.accessibility_desktop()
    focused = FocusedItems()
    with harness.private_x_server() as display:
        for locale, language in LOCALES:
            texts = read_catalog(os.path.join(po_dir, language + ".po")) if language else english
            check_locale(desktop, focused, display, program, locale, texts, english)
            check_no_display_line(program, locale, texts)
    check(english["cmdSqrt"] == "Square root", "the template lost cmdSqrt")
    check(read_catalog(os.path.join(po_dir, "de.po"))["cmdSqrt"] == "Quadratwurzel",
          "the German catalog's cmdSqrt")


if __name__ == "__main__":
    harness.main(run)
