#!/usr/bin/env bash
# Builds the decompile fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into its own folder and runs it.
#   tests/fuzz/run-decompile.sh [seconds]      (default 60)
# Environment: PW_FUZZ_DECOMPILE_BUILD (build folder, default
# build-fuzz-decompile: the whole designer library stack is built there with
# the sanitizers), PW_FUZZ_JOBS. Not part of CTest.
set -euo pipefail
RUN_SECONDS=${1:-60}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${PW_FUZZ_DECOMPILE_BUILD:-$ROOT/build-fuzz-decompile}
JOBS=${PW_FUZZ_JOBS:-3}
SAN="-fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

cmake -S "$ROOT" -B "$OUT" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPW_BUILD_TESTS=OFF -DPW_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$SAN -fsanitize=fuzzer-no-link" \
  -DCMAKE_CXX_FLAGS="$SAN -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$OUT" --target designer_files -j"$JOBS"

# Every static library the target builds, in one group: the order of the
# designer's layers does not matter then.
LIBS=$(find "$OUT/lib" -maxdepth 1 -name 'lib*.a' | sort | tr '\n' ' ')
# shellcheck disable=SC2046,SC2086
clang++ -std=c++20 -g -O1 -fPIC $SAN -fsanitize=fuzzer -I"$ROOT" \
  $(pkg-config --cflags Qt6Core Qt6Gui Qt6Multimedia) \
  "$ROOT/tests/fuzz/fuzz_decompile.cpp" -Wl,--start-group $LIBS -Wl,--end-group \
  $(pkg-config --libs Qt6Core Qt6Gui Qt6Multimedia fontconfig zlib) \
  -o "$OUT/fuzz_decompile"

mkdir -p "$OUT/corpus-decompile" "$OUT/artifacts-decompile"
SEEDS="$ROOT/tests/fuzz/seeds-decompile"
cd "$OUT"
# fontconfig keeps its configuration for the life of the process.
export LSAN_OPTIONS="suppressions=$ROOT/tests/fuzz/lsan.supp:print_suppressions=0"
exec ./fuzz_decompile -max_total_time="$RUN_SECONDS" -max_len=16384 -timeout=10 \
  -artifact_prefix="$OUT/artifacts-decompile/" "$OUT/corpus-decompile" "$SEEDS"
