#!/bin/sh
# Runs a command alongside the test phases of `make test` at the lowest
# priority: the tests spend much of their time waiting for frames, windows
# and files, and the command gets only the processor time they leave idle,
# so it cannot slow them down or change their timing.
#   alongside.sh DIR start COMMAND [ARGUMENT...]
#   alongside.sh DIR wait PHASES     waits for it to end; adds its line to the
#                                    phase file; its output when it failed
#   alongside.sh DIR stop            ends it and every process it started
# The command runs in a session of its own and holds DIR/lock while it runs,
# which is what `wait` blocks on.
set -u
case "${1:-}" in
-h | --help | "")
  echo "usage: tools/scripts/alongside.sh DIR start COMMAND [ARGUMENT...]"
  echo "       tools/scripts/alongside.sh DIR wait PHASES"
  echo "       tools/scripts/alongside.sh DIR stop"
  echo
  echo "Runs COMMAND in the background at the lowest priority (output in DIR/log);"
  echo "wait blocks until it ends, adds its seconds to the phase file PHASES and"
  echo "fails as it failed; stop ends it and everything it started."
  exit 0
  ;;
esac
dir=$1
verb=$2
shift 2

case $verb in
start)
  mkdir -p "$dir"
  rm -f "$dir/status" "$dir/log"
  date +%s >"$dir/started"
  # The lock is taken before start returns, so a `wait` right after it
  # cannot find the command not yet running.
  exec 9>"$dir/lock"
  flock 9
  setsid sh -c 'dir=$1; shift
    nice -n 19 "$@" >"$dir/log" 2>&1
    status=$?
    echo "$(($(date +%s) - $(cat "$dir/started"))) $status" >"$dir/status"' \
    alongside "$dir" "$@" &
  echo $! >"$dir/pid"
  echo "alongside: started at the lowest priority, output in $dir/log: $*"
  ;;
wait)
  phases=$1
  flock "$dir/lock" true
  if [ ! -f "$dir/status" ]; then
    echo "alongside: the command in $dir ended without a status" >&2
    exit 1
  fi
  read -r seconds status <"$dir/status"
  echo "alongside $seconds $status alongside" >>"$phases"
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$dir/log"
    echo "alongside: failed (status $status) after $seconds s; its whole output is in $dir/log" >&2
    exit "$status"
  fi
  echo "alongside: done in $seconds s"
  ;;
stop)
  [ -f "$dir/pid" ] || exit 0
  if [ ! -f "$dir/status" ]; then
    # The shell's own kill cannot name a process group; procps' can.
    /bin/kill -s TERM -- "-$(cat "$dir/pid")" 2>/dev/null || true
    flock -w 30 "$dir/lock" true
    echo "alongside: stopped"
  fi
  rm -f "$dir/pid"
  ;;
*)
  echo "alongside: unknown verb '$verb'" >&2
  exit 2
  ;;
esac
