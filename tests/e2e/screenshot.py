#!/usr/bin/env python3
"""Takes a screenshot of the calculator's window, opened in a private X server (the harness's,
as for the window checks), with the caption, the frame and the icon drawn by openbox where it is
installed (bare, without them, otherwise).

usage: screenshot.py OUT.png PROGRAM
"""

import os
import shutil
import subprocess
import sys
import time

import harness
import window_layout
from window_manager_test import window_manager


def take(out, program):
    with harness.private_x_server() as display:
        manager = window_manager(display) if shutil.which("openbox") else None
        with manager or harness.contextlib.nullcontext(), \
                harness.calculator(program, display) as process:
            window = harness.find_window(display, process)
            time.sleep(0.5)  # let the window manager draw the frame
            # The client area with a margin for the frame around it.
            left, top = window_layout.CLIENT_LEFT - 30, window_layout.CLIENT_TOP - 40
            width, height = window_layout.CLIENT_WIDTH + 60, window_layout.CLIENT_HEIGHT + 64
            env = dict(os.environ, DISPLAY=display)
            subprocess.run(["import", "-window", "root", "-crop",
                            f"{width}x{height}+{left}+{top}", "+repage", out],
                           env=env, check=True, timeout=30)
            print(f"{out}: window {window}")


if __name__ == "__main__":
    out_file, program_file = (os.path.abspath(a) for a in sys.argv[1:3])
    harness.main(lambda: take(out_file, program_file))
