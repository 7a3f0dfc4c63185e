#!/usr/bin/env bash
# Backs up a dossier (200 MB shaped like an accounting one by default, see common.sh) to the local test FTP
# server through the backup workflows, and restores it, side by side with the public tools
# on the same files and server: "zip -P" then "curl -T", and "curl" then "unzip"; "7z a"
# with the same cipher then "curl -T", and "curl" then "7z x" of the backup itself.
# CIPHER=traditionnel benches the traditional cipher, AES-256 otherwise (see common.sh).
# Prints the times, the ratios (workflow / tools; target 1.2 at most), the cost of the
# archive's read-back test that every send runs beside its upload, and peak memory.
#   bench/backup/run.sh [BUILD_DIR] [SIZE_MB] [MEMORY_SIZE_MB]
# MEMORY_SIZE_MB (e.g. 1024) adds a send and a restore of a dossier that large, run under
# /usr/bin/time -v for their peak memory.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
size_mb=${2:-200}
memory_mb=${3:-0}

user=rw-bench
# shellcheck source=bench/backup/common.sh
. "$root/bench/backup/common.sh"
url="ftp://$user:secret@$server/BilvaronBAK/AGA10"

tools_send() {
  local t0; t0=$(now)
  rm -f "$work/tools.zip"
  (cd "$work/dossier" && zip -q -P "$password" "$work/tools.zip" ./*)
  curl -s -S -T "$work/tools.zip" "$url/tools.zip"
  rm -f "$work/tools.zip"
  elapsed "$t0"
}
make_dossier "$work/dossier" "$size_mb"
# Intitule.dat is written by the first send; make the tools pack it too.
bench send "$work/dossier" >/dev/null

svc_send=; svc_restore=; tools_up=; tools_down=; seven_up=; seven_down=; svc_test=; mem_send=0; mem_restore=0
# Best of three, alternating, so that neither side pays for the other's disk write-back.
for _ in 1 2 3; do
  read -r t m < <(bench send "$work/dossier"); svc_send=$(min "$svc_send" "$t"); mem_send=$m
  read -r t _ < <(bench test "$work/dossier"); svc_test=$(min "$svc_test" "$t")
  tools_up=$(min "$tools_up" "$(tools_send)")
  seven_up=$(min "$seven_up" "$(sevenzip_send)")
  rm -rf "$work/back"
  read -r t m < <(bench restore "$work/back"); svc_restore=$(min "$svc_restore" "$t"); mem_restore=$m
  diff -r "$work/dossier" "$work/back" >/dev/null || { echo "restored dossier differs" >&2; exit 1; }
  tools_down=$(min "$tools_down" "$(tools_restore)")
  diff -r "$work/dossier" "$work/tools-back" >/dev/null || { echo "unzip result differs" >&2; exit 1; }
  seven_down=$(min "$seven_down" "$(sevenzip_restore)")
  diff -r "$work/dossier" "$work/tools-back" >/dev/null || { echo "7z result differs" >&2; exit 1; }
done

printf 'dossier: %d MB (%d files), cipher %s, loopback, pyftpdlib server, best of 3\n' \
  "$size_mb" "$(find "$work/dossier" -type f | wc -l)" "$cipher"
printf 'backup archive: %d bytes (zip -P: %d bytes; 7z -mx=1 %s: %d bytes)\n' \
  "$(stat -c %s "$work/fx/home/bench/BilvaronBAK/AGA10/P00001-BENCH.zip")" \
  "$(stat -c %s "$work/fx/home/bench/BilvaronBAK/AGA10/tools.zip")" "$seven_cipher" \
  "$(stat -c %s "$work/fx/home/bench/BilvaronBAK/AGA10/tools7.zip")"
printf '%-8s %12s %12s %26s\n' action "workflow s" "tools s" "ratio (workflow/tools)"
printf '%-8s %12.2f %12.2f %26.2f\n' backup "$svc_send" "$tools_up" "$(echo "$svc_send / $tools_up" | bc -l)"
printf '%-8s %12.2f %12.2f %26.2f\n' "vs 7z" "$svc_send" "$seven_up" "$(echo "$svc_send / $seven_up" | bc -l)"
printf '%-8s %12.2f %12.2f %26.2f\n' restore "$svc_restore" "$tools_down" "$(echo "$svc_restore / $tools_down" | bc -l)"
printf '%-8s %12.2f %12.2f %26.2f\n' "vs 7z x" "$svc_restore" "$seven_down" "$(echo "$svc_restore / $seven_down" | bc -l)"
printf 'archive test alone: %.2f s (%.0f %% of the backup; it runs beside the upload)\n' \
  "$svc_test" "$(echo "100 * $svc_test / $svc_send" | bc -l)"
printf 'workflow peak memory: %d KB backup, %d KB restore\n' "$mem_send" "$mem_restore"

if [ "$memory_mb" -gt 0 ]; then
  rm -rf "$work/dossier" "$work/back" "$work/tools-back"
  make_dossier "$work/big" "$memory_mb"
  peak() { /usr/bin/time -v "$build/bin/backup-bench" "$1" "$server" "$user" secret "$work/prog" "$2" 2>&1 >/dev/null |
           awk '/Maximum resident set size/ {print $6}'; }
  printf 'dossier of %d MB: peak memory %d KB backup, ' "$memory_mb" "$(peak send "$work/big")"
  printf '%d KB restore\n' "$(peak restore "$work/big-back")"
fi
