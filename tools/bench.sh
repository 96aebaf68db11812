#!/usr/bin/env bash
# Runs every benchmark program built under bench/ in the given build folder.
set -euo pipefail
build=${1:-build-bench}
found=0
for b in $(find "$build/bench" -type f -perm -u+x -name 'bench_*' 2>/dev/null | sort); do
  found=1
  echo "== $b"
  "$b" --benchmark_counters_tabular=true
done
[ $found = 1 ] || echo "no benchmark programs built yet"
