#!/usr/bin/env bash
# The browser test: builds the page (tools/web-build.sh; the libraries only the first time), then
# drives it in headless Chromium with touches (tools/web/web-test.js). Exit status 0 when it
# passes; its screenshots and the page's console are left in build/web/test/.
#   TT_WEB_CACHE  where the libraries and the test's Node modules live (default ~/.cache/torque-trails-web)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${TT_WEB_CACHE:-$HOME/.cache/torque-trails-web}
modules=$cache/node

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
missing=()
command -v chromium >/dev/null || missing+=(chromium)
# A Node from elsewhere brings its own npm; Debian's packages only where there is none.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
# puppeteer-core drives the Chromium installed above; it never downloads a browser of its own.
if [ ! -f "$modules/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$modules"
  (cd "$modules" && npm install --no-audit --no-fund --silent puppeteer-core@23)
fi

"$root/tools/web-build.sh"
# The desktop's figure for the same frame (F0 at 2340x1080 with the accelerated renderer, drawing
# finished at the buffer swap), which the browser's frame cost is printed beside; only where the
# desktop release build and a virtual display are there.
bench=$root/build/release/bench/bench_level
if [ -x "$bench" ] && command -v xvfb-run >/dev/null; then
  TT_DESKTOP_FRAME_MS=$(xvfb-run -a -s "-screen 0 2400x1200x24" "$bench" --only accelerated \
    --size 2340x1080 2>/dev/null | sed -n 's/^accelerated .* median \([0-9.]*\) ms.*/\1/p')
  export TT_DESKTOP_FRAME_MS
fi
NODE_PATH=$modules/node_modules node "$root/tools/web/web-test.js" "$root/build/web"
