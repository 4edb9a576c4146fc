#!/usr/bin/env bash
# Times the command-line flows against realpath and findmnt, each size in one hyperfine run, inside a
# private mount namespace whose /proc holds only a fixture mount table (so every process, pelklink,
# realpath and findmnt alike, reads the same table). The share's line comes last in tables of 20,
# 1,000 and 10,000 lines. Success and refusal paths are both timed. Targets: --link FILE and
# --resolve URL within 1.25x of `realpath FILE` at 20 lines; --mounts no slower than
# `findmnt -l -t cifs` at every size; cost per table line stays flat. It reports; it gates nothing.
# Needs root (a mount namespace). A fixture file reads faster than the kernel's own table, so the
# absolute times here are lower than on a desktop with as many mounts.
# Usage: bench/cli-speed.sh [path/to/pelklink] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/default/bin/pelklink}")
runs=${2:-300}
[ -x "$bin" ] || { echo "build first: bash scripts/build default" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is missing: bash scripts/install-deps" >&2; exit 1; }
[ "$(id -u)" = 0 ] || { echo "needs root for a private mount namespace" >&2; exit 1; }

if [ -z "${PELK_CLI_BENCH_INSIDE:-}" ]; then
  # A private namespace (all mounts private, so nothing reaches the host) with a tmpfs over /proc.
  exec env PELK_CLI_BENCH_INSIDE=1 unshare --mount sh -c \
    'mount -t tmpfs pelk-bench /proc && mkdir /proc/self && exec bash "$0" "$@"' "$0" "$bin" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
share=$work/PELK-NAS-1
mkdir -p "$share/Projects" "$work/outside"
echo x > "$share/Projects/clip.mov"
echo x > "$work/outside/clip.mov"
file=$share/Projects/clip.mov
prefix='pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path='

# N lines: a root, then local disks, temporary file systems, other SMB shares and other FUSE mounts,
# and the share last.
table() {
  local lines=$1 i
  echo "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw"
  for ((i = 2; i < lines; i++)); do
    case $((i % 4)) in
      0) echo "$((i + 30)) 22 0:$i / /srv/volume$i rw,relatime shared:$i - ext4 /dev/vdb$i rw" ;;
      1) echo "$((i + 30)) 22 0:$i / /run/user/1000/doc$i rw,nosuid shared:$i - tmpfs tmpfs rw" ;;
      2) echo "$((i + 30)) 22 0:$i / /mnt/other\\040$i rw,relatime shared:$i - cifs //files/share$i rw" ;;
      3) echo "$((i + 30)) 22 0:$i / /media/disk$i rw,nosuid shared:$i - fuse.sshfs host$i: rw" ;;
    esac
  done
  echo "$((lines + 30)) 22 0:9999 / $share rw,relatime shared:9999 - cifs //pelk-nas/PELK-NAS-1 rw,vers=3.1.1"
}

declare -A mean
for lines in 20 1000 10000; do
  table "$lines" > /proc/self/mountinfo
  out=$work/$lines.json
  echo "== $lines lines"
  hyperfine -N --warmup 20 --runs "$runs" --ignore-failure --export-json "$out" --style basic \
    -n realpath "realpath $file" \
    -n link "$bin --link $file" \
    -n resolve "$bin --resolve '${prefix}Projects/clip.mov'" \
    -n link-refused "$bin --link $work/outside/clip.mov" \
    -n resolve-refused "$bin --resolve '${prefix}Projects/gone.mov'" \
    -n findmnt "findmnt -l -t cifs" \
    -n mounts "$bin --mounts" >/dev/null
  python3 - "$out" "$lines" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
def ms(name): return results[name]["median"] * 1000
# CPU time (user + system, mean) tells the programs apart even on a busy machine.
def cpu(name): return (results[name]["user"] + results[name]["system"]) * 1000
print(f"{'command':16} {'median ms':>9} {'ratio':>6}  {'cpu ms':>7} {'ratio':>6}  to")
for name, base in [("realpath", None), ("link", "realpath"), ("resolve", "realpath"),
                   ("link-refused", "realpath"), ("resolve-refused", "realpath"),
                   ("findmnt", None), ("mounts", "findmnt")]:
    if base:
        print(f"{name:16} {ms(name):9.3f} {ms(name) / ms(base):5.2f}x  {cpu(name):7.3f} "
              f"{cpu(name) / cpu(base):5.2f}x  {base}")
    else:
        print(f"{name:16} {ms(name):9.3f} {'':6}  {cpu(name):7.3f}")
with open(sys.argv[1] + ".medians", "w") as f:
    for name in results: f.write(f"{name} {ms(name)} {cpu(name)}\n")
PY
  if [ "$lines" = 20 ] && [ -x /usr/bin/time ]; then
    echo "peak memory (max RSS): realpath $(/usr/bin/time -f %M realpath "$file" 2>&1 >/dev/null) KiB," \
      "--link $(/usr/bin/time -f %M "$bin" --link "$file" 2>&1 >/dev/null) KiB," \
      "--mounts $(/usr/bin/time -f %M "$bin" --mounts 2>&1 >/dev/null) KiB"
  fi
done

# Cost of one more table line, from the 1,000 and 10,000 line runs (medians).
python3 - "$work" <<'PY'
import sys
def figures(lines):
    rows = [l.split() for l in open(f"{sys.argv[1]}/{lines}.json.medians")]
    return {r[0]: (float(r[1]), float(r[2])) for r in rows}
small, large = figures(1000), figures(10000)
print("== cost per table line (1,000 → 10,000 lines): median time, cpu time")
for name in ["link", "resolve", "link-refused", "mounts", "findmnt"]:
    per = [(large[name][i] - small[name][i]) * 1e6 / 9000 for i in (0, 1)]
    print(f"{name:16} {per[0]:7.1f} ns {per[1]:7.1f} ns")
PY
