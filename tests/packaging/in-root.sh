#!/usr/bin/env bash
# Runs inside the fresh Debian root: installs the package the way a user does, checks that the
# desktop knows the pelklink: handler at once, opens a link through D-Bus activation, and purges the
# package again, comparing the file system before and after.
set -euo pipefail
deb=$1
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
link='pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=Projects/Cut%203.mov'

# What the package itself leaves on the system, outside user and runtime folders.
snapshot() {
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp -o -path /root \
    -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/log \) -prune -o -print |
    sort
}

echo "-- $(date +%T) dependencies"
# The dependencies first, so that the snapshot differs only by what the package brings.
apt-get satisfy -y --no-install-recommends -o Dpkg::Use-Pty=0 "$(dpkg-deb -f "$deb" Depends)" >/tmp/deps.log 2>&1 ||
  { cat /tmp/deps.log; exit 1; }
snapshot >/tmp/before
cp /usr/share/applications/mimeinfo.cache /tmp/mimeinfo.before 2>/dev/null || : >/tmp/mimeinfo.before

echo "-- $(date +%T) apt-get install ./$(basename "$deb")"
(cd "$(dirname "$deb")" && apt-get install -y --no-install-recommends -o Dpkg::Use-Pty=0 "./$(basename "$deb")")

echo "-- the handler is registered"
handler=$(xdg-mime query default x-scheme-handler/pelklink)
[ "$handler" = com.pelk.PelkLink.desktop ] || { echo "xdg-mime answers '$handler'" >&2; exit 1; }
gio_answer=$(gio mime x-scheme-handler/pelklink)
gio_default=${gio_answer%%$'\n'*}
[[ "$gio_default" == *": com.pelk.PelkLink.desktop" ]] || { echo "gio answers '$gio_default'" >&2; exit 1; }
/usr/bin/pelklink --mounts
status=0
/usr/bin/pelklink --bogus 2>/dev/null || status=$?
[ "$status" = 2 ] || { echo "pelklink --bogus exits $status" >&2; exit 1; }
man_page=/usr/share/man/man1/pelklink.1.gz
[ -f "$man_page" ] || { echo "no $man_page" >&2; exit 1; }

echo "-- gio open through D-Bus activation, then xdg-open to the running copy"
# The activated program gets the bus daemon's environment: no display here, so Qt's offscreen platform.
QT_QPA_PLATFORM=offscreen dbus-run-session -- bash /tmp/open-link.sh "$link"

echo "-- apt-get purge pelklink"
apt-get purge -y -o Dpkg::Use-Pty=0 pelklink
snapshot >/tmp/after
if ! diff -u /tmp/before /tmp/after; then
  echo "purging left the file system changed" >&2
  exit 1
fi
if ! diff -u /tmp/mimeinfo.before <(cat /usr/share/applications/mimeinfo.cache 2>/dev/null); then
  echo "purging left the desktop database changed" >&2
  exit 1
fi
dpkg-query -W pelklink 2>/dev/null && { echo "pelklink still known to dpkg" >&2; exit 1; }
echo "-- purged without leftovers"
