#!/usr/bin/env bash
# The desktop install, checked as a player's system would see it:
#   install-test.sh run BUILD_DIR       cmake --install into a temporary prefix, then the installed
#                                       game, started from /, plays F0 to its finish headless, and
#                                       --help and --version answer
#   install-test.sh validate BUILD_DIR  the installed menu entry and AppStream metainfo pass
#                                       desktop-file-validate and appstreamcli validate
#   install-test.sh deb BUILD_DIR       cpack -G DEB: the package's files and dependencies; it
#                                       installs into a scratch root, its game runs from /, and
#                                       it removes cleanly
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
id=com.torquetrails.offroad
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The game at PREFIX/bin, started from /, plays F0 to the finish with a fresh store and pays.
play_f0() {
  local game=$1 out
  out=$(cd / && ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$game" --scene F0 --autopilot --headless \
    --report --data-dir "$work/data" 2>"$work/stderr") || { cat "$work/stderr" >&2; fail "$game exited $?"; }
  echo "$out" | tail -n 1 | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
run = r["run"]
assert run["scene"] == "F0" and run["panelShown"], run
assert run["MissionStatusText"] == "Mission Completed", run
assert r["store"].get("GoldCount", 0) > 0, r["store"]
print("installed game finished F0:", run["MissionStatusText"], "gold", r["store"]["GoldCount"])
' || fail "the installed game did not finish F0"
  # Nothing a player would see in a terminal on a clean run: no warnings, no developer lines.
  [ ! -s "$work/stderr" ] || { cat "$work/stderr" >&2; fail "a clean run wrote to stderr"; }
}

install_prefix() {
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
}

case $mode in
run)
  install_prefix
  p=$work/prefix
  for f in bin/torque-trails share/torque-trails/scenes/catalogue.json \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml; do
    [ -f "$p/$f" ] || fail "$f is not installed"
  done
  for s in 48 64 128 256 512; do
    icon=$p/share/icons/hicolor/${s}x${s}/apps/$id.png
    [ "$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$icon")" = "$s $s" ] ||
      fail "$icon is not ${s}x${s}"
  done
  play_f0 "$p/bin/torque-trails"
  # What it read was the installed content, not the source tree's it was built from.
  log=$(cd / && "$p/bin/torque-trails" --log debug --headless --frames 1 --data-dir "$work/data" 2>&1)
  grep -qF "content: $p/share/torque-trails," <<<"$log" || fail "the installed game does not read $p/share/torque-trails"
  version=$(cd / && "$p/bin/torque-trails" --version) || fail "--version exited non-zero"
  grep -qx 'torque-trails [0-9.]*' <<<"$version" || fail "--version printed '$version'"
  help=$(cd / && "$p/bin/torque-trails" --help) || fail "--help exited non-zero"
  for want in "off-road driving game" "progress.db" "--data-dir" "--log debug"; do
    grep -qF -- "$want" <<<"$help" || fail "--help does not mention '$want'"
  done
  ;;
validate)
  install_prefix
  desktop-file-validate "$work/prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
  appstreamcli validate --no-net "$work/prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
  ;;
deb)
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null) || fail "cpack"
  deb=$(ls "$work"/pkg/*.deb)
  dpkg-deb -c "$deb" >"$work/list"
  for f in ./usr/bin/torque-trails ./usr/share/torque-trails/scenes/catalogue.json \
    ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/$id.png; do
    grep -q " $f\$" "$work/list" || fail "the package has no $f"
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libopenal1 libsqlite3-0 fonts-dejavu-core; do
    grep -q "\b$lib\b" <<<"$depends" || fail "the package does not depend on $lib"
  done
  # Installed by dpkg into a scratch root (its own package database, the libraries being the
  # machine's), run from there, removed: nothing of it may stay. Without root, unpacked only.
  r=$work/root
  if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates" && touch "$r/var/lib/dpkg/status"
    dpkg --root="$r" --force-depends -i "$deb" >/dev/null 2>&1 || fail "dpkg -i into a scratch root"
  else
    dpkg-deb -x "$deb" "$r"
  fi
  play_f0 "$r/usr/bin/torque-trails"
  log=$(cd / && "$work/root/usr/bin/torque-trails" --log debug --headless --frames 1 --data-dir "$work/data" 2>&1)
  grep -qF "content: $r/usr/share/torque-trails," <<<"$log" || fail "the packaged game does not read its own content"
  if [ "$(id -u)" -eq 0 ]; then
    dpkg --root="$r" -r torque-trails >/dev/null 2>&1 || fail "dpkg -r"
    left=$(find "$r" -mindepth 1 -not -path "$r/var*" -type f)
    [ -z "$left" ] || fail "removing the package left $left"
  fi
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "install-test $mode: passed"
