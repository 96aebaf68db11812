#!/usr/bin/env bash
# Runs each libFuzzer target for FUZZ_SECONDS (default 60) over its corpus.
set -euo pipefail
build=${1:-build-fuzz}
secs=${FUZZ_SECONDS:-60}
# The library caches that live to the end of the process are not reported.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
for f in $(find "$build" -type f -perm -u+x -name 'fuzz_*' | sort); do
  name=$(basename "$f")
  corpus=$(cat "$f.corpus" 2>/dev/null || true)
  echo "== $name (${secs}s) corpus=${corpus:-none}"
  mkdir -p "$build/fuzz-work/$name"
  "$f" -max_total_time="$secs" "$build/fuzz-work/$name" ${corpus:+"$corpus"}
done
