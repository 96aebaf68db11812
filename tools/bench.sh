#!/usr/bin/env bash
# Runs every benchmark program built under bench/ in the given build folder,
# each to its end whatever the others do, and ends with the table of every
# figure the programs declared against its goal (bench/README.md). A program
# that fails (exits non-zero, is killed, or outlasts BENCH_TIMEOUT seconds)
# is reported in the table and the next one runs.
#
#   tools/bench.sh [build folder] [name filter (grep -E)]
#   BENCH_QUICK=1   every program once on small sizes (CI: they must still run)
#   BENCH_TIMEOUT   seconds one program may take (default 1800; quick: 300)
#
# Exit status: 1 when a program failed or none was built; goals missed are
# shown in the table but do not change it.
set -uo pipefail
build=${1:-build-bench}
filtro=${2:-}
quick=${BENCH_QUICK:-}
[ "$quick" = 0 ] && quick=
limite=${BENCH_TIMEOUT:-$([ -n "$quick" ] && echo 300 || echo 1800)}

programas=$(find "$build/bench" -type f -perm -u+x -name 'bench_*' 2>/dev/null | sort)
[ -n "$filtro" ] && programas=$(printf '%s\n' $programas | grep -E -- "$filtro")
if [ -z "$programas" ]; then
  echo "no benchmark programs built under $build/bench (configure with -DTRANDOR_BENCH=ON)"
  exit 1
fi

figuras=$(mktemp "${TMPDIR:-/tmp}/trandor-bench-figuras.XXXXXX")
trap 'rm -f "$figuras"' EXIT
export TRANDOR_BENCH_FIGURAS=$figuras
falhas=0
inicio=$SECONDS
for b in $programas; do
  nome=$(basename "$b")
  echo "== $b${quick:+ (BENCH_QUICK)}"
  t0=$SECONDS
  timeout --kill-after=30 "$limite" "$b" --benchmark_counters_tabular=true
  rc=$?
  dur=$((SECONDS - t0))
  if [ $rc -ne 0 ]; then
    falhas=$((falhas + 1))
    if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then motivo="did not end within ${limite} s"
    elif [ $rc -gt 128 ]; then motivo="killed by signal $((rc - 128))"
    else motivo="exit status $rc"; fi
    printf '%s\t(the program)\t\t\t\t\tFAILED: %s\n' "$nome" "$motivo" >> "$figuras"
    echo "== $nome FAILED ($motivo) after ${dur} s"
  else
    grep -q "^$nome	" "$figuras" || printf '%s\t(no figure declared)\t\t\t\t\t\n' "$nome" >> "$figuras"
    echo "== $nome ended in ${dur} s"
  fi
done

echo
echo "== Figures against their goals${quick:+ (BENCH_QUICK: small sizes, goals not judged)}, $((SECONDS - inicio)) s"
awk -F'\t' '
  { prog[NR]=$1; fig[NR]=$2; val[NR]=$3; un[NR]=$4; lado[NR]=$5; meta[NR]=$6; ver[NR]=$7
    if (length($1) > wp) wp = length($1); if (length($2) > wf) wf = length($2) }
  END {
    if (wp < 7) wp = 7; if (wf > 70) wf = 70
    printf "%-" wp "s  %-" wf "s  %12s  %-8s  %-12s  %s\n", "program", "figure", "value", "unit", "goal", "result"
    for (i = 1; i <= NR; i++) {
      g = lado[i] == "" ? "" : lado[i] " " meta[i]
      r = ver[i] == "met" ? "met" : ver[i] == "missed" ? "MISSED" : ver[i]
      if (r == "" && lado[i] == "" && val[i] != "") r = "(no goal)"
      printf "%-" wp "s  %-" wf "s  %12s  %-8s  %-12s  %s\n", (prog[i] == prog[i-1] ? "" : prog[i]), fig[i], val[i], un[i], g, r
      if (ver[i] == "met") met++; else if (ver[i] == "missed") missed++
    }
    printf "\ngoals met: %d, missed: %d\n", met, missed
  }' "$figuras"
n=$(printf '%s\n' $programas | wc -l)
echo "programs: $n, failed: $falhas"
[ $falhas -eq 0 ]
