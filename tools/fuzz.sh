#!/usr/bin/env bash
# Runs each libFuzzer target for FUZZ_SECONDS (default 60) over its corpus.
set -euo pipefail
build=${1:-build-fuzz}
secs=${FUZZ_SECONDS:-60}
for f in $(find "$build" -type f -perm -u+x -name 'fuzz_*' | sort); do
  name=$(basename "$f")
  corpus=$(find tests -type d -path "*corpus/${name#fuzz_}" | head -1)
  echo "== $name (${secs}s) corpus=${corpus:-none}"
  mkdir -p "$build/fuzz-work/$name"
  "$f" -max_total_time="$secs" "$build/fuzz-work/$name" ${corpus:+"$corpus"}
done
