#!/usr/bin/env bash
# Runs the client at a local scripted table: sets up, builds, starts the scripted table
# server (a stand-in for the real game server that plays the two other seats), the stub
# lobby window and the client, which plays whole hands: its own turns are played by its
# automatic play when the 3-second countdown runs out. On a display the hands go on until
# the client's window is closed. With no DISPLAY everything runs under Xvfb: two hands
# (DEMO_HANDS) are played, screenshots of the deal, of the middle of the hand and of the
# score sheet are saved to build/demo-*.png, the server's summary of each hand is printed
# and everything is stopped again. DEMO_SEED picks the shuffle: same seed, same hands.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD_DIR:-build}

bash scripts/setup.sh
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target cuipingque tableserver stublobby

RUN=$(mktemp -d)
PIDS=()
cleanup() {
  exec 3>&- 2>/dev/null || true
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$RUN"
}
trap cleanup EXIT

# Waits (at most $2 tenths of a second) until file $1 holds a line matching $3.
wait_for_line() {
  local file=$1 tenths=$2 pattern=$3
  for _ in $(seq "$tenths"); do
    grep -q -- "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "demo: timed out waiting for '$pattern' in $(basename "$file")" >&2
  return 1
}

HEADLESS=0
if [ -z "${DISPLAY:-}" ]; then
  HEADLESS=1
  for n in $(seq 90 130); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISPLAY_NUM=$n; break; }
  done
  Xvfb ":$DISPLAY_NUM" -screen 0 1280x1024x24 -nolisten tcp >"$RUN/xvfb.log" 2>&1 &
  PIDS+=($!)
  export DISPLAY=":$DISPLAY_NUM"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "demo: Xvfb did not start" >&2; exit 1; }
  export SDL_AUDIODRIVER=dummy
fi

# The scripted table server on a free loopback port, playing whole hands.
if [ "$HEADLESS" -eq 1 ]; then HANDS=${DEMO_HANDS:-2}; else HANDS=${DEMO_HANDS:-1000}; fi
sed -e "s/HANDS/$HANDS/" -e "s/SEED/${DEMO_SEED:-7}/" tools/demo/hands.script >"$RUN/hands.script"
"$BUILD/tools/tableserver/tableserver" "$RUN/hands.script" 0 >"$RUN/server.log" 2>&1 &
PIDS+=($!)
wait_for_line "$RUN/server.log" 100 "listening on"
PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$RUN/server.log" | head -n1)

# The stub lobby, titled as the client looks for it; its input stays open for the run.
mkfifo "$RUN/lobby.in"
"$BUILD/tools/stublobby/stublobby" "栎舟山庄" <"$RUN/lobby.in" >"$RUN/lobby.log" 2>&1 &
PIDS+=($!)
exec 3>"$RUN/lobby.in"
wait_for_line "$RUN/lobby.log" 100 "ready"

# The goods catalogue of the demo site (its picture folder is made beside it).
cp -r tools/demo/goods "$RUN/goods"
# The rules window reads rule.ini beside the program.
cp tools/demo/rule.ini "$BUILD/rule.ini"
# shellcheck source=../tools/demo/command-line.sh
source tools/demo/command-line.sh
LINE=$(demo_command_line "$PORT" "$RUN/goods")

"$BUILD/cuipingque" "$LINE" >"$RUN/client.log" 2>&1 &
CLIENT=$!
PIDS+=($CLIENT)

if [ "$HEADLESS" -eq 0 ]; then
  echo "demo: the client runs at the scripted table on 127.0.0.1:$PORT; close its window to stop."
  wait "$CLIENT" || true
  exit 0
fi

# Headless: screenshots of the first hand's deal, its middle and its score sheet, then the
# second hand played through; the summaries of the hands, and everything stopped.
shot() {
  import -window root "$ROOT/$BUILD/demo-$1.png"
  echo "demo: screenshot saved to $BUILD/demo-$1.png"
}
wait_for_line "$RUN/server.log" 150 "cmd 18" || true
wait_for_line "$RUN/server.log" 300 "play: hand 1," && sleep 9 && shot deal
wait_for_line "$RUN/server.log" 1800 "pungs 0x\\|mid-hand" && sleep 3 && shot mid-hand
wait_for_line "$RUN/server.log" 1800 "hand 1 results sent" && sleep 5 && shot score-sheet
wait_for_line "$RUN/server.log" $((HANDS * 3000)) "^hand $HANDS:" || true
echo "--- the hands (table server's summary) ---"; grep '^hand ' "$RUN/server.log" || true
echo "--- the client's blocks as the table server logged them ---"
grep -c '^recv' "$RUN/server.log" | sed 's/^/blocks received: /'
echo "--- stub lobby ---"; cat "$RUN/lobby.log"
if ! kill -0 "$CLIENT" 2>/dev/null; then
  echo "--- client (ended early) ---"; cat "$RUN/client.log"
fi
if [ -n "${DEMO_LOG:-}" ]; then cp "$RUN/server.log" "$DEMO_LOG"; fi
