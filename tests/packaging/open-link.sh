#!/usr/bin/env bash
# Inside a private session bus: `gio open` starts the installed program through D-Bus activation and
# hands it the link; `xdg-open` then reaches the running copy through the desktop entry. Both Open
# calls must be answered by /usr/bin/pelklink.
set -euo pipefail
link=$1
dbus-monitor --session "type='method_call',interface='org.freedesktop.Application'" "type='method_return'" \
  >/tmp/monitor.log 2>&1 &
monitor=$!
trap 'kill $monitor 2>/dev/null || true' EXIT
sleep 0.5

owner() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetNameOwner com.pelk.PelkLink 2>/dev/null | sed -n "s/^('\(.*\)',)$/\1/p"
}

# Answered Open calls of the link: one line per call that the owner of the name replied to.
answered() {
  awk -v owner="$1" -v link="$link" '
    /^method call .*member=Open$/ { match($0, /sender=[^ ]+/); sender = substr($0, RSTART + 7, RLENGTH - 7)
                                    match($0, /serial=[0-9]+/); serial = substr($0, RSTART + 7, RLENGTH - 7)
                                    pending = 1; next }
    pending && /string "/ { if (index($0, "\"" link "\"")) calls[sender " " serial] = 1; pending = 0 }
    /^method return / { match($0, /sender=[^ ]+/); from = substr($0, RSTART + 7, RLENGTH - 7)
                        match($0, /destination=[^ ]+/); to = substr($0, RSTART + 12, RLENGTH - 12)
                        match($0, /reply_serial=[0-9]+/); reply = substr($0, RSTART + 13, RLENGTH - 13)
                        if (from == owner && ((to " " reply) in calls)) print to, reply }' /tmp/monitor.log
}

wait_for() {
  for _ in $(seq 1 150); do
    if eval "$1"; then return 0; fi
    sleep 0.2
  done
  return 1
}

gio open "$link"
wait_for '[ -n "$(owner)" ]' || { echo "nobody took com.pelk.PelkLink" >&2; exit 1; }
name=$(owner)
pid=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetConnectionUnixProcessID com.pelk.PelkLink | sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
program=$(readlink "/proc/$pid/exe")
[ "$program" = /usr/bin/pelklink ] || { echo "com.pelk.PelkLink is owned by '$program'" >&2; exit 1; }
wait_for '[ "$(answered "$name" | wc -l)" -ge 1 ]' || { echo "gio open's Open was not answered" >&2; cat /tmp/monitor.log >&2; exit 1; }
echo "gio open: answered by $program (pid $pid)"

# xdg-open asks the desktop's handlers only in a graphical session; the handler here needs no display.
DISPLAY=:0 xdg-open "$link"
wait_for '[ "$(answered "$name" | wc -l)" -ge 2 ]' || { echo "xdg-open's Open was not answered" >&2; cat /tmp/monitor.log >&2; exit 1; }
[ "$(owner)" = "$name" ] || { echo "xdg-open started a second copy" >&2; exit 1; }
echo "xdg-open: answered by the same running copy"

kill "$pid"
wait_for '! kill -0 '"$pid"' 2>/dev/null' || kill -9 "$pid"
