#!/usr/bin/env bash
# Lists an association's folder of BACKUPS backups (20,000 by default) on the local test FTP
# server with "sauvnet-cli liste" and with curl's own listing, over MLSD and over LIST (the
# server's account without MLSD); prints both times and the ratio (liste / curl, target 1.3
# at most). Both log in and fetch the same listing; liste also parses it and sorts it.
#   bench/lists/run.sh [BUILD_DIR] [BACKUPS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
backups=${2:-20000}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSAUVNET_TESTS=OFF >/dev/null
cmake --build "$build" --target sauvnet-cli sauvnet-cfg -j2 >/dev/null

work=$(mktemp -d)
trap '"$root/scripts/ftp-fixture" stop "$work/fx" || true; rm -rf "$work"' EXIT
"$root/scripts/ftp-fixture" start "$work/fx"
port=$(cat "$work/fx/port")
folder="$work/fx/home/bench/BilvaronBAK/AGA10"
mkdir -p "$folder"
(cd "$folder" && seq -f 'P%05g-DOSSIER BENCH.zip' 10000 $((10000 + backups - 1)) | xargs -d '\n' touch)

# One program folder per account: the one with MLSD and the one without.
program() {
  local user=$1 dir="$work/prog-$1"
  mkdir -p "$dir"
  "$build/bin/sauvnet-cfg" write "$dir/Sauvnet.cfg" --server "127.0.0.1:$port" --user "$user" \
    --password secret --zipkey KEY >/dev/null
  printf '[General]\nAGAMode=-1\n[Serveur]\nTLS=non\n' >"$dir/Sauvnet.ini"
  echo "$dir"
}

now() { date +%s.%N; }
min() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc -l)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
timed() { local t0; t0=$(now); "$@" >/dev/null; echo "$(now) - $t0" | bc -l; }

printf 'listing of %d backups, loopback, pyftpdlib server, best of 7\n' "$backups"
printf '%-6s %10s %10s %22s\n' listing "liste s" "curl s" "ratio (liste/curl)"
for kind in mlsd list; do
  if [ "$kind" = mlsd ]; then user=rw-bench; curl_args=(-X MLSD); else user=nomlsd-bench; curl_args=(); fi
  prog=$(program "$user")
  url="ftp://$user:secret@127.0.0.1:$port/BilvaronBAK/AGA10/"
  lines=$("$build/bin/sauvnet-cli" liste --aga AGA10 --programme "$prog" | wc -l)
  [ "$lines" -ge "$backups" ] || { echo "liste gave $lines lines" >&2; exit 1; }
  svc=; tool=
  for _ in 1 2 3 4 5 6 7; do
    svc=$(min "$svc" "$(timed "$build/bin/sauvnet-cli" liste --aga AGA10 --programme "$prog")")
    tool=$(min "$tool" "$(timed curl -s -S "${curl_args[@]}" "$url")")
  done
  printf '%-6s %10.2f %10.2f %22.2f\n' "$kind" "$svc" "$tool" "$(echo "$svc / $tool" | bc -l)"
done
