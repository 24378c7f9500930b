"""Checks of the Windows window beyond its layout, for window_test.py's session: the buttons'
regular font beside the display's bold one, read off a screenshot, and the default-button border
following a clicked button.
"""

import re
import subprocess

import harness
from harness import check, check_equal, wait_for

BS_TYPEMASK, BS_PUSHBUTTON, BS_DEFPUSHBUTTON = 0x0F, 0x0, 0x1


def colours_inside(session, shot, control_id, inset):
    """The colours of a control's inside, `inset` pixels from its edges, on a fresh screenshot
    (written to `shot`): each as (how many pixels, (red, green, blue))."""
    control = next(c for c in session.window["controls"] if c["id"] == control_id)
    left, top, width, height = control["rect"]
    x0, y0 = (int(v) for v in session.window["client"][:2])
    subprocess.run(["import", "-display", session.display, "-window", "root", shot], check=True,
                   timeout=30)
    crop = f"{width - 2 * inset}x{height - 2 * inset}+{x0 + left + inset}+{y0 + top + inset}"
    histogram = subprocess.run(
        ["convert", shot, "-crop", crop, "-format", "%c", "histogram:info:-"],
        capture_output=True, text=True, check=True).stdout
    return [(int(m[0]), tuple(int(v) for v in m[1:])) for m in
            re.findall(r"^\s*(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", histogram, re.M)]


def ink(session, shot, control_id, inset):
    """How much darker than its background a control's inside is, `inset` pixels from its edges,
    on a fresh screenshot: the sum over its pixels of their darkness, 0 to 1 each."""
    counts = colours_inside(session, shot, control_id, inset)
    background = harness.luminance(max(counts)[1])
    return sum(n * max(0.0, background - harness.luminance(colour)) / background
               for n, colour in counts)


def check_button_font_regular(session, shot, display_id, one_id):
    """The buttons' captions are in the regular weight, the display in bold: the same "1" at
    nearly the same size is clearly lighter on its button than on the display. (The focus
    moves on first, so that no focus rectangle is counted.)"""
    session.click("cmdCac")
    session.click("cmdOne")
    session.shows("1", "1 on the display")
    session.key("Tab")
    on_display = ink(session, shot, display_id, 2)
    on_button = ink(session, shot, one_id, 3)
    print(f"ink of \"1\": {on_button:.1f} on its button, {on_display:.1f} on the display")
    check(on_display > 0 and on_button > 0, f"no ink: display {on_display}, button {on_button}")
    check(on_button < 0.75 * on_display,
          f'"1" takes {on_button:.1f} of ink on its button and {on_display:.1f} on the bold '
          "display: expected a regular weight on the button, clearly lighter")


def check_clicked_button_is_default(session, button_ids, clicked, default):
    """A clicked button takes the default-button border (and so Enter), as Tab would give it."""
    session.click(clicked)

    def kinds():
        controls = {c["id"]: c for c in session.read_window()["controls"]}
        return {name: controls[button_ids[name]]["style"] & BS_TYPEMASK
                for name in (clicked, default)}

    want = {clicked: BS_DEFPUSHBUTTON, default: BS_PUSHBUTTON}
    try:
        wait_for(lambda: kinds() == want, f"the border of the default button on {clicked}", 5)
    except AssertionError:
        check_equal(kinds(), want, f"button kinds after a click on {clicked} (1 = default)")
