#!/bin/sh
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) into build-fuzz/ and runs them.
#   tests/fuzz/run.sh [seconds per target] [target...]
# Targets: fuzz_fontfile fuzz_bitmap fuzz_ani fuzz_eet_unpack fuzz_bcast_record
# fuzz_sr_frames fuzz_quaylink_replies (default: the first two, one after the
# other).
# Crashes are written to build-fuzz/artifacts/<target>/.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=${PW_FUZZ_BUILD:-$ROOT/build-fuzz}
SECONDS_EACH=${1:-60}
[ $# -gt 0 ] && shift
TARGETS=${*:-"fuzz_fontfile fuzz_bitmap"}

# The targets' temporary files go to a folder of this run, removed at its end
# however a target ends (a crash leaves no exit handler to clean up).
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/pw-fuzz-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

cmake -S "$HERE" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$OUT" -j3

for t in $TARGETS; do
  corpus="$OUT/corpus/$t"
  mkdir -p "$corpus" "$OUT/artifacts/$t"
  case $t in
    fuzz_fontfile) seeds="/usr/share/fonts/truetype/ttf-bitstream-vera" ;;
    fuzz_bitmap)   seeds="$ROOT/tests/fixtures/images" ;;
    fuzz_ani)      seeds="$HERE/seeds-flipbook/ani" ;;
    fuzz_eet_unpack) seeds="$HERE/seeds-flipbook/eet" ;;
    fuzz_bcast_record|fuzz_sr_frames|fuzz_quaylink_replies) seeds="$HERE/seeds-fieldcast/${t#fuzz_}" ;;
    *) echo "unknown target $t" >&2; exit 2 ;;
  esac
  [ -d "$seeds" ] && find "$seeds" -type f ! -name '*.py' -exec cp -n {} "$corpus/" \;
  echo "== $t for ${SECONDS_EACH}s"
  # fontconfig keeps its configuration for the life of the process.
  export LSAN_OPTIONS="suppressions=$HERE/lsan.supp:print_suppressions=0"
  "$OUT/$t" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -max_len=262144 \
            -artifact_prefix="$OUT/artifacts/$t/" "$corpus"
done
