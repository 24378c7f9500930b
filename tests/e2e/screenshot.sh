#!/usr/bin/env bash
# Takes a screenshot of the calculator's window, opened in a private X server, with the caption,
# the frame and the icon drawn by openbox where it is installed (bare, without them, otherwise).
#   tests/e2e/screenshot.sh [OUT.png] [PROGRAM]
# OUT.png defaults to quorvane-window.png, PROGRAM to build/dev/app/quorvane.
set -euo pipefail
out=${1:-quorvane-window.png}
program=$(realpath "${2:-build/dev/app/quorvane}")
caption='Quorvane - v4.0.0'

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 800x500x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi

"$program" &
pids+=($!)
window=$(timeout 10 xdotool search --sync --onlyvisible --name "^${caption}\$" | head -1)
sleep 0.5 # let the window manager draw the frame

# The client area's top-left corner is at (292, 110); take it with a margin for the frame.
import -window root -crop 269x330+262+70 +repage "$out"
echo "$out: window $window, $(xprop -id "$window" WM_NAME)"
