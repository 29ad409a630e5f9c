#!/usr/bin/env bash
# Makes a built page folder an installable, offline web app, and optionally copies it into a
# folder of its own for a static host:
#   tools/web/web-site.sh PAGE_DIR [SITE_DIR]
# Into PAGE_DIR: the web app manifest, its icons, and the service worker (app/web/sw.js) with
# this build's version (a hash of every file it caches) and file list. Into SITE_DIR, when
# given: those and the page's own files, nothing else. A service worker runs only on HTTPS or
# on localhost / 127.0.0.1; elsewhere the page still plays, online.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
page=$(cd "$1" && pwd)
site=${2:-}
web=$root/app/web
sizes=(48 72 96 144 192 256 512)

mkdir -p "$page/icons"
cp "$web/manifest.webmanifest" "$page/"
for s in "${sizes[@]}"; do cp "$root/app/icons/torque-trails-$s.png" "$page/icons/"; done
files=(torque-trails.html torque-trails.js torque-trails.wasm torque-trails.data manifest.webmanifest)
for s in "${sizes[@]}"; do files+=("icons/torque-trails-$s.png"); done
for f in "${files[@]}"; do
  [ -f "$page/$f" ] || { echo "web-site: $page/$f is missing" >&2; exit 1; }
done
version=$(cd "$page" && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf "'%s', " "${files[@]}")
list=${list%, }
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$web/sw.js" >"$page/sw.js"
echo "web-site: build $version"

if [ -n "$site" ]; then
  mkdir -p "$site/icons"
  for f in "${files[@]}" sw.js; do cp "$page/$f" "$site/$f"; done
  echo "web-site: the page for a static host is in $site (open torque-trails.html)"
fi
