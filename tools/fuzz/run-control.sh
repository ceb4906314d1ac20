#!/usr/bin/env bash
# Builds the receive side's fuzz target (ring, decoder, dispatcher and handlers on a whole
# client) with clang, libFuzzer, AddressSanitizer and UBSan in a build folder of its own,
# writes its seeds and runs it for a bounded time.
# Usage: run-control.sh [seconds] [work folder]
# Exits 77 (skipped) when clang or libFuzzer is not available.
set -euo pipefail
SECONDS_TO_RUN=${1:-60}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
WORK=${2:-$(mktemp -d)}
mkdir -p "$WORK/corpus" "$WORK/seeds"

CXX=$(command -v clang++ || command -v clang++-14 || true)
CC=$(command -v clang || command -v clang-14 || true)
if [ -z "$CXX" ] || [ -z "$CC" ]; then
  echo "fuzz: clang not found, skipped"
  exit 77
fi

if ! cmake -S "$ROOT" -B "$WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" -DCPQ_FUZZ=ON > "$WORK/configure.log" 2>&1; then
  cat "$WORK/configure.log" >&2
  exit 1
fi
if ! cmake --build "$WORK/build" --target control_fuzz > "$WORK/build.log" 2>&1; then
  if grep -q "libclang_rt.fuzzer" "$WORK/build.log"; then
    echo "fuzz: libFuzzer runtime missing, skipped"
    exit 77
  fi
  tail -50 "$WORK/build.log" >&2
  exit 1
fi
BIN="$WORK/build/tools/fuzz/control_fuzz"
# Memory the toolkit keeps in its globals until exit is not a finding: LeakSanitizer's check at
# the end of the run is off (libFuzzer's -detect_leaks=0 covers only the inputs).
# Every input builds a whole client, about 4,000 allocations and 1.1 MiB. Recording 30 frames
# of each one's allocation and release stacks took a third of the run, and the store of
# distinct stacks slows every allocation as it grows through a long run: two frames still show
# where a finding's memory came from, and its input, run again alone without these options,
# gives the full stacks. A quarantine of 16 MiB keeps each freed block poisoned through its own
# input and more than ten after it; the default 256 MiB made every allocation touch cold memory.
export ASAN_OPTIONS="detect_leaks=0:malloc_context_size=2:quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
CPQ_FUZZ_SEEDS="$WORK/seeds" "$BIN"

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# Each seed must do the same when it runs first and when it runs after a thousand other
# inputs: a finding's bytes then show it again on their own.
CPQ_FUZZ_CHECK="$WORK/seeds" "$BIN"

# The entropic schedule weighs each of the client's twenty thousand features at every run; the
# plain schedule ran as many inputs and reached more edges in the same half hour.
"$BIN" -max_total_time="$SECONDS_TO_RUN" -entropic=0 -max_len=8192 -rss_limit_mb=4096 -timeout=60 -detect_leaks=0 -print_final_stats=1 \
  -artifact_prefix="$WORK/" "$WORK/corpus" "$WORK/seeds"
echo "fuzz: no finding in ${SECONDS_TO_RUN}s"
