# Sourced by scripts/services.sh (and bench/server/run.sh): a throw-away PostgreSQL server for
# the game server's tests and benchmarks.
#
# start_postgres  initdb into a temporary directory (owned by the unprivileged `postgres` user when
#                 run as root, by the current user otherwise), listen on 127.0.0.1 only on a free
#                 port with a random password, create a database and export
#                 ZENTARA_TEST_POSTGRES=postgresql://zentara:<password>@127.0.0.1:<port>/zentara_test
# stop_postgres   stop that server and remove its directory.
#
# When ZENTARA_TEST_POSTGRES is already set, start_postgres leaves it alone (an outside server).
# ZENTARA_PG_PIN (a CPU list) pins a server started here to those CPUs (taskset).
# When no PostgreSQL server binaries are installed it says so and the PostgreSQL tests skip.

start_postgres() {
  if [ -n "${ZENTARA_TEST_POSTGRES:-}" ]; then
    echo "postgres: using the server given in ZENTARA_TEST_POSTGRES" >&2
    return 0
  fi
  local bindir
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
    echo "postgres: no PostgreSQL server binaries in /usr/lib/postgresql/*/bin; PostgreSQL tests will be skipped" >&2
    return 0
  fi

  local -a as_owner=()
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/zentara-pg.XXXXXX") || return 1
  if [ "$(id -u)" -eq 0 ]; then
    # The server refuses to run as root; hand the directory to the package's system user.
    local owner=postgres
    id "$owner" >/dev/null 2>&1 || owner=nobody
    chown "$owner" "$dir"
    as_owner=(runuser -u "$owner" --)
  fi

  local password
  password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  (umask 077 && printf '%s\n' "$password" >"$dir/pwfile")
  [ ${#as_owner[@]} -gt 0 ] && chown "${as_owner[2]}" "$dir/pwfile"

  if ! (cd "$dir" && "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -U zentara --pwfile="$dir/pwfile" \
          --auth-host=scram-sha-256 --auth-local=scram-sha-256 -E UTF8 --locale=C.UTF-8 --no-sync \
          >"$dir/initdb.log" 2>&1); then
    echo "postgres: initdb failed:" >&2; cat "$dir/initdb.log" >&2
    rm -rf "$dir"; return 1
  fi
  rm -f "$dir/pwfile"

  # A free port: ask the kernel for one, then let the server bind it; retry if someone took it meanwhile.
  local -a pin=()
  [ -n "${ZENTARA_PG_PIN:-}" ] && pin=(taskset -c "$ZENTARA_PG_PIN")
  local port="" attempt
  for attempt in 1 2 3 4 5; do
    port=$(_zentara_free_port)
    if (cd "$dir" && "${pin[@]}" "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
          -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories='$dir' -c max_connections=400" \
          start >/dev/null 2>&1); then
      break
    fi
    port=""
  done
  if [ -z "$port" ]; then
    echo "postgres: the server did not start:" >&2; tail -n 20 "$dir/server.log" >&2
    rm -rf "$dir"; return 1
  fi

  if ! PGPASSWORD=$password "$bindir/psql" -q -h 127.0.0.1 -p "$port" -U zentara -d postgres \
        -c "CREATE DATABASE zentara_test" >/dev/null; then
    echo "postgres: could not create the test database" >&2
    _zentara_stop_postgres_dir "$dir" "$bindir" "${as_owner[@]}"; return 1
  fi

  export ZENTARA_PG_DIR=$dir ZENTARA_PG_BIN=$bindir ZENTARA_PG_OWNER=${as_owner[*]}
  export ZENTARA_TEST_POSTGRES="postgresql://zentara:$password@127.0.0.1:$port/zentara_test"
  echo "postgres: test server on 127.0.0.1:$port (data in $dir)" >&2
}

stop_postgres() {
  [ -n "${ZENTARA_PG_DIR:-}" ] || return 0
  local -a as_owner=()
  [ -n "${ZENTARA_PG_OWNER:-}" ] && read -r -a as_owner <<<"$ZENTARA_PG_OWNER"
  _zentara_stop_postgres_dir "$ZENTARA_PG_DIR" "$ZENTARA_PG_BIN" "${as_owner[@]}"
  unset ZENTARA_PG_DIR ZENTARA_PG_BIN ZENTARA_PG_OWNER ZENTARA_TEST_POSTGRES
}

_zentara_stop_postgres_dir() {
  local dir=$1 bindir=$2; shift 2
  (cd "$dir" && "$@" "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1) || true
  rm -rf "$dir"
}

# The parts of a postgresql://USER[:PASSWORD]@HOST[:PORT]/DB[?QUERY] address, without python.
zentara_url_password() {  # URL -> the password, percent-decoded
  local rest=${1#*://} userinfo=""
  [[ "$rest" == *@* ]] && userinfo=${rest%%@*}
  [[ "$userinfo" == *:* ]] || return 0
  local encoded=${userinfo#*:}
  printf '%b\n' "${encoded//%/\\x}"
}
zentara_url_without_password() {  # URL -> the same address without its password
  local scheme=${1%%://*} rest=${1#*://}
  if [[ "$rest" == *@* ]]; then
    local userinfo=${rest%%@*}
    rest="${userinfo%%:*}@${rest#*@}"
  fi
  echo "$scheme://$rest"
}
zentara_url_with_database() {  # URL NAME -> the same address naming database NAME
  local base=${1%%\?*} query=""
  [[ "$1" == *\?* ]] && query="?${1#*\?}"
  echo "${base%/*}/$2$query"
}

_zentara_free_port() {
  if command -v python3 >/dev/null 2>&1; then
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
  else
    # No python: a random high port that nothing answers on.
    local p
    while :; do
      p=$((20000 + RANDOM % 40000))
      (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
    done
  fi
}
