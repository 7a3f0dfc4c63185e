# Shared by the backup benches: builds backup-bench, starts the local test FTP server in a
# scratch folder and gives the timing helpers. Source it after setting root and build.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSAUVNET_TESTS=OFF >/dev/null
cmake --build "$build" --target backup-bench -j2 >/dev/null

work=$(mktemp -d)
trap '"$root/scripts/ftp-fixture" stop "$work/fx" || true; rm -rf "$work"' EXIT
"$root/scripts/ftp-fixture" start "$work/fx"
server=127.0.0.1:$(cat "$work/fx/port")
password=KEYP00001
mkdir -p "$work/prog"

# A dossier of MB megabytes in files of 10 MB: random bytes as base64 text, which deflate
# shrinks to about three quarters, like the product's mixed data files; every third file
# a scan that does not compress at all (random bytes), as scans and PDFs are.
make_dossier() {
  local dir=$1 mb=$2 i=0
  mkdir -p "$dir"
  echo marker >"$dir/Dossier.dat"
  while [ $((i * 10)) -lt "$mb" ]; do
    if [ $((i % 3)) = 2 ]; then
      head -c $((10 * 1024 * 1024)) /dev/urandom >"$dir/Scan20$(printf %02d "$i").pdf"
    else
      head -c $((10 * 1024 * 1024 * 3 / 4)) /dev/urandom | base64 -w 76 >"$dir/Comp20$(printf %02d "$i").dat"
    fi
    i=$((i + 1))
  done
}

now() { date +%s.%N; }
elapsed() { echo "$(now) - $1" | bc -l; }
min() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc -l)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
ratio() { echo "$1 / $2" | bc -l; }
# bench send|restore|test FOLDER as the FTP user $user: prints seconds and peak KB.
bench() { "$build/bin/backup-bench" "$1" "$server" "$user" secret "$work/prog" "$2"; }
# The public tools' restore of tools.zip from $url: curl, then unzip into tools-back.
tools_restore() {
  local t0; t0=$(now)
  rm -rf "$work/tools-back"
  curl -s -S -o "$work/tools.zip" "$url/tools.zip"
  unzip -q -o -P "$password" "$work/tools.zip" -d "$work/tools-back"
  rm -f "$work/tools.zip"
  elapsed "$t0"
}
