#!/usr/bin/env bash
# tools/run-script.sh EXE SCRIPT WORKDIR: runs one automation script headless with a fresh saved
# store in WORKDIR; screenshots named in the script land there too.
set -euo pipefail
exe="$1"; script="$2"; work="$3"
root="$(cd "$(dirname "$0")/.." && pwd)"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
exec "$exe" --headless --content "$root/content" --data-dir "$work/data" --seed 1 --log "$work/log.txt" --script "$script"
