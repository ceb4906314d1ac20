#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs it for a
# bounded time. Usage: run.sh TARGET [seconds] [work folder], TARGET one of: gif, ring,
# goodspic.
# Exits 77 (skipped) when clang or libFuzzer is not available.
set -euo pipefail
TARGET=${1:?target}
SECONDS_TO_RUN=${2:-60}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
WORK=${3:-$(mktemp -d)}
mkdir -p "$WORK/corpus"

case "$TARGET" in
  gif)
    SOURCES=("$HERE/GifReaderFuzz.cpp" "$ROOT/src/controls/GifReader.cpp" "$ROOT/src/controls/GifLzw.cpp"
             "$ROOT/src/controls/GifFrames.cpp")
    MAX_LEN=4096 ;;
  ring)
    SOURCES=("$HERE/RingFuzz.cpp" "$ROOT/src/protocol/Ring.cpp")
    MAX_LEN=8192 ;;
  goodspic)
    # The goods picture walk and decoding, with the GIF reader it reads GIFs by.
    SOURCES=("$HERE/GoodsPictureFuzz.cpp" "$ROOT/src/rewards/GoodsPicture.cpp" "$ROOT/src/controls/GifReader.cpp"
             "$ROOT/src/controls/GifLzw.cpp" "$ROOT/src/controls/GifFrames.cpp" "$ROOT/src/platform/LocalFile.cpp")
    MAX_LEN=32768 ;;
  *) echo "fuzz: unknown target $TARGET" >&2; exit 2 ;;
esac

CXX=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$CXX" ] || ! pkg-config --exists Qt6Core Qt6Gui; then
  echo "fuzz: clang++ or Qt6 not found, skipped"
  exit 77
fi

BIN="$WORK/${TARGET}_fuzz"
# shellcheck disable=SC2046
if ! "$CXX" -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$ROOT/src" -I"$ROOT/tests" $(pkg-config --cflags Qt6Core Qt6Gui) \
    "${SOURCES[@]}" $(pkg-config --libs Qt6Core Qt6Gui) -lz -o "$BIN" 2> "$WORK/build.log"; then
  if grep -q "libclang_rt.fuzzer" "$WORK/build.log"; then
    echo "fuzz: libFuzzer runtime missing, skipped"
    exit 77
  fi
  cat "$WORK/build.log" >&2
  exit 1
fi

# Seeds: for the GIF reader a few small valid files in the shapes it walks.
if [ "$TARGET" = gif ]; then
printf 'GIF89a\x04\x00\x04\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xff\x0bNETSCAPE2.0\x03\x01\x05\x00\x00!\xf9\x04\x0d\x07\x00\x01\x00,\x00\x00\x00\x00\x04\x00\x04\x00\x00\x02\x04\x84\x8f\x0a\x05\x00;' > "$WORK/corpus/seed1.gif"
printf 'gif87a\x02\x00\x02\x00\x00\x00\x00,\x00\x00\x00\x00\x02\x00\x02\x00\xc0\x00\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x02\x02\x84\x51\x00;' > "$WORK/corpus/seed2.gif"
elif [ "$TARGET" = goodspic ]; then
  # The pictures real hosts serve and the shapes that once went wrong, written by the target.
  mkdir -p "$WORK/seeds"
  QT_QPA_PLATFORM=offscreen CPQ_FUZZ_SEEDS="$WORK/seeds" "$BIN"
else
  printf '\x20\x00\xff\x00\x10\x11\x12\x03\x00\x01\x05\x02\x01' > "$WORK/corpus/seed1"
fi
SEED_DIRS=("$WORK/corpus")
[ -d "$WORK/seeds" ] && SEED_DIRS+=("$WORK/seeds")

"$BIN" -max_total_time="$SECONDS_TO_RUN" -max_len="$MAX_LEN" -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$WORK/" "${SEED_DIRS[@]}"
echo "fuzz: no finding in ${SECONDS_TO_RUN}s"
