#!/usr/bin/env bash
# Restores a dossier of many small files (20,000 by default, about 2 KB each) from the local
# test FTP server through the restore workflow, side by side with "curl" then "unzip" on
# the same files and server; prints both times and the ratio (workflow / tools; target 1.2
# at most). Each restore goes into a new folder and is compared with the dossier.
#   bench/backup/many.sh [BUILD_DIR] [FILES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
files=${2:-20000}

user=rw-bench
# shellcheck source=bench/backup/common.sh
. "$root/bench/backup/common.sh"
url="ftp://$user:secret@$server/BilvaronBAK/AGA10"

mkdir -p "$work/dossier"
echo marker >"$work/dossier/Dossier.dat"
/usr/bin/python3 - "$work/dossier" "$files" <<'PY'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
for i in range(count):
    lines = "".join(f"{rng.randrange(10**6):06d} ECRITURE {rng.randrange(10**5)},{rng.randrange(100):02d}\r\n"
                    for _ in range(rng.randrange(40, 120)))
    with open(os.path.join(folder, f"F{i:05d}.DAT"), "w") as f:
        f.write(lines)
PY

bench send "$work/dossier" >/dev/null
(cd "$work/dossier" && zip -q -P "$password" "$work/tools.zip" ./* && curl -s -S -T "$work/tools.zip" "$url/tools.zip")
rm -f "$work/tools.zip"


svc=; tools=
for _ in 1 2 3; do
  rm -rf "$work/back"
  read -r t _ < <(bench restore "$work/back"); svc=$(min "$svc" "$t")
  diff -r "$work/dossier" "$work/back" >/dev/null || { echo "restored dossier differs" >&2; exit 1; }
  tools=$(min "$tools" "$(tools_restore)")
done
printf 'restore of %d small files (%d KB), loopback, pyftpdlib server, best of 3\n' \
  "$files" "$(du -sk "$work/dossier" | cut -f1)"
printf '%-8s %12s %12s %26s\n' action "workflow s" "tools s" "ratio (workflow/tools)"
printf '%-8s %12.2f %12.2f %26.2f\n' restore "$svc" "$tools" "$(echo "$svc / $tools" | bc -l)"
