#!/usr/bin/env bash
# The designer's main job on the bundled example: sets up, builds, copies
# examples/demo to a fresh out/demo, generates its compiled forms, C
# fragments, download list, font table and packages in batch mode, and lists
# what was produced.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/builddir.sh
check_build_dir build
bash scripts/setup.sh
bash scripts/build.sh

out="$PWD/out/demo"
rm -rf "$out"
mkdir -p "$(dirname "$out")"
cp -r examples/demo "$out"

# The run keeps its settings and log in a folder of its own.
sandbox="$(mktemp -d)"
trap 'rm -rf "$sandbox"' EXIT
export PW_USER_CONFIG_DIR="$sandbox/config" PW_MACHINE_CONFIG_DIR="$sandbox/machine" \
       PW_USER_DATA_DIR="$sandbox/data" QT_QPA_PLATFORM=offscreen

status=0
./build/bin/panelwright -APP "$out/DEMO.APP" -Jq4xx -Jq6xx \
    -pkgname demo-formdeck -pkgver 1.0.0 -pkguser usr1 </dev/null || status=$?

echo
echo "Produced in $out:"
ls -l "$out"
echo
echo "Download list (DEMO.DWN):"
cat "$out/DEMO.DWN"
echo
echo "Jq4xx package (DEMO_files.tgz):"
tar -tzvf "$out/DEMO_files.tgz"
if [ "$status" -ne 0 ]; then
    echo "Generation FAILED (exit code $status); see $out/DEMO_GEN.LOG" >&2
    exit "$status"
fi
echo
echo "Generation succeeded."
