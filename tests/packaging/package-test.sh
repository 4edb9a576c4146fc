#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks it with lintian, installs it into a fresh
# minimal Debian root, opens a link there through D-Bus activation and purges it again.
# Usage: package-test.sh BUILD_DIR   (as root: the root is made with mmdebstrap in a private mount
# and pid namespace, so nothing it mounts or starts outlives the test).
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

if [ "$(id -u)" != 0 ]; then
  echo "package-test: needs root for the throwaway Debian root" >&2
  exit 1
fi

work=$(mktemp -d "$build/package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== cpack"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
debs=("$work"/out/pelklink_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "no single package in $work/out" >&2; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "pelklink_${version}_${arch}.deb" ] || { echo "unexpected name $deb" >&2; exit 1; }
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
# The application module uses Qt's private API, so the package must ask for the very Qt it was built
# against, by the ABI name that Qt's own package provides.
qt_abi=$(dpkg-query -W -f='${Provides}' libqt6core6 | grep -o 'qt6-base-abi (= [^)]*)') ||
  { echo "libqt6core6 provides no qt6-base-abi" >&2; exit 1; }
[[ ", $(dpkg-deb -f "$deb" Depends)," == *", $qt_abi,"* ]] || { echo "Depends lacks $qt_abi" >&2; exit 1; }

echo "== contents"
dpkg-deb --contents "$deb" | awk '{print $6}' >"$work/contents"
for path in ./usr/bin/pelklink ./usr/lib/pelklink/libpelklink-app.so \
  "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/nautilus/extensions-4/libpelkfinder.so" \
  ./usr/share/applications/com.pelk.PelkLink.desktop ./usr/share/dbus-1/services/com.pelk.PelkLink.service \
  ./usr/share/icons/hicolor/scalable/apps/com.pelk.PelkLink.svg ./usr/share/metainfo/com.pelk.PelkLink.metainfo.xml \
  ./usr/share/man/man1/pelklink.1.gz ./usr/share/doc/pelklink/copyright ./usr/share/doc/pelklink/changelog.gz; do
  grep -qxF "$path" "$work/contents" || { echo "missing in the package: $path" >&2; exit 1; }
done
if grep -q '^\./usr/local\|^\./home\|^\./tmp' "$work/contents"; then
  echo "files outside the system prefix:" >&2
  grep '^\./usr/local\|^\./home\|^\./tmp' "$work/contents" >&2
  exit 1
fi
# The manual page renders without complaints.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/pelklink.1.gz | zcat >"$work/pelklink.1"
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$work/pelklink.1" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || { echo "pelklink(1) warnings:" >&2; echo "$warnings" >&2; exit 1; }
fi

echo "== lintian"
# Errors fail the test; the warnings that stay are listed.
lintian --fail-on error --tag-display-limit 0 --allow-root "$deb"

echo "== install into a fresh Debian root"
# The root lives in memory, in a mount namespace of its own, and goes when the test ends. Debian
# packages this machine has already downloaded are hard-linked into a folder that becomes the root's
# apt archive, so apt only fetches what is missing (and its clean-up only unlinks our links).
sources=/etc/apt/sources.list.d/debian.sources
[ -f "$sources" ] || sources=/etc/apt/sources.list
root="$work/root"
archives="$work/archives"
mkdir -p "$root" "$archives"
cp -al /var/cache/apt/archives/*.deb "$archives/" 2>/dev/null || true
start=$(date +%s)
unshare --mount --pid --fork --kill-child --mount-proc --propagation private \
  bash -c 'mount -t tmpfs -o size=6g,mode=755 pelk-root "$1" && shift && exec "$@"' sh "$root" \
  mmdebstrap --mode=root --variant=minbase --include=dbus,dbus-bin --skip=essential/unlink \
  --dpkgopt=force-unsafe-io \
  --setup-hook="mkdir -p \"\$1/var/cache/apt/archives\" && mount --bind $archives \"\$1/var/cache/apt/archives\"" \
  --customize-hook="copy-in $deb $here/in-root.sh $here/open-link.sh /tmp" \
  --customize-hook="chroot \"\$1\" bash /tmp/in-root.sh /tmp/$(basename "$deb")" \
  --customize-hook="umount \"\$1/var/cache/apt/archives\"" \
  bookworm "$root" "$sources"
echo "root made, package installed, link opened and package purged in $(($(date +%s) - start)) s"
