#!/usr/bin/env bash
# Backs up and restores a dossier of many small files (20,000 by default, about 2 KB each)
# on the local test FTP server through the workflows, side by side with "7z a" (same
# cipher) then "curl -T", "curl" then "7z x" of the backup itself, and, for the traditional
# cipher, "curl" then "unzip"; prints the times and ratios (workflow / tools). Each restore
# goes into a new folder and is compared with the dossier. CIPHER=traditionnel benches the
# traditional cipher, AES-256 otherwise (see common.sh).
#   bench/backup/many.sh [BUILD_DIR] [FILES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
files=${2:-20000}

user=rw-bench
# shellcheck source=bench/backup/common.sh
. "$root/bench/backup/common.sh"
url="ftp://$user:secret@$server/BilvaronBAK/AGA10"

make_many "$work/dossier" "$files"

bench send "$work/dossier" >/dev/null
(cd "$work/dossier" && zip -q -P "$password" "$work/tools.zip" ./* && curl -s -S -T "$work/tools.zip" "$url/tools.zip")
rm -f "$work/tools.zip"

svc_send=; seven_up=; svc=; seven_down=; tools=
for _ in 1 2 3; do
  read -r t _ < <(bench send "$work/dossier"); svc_send=$(min "$svc_send" "$t")
  seven_up=$(min "$seven_up" "$(sevenzip_send)")
  rm -rf "$work/back"
  read -r t _ < <(bench restore "$work/back"); svc=$(min "$svc" "$t")
  diff -r "$work/dossier" "$work/back" >/dev/null || { echo "restored dossier differs" >&2; exit 1; }
  seven_down=$(min "$seven_down" "$(sevenzip_restore)")
  diff -r "$work/dossier" "$work/tools-back" >/dev/null || { echo "7z result differs" >&2; exit 1; }
  if [ "$cipher" = traditionnel ]; then tools=$(min "$tools" "$(tools_restore)"); fi
done
printf '%d small files (%d KB), cipher %s, loopback, pyftpdlib server, best of 3\n' \
  "$files" "$(du -sk "$work/dossier" | cut -f1)" "$cipher"
printf '%-12s %12s %12s %26s\n' action "workflow s" "tools s" "ratio (workflow/tools)"
row() { printf '%-12s %12.2f %12.2f %26.2f\n' "$1" "$2" "$3" "$(echo "$2 / $3" | bc -l)"; }
row "backup vs 7z" "$svc_send" "$seven_up"
row "restore vs 7z x" "$svc" "$seven_down"
if [ "$cipher" = traditionnel ]; then row "restore vs unzip" "$svc" "$tools"; fi
