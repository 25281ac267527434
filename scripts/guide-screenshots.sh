#!/usr/bin/env bash
# Makes the user guide's pictures with the program itself: starts the desktop program under
# Xvfb on the bundled tutorial problem, drives it with xdotool and saves small PNG files
# into src/ui/resources, where the guide (through the Qt resources) finds them.
#   scripts/guide-screenshots.sh [BUILD_DIR]     (DISPLAY_NUMBER=38 by default)
# Needs Xvfb, openbox, xdotool and ImageMagick (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
display=:${DISPLAY_NUMBER:-38}
rovan="$build/src/ui/rovan"
out=src/ui/resources
[ -x "$rovan" ] || { echo "guide-screenshots: $rovan not built" >&2; exit 1; }
for tool in Xvfb openbox xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "guide-screenshots: needs $tool" >&2; exit 1; }
done

scratch=$(mktemp -d /tmp/rovan-guide.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display
openbox >/dev/null 2>&1 &
pids+=($!)
# Settings of their own, so the user's recent files and window places stay out of it.
export XDG_CONFIG_HOME=$scratch/config HOME=$scratch
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
sleep 1

# Starts the program on FILE and waits for its main window; sets $window and $program.
start() {
  "$rovan" "$1" >/dev/null 2>&1 &
  program=$!
  pids+=("$program")
  window=
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --pid "$program" --name "Rovan" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "guide-screenshots: the program did not show its window" >&2; exit 1; }
  xdotool windowsize --sync "$window" 1100 720 windowmove --sync "$window" 0 0
  xdotool windowactivate --sync "$window"
  sleep 1
}
keys() {
  xdotool windowactivate --sync "$window"
  for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.6; done
}
# Saves the window WINDOW as NAME.png, WIDTH pixels wide at most, in few colours.
shoot() {
  local win=$1 name=$2 width=$3
  import -window "$win" "$scratch/$name-full.png"
  convert "$scratch/$name-full.png" -resize "${width}x>" -colors 128 -strip \
    "PNG8:$out/$name.png"
  echo "guide-screenshots: $out/$name.png ($(stat -c %s "$out/$name.png") bytes)"
}

cp examples/tutorial24.tsp "$scratch/tutorial24.tsp"
"$build/rovan-cli" "$scratch/tutorial24.tsp" --set reportLevel=1 --save "$scratch/tutorial.rovan" >/dev/null
"$build/rovan-cli" "$scratch/tutorial24.tsp" --set reportLevel=5 --save "$scratch/stepping.rovan" >/dev/null

# The tour window and the statistics after the tutorial's first steps.
start "$scratch/tutorial.rovan"
keys ctrl+shift+v ctrl+alt+n ctrl+alt+s ctrl+alt+v
# Facility labels in the tour window: activate it first (the window tiled leftmost).
xdotool mousemove --window "$window" 150 300 click 1
sleep 0.5
keys ctrl+shift+l
shoot "$window" guide-tutorial-tour 680
keys ctrl+alt+n ctrl+alt+2 ctrl+alt+3 ctrl+alt+1 ctrl+shift+h
shoot "$window" guide-statistics 680

# The selection sheet.
keys ctrl+alt+t
sleep 1
sheet=$(xdotool getactivewindow)
shoot "$sheet" guide-select 480
xdotool key Escape
kill "$program"; wait "$program" 2>/dev/null || true

# A Nearest Neighbor run paused at report level 5.
start "$scratch/stepping.rovan"
keys ctrl+shift+v
xdotool mousemove --window "$window" 150 300 click 1
sleep 0.5
keys ctrl+alt+n
sleep 1
# Continue through the first steps, so the picture shows a tour under way.
# Each step opens a new Step window; Return presses its Continue.
for _ in $(seq 10); do
  step=$(xdotool search --onlyvisible --name '^Step$' 2>/dev/null | head -1 || true)
  [ -n "$step" ] || { sleep 0.5; continue; }
  xdotool windowactivate --sync "$step" key Return 2>/dev/null || true
  sleep 0.7
done
import -window root -crop 1100x760+0+0 "$scratch/step-full.png"
convert "$scratch/step-full.png" -resize "680x>" -colors 128 -strip "PNG8:$out/guide-step.png"
echo "guide-screenshots: $out/guide-step.png ($(stat -c %s "$out/guide-step.png") bytes)"
kill "$program"; wait "$program" 2>/dev/null || true
