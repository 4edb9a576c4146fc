#!/usr/bin/env bash
# Times the iconik sign-in's callback page while 0, 7 and 8 slow clients (one byte a second) hold
# connections to the callback server; the target is under 1 s with the server busy. Runs in a network
# namespace of its own so port 49183 is free. Reports figures; it gates nothing.
# Usage: bench/iconik-callback.sh [path/to/iconik_callback_bench]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/default/bench/iconik_callback_bench}
[ -x "$bin" ] || { echo "build first: cmake --build build/default --target iconik_callback_bench" >&2; exit 1; }
if [ "$(id -u)" = 0 ]; then namespace=(unshare -n); else namespace=(unshare -rn); fi
"${namespace[@]}" sh -c 'ip link set lo up && exec "$0" "$@"' "$bin" --benchmark_counters_tabular=true
