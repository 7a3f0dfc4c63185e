#!/usr/bin/env bash
# Uploads and downloads one file (200 MB by default) to the local test FTP server through
# the project's FTP service and through the curl command line, in clear and over explicit
# TLS; prints both times, the time ratio (service / curl, below 1 is faster) and the
# service's peak memory.
#   bench/ftp/run.sh [BUILD_DIR] [SIZE_MB]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
size_mb=${2:-200}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSAUVNET_TESTS=OFF >/dev/null
cmake --build "$build" --target ftp-bench -j2 >/dev/null

work=$(mktemp -d)
trap '"$root/scripts/ftp-fixture" stop "$work/fx" || true; rm -rf "$work"' EXIT
"$root/scripts/ftp-fixture" start "$work/fx"
user=rw-bench
mkdir -p "$work/fx/home/bench/BilvaronBAK/AGA10"
head -c "$((size_mb * 1024 * 1024))" /dev/urandom >"$work/data.bin"

now() { date +%s.%N; }
min() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc -l)" = 1 ]; then echo "$2"; else echo "$1"; fi; }

# One connection mode: "clear" (no TLS offered) or "tls" (explicit TLS, self-signed
# certificate: the service trusts it on first use, curl is told --ssl-reqd -k).
run_mode() {
  local mode=$1 port curl_tls=()
  if [ "$mode" = tls ]; then port=$(cat "$work/fx/port-tls"); curl_tls=(--ssl-reqd -k); else port=$(cat "$work/fx/port"); fi
  local url="ftp://$user:secret@127.0.0.1:$port/BilvaronBAK/AGA10"
  bench() { local direction=$1; shift; "$build/bin/ftp-bench" "$direction" "127.0.0.1:$port" "$user" secret "$@"; }
  curl_time() {
    local t0; t0=$(now)
    curl -s -S "${curl_tls[@]}" "$@"
    echo "$(now) - $t0" | bc -l
  }
  svc_up=; svc_down=; curl_up=; curl_down=
  # Best of three, service and curl alternating, so that neither pays for the other's
  # disk write-back.
  for _ in 1 2 3; do
    read -r t chunks_up mem_up < <(bench up "$work/data.bin" /BilvaronBAK/AGA10/svc.bin)
    svc_up=$(min "$svc_up" "$t")
    t=$(curl_time -T "$work/data.bin" "$url/curl.bin"); curl_up=$(min "$curl_up" "$t")
    read -r t chunks_down mem_down < <(bench down "$work/back.bin" /BilvaronBAK/AGA10/svc.bin)
    svc_down=$(min "$svc_down" "$t")
    cmp -s "$work/data.bin" "$work/back.bin" || { echo "service download differs" >&2; exit 1; }
    t=$(curl_time -o "$work/back.bin" "$url/curl.bin"); curl_down=$(min "$curl_down" "$t")
    cmp -s "$work/data.bin" "$work/back.bin" || { echo "curl download differs" >&2; exit 1; }
  done
  printf '%-5s %-9s %10.2f %10.2f %22.2f\n' "$mode" upload "$svc_up" "$curl_up" "$(echo "$svc_up / $curl_up" | bc -l)"
  printf '%-5s %-9s %10.2f %10.2f %22.2f\n' "$mode" download "$svc_down" "$curl_down" "$(echo "$svc_down / $curl_down" | bc -l)"
  printf '      128-byte chunks reported: %d up, %d down; service peak memory: %d KB up, %d KB down\n' \
    "$chunks_up" "$chunks_down" "$mem_up" "$mem_down"
}

printf 'file: %d MB, loopback, pyftpdlib server, best of 3\n' "$size_mb"
printf '%-5s %-9s %10s %10s %22s\n' mode direction "service s" "curl s" "ratio (service/curl)"
run_mode clear
run_mode tls
