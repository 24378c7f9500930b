"""A plain GTK 3 window of 33 push buttons at the calculator's places, for comparing what a
screen reader does with a burst of keys in another toolkit's window (orca_flood.py --gtk).
Space presses the focused button, which does nothing; Tab and Shift+Tab move the focus.

usage: /usr/bin/python3 gtk_button_window.py
"""

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402


def main():
    window = Gtk.Window(title="GTK buttons")
    window.set_default_size(209, 266)
    window.set_resizable(False)
    window.move(292, 110)
    fixed = Gtk.Fixed()
    window.add(fixed)
    # Three wide buttons on top, then five columns of six rows, as the Qt floor window has them.
    for i in range(33):
        button = Gtk.Button(label=str(i + 1))
        row = 0 if i < 3 else 1 + (i - 3) // 5
        column = i if i < 3 else (i - 3) % 5
        if i < 3:
            button.set_size_request(63, 25)
            fixed.put(button, 8 + column * 67, 8)
        else:
            button.set_size_request(33, 25)
            fixed.put(button, 8 + column * 40, 8 + row * 32)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
