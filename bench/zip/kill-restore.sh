#!/usr/bin/env bash
# Restores of a large dossier killed at random moments: each is killed (SIGKILL) while it
# stages or places its files, the next start's recovery runs, and the dossier must then be
# wholly as it was or wholly restored, with nothing missing. Prints each run's outcome and
# the recovery's time, then the recovery of a larger dossier killed once it was placing.
#   bench/zip/kill-restore.sh [BUILD_DIR] [FILES] [RUNS] [LARGE_FILES] [FOLDER] [AT]
# FOLDER (default: the system's temporary folder) is where the dossiers are written; AT
# (default 0.9) is when the large one is killed, as a share of its full extraction time.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
files=${2:-20000}
runs=${3:-20}
large=${4:-100000}
password=Bench7P00123

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSAUVNET_TESTS=OFF >/dev/null
cmake --build "$build" --target zip-bench -j2 >/dev/null
bench=$build/bin/zip-bench

work=$(mktemp -d "${5:-${TMPDIR:-/tmp}}/kill-restore.XXXXXX")
trap 'rm -rf "$work"' EXIT

calc() { /usr/bin/python3 -c "print(round($1, 3))"; }

# COUNT files with 200-character names holding "TAG n".
make_dossier() {
  /usr/bin/python3 - "$1" "$2" "$3" <<'PY'
import os, sys
folder, count, tag = sys.argv[1], int(sys.argv[2]), sys.argv[3]
os.makedirs(folder, exist_ok=True)
for i in range(count):
    with open(os.path.join(folder, "%05d-%s.dat" % (i, "n" * 190)), "w") as f:
        f.write("%s %d" % (tag, i))
PY
}

# "old", "new", or "MIX old=… new=… other=…".
state_of() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
seen = {"old": 0, "new": 0, "other": 0}
for i in range(count):
    path = os.path.join(folder, "%05d-%s.dat" % (i, "n" * 190))
    try:
        text = open(path).read()
    except OSError:
        text = ""
    tag = text.split(" ")[0] if text.endswith(" %d" % i) else "other"
    seen[tag if tag in seen else "other"] += 1
whole = [k for k in ("old", "new") if seen[k] == count]
print(whole[0] if whole else "MIX old=%(old)d new=%(new)d other=%(other)d" % seen)
PY
}

# Kills an extraction of ARCHIVE into DOSSIER (holding COUNT old files) after DELAY
# seconds, recovers, and prints the dossier's state and the recovery's figures.
killed_restore() {
  local archive=$1 dossier=$2 count=$3 delay=$4 journal=$work/Restauration.journal
  rm -rf "$dossier" "$journal"
  make_dossier "$dossier" "$count" old
  "$bench" extract "$archive" "$dossier" "$password" "$journal" >/dev/null 2>&1 &
  local pid=$!
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local recovered
  recovered=$("$bench" recover "$journal")
  local left
  left=$(find "$(dirname "$dossier")" -maxdepth 1 -name '.*extraction-*' | wc -l)
  echo "$(state_of "$dossier" "$count") recovery: $recovered staging-left=$left"
}

# Packs COUNT new files into ARCHIVE and sets `full`: how long an extraction that is not
# killed takes over COUNT old ones, to place the kills within it.
prepare() {
  local count=$1 archive=$2
  rm -rf "$work/source"
  make_dossier "$work/source" "$count" new
  "$bench" add "$archive" "$work/source" "$password" >/dev/null
  make_dossier "$work/probe" "$count" old
  local start
  start=$(date +%s.%N)
  "$bench" extract "$archive" "$work/probe" "$password" >/dev/null
  full=$(calc "$(date +%s.%N) - $start")
  rm -rf "$work/probe"
}

prepare "$files" "$work/restore.zip"
echo "extraction of $files files: ${full}s; $runs runs killed at random moments"
echo "state  recovery: seconds placed left outcome(1 undone, 2 completed, 3 unfinished)"
bad=0
for run in $(seq 1 "$runs"); do
  delay=$(/usr/bin/python3 -c "import random; print('%.3f' % (random.random() * $full))")
  line=$(killed_restore "$work/restore.zip" "$work/compta/P00123" "$files" "$delay")
  echo "run $run (killed at ${delay}s): $line"
  case $line in MIX*|*staging-left=[1-9]*) bad=$((bad + 1)) ;; esac
done
echo "runs not wholly old or new, or leaving a staging folder: $bad"

if [[ "$large" -gt 0 ]]; then
  rm -rf "$work/compta"
  prepare "$large" "$work/large.zip"
  at=${6:-0.9}
  line=$(killed_restore "$work/large.zip" "$work/compta/P00123" "$large" "$(calc "$full * $at")")
  echo "$large files (extraction ${full}s), killed at $at of it: $line"
fi
[[ $bad -eq 0 ]]
