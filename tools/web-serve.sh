#!/usr/bin/env bash
# Builds the browser version (tools/web-build.sh) and serves build/web/ over HTTP.
#   tools/web-serve.sh [ADDRESS [PORT]]
# ADDRESS is 127.0.0.1 unless given, which only this machine can open; for a phone on the same
# network give this machine's address on that network (e.g. 192.168.1.20), which anyone on the
# network can then open. PORT is 8080 unless given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
address=${1:-127.0.0.1}
port=${2:-8080}
"$root/tools/web-build.sh"
echo "web-serve: open http://$address:$port/torque-trails.html (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind "$address" --directory "$root/build/web"
