#!/usr/bin/env bash
# Fuzzes every target for SECONDS each (default 600), JOBS at a time (default 4), each on one
# core, from the build tree's corpus and the seeds in the tree. Needs the fuzz preset built:
#   cmake --preset fuzz && cmake --build --preset fuzz
# Per target: build/fuzz/tests/fuzz/work/<name>/log (libFuzzer's final stats) and artifacts/.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:-600}"
jobs="${2:-4}"
bin="$root/build/fuzz/tests/fuzz"
[[ -d "$bin" ]] || { echo "run-all: build the fuzz preset first" >&2; exit 2; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
cores=$(nproc)
i=0
for src in "$here"/fuzz_*.cpp; do
  name="$(basename "$src" .cpp)"; short="${name#fuzz_}"
  work="$bin/work/$short"; mkdir -p "$work/corpus" "$work/artifacts"
  while (( $(jobs -rp | wc -l) >= jobs )); do wait -n; done
  core=$(( i % cores )); i=$((i + 1))
  ( taskset -c "$core" "$bin/$name" -max_total_time="$seconds" -dict="$here/$short.dict" -print_final_stats=1 \
      -rss_limit_mb=4096 -artifact_prefix="$work/artifacts/" "$work/corpus" "$here/corpus/$short" >"$work/log" 2>&1
    echo "$short: exit $?" >>"$bin/work/summary" ) &
done
wait
status=0
for src in "$here"/fuzz_*.cpp; do
  short="$(basename "$src" .cpp)"; short="${short#fuzz_}"; work="$bin/work/$short"
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/log" | grep -o '[0-9]*$')
  crashes=$(find "$work/artifacts" -type f | wc -l)
  echo "$short: ${runs:-?} executions, $crashes artifacts"
  [[ "$crashes" == 0 ]] || status=1
done
exit $status
