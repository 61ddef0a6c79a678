#!/usr/bin/env bash
# Load test of zentara-server on 127.0.0.1: the mix of mix.lua at 64 connections for 10 s, three
# runs against each backend (SQLite, then a throw-away PostgreSQL), medians printed. After each
# run a short one of GET /json (no database) shows what the machine itself allows at that moment:
# on a shared machine, its p99 is the floor under the mix's.
#   bench/server/run.sh [BUILD_DIR]        (default: build)
# Settings by environment: RUNS (3), DURATION (10s), CONNECTIONS (64), WRK_THREADS (4),
# SERVER_THREADS (default: the server's own, one per CPU its HTTP threads may use), BACKENDS
# ("sqlite postgresql"), WRK_CPUS and SERVER_CPUS (disjoint CPU lists; default: the last
# WRK_THREADS CPUs for wrk, the rest for the server and PostgreSQL), so that the load generator
# does not take the server's cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/server/results.sh"
build=${1:-$root/build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
server="$build/server/zentara-server"
[ -x "$server" ] || { echo "run.sh: $server not found; build first (scripts/build)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "run.sh: wrk is not installed" >&2; exit 1; }

runs=${RUNS:-3}
duration=${DURATION:-10s}
connections=${CONNECTIONS:-64}
wrk_threads=${WRK_THREADS:-4}
backends=${BACKENDS:-sqlite postgresql}
script="$root/bench/server/mix.lua"
cpus=$(nproc)
wrk_cpus=${WRK_CPUS:-$((cpus - wrk_threads))-$((cpus - 1))}
server_cpus=${SERVER_CPUS:-0-$((cpus - wrk_threads - 1))}
threads=()
[ -n "${SERVER_THREADS:-}" ] && threads=(--threads "$SERVER_THREADS")
wrk_program=$(command -v wrk)
wrk() { taskset -c "$wrk_cpus" "$wrk_program" "$@"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zentara-bench.XXXXXX")
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  if declare -F stop_postgres >/dev/null; then stop_postgres; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {  # DATABASE -> sets port
  taskset -c "$server_cpus" "$server" --listen 127.0.0.1:0 --db "$1" --log "$work/requests.log" --metrics 127.0.0.1:0 "${threads[@]}" \
    >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  await_port && return 0
  echo "run.sh: the server did not start:" >&2; cat "$work/server.err" >&2; exit 1
}

bench_backend() {  # NAME DATABASE
  local name=$1 database=$2 results="$work/$1.results"
  start_server "$database"
  echo "== $name: $(head -n 1 "$work/server.out" | sed 's/^zentara-server: //')"
  # A short warm-up registers players, so lookups meet real opponents from the start.
  wrk -t"$wrk_threads" -c"$connections" -d3s -s "$script" "http://127.0.0.1:$port" >/dev/null
  : >"$results"
  : >"$results.floor"
  for run in $(seq "$runs"); do
    result=$(mix_result)
    echo "$result" >>"$results"
    echo "   run $run: ${result#RESULT }"
    wrk -t"$wrk_threads" -c"$connections" -d3s --latency "http://127.0.0.1:$port/json" | floor_result \
      | tee -a "$results.floor" | sed "s/^FLOOR/          GET \/json:/"
  done
  stop_server
  printf '%-11s median of %s: %s requests/s, p50 %s ms, p99 %s ms (in the server %s ms; syncs p99 %s ms), errors %s  (GET /json p99 %s ms; load %s)\n' "$name" "$runs" \
    "$(field rps <"$results" | median)" "$(field p50_ms <"$results" | median)" \
    "$(field p99_ms <"$results" | median)" "$(field server_p99_ms <"$results" | median)" \
    "$(field sync_p99_ms <"$results" | median)" "$(field errors <"$results" | median)" \
    "$(field p99_ms <"$results.floor" | median)" "$(cut -d' ' -f1 /proc/loadavg)" | tee -a "$work/summary"
}

# wrk's own report of a plain run -> "FLOOR rps=… p50_ms=… p99_ms=…"
floor_result() {
  awk '/Requests\/sec/ { rps = $2 }
       $1 == "50%" { p50 = $2 } $1 == "99%" { p99 = $2 }
       function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /s$/) return v * 1000; return v }
       END { printf "FLOOR rps=%.0f p50_ms=%.3f p99_ms=%.3f\n", rps, ms(p50), ms(p99) }'
}

echo "== a synced 4 KiB write takes $(sync_probe) ms on this disk now; load $(cut -d' ' -f1 /proc/loadavg); wrk on CPUs $wrk_cpus, the server on $server_cpus"

for backend in $backends; do
  case "$backend" in
    sqlite) bench_backend sqlite "sqlite:$work/bench.sqlite" ;;
    postgresql)
      source "$root/scripts/postgres.sh"
      ZENTARA_PG_PIN=$server_cpus start_postgres
      [ -n "${ZENTARA_TEST_POSTGRES:-}" ] || { echo "run.sh: no PostgreSQL to bench" >&2; continue; }
      bench_backend postgresql "$ZENTARA_TEST_POSTGRES"
      stop_postgres ;;
    *) echo "run.sh: unknown backend $backend" >&2; exit 2 ;;
  esac
done
echo "== summary ($connections connections, $duration per run, wrk threads $wrk_threads; synced 4 KiB write now $(sync_probe) ms)"
cat "$work/summary"
