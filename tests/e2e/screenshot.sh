#!/usr/bin/env bash
# Takes a screenshot of the calculator's window, opened in a private X server, with the caption,
# the frame and the icon drawn by openbox where it is installed (bare, without them, otherwise).
#   tests/e2e/screenshot.sh [OUT.png] [PROGRAM]
# OUT.png defaults to quorvane-window.png, PROGRAM to build/dev/app/quorvane. The X server, the
# session and the window are started by the window checks' own harness (screenshot.py).
set -euo pipefail
out=${1:-quorvane-window.png}
program=$(realpath "${2:-build/dev/app/quorvane}")
# The window's layout, from the same build's table (window_layout.py says why).
export QUORVANE_LAYOUT_DUMP=${QUORVANE_LAYOUT_DUMP:-$(dirname "$program")/../ui/model/quorvane-layout-dump}
exec env PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$(dirname "$0")/screenshot.py" "$out" "$program"
