#!/usr/bin/env bash
# Scaling of the game server past one process: the wrk mix (mix.lua) against one zentara-server
# on SQLite, one on PostgreSQL without a balancer, and scripts/cluster with 1, 2 and 4 servers
# behind HAProxy on one PostgreSQL, in one run. For each: requests/s, p50, p99 and errors
# (medians of RUNS runs), the load average when it ran, and the CPU cores each part used, which
# shows what stops the scaling (PostgreSQL, the balancer, the cores of the machine).
#   bench/server/scaling.sh [BUILD_DIR]        (default: build)
# Every row runs at each count of client connections in CONNECTIONS: wrk's connections each
# wait for their reply before sending the next request, so at a few dozen the figure is the
# number of connections divided by the time a write takes to reach the disk, whatever the
# servers could do; at several hundred the servers, PostgreSQL and the CPUs are the limit.
# Beside each PostgreSQL row: what its backends were waiting on, sampled during the runs
# (LWLock:WALWrite: a commit queued behind another's WAL flush; IO:WALSync: the flush itself;
# Lock:*: a row locked by another transaction; CPU: running).
# Settings by environment: RUNS (3), DURATION (10s), CONNECTIONS ("64 512"), WRK_THREADS (4),
# COUNTS ("1 2 4"), WRK_CPUS and SERVER_CPUS (disjoint CPU lists; default: the last WRK_THREADS
# CPUs for wrk, the others for everything else), SERVER_THREADS (threads per server; default:
# the server CPUs divided among the servers), WRITERS (database connections that commit writes,
# shared out among the servers of a cluster row, at least one each; default 4, the count one
# server has on its own; 16 gives each of four servers four), NO_SYNC_ROWS (1: the cluster rows once more with
# PostgreSQL's commits not waiting for the disk, marked "no commit sync": not a setting to run
# the game on, but it shows what the servers and the balancer do once the disk is out of the way).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/server/results.sh"
build=${1:-$root/build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
server="$build/server/zentara-server"
[ -x "$server" ] || { echo "scaling.sh: $server not found; build first (scripts/build)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "scaling.sh: wrk is not installed" >&2; exit 1; }
command -v haproxy >/dev/null || { echo "scaling.sh: haproxy is not installed (bash scripts/setup)" >&2; exit 1; }

runs=${RUNS:-3}
duration=${DURATION:-10s}
connection_counts=${CONNECTIONS:-64 512}
writers=${WRITERS:-4}
wrk_threads=${WRK_THREADS:-4}
counts=${COUNTS:-1 2 4}
cpus=$(nproc)
wrk_cpus=${WRK_CPUS:-$((cpus - wrk_threads))-$((cpus - 1))}
server_cpus=${SERVER_CPUS:-0-$((cpus - wrk_threads - 1))}
server_cpu_count=$(taskset -c "$server_cpus" nproc)
script="$root/bench/server/mix.lua"

work=$(mktemp -d "${TMPDIR:-/tmp}/zentara-scaling.XXXXXX")
export ZENTARA_CLUSTER_DIR="$work/cluster"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [ -d "$ZENTARA_CLUSTER_DIR" ] && "$root/scripts/cluster" down >/dev/null 2>&1
  if declare -F stop_postgres >/dev/null; then stop_postgres; fi
  rm -rf "$work"
}
trap cleanup EXIT

load_now() { cut -d' ' -f1 /proc/loadavg; }

# Jiffies of CPU time (user + system, all threads) of the processes given.
cpu_jiffies() {
  local total=0 pid
  for pid in "$@"; do
    [ -r "/proc/$pid/stat" ] || continue
    total=$((total + $(awk '{ print $14 + $15 }' "/proc/$pid/stat")))
  done
  echo "$total"
}

# Samples what PostgreSQL's client backends wait on until the file $work/sampling goes away;
# the counts go to $work/waits.
sample_waits() {
  [ -n "${pg_url:-}" ] || return 0
  : >"$work/sampling"
  ( while [ -e "$work/sampling" ]; do
      PGPASSWORD=$pg_password "$ZENTARA_PG_BIN/psql" -At -d "$pg_url" -c "SELECT CASE WHEN state = 'active' THEN
          coalesce(wait_event_type || ':' || wait_event, 'CPU') ELSE 'idle' END FROM pg_stat_activity
          WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()" 2>/dev/null
      echo "#"  # one sampling round
      sleep 0.2
    done >>"$work/waits" ) &
  sampler_pid=$!
}
stop_sampling() {
  [ -n "${sampler_pid:-}" ] || return 0
  rm -f "$work/sampling"; wait "$sampler_pid" || true; sampler_pid=""
}
# The busiest wait events of the active backends: how many backends were in each on average.
wait_summary() {
  [ -s "$work/waits" ] || { echo "-"; return; }
  awk '$1 == "#" { rounds++; next } $1 != "idle" { n[$1]++ }
       END { for (k in n) printf "%s=%.1f\n", k, n[k] / (rounds ? rounds : 1) }' "$work/waits" |
    sort -t= -k2 -gr | head -n 4 | tr '\n' ' '
}

postgres_pids() { [ -n "${pg_postmaster:-}" ] && { echo "$pg_postmaster"; pgrep -P "$pg_postmaster"; } || true; }

start_single() {  # DATABASE -> url, server_pid
  local threads=${SERVER_THREADS:-$server_cpu_count}
  PGPASSWORD=${pg_password:-} taskset -c "$server_cpus" "$server" --listen 127.0.0.1:0 --db "$1" --per-address 0 \
    --threads "$threads" --log "$work/requests.log" >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  local port=""
  for _ in $(seq 100); do
    port=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/server.out" 2>/dev/null | sed 's/.*://') || true
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "scaling.sh: the server did not start:" >&2; cat "$work/server.err" >&2; exit 1; }
  url="http://127.0.0.1:$port"
}

stop_single() { kill -TERM "$server_pid"; wait "$server_pid" || true; server_pid=""; }

# Runs the mix RUNS times against $url; prints one summary line for NAME. The parts whose CPU
# time is counted: servers ($server_pids), HAProxy ($haproxy_pid), PostgreSQL.
measure() {  # NAME
  local name="$1 c$connections" results="$work/$1.c$connections.results"
  taskset -c "$wrk_cpus" wrk -t"$wrk_threads" -c"$connections" -d3s -s "$script" "$url" >/dev/null
  : >"$results"
  local loads="" servers_cores="" haproxy_cores="" postgres_cores=""
  local hz
  hz=$(getconf CLK_TCK)
  : >"$work/waits"
  for run in $(seq "$runs"); do
    local s0 h0 p0 t0 s1 h1 p1 t1
    s0=$(cpu_jiffies $server_pids); h0=$(cpu_jiffies ${haproxy_pid:-}); p0=$(cpu_jiffies $(postgres_pids))
    t0=$(date +%s.%N)
    sample_waits
    taskset -c "$wrk_cpus" wrk -t"$wrk_threads" -c"$connections" -d"$duration" --latency -s "$script" "$url" \
      | grep '^RESULT' >>"$results"
    stop_sampling
    t1=$(date +%s.%N)
    s1=$(cpu_jiffies $server_pids); h1=$(cpu_jiffies ${haproxy_pid:-}); p1=$(cpu_jiffies $(postgres_pids))
    servers_cores+="$(awk -v a="$s0" -v b="$s1" -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN { printf "%.1f", (b - a) / hz / (t1 - t0) }') "
    haproxy_cores+="$(awk -v a="$h0" -v b="$h1" -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN { printf "%.1f", (b - a) / hz / (t1 - t0) }') "
    postgres_cores+="$(awk -v a="$p0" -v b="$p1" -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN { printf "%.1f", (b - a) / hz / (t1 - t0) }') "
    loads+="$(load_now) "
    tail -n 1 "$results" | sed "s/^RESULT/   $name run $run (load $(load_now)):/"
  done
  printf '%-34s %8s %8s %8s %7s   %-16s %-8s %-8s %-8s\n' "$name" \
    "$(field rps <"$results" | median)" "$(field p50_ms <"$results" | median)" \
    "$(field p99_ms <"$results" | median)" "$(field errors <"$results" | median)" \
    "$(echo $loads | tr ' ' '\n' | median)" "$(echo $servers_cores | tr ' ' '\n' | median)" \
    "$(echo $haproxy_cores | tr ' ' '\n' | median)" "$(echo $postgres_cores | tr ' ' '\n' | median)" >>"$work/summary"
  if [ -n "${pg_url:-}" ]; then
    printf '%-34s waiting: %s\n' "" "$(wait_summary)" >>"$work/summary"
  fi
}

# The rows of NAME at every count of connections.
measure_all() {  # NAME
  for connections in $connection_counts; do measure "$1"; done
}

echo "== $cpus CPUs: wrk on $wrk_cpus, servers, HAProxy and PostgreSQL on $server_cpus; load now $(load_now); a synced 4 KiB write takes $(sync_probe) ms"
printf '%-34s %8s %8s %8s %7s   %-16s %-8s %-8s %-8s\n' "setup" "req/s" "p50 ms" "p99 ms" "errors" \
  "load (1 min)" "servers" "haproxy" "postgres" >"$work/summary"
printf '%-34s %8s %8s %8s %7s   %-16s %-8s %-8s %-8s\n' "" "" "" "" "" "" "(cores)" "(cores)" "(cores)" >>"$work/summary"

# One process on SQLite.
start_single "sqlite:$work/bench.sqlite"
server_pids=$server_pid haproxy_pid="" pg_postmaster=""
measure_all "sqlite x1"
stop_single

# One PostgreSQL for the rest, on the server CPUs.
source "$root/scripts/postgres.sh"
unset ZENTARA_TEST_POSTGRES
ZENTARA_PG_PIN=$server_cpus start_postgres
[ -n "${ZENTARA_TEST_POSTGRES:-}" ] || { echo "scaling.sh: no PostgreSQL" >&2; exit 1; }
pg_postmaster=$(head -n 1 "$ZENTARA_PG_DIR/data/postmaster.pid")
pg_password=$(zentara_url_password "$ZENTARA_TEST_POSTGRES")
pg_url=$(zentara_url_without_password "$ZENTARA_TEST_POSTGRES")

start_single "$pg_url"
server_pids=$server_pid haproxy_pid=""
measure_all "postgresql x1 direct"
stop_single

cluster_rows() {  # SUFFIX
  for n in $counts; do
    threads=${SERVER_THREADS:-$(( server_cpu_count / n > 0 ? server_cpu_count / n : 1 ))}
    "$root/scripts/cluster" up "$n" --server "$server" --threads "$threads" \
      --writers "$(( writers / n > 0 ? writers / n : 1 ))" --cpus "$server_cpus" >"$work/cluster.info" 2>"$work/cluster.err" ||
      { cat "$work/cluster.err" >&2; exit 1; }
    url=$(sed -n 's/^URL=//p' "$work/cluster.info")
    server_pids=$(sed -n 's/^SERVER_[0-9]*_PID=//p' "$work/cluster.info" | tr '\n' ' ')
    haproxy_pid=$(cat "$ZENTARA_CLUSTER_DIR/haproxy.pid")
    measure_all "postgresql x$n haproxy$1"
    "$root/scripts/cluster" down >/dev/null 2>&1
  done
}
cluster_rows ""

if [ "${NO_SYNC_ROWS:-0}" = 1 ]; then
  PGPASSWORD=$pg_password "$ZENTARA_PG_BIN/psql" -q -d "$pg_url" \
    -c "ALTER SYSTEM SET synchronous_commit = off" -c "SELECT pg_reload_conf()" >/dev/null
  cluster_rows " (no commit sync)"
fi

echo "== summary (connections: $connection_counts; writers: $writers; $duration per run, medians of $runs; wrk threads $wrk_threads on CPUs $wrk_cpus; a synced 4 KiB write now $(sync_probe) ms)"
cat "$work/summary"
