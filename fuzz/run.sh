#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 60 s). Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPELK_FUZZ=ON \
  -DPELK_APP=OFF -DPELK_TESTS=OFF -DPELK_BENCH=OFF -DPELK_FINDER=OFF >/dev/null
cmake --build build/fuzz
for target in build/fuzz/fuzz/fuzz_*; do
  name=$(basename "$target")
  # New inputs go to the build folder; the committed seeds are only read.
  work=build/fuzz/corpus/${name#fuzz_}
  seeds=fuzz/corpus/${name#fuzz_}
  mkdir -p "$work" "$seeds"
  "$target" "$work" "$seeds" -max_total_time="$seconds" -max_len=40000
done
