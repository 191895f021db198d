#!/usr/bin/env bash
# Sets up, builds and runs every test.
#   scripts/test.sh              the plain build (build/)
#   scripts/test.sh --sanitize   the same suite built with AddressSanitizer and
#                                UndefinedBehaviorSanitizer (build-asan/); any
#                                report, also of a child process that a test
#                                starts, fails the run
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/builddir.sh
if [ "${1:-}" = "--sanitize" ]; then check_build_dir build-asan; else check_build_dir build; fi
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

if [ "${1:-}" = "--sanitize" ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j"$jobs"
  logs=build-asan/sanitizer-logs
  rm -rf "$logs" && mkdir -p "$logs"
  status=0
  ctest --preset asan -j"$jobs" || status=$?
  # Reports go to files (log_path in the preset) so that a finding in a child
  # process, whose exit code a test may take for an expected failure, is seen.
  # A file holding only LeakSanitizer's list of suppressions used is no finding.
  found=0
  for f in "$logs"/*; do
    [ -e "$f" ] || continue
    if grep -qE 'ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:' "$f"; then
      [ "$found" = 1 ] || echo "sanitizer reports:" >&2
      found=1
      echo "==== $f" >&2
      cat "$f" >&2
    fi
  done
  [ "$found" = 0 ] || status=1
  exit "$status"
fi

bash scripts/build.sh
ctest --preset default -j"$jobs"
