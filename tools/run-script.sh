#!/usr/bin/env bash
# tools/run-script.sh EXE SCRIPT WORKDIR [SEED]: runs one automation script headless with a fresh
# saved store in WORKDIR and the random generator seeded with SEED (1 unless given); screenshots
# named in the script land there too.
#
# A script starts in build index 0 unless its first line names its start scene:
#   # scene: UiDemo
# (a comment to the game, so the same file also runs with `--scene` given by hand). A second
# line `# size: 800x600` runs it in a window of that size.
#
# A line `# restart` (or `# restart scene: NAME`) quits the game there and starts it again on the
# same data folder, in build index 0 (or the scene NAME), to go on with the lines after it: what
# was saved before must hold after a restart. Each run sees the whole file with the other runs'
# lines blanked, so a failing line is reported with its own line number.
set -euo pipefail
exe="$1"; script="$2"; work="$3"; seed="${4:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
scene=""
first="$(head -n 1 "$script" 2>/dev/null || true)"
if [[ "$first" =~ ^#[[:space:]]*scene:[[:space:]]*([^[:space:]]+)[[:space:]]*$ ]]; then
  scene="${BASH_REMATCH[1]}"
fi
size=()
second="$(sed -n 2p "$script" 2>/dev/null || true)"
if [[ "$second" =~ ^#[[:space:]]*size:[[:space:]]*([0-9]+x[0-9]+)[[:space:]]*$ ]]; then
  size=(--size "${BASH_REMATCH[1]}")
fi
rm -rf "$work"
mkdir -p "$work"
cd "$work"
script="$(cd "$(dirname "$script")" && pwd)/$(basename "$script")"

run() {  # run SCRIPT SCENE
  local at=()
  [[ -n "$2" ]] && at=(--scene "$2")
  "$exe" --headless --content "$root/content" --data-dir "$work/data" --seed "$seed" --log "$work/log.txt" \
    "${at[@]}" "${size[@]}" --script "$1"
}

restarts="$(grep -nE '^#[[:space:]]*restart([[:space:]]+scene:[[:space:]]*[^[:space:]]+)?[[:space:]]*$' "$script" | cut -d: -f1 || true)"
if [[ -z "$restarts" ]]; then
  exec "$exe" --headless --content "$root/content" --data-dir "$work/data" --seed "$seed" --log "$work/log.txt" \
    ${scene:+--scene "$scene"} "${size[@]}" --script "$script"
fi

# One run per stretch between restarts, each a copy of the file with every other line made a comment.
from=1
part=0
for line in $restarts $(( $(wc -l < "$script") + 1 )); do
  part=$((part + 1))
  copy="$work/$(basename "$script" .txt).run$part.txt"
  awk -v a="$from" -v b="$((line - 1))" '{ if (NR >= a && NR <= b) print; else print "#" }' "$script" > "$copy"
  echo "--- run $part: lines $from to $((line - 1))${scene:+, scene $scene}"
  run "$copy" "$scene"
  if (( line <= $(wc -l < "$script") )); then
    restart="$(sed -n "${line}p" "$script")"
    scene=""
    if [[ "$restart" =~ scene:[[:space:]]*([^[:space:]]+) ]]; then scene="${BASH_REMATCH[1]}"; fi
  fi
  from=$((line + 1))
done
