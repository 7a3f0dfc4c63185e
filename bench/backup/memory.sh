#!/usr/bin/env bash
# Peak resident memory of sauvnet-cli's backup ("sauvegarder") and restore ("restaurer",
# complet) on the local test FTP server, for a dossier of many small files (100,000 by
# default, about 2 KB each) and a large one (1024 MB shaped like an accounting one, a third
# of it incompressible, see common.sh), side by side with "zip -P" and "7z a" (same cipher)
# packing the same files and "unzip" / "7z x" extracting their archives (upload and download
# left to curl, not measured). Each restore goes into a new folder and is compared with the
# dossier. CIPHER=traditionnel benches the traditional cipher, AES-256 otherwise; TOOLS=non
# leaves zip and 7z out.
#   bench/backup/memory.sh [BUILD_DIR] [FILES] [SIZE_MB]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
files=${2:-100000}
size_mb=${3:-1024}

user=rw-bench
# shellcheck source=bench/backup/common.sh
. "$root/bench/backup/common.sh"
cmake --build "$build" --target sauvnet-cli -j2 >/dev/null
cli=$build/bin/sauvnet-cli
printf 'secret\nKEY\n' | "$cli" installer "$work/prog" --server "$server" --user "$user" --password - --zipkey - \
  --remplacer >/dev/null

# Peak resident set size in KB of the command given.
peak() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk '/Maximum resident set size/ {kb = $6} END {if (kb == "") exit 1; print kb}'
}
cli_peak() {
  local action=$1 folder=$2
  shift 2
  peak "$cli" "$action" --programme "$work/prog" --dossier "$folder" --numero P00001 --intitule BENCH --aga AGA10 "$@"
}
row() { printf '%-34s %10s %10s %10s\n' "$1" "$2" "$3" "$4"; }

# One dossier: Sauvnet's backup and restore, then zip and 7z packing and extracting it.
measure() {
  local label=$1 folder=$2
  "$cli" sauvegarder --programme "$work/prog" --dossier "$folder" --numero P00001 --intitule BENCH --aga AGA10 \
    >/dev/null # writes Intitule.dat, so that the tools pack it too
  local send restore zip_a=- unzip_x=- seven_a=- seven_x=-
  send=$(cli_peak sauvegarder "$folder")
  rm -rf "$work/back"
  restore=$(cli_peak restaurer "$work/back" --type complet --oui)
  diff -r "$folder" "$work/back" >/dev/null || { echo "restored dossier differs" >&2; exit 1; }
  rm -rf "$work/back" "$work/tools.zip" "$work/tools7.zip"
  if [ "${TOOLS:-oui}" != non ]; then
    zip_a=$(cd "$folder" && peak zip -q -P "$password" "$work/tools.zip" -r .)
    unzip_x=$(peak unzip -q -P "$password" "$work/tools.zip" -d "$work/back")
    rm -rf "$work/back" "$work/tools.zip"
    seven_a=$(cd "$folder" && peak 7z a -tzip -mx=1 "$seven_cipher" -p"$password" "$work/tools7.zip" .)
    seven_x=$(peak 7z x -y -p"$password" -o"$work/back" "$work/tools7.zip")
    rm -rf "$work/back" "$work/tools7.zip"
  fi
  row "$label, backup (KB)" "$send" "$zip_a" "$seven_a"
  row "$label, restore (KB)" "$restore" "$unzip_x" "$seven_x"
}

printf 'peak resident memory, cipher %s, loopback, pyftpdlib server (zip: traditional cipher)\n' "$cipher"
printf '%-34s %10s %10s %10s\n' measure sauvnet zip 7z

make_many "$work/many" "$files"
measure "$files small files" "$work/many"
rm -rf "$work/many"

make_dossier "$work/big" "$size_mb"
measure "$size_mb MB dossier" "$work/big"
