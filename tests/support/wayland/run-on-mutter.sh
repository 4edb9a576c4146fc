#!/usr/bin/env bash
# Runs a command inside a GNOME Wayland session: mutter, GNOME's own compositor, headless with one
# virtual 1366×768 monitor and its XWayland, on a session bus and runtime folder of its own. The command
# gets what GNOME Shell gives applications: XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=GNOME,
# WAYLAND_DISPLAY, and DISPLAY and XAUTHORITY of mutter's XWayland; no QT_QPA_PLATFORM. Mutter starts
# the command once it is ready, ends when the command does and fails when it fails.
# Usage: run-on-mutter.sh COMMAND [ARG...]
set -euo pipefail

# Mutter creates /tmp/.X11-unix under the process's umask when it is missing and then refuses the
# folder it made; nor should XWayland's sockets mix with other X servers'. A mount namespace gives it a
# folder of its own (root, or an unprivileged user namespace).
if [ -z "${PELK_MUTTER_NAMESPACE:-}" ]; then
  namespace=(--mount)
  [ "$(id -u)" = 0 ] || namespace+=(--map-root-user)
  exec env PELK_MUTTER_NAMESPACE=1 unshare "${namespace[@]}" bash "$0" "$@"
fi
# The mount point, with the mode X servers expect should it not exist yet.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
mount -t tmpfs -o mode=1777 pelk-x11 /tmp/.X11-unix

runtime=$(mktemp -d "${TMPDIR:-/tmp}/pelk-mutter.XXXXXX")
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
mkdir "$runtime/config"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY -u QT_QPA_PLATFORM -u PELK_MUTTER_NAMESPACE \
  -u DBUS_SESSION_BUS_ADDRESS -u PELK_TEST_INPUT_DISPLAY \
  XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config" GSETTINGS_BACKEND=memory \
  XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
  dbus-run-session -- mutter --headless --wayland --wayland-display=wayland-pelk \
  --virtual-monitor 1366x768 --sm-disable -- bash -c 'exec "$@" >"$0" 2>&1' "$runtime/command.log" "$@" \
  >"$runtime/mutter.log" 2>&1 || status=$?
# The command's output, and mutter's when anything failed.
cat "$runtime/command.log" 2>/dev/null || true
if [ "$status" != 0 ]; then
  echo "--- mutter (status $status):" >&2
  cat "$runtime/mutter.log" >&2
fi
exit $status
