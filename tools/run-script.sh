#!/usr/bin/env bash
# tools/run-script.sh EXE SCRIPT WORKDIR [SEED]: runs one automation script headless with a fresh
# saved store in WORKDIR and the random generator seeded with SEED (1 unless given); screenshots
# named in the script land there too.
#
# A script starts in build index 0 unless its first line names its start scene:
#   # scene: UiDemo
# (a comment to the game, so the same file also runs with `--scene` given by hand). A second
# line `# size: 800x600` runs it in a window of that size.
set -euo pipefail
exe="$1"; script="$2"; work="$3"; seed="${4:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
scene=()
first="$(head -n 1 "$script" 2>/dev/null || true)"
if [[ "$first" =~ ^#[[:space:]]*scene:[[:space:]]*([^[:space:]]+)[[:space:]]*$ ]]; then
  scene=(--scene "${BASH_REMATCH[1]}")
fi
size=()
second="$(sed -n 2p "$script" 2>/dev/null || true)"
if [[ "$second" =~ ^#[[:space:]]*size:[[:space:]]*([0-9]+x[0-9]+)[[:space:]]*$ ]]; then
  size=(--size "${BASH_REMATCH[1]}")
fi
rm -rf "$work"
mkdir -p "$work"
cd "$work"
exec "$exe" --headless --content "$root/content" --data-dir "$work/data" --seed "$seed" --log "$work/log.txt" \
  "${scene[@]}" "${size[@]}" --script "$script"
