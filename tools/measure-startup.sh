#!/usr/bin/env bash
# Start-up, idle and memory of the client against a bare Qt window, measured in the same
# run under one Xvfb, each as a whole process:
#   - start: from starting the process to the bare window's first paint, and to the
#     scripted table server receiving the client's login block;
#   - idle: share of one core while seated at the table (bare window: while shown), taken
#     from the process's own CPU time over IDLE seconds;
#   - peak: the process's peak resident memory (VmHWM) at the end.
# Usage: tools/measure-startup.sh [BUILD_DIR] [RUNS] [IDLE_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-5}
IDLE=${3:-20}
for t in cuipingque tools/tableserver/tableserver tools/stublobby/stublobby tools/barewindow/barewindow; do
  [ -x "$BUILD/$t" ] || { echo "measure: $BUILD/$t is not built" >&2; exit 1; }
done

RUN=$(mktemp -d)
PIDS=()
cleanup() {
  exec 3>&- 2>/dev/null || true
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$RUN"
  [[ ${XDG_RUNTIME_DIR:-} == /dev/shm/cpq-measure.* ]] && rm -rf "$XDG_RUNTIME_DIR"
  return 0
}
trap cleanup EXIT

for n in $(seq 90 130); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISPLAY_NUM=$n; break; }
done
Xvfb ":$DISPLAY_NUM" -screen 0 1280x1024x24 -nolisten tcp >"$RUN/xvfb.log" 2>&1 &
PIDS+=($!)
export DISPLAY=":$DISPLAY_NUM"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export QT_QPA_PLATFORM=xcb
# A runtime folder of its own: another client running on the machine is no second instance.
# On a desktop the runtime folder is in memory (/run/user/UID), where the single-instance
# lock costs nothing to write; here too where the machine has a memory file system.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export XDG_RUNTIME_DIR=$(mktemp -d /dev/shm/cpq-measure.XXXXXX)
else
  export XDG_RUNTIME_DIR="$RUN/runtime"
  mkdir "$XDG_RUNTIME_DIR"
fi
chmod 700 "$XDG_RUNTIME_DIR"

now_ms() { local t=$EPOCHREALTIME; echo $(( ${t%.*} * 1000 + 10#${t#*.} / 1000 )); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

# Reads lines from file descriptor $1 until one matches $2 (at most $3 seconds); prints
# the time in ms when it arrived.
wait_line_ms() {
  local fd=$1 pattern=$2 limit=$3 line
  while IFS= read -r -t "$limit" -u "$fd" line; do
    if [[ $line == *$pattern* ]]; then now_ms; return 0; fi
  done
  return 1
}

# The process's share of one core over IDLE seconds, in hundredths of a percent.
idle_share() {
  local pid=$1 hz before after
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks "$pid")
  sleep "$IDLE"
  after=$(cpu_ticks "$pid")
  echo $(( (after - before) * 10000 / (hz * IDLE) ))
}

# A table server that seats the client, a stub lobby and the goods catalogue.
mkfifo "$RUN/lobby.in"
"$BUILD/tools/stublobby/stublobby" "栎舟山庄" <"$RUN/lobby.in" >"$RUN/lobby.log" 2>&1 &
PIDS+=($!)
exec 3>"$RUN/lobby.in"
for _ in $(seq 100); do grep -q ready "$RUN/lobby.log" 2>/dev/null && break; sleep 0.1; done
cp -r tools/demo/goods "$RUN/goods"
cp tools/demo/rule.ini "$BUILD/rule.ini"
# shellcheck source=demo/command-line.sh
source tools/demo/command-line.sh

bare_start=(); bare_idle=(); bare_peak=(); cli_start=(); cli_idle=(); cli_peak=()
for run in $(seq "$RUNS"); do
  # The bare window.
  mkfifo "$RUN/bare.out"
  t0=$(now_ms)
  "$BUILD/tools/barewindow/barewindow" >"$RUN/bare.out" 2>/dev/null &
  pid=$!
  exec 4<"$RUN/bare.out"
  t1=$(wait_line_ms 4 painted 10) || { echo "measure: the bare window never painted" >&2; exit 1; }
  sleep 1
  bare_start+=($((t1 - t0)))
  bare_idle+=($(idle_share "$pid"))
  bare_peak+=($(peak_kib "$pid"))
  kill "$pid"; wait "$pid" 2>/dev/null || true
  exec 4<&-; rm -f "$RUN/bare.out"

  # The client at the scripted table.
  mkfifo "$RUN/server.out"
  "$BUILD/tools/tableserver/tableserver" tools/demo/table.script 0 >"$RUN/server.out" 2>&1 &
  server=$!
  exec 5<"$RUN/server.out"
  port=
  while IFS= read -r -t 10 -u 5 first; do
    if [[ $first == "listening on "* ]]; then port=${first##*:}; break; fi
  done
  [ -n "$port" ] || { echo "measure: the table server did not start" >&2; exit 1; }
  line=$(demo_command_line "$port" "$RUN/goods")
  t0=$(now_ms)
  "$BUILD/cuipingque" "$line" >"$RUN/client.log" 2>&1 &
  pid=$!
  t1=$(wait_line_ms 5 "cmd 18 " 20) || { echo "measure: no login block (port $port)" >&2; cat "$RUN/client.log" >&2; exit 1; }
  cli_start+=($((t1 - t0)))
  # Seated: the script's records arrive within about three seconds.
  cat <&5 >/dev/null &
  drain=$!
  sleep 4
  cli_idle+=($(idle_share "$pid"))
  cli_peak+=($(peak_kib "$pid"))
  kill "$pid"; wait "$pid" 2>/dev/null || true
  kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true
  kill "$drain" 2>/dev/null || true; wait "$drain" 2>/dev/null || true
  exec 5<&-; rm -f "$RUN/server.out"
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
bs=$(median "${bare_start[@]}"); cs=$(median "${cli_start[@]}")
bi=$(median "${bare_idle[@]}"); ci=$(median "${cli_idle[@]}")
bp=$(median "${bare_peak[@]}"); cp=$(median "${cli_peak[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
pct() { awk -v v="$1" 'BEGIN { printf "%.2f %%", v / 100 }'; }
echo "runs: $RUNS, idle measured over $IDLE s (medians)"
echo "start   bare window to first paint ${bs} ms | client to the login block ${cs} ms | ratio $(ratio "$cs" "$bs")"
echo "        the goal: client <= 1.5 x bare + 200 ms (the pump's fourth 50 ms tick) = $(awk -v b="$bs" 'BEGIN { printf "%d", 1.5 * b + 200 }') ms"
echo "idle    bare window $(pct "$bi") of a core | client seated $(pct "$ci") of a core"
echo "peak    bare window $((bp / 1024)) MiB | client $((cp / 1024)) MiB | ratio $(ratio "$cp" "$bp")"
echo "all runs: bare start ${bare_start[*]} ms; client start ${cli_start[*]} ms"
echo "          bare idle ${bare_idle[*]}; client idle ${cli_idle[*]} (hundredths of a percent)"
echo "          bare peak ${bare_peak[*]}; client peak ${cli_peak[*]} KiB"
