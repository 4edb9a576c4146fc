#!/usr/bin/env bash
# Times opening a link on the running application: from the Open call sent to the file manager's
# ShowItems received (median), with the main window hidden and shown, against a bare D-Bus echo
# service in C on the same private bus. Target: at most 2x the echo in both states. Reports figures; it
# gates nothing. Needs root (a private mount namespace gives the application a mounted share), Xvfb,
# python3-dbus and the GIO headers. Usage: bench/open-latency.sh [path/to/pelklink] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/default/bin/pelklink}")
runs=${2:-200}
[ -x "$bin" ] || { echo "build first: bash scripts/build default" >&2; exit 1; }

work=$(mktemp -d)
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -o "$work/echo" bench/open_latency_echo.c $(pkg-config --cflags --libs gio-2.0)
share="$work/PELK-NAS-1"
mkdir -p "$share/Projects"
echo x > "$share/Projects/clip.mov"
printf '1 0 0:1 / / rw - ext4 /dev/root rw\n40 1 0:60 / %s rw - cifs //pelk-nas/PELK-NAS-1 rw\n' "$share" \
  > "$work/mountinfo"
link='pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=Projects/clip.mov'

# A real X server, so that a shown window costs what it costs on a desktop.
Xvfb -displayfd 3 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

cat > "$work/run.sh" <<SCRIPT
set -eu
"$work/echo" com.pelk.Echo &
# The application reads the fixture as its own mount table: the bind is on its own /proc entry.
sh -c 'mount --make-rprivate /proc && mount --bind "$work/mountinfo" /proc/\$\$/mountinfo &&
       exec env PELK_LAUNCH=login "$bin"' &
for _ in \$(seq 200); do
  gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner \
    com.pelk.PelkLink | grep -q true && gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner com.pelk.Echo | grep -q true && break
  sleep 0.05
done
/usr/bin/python3 bench/open_latency.py '$link' $runs
kill %1 %2
SCRIPT
unshare --mount --propagation unchanged dbus-run-session -- bash "$work/run.sh"
