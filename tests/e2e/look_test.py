"""The window as it is drawn, read from screenshots after 2 + 3 =, in the default look, under a
dark KDE colour scheme and under GTK's dark theme, with wide and large desktop fonts: the
display's text stands out from its background by at least 4.5:1 (the WCAG 2 AA level for text),
and no button's caption runs into its frame. A desktop font above 9 pt makes the whole window
larger by its size over 9 pt; at 16 pt the caption "8" is at least 80 % as tall as the desktop
font's own "8".

usage: /usr/bin/python3 look_test.py PROGRAM [SAVE_DIR]
SAVE_DIR, when given, keeps each screenshot there as <look>.png.
"""

import os
import subprocess
import sys
import tempfile

import harness
import window_layout
from accessibility_test import press
from harness import check, contrast

# The window's design size in pixels at 96 dpi, and the controls' places in twips.
CLIENT = window_layout.CLIENT_SIZE
DISPLAY_RECT = window_layout.DISPLAY_TWIPS
BUTTONS = {caption: window_layout.BY_CAPTION[caption].rect for caption in (
    "Show Hex", "Backspace", "C/AC", "7", "8", "x", "+/-", "M+", "x^y", "M-", "Sqrt", "MR", "1/x",
    "Sqr", "x^3", "Sin", "Cos", "Tan")}
# Pixels at the edge of a button that belong to its frame and bevel, not to the caption.
FRAME = 2
# Free pixels wanted between the caption's ink and the frame, on each side.
MARGIN = 2

# KDE's Breeze Dark colours, as Plasma writes them into kdeglobals.
BREEZE_DARK = """[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
ForegroundInactive=161,169,177
[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=239,240,241
ForegroundInactive=161,169,177
[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
ForegroundInactive=161,169,177
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=239,240,241
[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[General]
ColorScheme=BreezeDark
font={font}
"""

# GTK's settings, as GNOME's settings daemon would hand them to GTK programs.
GTK_DARK = """[Settings]
gtk-theme-name=Adwaita
gtk-application-prefer-dark-theme=true
gtk-font-name={font}
"""

KDE_SESSION = {"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5", "KDE_FULL_SESSION": "true"}

# name: (files written under XDG_CONFIG_HOME, environment). Qt reads a KDE colour scheme and font
# from kdeglobals by itself in a KDE session; GTK's theme and font only through its gtk3 theme.
LOOKS = {
    "default": ({}, {}),
    "breeze-dark-cantarell-11": (
        {"kdeglobals": BREEZE_DARK.format(font="Cantarell,11,-1,5,50,0,0,0,0,0")}, KDE_SESSION),
    "breeze-dark-dejavu-12": (
        {"kdeglobals": BREEZE_DARK.format(font="DejaVu Sans,12,-1,5,50,0,0,0,0,0")}, KDE_SESSION),
    "breeze-dark-dejavu-16": (
        {"kdeglobals": BREEZE_DARK.format(font="DejaVu Sans,16,-1,5,50,0,0,0,0,0")}, KDE_SESSION),
    "adwaita-dark-noto-12": (
        {"gtk-3.0/settings.ini": GTK_DARK.format(font="Noto Sans 12")},
        {"QT_QPA_PLATFORMTHEME": "gtk3", "XDG_CURRENT_DESKTOP": "GNOME"}),
}


class Screenshot:
    def __init__(self, display, save_as=None):
        env = dict(os.environ, DISPLAY=display)
        png = subprocess.run(["import", "-window", "root", "png:-"], env=env,
                             capture_output=True, timeout=15, check=True).stdout
        if save_as:
            with open(save_as, "wb") as f:
                f.write(png)
        size = subprocess.run(["identify", "-format", "%w %h", "png:-"], input=png,
                              capture_output=True, timeout=15, check=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.rgb = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=png,
                                  capture_output=True, timeout=15, check=True).stdout
        check(len(self.rgb) == self.width * self.height * 3, "a screenshot of the wrong size")

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])


# The desktop font each look sets, in points, where it sets one (9 pt, Qt's own, otherwise).
POINTS = {"breeze-dark-cantarell-11": 11, "breeze-dark-dejavu-12": 12, "breeze-dark-dejavu-16": 16,
          "adwaita-dark-noto-12": 12}


class Placement:
    """Where the window's client area is on the screen, and its scale over the design size."""

    def __init__(self, display, window):
        info = harness.x_tool(display, "xwininfo", "-id", window)
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        self.origin = (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]))
        self.size = (int(fields["Width"]), int(fields["Height"]))
        self.scale = 1.0

    def rect(self, twips):
        left, top, width, height = (round(v * self.scale / harness.TWIPS_PER_PIXEL) for v in twips)
        return self.origin[0] + left, self.origin[1] + top, width, height


def display_contrast(shot, place):
    """The contrast of the display's text against its background: the background is the commonest
    colour inside the frame, the text the colour that differs most from it."""
    x0, y0, w, h = place.rect(DISPLAY_RECT)
    inner = [shot.pixel(x, y) for y in range(y0 + 3, y0 + h - 3) for x in range(x0 + 3, x0 + w - 3)]
    background = max(set(inner), key=inner.count)
    text = max(inner, key=lambda p: contrast(p, background))
    return contrast(text, background), background, text


def caption_ink(shot, twips, place):
    """The columns and rows, inside the frame, where the caption leaves ink: pixels that stand out
    from the commonest colour of their own row (the button's face, which may be a gradient)."""
    x0, y0, w, h = place.rect(twips)
    columns, rows = set(), set()
    for y in range(y0 + FRAME, y0 + h - FRAME):
        row = [shot.pixel(x, y) for x in range(x0 + FRAME, x0 + w - FRAME)]
        face = max(set(row), key=row.count)
        inked = {i for i, p in enumerate(row) if contrast(p, face) > 1.6}
        columns.update(inked)
        if inked:
            rows.add(y)
    return sorted(columns), w - 2 * FRAME, len(rows)


def desktop_eight(points):
    """How tall the desktop font's "8" is at 96 dpi, in pixels, as ImageMagick draws it."""
    out = subprocess.run(["convert", "-density", "96", "-font", "DejaVu-Sans", "-pointsize",
                          str(points), "label:8", "-trim", "-format", "%h", "info:"],
                         capture_output=True, text=True, timeout=15, check=True).stdout
    return int(out)


def check_look(program, name, save_dir, desktop):
    files, look_env = LOOKS[name]
    with tempfile.TemporaryDirectory(prefix="quorvane-look-") as config:
        env = {"XDG_CONFIG_HOME": config, "XDG_CURRENT_DESKTOP": "", "KDE_SESSION_VERSION": "",
               "KDE_FULL_SESSION": "", "GTK_THEME": ""}
        env.update(look_env)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(config, path)), exist_ok=True)
            with open(os.path.join(config, path), "w") as f:
                f.write(text)
        with harness.private_x_server() as display, \
                harness.calculator(program, display, env) as process:
            import pyatspi
            window = harness.find_window(display, process)
            place = Placement(display, window)
            dialog = harness.find_dialog(desktop, process)
            text = harness.display_of(dialog)
            for button in ("Two", "Plus", "Three", "Equals"):
                press(harness.child_named(dialog, pyatspi.ROLE_PUSH_BUTTON, button))
            harness.wait_for(lambda: harness.shown(text) == "5", "the display to show 5")
            save = os.path.join(save_dir, name + ".png") if save_dir else None
            shot = Screenshot(display, save)

    points = POINTS.get(name, 9)
    scale = max(1.0, points / 9)
    print(f"{name}: window {place.size[0]}x{place.size[1]} at {place.origin}")
    check(place.size == (round(CLIENT[0] * scale), round(CLIENT[1] * scale)),
          f"{name}: the window is {place.size}, not {scale:.3f} times {CLIENT}")
    place.scale = scale  # as the window rounds each length: twips times the scale, to the pixel
    ratio, background, ink = display_contrast(shot, place)
    print(f"{name}: display text {ink} on {background}, contrast {ratio:.2f}:1")
    check(ratio >= 4.5, f"{name}: the display's text has a contrast of {ratio:.2f}:1")
    for caption, twips in BUTTONS.items():
        columns, inside, _ = caption_ink(shot, twips, place)
        check(columns, f"{name}: no caption to be seen on {caption!r}")
        left, right = columns[0], inside - 1 - columns[-1]
        check(min(left, right) >= MARGIN,
              f"{name}: the caption {caption!r} comes within {min(left, right)} px of its frame")
    if points >= 16:
        tall, wanted = caption_ink(shot, BUTTONS["8"], place)[2], desktop_eight(points)
        print(f"{name}: the caption 8 is {tall} px tall, the desktop font's 8 {wanted} px")
        check(tall >= 0.8 * wanted, f"{name}: the caption 8 is {tall} px, under 80 % of {wanted}")


def run():
    program = sys.argv[1]
    save_dir = sys.argv[2] if len(sys.argv) > 2 else None
    desktop = harness.accessibility_desktop()
    for name in LOOKS:
        check_look(program, name, save_dir, desktop)


if __name__ == "__main__":
    harness.main(run)
