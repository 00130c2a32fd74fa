#!/usr/bin/env bash
# Checks what the unattended framing, and the backdrop change with it, make
# of the real photos of a folder (by default ../shared/portraits beside the
# checkout) against the lines kept in tests/real-photos/: it fails, naming
# each photo and what got worse, when any photo does worse than its line, and
# tells what got better, for the change that does better to keep. Without
# the folder (a clone elsewhere) it says so in one line and passes.
#   scripts/check-real-photos.sh [FOLDER]
#   scripts/check-real-photos.sh --update [FOLDER]   # writes the kept lines from this run
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
update=0
if [ "${1:-}" = "--update" ]; then
  update=1
  shift
fi
folder="${1:-$root/../shared/portraits}"
if [ ! -d "$folder" ]; then
  echo "No real photos at $folder: their check is skipped."
  exit 0
fi
"$root/scripts/build.sh" "$root/build-test" >/dev/null
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$(mktemp -d)"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
report="$root/build-test/bench/portrait_report"
kept="$root/tests/real-photos"
told="$(mktemp -d)"
trap 'rm -rf "$told"' EXIT

# The two runs, one a core: framing alone, and framing with the backdrop turned blue.
run() { # NAME FILE [ARGUMENTS...]
  local name="$1" file="$2"
  shift 2
  if [ "$update" = 1 ]; then
    "$report" "$folder" "$@" >"$kept/$file" 2>"$told/$name"
  else
    "$report" "$folder" "$@" --expect "$kept/$file" >/dev/null 2>"$told/$name"
  fi
}
run framing framed.tsv & framing=$!
run backdrop framed-blue.tsv --background blue & backdrop=$!
status=0
wait "$framing" || status=1
wait "$backdrop" || status=1
for name in framing backdrop; do
  grep -v '^QStandardPaths' "$told/$name" | sed "s/^/real photos, $name: /" || true
done
if [ "$update" = 1 ]; then
  echo "Wrote $kept/framed.tsv and $kept/framed-blue.tsv from $folder."
elif [ "$status" = 0 ]; then
  echo "Real photos: every photo of $folder does as well as tests/real-photos/ says."
else
  echo "Real photos: some photos of $folder do worse than tests/real-photos/ says (lines 'worse:' above)."
fi
exit "$status"
