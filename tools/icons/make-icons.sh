#!/usr/bin/env bash
# Makes the app's icons (app/icons/torque-trails-SIZE.png) from the game's own art: the red car
# at the start of F0, drawn by the game itself at three times 1280x720 and cut to a square around
# it, then scaled down with ImageMagick. Run after a release build when the car or the first
# level's look changes, and commit the PNGs (the desktop install and the web page use them).
#   tools/icons/make-icons.sh [GAME_BINARY]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build/release/torque-trails}
out=$root/app/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 30 frames in: the car has settled on its wheels, the start's coins are still ahead.
ALSOFT_DRIVERS=null "$game" --scene F0 --headless --frames 30 --size 3840x2160 \
  --data-dir "$work/data" --screenshot "$work/frame.png" >/dev/null
# The car sits about (1323, 1110) in that frame; the square leaves it a third of its width of
# sky and hill around it, inside the safe circle of a maskable icon.
convert "$work/frame.png" -crop 900x900+873+690 +repage "$work/square.png"
for size in 48 64 72 96 128 144 192 256 512; do
  convert "$work/square.png" -filter Lanczos -resize "${size}x${size}" -strip \
    "PNG32:$out/torque-trails-$size.png"
done
echo "make-icons: wrote $out/torque-trails-{48..512}.png"
