#!/usr/bin/env bash
# Times the command-line flows against coreutils and util-linux in one hyperfine run each. Targets:
# --link and --resolve within 2x of `realpath FILE`, --mounts within 2x of `findmnt -t cifs`.
# Reports figures; it gates nothing. Usage: bench/cli-speed.sh [path/to/pelklink]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/default/bin/pelklink}
[ -x "$bin" ] || { echo "build first: bash scripts/build default" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is missing: bash scripts/install-deps" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/PELK-NAS-1/Projects"
echo x > "$work/PELK-NAS-1/Projects/clip.mov"
file="$work/PELK-NAS-1/Projects/clip.mov"
link='pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=Projects/clip.mov'

# --link and --resolve take their failure paths when the share is not mounted here; both still read
# the mount table and do the same parsing, which is what start-up cost is about.
hyperfine -N --warmup 20 --runs 200 --ignore-failure \
  "realpath $file" "$bin --link $file" "$bin --resolve $link"
hyperfine -N --warmup 20 --runs 200 --ignore-failure "findmnt -t cifs" "$bin --mounts"
