#!/usr/bin/env bash
# Builds and extracts a password-protected archive of a dossier of semi-compressible
# files (200 MB by default) through the project's archive service and through
# "zip -e" / "unzip" on the same files, at the same deflate level; prints times, ratios
# and the service's peak memory, and checks that every extraction gives the files back.
#   bench/zip/run.sh [BUILD_DIR] [SIZE_MB]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
size_mb=${2:-200}
password=Bench7P00123

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSAUVNET_TESTS=OFF >/dev/null
cmake --build "$build" --target zip-bench -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/dossier"
# Ledger-like files: repeated record layouts with random amounts and codes, so deflate
# gets about half of the bytes back, as with real dossiers.
/usr/bin/python3 - "$work/dossier" "$size_mb" <<'PY'
import os, random, sys
folder, size_mb = sys.argv[1], int(sys.argv[2])
rng = random.Random(42)
noise = rng.randbytes(1 << 20)
files = max(1, size_mb // 5)
per_file = size_mb * 1024 * 1024 // files
for n in range(files):
    name = ["Comp", "Ecri", "Jour", "Tier"][n % 4] + str(2000 + n // 4) + ".dat"
    records = []
    for i in range(per_file // 64):
        at = rng.randrange(len(noise) - 24)
        records.append(b"%08d%-20s%012d" % (i, b"LIBELLE ECRITURE", rng.randrange(10**12)) + noise[at:at + 24])
    with open(os.path.join(folder, name), "wb") as out:
        out.write(b"".join(records))
PY
for f in Intitule.dat Dossier.dat Banque.dat CptBloc1.dat Guide.dat Immob.dat; do echo "$f" >"$work/dossier/$f"; done

# Prints "wall_seconds cpu_seconds" of one command; output and progress go to /dev/null.
timed() {
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time"
}
same() { diff -rq "$work/dossier" "$1" >/dev/null || { echo "extraction into $1 differs" >&2; exit 1; }; }
# Best of two runs per side, alternating, as the machine is shared.
best() { awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " ");
  printf "%s %s\n", (x[1] < y[1] ? x[1] : y[1]), (x[2] < y[2] ? x[2] : y[2]) }'; }
bench=$build/bin/zip-bench

svc_add=; zip_add=; svc_x=; unzip_x=
for round in 1 2; do
  rm -f "$work/svc.zip" "$work/zip.zip"
  t=$(timed "$bench" add "$work/svc.zip" "$work/dossier" "$password"); svc_add=$(best "${svc_add:-$t}" "$t")
  t=$(cd "$work/dossier" && timed zip -q -6 -e -P "$password" "$work/zip.zip" ./*); zip_add=$(best "${zip_add:-$t}" "$t")
  rm -rf "$work/out-svc" "$work/out-unzip"
  t=$(timed "$bench" extract "$work/zip.zip" "$work/out-svc" "$password"); svc_x=$(best "${svc_x:-$t}" "$t")
  same "$work/out-svc"
  t=$(timed unzip -q -P "$password" "$work/zip.zip" -d "$work/out-unzip"); unzip_x=$(best "${unzip_x:-$t}" "$t")
  same "$work/out-unzip"
done
read -r _ events_add mem_add < <("$bench" add "$work/aes.zip" "$work/dossier" "$password" aes)
read -r _ events_x mem_x < <("$bench" extract "$work/svc.zip" "$work/out-svc" "$password")
same "$work/out-svc"
# The service's own archives open in the standard tools.
rm -rf "$work/out-unzip"
unzip -q -P "$password" "$work/svc.zip" -d "$work/out-unzip" && same "$work/out-unzip"
7z x -y -p"$password" -o"$work/out-7z" "$work/aes.zip" >/dev/null && same "$work/out-7z"

ratio() { echo "$1 / $2" | bc -l; }
row() {
  local step=$1 target=$2; read -r sw sc <<<"$3"; read -r tw tc <<<"$4"
  printf '%-9s %8.2f %8.2f %6.2f   %8.2f %8.2f %6.2f   %s\n' "$step" "$sw" "$tw" "$(ratio "$sw" "$tw")" \
    "$sc" "$tc" "$(ratio "$sc" "$tc")" "$target"
}
mb() { echo "$(stat -c %s "$1") / 1048576" | bc -l; }
printf 'dossier: %d MB in %d files, deflate level 6, traditional encryption, best of 2\n' \
  "$size_mb" "$(ls "$work/dossier" | wc -l)"
printf '%-9s %8s %8s %6s   %8s %8s %6s   %s\n' step "svc s" "tool s" ratio "svc cpu" "tool cpu" ratio target
row compress "<= 1.10 x zip -e" "$svc_add" "$zip_add"
row extract "<= 1.20 x unzip" "$svc_x" "$unzip_x"
printf 'archive sizes: service %.1f MB, zip -e %.1f MB, service AES %.1f MB\n' \
  "$(mb "$work/svc.zip")" "$(mb "$work/zip.zip")" "$(mb "$work/aes.zip")"
printf 'service progress events: %d add, %d extract; peak memory: %d KB add, %d KB extract\n' \
  "$events_add" "$events_x" "$mem_add" "$mem_x"
