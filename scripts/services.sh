# Sourced by scripts/test: starts the services the tests talk to and stops them afterwards.
# A display for the window tests (Xvfb) unless one is already there.
start_test_services() {
  if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    export DISPLAY=:$((90 + RANDOM % 400))
    Xvfb "$DISPLAY" -screen 0 1280x720x24 -nolisten tcp >/tmp/zentara-xvfb.log 2>&1 &
    ZENTARA_XVFB_PID=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
  fi
  if [ -f "$root/scripts/postgres.sh" ]; then
    source "$root/scripts/postgres.sh"
    start_postgres
  fi
}

stop_test_services() {
  [ -n "${ZENTARA_XVFB_PID:-}" ] && kill "$ZENTARA_XVFB_PID" 2>/dev/null || true
  if declare -F stop_postgres >/dev/null; then stop_postgres; fi
}
