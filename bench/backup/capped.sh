#!/usr/bin/env bash
# Backups over capped lines, as an office's uplink would carry them: sauvnet-cli's backup
# with --debit-max, beside "zip -9 -P - | curl -T -" (streamed) and "7z a -tzip -mx=9" then
# curl, each curl held to the same rate (--limit-rate). Prints times, archive sizes and the
# ratio to the better tool (target 0.97 at most), then restores the backup at the same cap
# and compares it with the dossier.
#   bench/backup/capped.sh [BUILD_DIR] [CASES]   CASES: "MB:KBPS ..." (default "8:122 60:1221",
#   8 MB at 1 Mbit/s and 60 MB at 10 Mbit/s; Ko/s of 1,024 bytes)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
cases=${2:-8:122 60:1221}

user=rw-bench
# shellcheck source=bench/backup/common.sh
. "$root/bench/backup/common.sh"
cmake --build "$build" --target sauvnet-cli -j2 >/dev/null
cli=$build/bin/sauvnet-cli
url="ftp://$user:secret@$server/BilvaronBAK/AGA10"
remote=$work/fx/home/bench/BilvaronBAK/AGA10
printf 'secret\nKEY\n' | "$cli" installer "$work/prog" --server "$server" --user "$user" --password - --zipkey - \
  --remplacer >/dev/null
password=KEYP00001

timed() { local t0; t0=$(now); "$@" >/dev/null; elapsed "$t0"; }
ours() {
  "$cli" "$1" --programme "$work/prog" --numero P00001 --intitule BENCH --aga AGA10 --debit-max "$2" "${@:3}"
}
zip_send() {
  (cd "$work/dossier" && zip -q -9 -P "$password" - ./* | curl -s -S --limit-rate "$1K" -T - "$url/tools.zip")
}
seven_send() {
  rm -f "$work/tools7.zip"
  (cd "$work/dossier" && 7z a -tzip -mx=9 "$seven_cipher" -p"$password" "$work/tools7.zip" ./* >/dev/null)
  curl -s -S --limit-rate "$1K" -T "$work/tools7.zip" "$url/tools7.zip"
}
mb() { echo "scale=2; $(stat -c %s "$1") / 1048576" | bc -l; }

printf '%-16s %9s %9s %9s %8s %8s %8s %7s\n' case "ours s" "zip s" "7z s" "ours MB" "zip MB" "7z MB" ratio
for c in $cases; do
  size_mb=${c%%:*} rate=${c##*:}
  rm -rf "$work/dossier"
  make_dossier "$work/dossier" "$size_mb"
  ours sauvegarder "$rate" --dossier "$work/dossier" >/dev/null # writes Intitule.dat, packed by the tools too
  t_ours=$(timed ours sauvegarder "$rate" --dossier "$work/dossier")
  t_zip=$(timed zip_send "$rate")
  t_7z=$(timed seven_send "$rate")
  best=$(min "$t_zip" "$t_7z")
  printf '%-16s %9.1f %9.1f %9.1f %8s %8s %8s %7.2f\n' "${size_mb} MB @ ${rate} Ko/s" "$t_ours" "$t_zip" "$t_7z" \
    "$(mb "$remote/P00001-BENCH.zip")" "$(mb "$remote/tools.zip")" "$(mb "$work/tools7.zip")" "$(ratio "$t_ours" "$best")"
  rm -rf "$work/back"
  ours restaurer "$rate" --dossier "$work/back" --type complet --oui >/dev/null
  diff -r "$work/dossier" "$work/back" >/dev/null || { echo "restored dossier differs" >&2; exit 1; }
done
