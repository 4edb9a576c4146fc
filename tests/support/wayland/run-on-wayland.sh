#!/usr/bin/env bash
# Runs a command as a client of a private Wayland compositor: Weston with its X11 backend on a private
# Xvfb display, which gives the compositor a seat with a keyboard (its headless backend has none, and
# without a keyboard no client may set the clipboard). The command gets WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR and QT_QPA_PLATFORM=wayland, and no DISPLAY, so nothing falls back to X11;
# PELK_TEST_INPUT_DISPLAY names the X display whose keyboard and pointer are the compositor's seat.
# Weston runs with --debug so that weston-screenshooter may capture its output.
# Usage: run-on-wayland.sh COMMAND [ARG...]
set -euo pipefail

runtime=$(mktemp -d "${TMPDIR:-/tmp}/pelk-wayland.XXXXXX")
chmod 700 "$runtime"
xvfb=
weston=
cleanup() {
  for pid in $weston $xvfb; do kill "$pid" 2>/dev/null || true; done
  for pid in $weston $xvfb; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$runtime"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$runtime/display" >"$runtime/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$runtime/display" ] && break
  sleep 0.1
done
[ -s "$runtime/display" ] || { echo "Xvfb did not start" >&2; cat "$runtime/xvfb.log" >&2; exit 1; }
display=:$(head -n1 "$runtime/display")

socket=wayland-pelk
DISPLAY=$display XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman --width=1280 --height=1024 \
  --socket=$socket --idle-time=0 --no-config --debug >"$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 1 100); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston" 2>/dev/null || break
  sleep 0.1
done
[ -S "$runtime/$socket" ] || { echo "weston did not start" >&2; cat "$runtime/weston.log" >&2; exit 1; }

status=0
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
  PELK_TEST_INPUT_DISPLAY="$display" "$@" || status=$?
exit $status
