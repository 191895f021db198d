#!/usr/bin/env bash
# Sets up, builds and runs every test.
#   scripts/test.sh              the plain build (build/)
#   scripts/test.sh --sanitize   the same suite built with AddressSanitizer and
#                                UndefinedBehaviorSanitizer (build-asan/); any
#                                report, also of a child process that a test
#                                starts, fails the run
set -euo pipefail
cd "$(dirname "$0")/.."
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
  if compgen -G "$logs/*" >/dev/null; then
    echo "sanitizer reports:" >&2
    for f in "$logs"/*; do
      echo "==== $f" >&2
      cat "$f" >&2
    done
    status=1
  fi
  exit "$status"
fi

bash scripts/build.sh
ctest --preset default -j"$jobs"
