#!/usr/bin/env bash
# A/B load test of two builds of zentara-server on SQLite in the same minutes: runs alternate
# (A, B, A, B, …), each on a fresh server and database with a short warm-up, so a change of the
# machine's load or the disk hits both alike. Prints every run with the load average beside it,
# then the medians of each side.
#   bench/server/compare.sh A B        (each a zentara-server program or a build folder)
# Settings by environment: RUNS (pairs, 3), DURATION (10s), CONNECTIONS (64), WRK_THREADS (4),
# WRK_CPUS and SERVER_CPUS (as in run.sh), SERVER_THREADS (default: the server's own default;
# a build too old to choose gets one per server CPU), SERVER_ARGS_A and SERVER_ARGS_B (more
# options for one side, e.g. to compare two settings of one build).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/server/results.sh"
[ $# -eq 2 ] || { echo "usage: compare.sh A B (zentara-server programs or build folders)" >&2; exit 2; }
program() { if [ -d "$1" ]; then echo "$1/server/zentara-server"; else echo "$1"; fi; }
servers=("$(program "$1")" "$(program "$2")")
for s in "${servers[@]}"; do [ -x "$s" ] || { echo "compare.sh: $s is not a program" >&2; exit 1; }; done
command -v wrk >/dev/null || { echo "compare.sh: wrk is not installed" >&2; exit 1; }

runs=${RUNS:-3}
duration=${DURATION:-10s}
connections=${CONNECTIONS:-64}
wrk_threads=${WRK_THREADS:-4}
script="$root/bench/server/mix.lua"
cpus=$(nproc)
wrk_cpus=${WRK_CPUS:-$((cpus - wrk_threads))-$((cpus - 1))}
server_cpus=${SERVER_CPUS:-0-$((cpus - wrk_threads - 1))}
wrk_program=$(command -v wrk)
wrk() { taskset -c "$wrk_cpus" "$wrk_program" "$@"; }
extra_args=("${SERVER_ARGS_A:-}" "${SERVER_ARGS_B:-}")

work=$(mktemp -d "${TMPDIR:-/tmp}/zentara-compare.XXXXXX")
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {  # INDEX -> sets port
  local threads=()
  [ -n "${SERVER_THREADS:-}" ] && threads=(--threads "$SERVER_THREADS")
  rm -f "$work"/bench.sqlite*
  # shellcheck disable=SC2086  # the extra options are words
  taskset -c "$server_cpus" "${servers[$1]}" --listen 127.0.0.1:0 --db "sqlite:$work/bench.sqlite" \
    --log "$work/requests.log" --metrics 127.0.0.1:0 "${threads[@]}" ${extra_args[$1]} >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  await_port && return 0
  echo "compare.sh: ${servers[$1]} did not start:" >&2; cat "$work/server.err" >&2; exit 1
}

echo "== A: ${servers[0]} ${extra_args[0]}"
echo "== B: ${servers[1]} ${extra_args[1]}"
echo "== a synced 4 KiB write takes $(sync_probe) ms now; wrk on CPUs $wrk_cpus, the servers on $server_cpus"
names=(A B)
for run in $(seq "$runs"); do
  for side in 0 1; do
    start_server "$side"
    wrk -t"$wrk_threads" -c"$connections" -d3s -s "$script" "http://127.0.0.1:$port" >/dev/null
    load=$(cut -d' ' -f1 /proc/loadavg)
    result=$(mix_result)
    stop_server
    echo "$result load=$load" >>"$work/${names[$side]}.results"
    echo "   ${names[$side]} run $run: ${result#RESULT } load $load ($(date +%T))"
  done
done
echo "== a synced 4 KiB write takes $(sync_probe) ms now"
for side in 0 1; do
  results="$work/${names[$side]}.results"
  printf '%s median of %s: %s requests/s, p50 %s ms, p99 %s ms (in the server %s ms; syncs p99 %s ms), errors %s\n' "${names[$side]}" "$runs" \
    "$(field rps <"$results" | median)" "$(field p50_ms <"$results" | median)" \
    "$(field p99_ms <"$results" | median)" "$(field server_p99_ms <"$results" | median)" \
    "$(field sync_p99_ms <"$results" | median)" "$(field errors <"$results" | median)"
done
