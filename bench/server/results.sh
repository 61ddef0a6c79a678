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

# One measured run of the mix against the server on $port, logging to "$work/requests.log": wrk's
# RESULT line with the server's own p99 added (server_p99_ms=…). Uses the caller's wrk, its
# settings ($wrk_threads, $connections, $duration, $script).
mix_result() {
  settle_log "$work/requests.log"
  : >"$work/requests.log"
  local result
  result=$(wrk -t"$wrk_threads" -c"$connections" -d"$duration" --latency -s "$script" "http://127.0.0.1:$port" | grep '^RESULT')
  echo "$result server_p99_ms=$(server_p99 "$work/requests.log")"
}
