#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (everything instrumented) and runs each in turn for a while
# (default 60 s) at the lowest priority, one job each. Not part of CI. Logs and any crash input go to
# build/fuzz/out/<name>/; add a crash input to fuzz/corpus/<name>/ once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
only=${2:-}
cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPELK_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELK_APP=OFF -DPELK_TESTS=OFF -DPELK_BENCH=OFF -DPELK_FINDER=OFF >/dev/null
nice -n 19 cmake --build build/fuzz
status=0
root=$PWD
for target in build/fuzz/fuzz/fuzz_*; do
  name=$(basename "$target")
  short=${name#fuzz_}
  [[ -z $only || $only == "$short" ]] || continue
  # New inputs go to the build folder; the committed seeds are only read.
  work=$PWD/build/fuzz/corpus/$short
  out=$PWD/build/fuzz/out/$short
  mkdir -p "$work" "$out"
  (cd "$out" && nice -n 19 "$root/$target" "$work" "$root/fuzz/corpus/$short" \
     -max_total_time="$seconds" -max_len=40000 -jobs=1 -workers=1 -print_final_stats=1 \
     -artifact_prefix="$out/" >"$out/run.log" 2>&1) || status=1
  echo "$short: $(grep -E '^#[0-9]+.*(DONE|cov:)' "$out"/fuzz-0.log | tail -1)"
done
exit $status
