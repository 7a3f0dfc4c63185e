#!/usr/bin/env bash
# Backs up and restores a dossier (100 MB by default, see common.sh) over a link capped at 100 Mbit/s (the
# test server's "link" account), through the backup workflows and side by side with the
# streamed public tools on the same files and server: "zip -P - | curl -T -" (compression
# and upload overlapped) and "curl" then "unzip". Prints both times and the ratio
# (workflow / tools; target 1.0 at most). The restores are compared with the dossier.
#   bench/backup/link.sh [BUILD_DIR] [SIZE_MB]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
size_mb=${2:-100}

user=link-bench
# shellcheck source=bench/backup/common.sh
. "$root/bench/backup/common.sh"
url="ftp://$user:secret@$server/BilvaronBAK/AGA10"

streamed_send() {
  local t0; t0=$(now)
  (cd "$work/dossier" && zip -q -P "$password" - ./* | curl -s -S -T - "$url/tools.zip")
  elapsed "$t0"
}

make_dossier "$work/dossier" "$size_mb"
bench send "$work/dossier" >/dev/null # writes Intitule.dat, which the tools then pack too
svc_send=; svc_restore=; tools_up=; tools_down=
for _ in 1 2; do
  read -r t _ < <(bench send "$work/dossier"); svc_send=$(min "$svc_send" "$t")
  tools_up=$(min "$tools_up" "$(streamed_send)")
  rm -rf "$work/back"
  read -r t _ < <(bench restore "$work/back"); svc_restore=$(min "$svc_restore" "$t")
  diff -r "$work/dossier" "$work/back" >/dev/null || { echo "restored dossier differs" >&2; exit 1; }
  tools_down=$(min "$tools_down" "$(tools_restore)")
  diff -r "$work/dossier" "$work/tools-back" >/dev/null || { echo "unzip result differs" >&2; exit 1; }
done
printf 'dossier: %d MB, link capped at 100 Mbit/s, pyftpdlib server, best of 2\n' "$size_mb"
printf '%-8s %12s %12s %26s\n' action "workflow s" "tools s" "ratio (workflow/tools)"
printf '%-8s %12.2f %12.2f %26.2f\n' backup "$svc_send" "$tools_up" "$(ratio "$svc_send" "$tools_up")"
printf '%-8s %12.2f %12.2f %26.2f\n' restore "$svc_restore" "$tools_down" "$(ratio "$svc_restore" "$tools_down")"
