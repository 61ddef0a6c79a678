# Helpers the server benches share (sourced). sync_probe writes into "$work".

# The middle of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The value of NAME=value in a "RESULT …" line of mix.lua.
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }

# What one synced 4 KiB write costs on this disk right now: every acknowledged write waits for one.
sync_probe() {
  dd if=/dev/zero of="$work/probe" bs=4k count=200 oflag=dsync 2>&1 | awk '/copied/ { for (i = 1; i <= NF; i++) if ($i == "s,") printf "%.3f", $(i-1) * 1000 / 200 }'
  rm -f "$work/probe"
}

# After a zentara-server was started in the background as $server_pid with its output in
# "$work/server.out": sets port to the one it prints, or returns 1 if it stopped first.
await_port() {
  port=""
  for _ in $(seq 100); do
    port=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/server.out" 2>/dev/null | head -n 1 | sed 's/.*://') || true
    [ -n "$port" ] && return 0
    kill -0 "$server_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

stop_server() {
  kill -TERM "$server_pid"; wait "$server_pid" || true; server_pid=""
}

# The request log of a running server, once it stops growing: the server writes it in batches
# at least every 100 ms.
settle_log() {  # LOG
  local size=-1
  while [ "$(stat -c %s "$1")" != "$size" ]; do size=$(stat -c %s "$1"); sleep 0.3; done
}

# The server's own p99 in ms over what LOG holds: from a request's headers to its reply being
# queued. Beside wrk's p99 it shows how much of the tail lies outside the server's code (the
# HTTP library's reading and sending, the kernel, the client).
server_p99() {  # LOG
  settle_log "$1"
  awk '{ sub(/ms$/, "", $NF); print $NF }' "$1" | sort -g |
    awk '{ v[NR] = $1 } END {
      if (!NR) { printf "nan"; exit }
      rank = int(NR * 0.99); if (rank < NR * 0.99) rank++; if (rank < 1) rank = 1  # nearest rank
      printf "%.3f", v[rank] }'
}

# The metrics address the server printed in "$work/server.out" when started with
# --metrics 127.0.0.1:0; empty if it has none.
metrics_url() {
  grep -o 'http://127\.0\.0\.1:[0-9]*/metrics' "$work/server.out" 2>/dev/null | head -n 1 || true
}

# The server's sync-time histogram now: "BOUND CUMULATIVE-COUNT" lines, BOUND in seconds.
sync_buckets() {
  local url
  url=$(metrics_url)
  [ -n "$url" ] || return 0
  curl -fsS "$url" 2>/dev/null | sed -n 's/^zentara_flush_duration_seconds_bucket{le="\([^"]*\)"} \([0-9]*\)$/\1 \2/p' || true
}

# The syncs between two sync_buckets files: how many, their p99 in ms (interpolated in its
# bucket, as Prometheus does) and the share over 1 ms. Every acknowledged write waits for a
# sync, so a slow disk shows here before it shows in the requests.
sync_summary() {  # BEFORE AFTER
  paste -d' ' "$1" "$2" | awk '
    NF == 4 { bound[++n] = $1; count[n] = $4 - $2 }
    END {
      total = n ? count[n] : 0
      if (!total) { printf "syncs=0 sync_p99_ms=nan sync_over_1ms_pct=nan"; exit }
      rank = total * 0.99
      for (i = 1; count[i] < rank; i++) {}
      low = i > 1 ? bound[i - 1] : 0; below = i > 1 ? count[i - 1] : 0
      p99 = bound[i] == "+Inf" ? low : low + (bound[i] - low) * (rank - below) / (count[i] - below)
      for (j = 1; j <= n; j++) if (bound[j] == "0.001") over = 100 * (total - count[j]) / total
      printf "syncs=%d sync_p99_ms=%.3f sync_over_1ms_pct=%.1f", total, p99 * 1000, over }'
}

# One measured run of the mix against the server on $port, logging to "$work/requests.log": wrk's
# RESULT line with the server's own p99 added (server_p99_ms=…) and, when the server serves
# metrics, what its syncs took (sync_summary). Uses the caller's wrk, its settings
# ($wrk_threads, $connections, $duration, $script).
mix_result() {
  settle_log "$work/requests.log"
  : >"$work/requests.log"
  sync_buckets >"$work/syncs.before"
  local result
  result=$(wrk -t"$wrk_threads" -c"$connections" -d"$duration" --latency -s "$script" "http://127.0.0.1:$port" | grep '^RESULT')
  sync_buckets >"$work/syncs.after"
  echo "$result server_p99_ms=$(server_p99 "$work/requests.log") $(sync_summary "$work/syncs.before" "$work/syncs.after")"
}
