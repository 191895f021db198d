#!/usr/bin/env bash
# Configures and builds the whole suite into build/ (binaries in build/bin/).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/builddir.sh
check_build_dir build
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)"
