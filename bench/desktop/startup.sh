#!/usr/bin/env bash
# Start-up of the game in a window: runs `zentara --frames 1` RUNS times on a fresh data
# directory each and prints the median of "first picture after N ms" (counted from main) and
# of the whole run's wall time (exec to exit). Needs a display (the test services' Xvfb will do).
#   bench/desktop/startup.sh [ZENTARA] [RUNS]   (default build/src/app/zentara, 11 runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build/src/app/zentara}
runs=${2:-11}
[ -n "${DISPLAY:-}" ] || { echo "startup.sh: no DISPLAY" >&2; exit 2; }
median() { sort -n | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
pictures=() walls=()
for ((i = 0; i < runs; ++i)); do
  dir=$(mktemp -d)
  begin=$(date +%s%N)
  out=$("$game" --data-dir "$dir" --frames 1 --set debug.startupReport=true 2>/dev/null || true)
  end=$(date +%s%N)
  rm -rf "$dir"
  walls+=("$(awk -v b="$begin" -v e="$end" 'BEGIN {printf "%.1f", (e - b) / 1e6}')")
  line=$(grep -o 'first picture after [0-9.]*' <<<"$out" | awk '{print $4}' || true)
  [ -n "$line" ] && pictures+=("$line")
done
echo "runs: $runs   load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "first picture (ms from main), median: $(printf '%s\n' "${pictures[@]:-}" | grep . | median)"
echo "whole run --frames 1 (ms), median:    $(printf '%s\n' "${walls[@]}" | median)"
