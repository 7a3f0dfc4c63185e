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
# CIPHER=traditionnel benches the traditional cipher; AES-256 (the default) otherwise, and
# 7-Zip is then asked for AES-256 too.
cipher=${CIPHER:-aes}
if [ "$cipher" = traditionnel ]; then
  printf '[General]\r\nCryptageZip=Traditionnel\r\n' >"$work/prog/Sauvnet.ini"
  seven_cipher=-mem=ZipCrypto
else
  seven_cipher=-mem=AES256
fi

# A dossier of MB megabytes shaped like an accounting one: files from 0.5 to 12 MB, in turn
# fixed-width journal lines (deflate shrinks them about fivefold), binary records (random
# bytes as base64 text, which shrink to about three quarters) and, every third file, a
# scan that does not compress at all (random bytes), as scans and PDFs are.
make_dossier() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import os, random, sys
folder, mb = sys.argv[1], int(sys.argv[2])
os.makedirs(folder, exist_ok=True)
open(os.path.join(folder, "Dossier.dat"), "w").write("marker\n")
rng = random.Random(5)
sizes = [3, 1, 6, 0.5, 12, 2, 4, 8]
total, i = 0, 0
while total < mb * 1024 * 1024:
    size = int(sizes[i % len(sizes)] * 1024 * 1024)
    path = os.path.join(folder, f"F{i:03d}")
    if i % 3 == 2:
        data = os.urandom(size)
        path += ".pdf"
    elif i % 3 == 1:
        import base64
        data = base64.encodebytes(os.urandom(size * 3 // 4))[:size]
        path += ".dat"
    else:
        accounts = ["401000", "411000", "512000", "530000", "607000", "706000", "445660", "445710"]
        lines = []
        n = 0
        while n < size:
            line = (f"{rng.randrange(1, 32):02d}{rng.randrange(1, 13):02d}2025 {rng.choice(['VT', 'AC', 'BQ', 'CA', 'OD'])} "
                    f"{rng.choice(accounts)} {rng.randrange(10**6):06d} {'FACTURE' if rng.random() < .6 else 'REGLEMENT'} "
                    f"{rng.randrange(10**4):04d} {rng.randrange(10**7):>10}.{rng.randrange(100):02d} {'D' if rng.random() < .5 else 'C'}\r\n")
            lines.append(line)
            n += len(line)
        data = "".join(lines).encode()[:size]
        path += ".jnl"
    open(path, "wb").write(data)
    total += size
    i += 1
PY
}

# A dossier of COUNT small files (about 2 KB of journal lines each) and Dossier.dat.
make_many() {
  mkdir -p "$1"
  echo marker >"$1/Dossier.dat"
  /usr/bin/python3 - "$1" "$2" <<'PY'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
for i in range(count):
    lines = "".join(f"{rng.randrange(10**6):06d} ECRITURE {rng.randrange(10**5)},{rng.randrange(100):02d}\r\n"
                    for _ in range(rng.randrange(40, 120)))
    with open(os.path.join(folder, f"F{i:05d}.DAT"), "w") as f:
        f.write(lines)
PY
}

now() { date +%s.%N; }
elapsed() { echo "$(now) - $1" | bc -l; }
min() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc -l)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
ratio() { echo "$1 / $2" | bc -l; }
# bench send|restore|test FOLDER as the FTP user $user: prints seconds and peak KB.
bench() { "$build/bin/backup-bench" "$1" "$server" "$user" secret "$work/prog" "$2"; }
# 7-Zip's backup of the dossier with the same cipher: 7z a at its fastest level, then curl.
sevenzip_send() {
  local t0; t0=$(now)
  rm -f "$work/tools7.zip"
  (cd "$work/dossier" && 7z a -tzip -mx=1 "$seven_cipher" -p"$password" "$work/tools7.zip" ./* >/dev/null)
  curl -s -S -T "$work/tools7.zip" "$url/tools7.zip"
  rm -f "$work/tools7.zip"
  elapsed "$t0"
}
# 7-Zip's restore of the backup itself, the archive the workflow restores: curl, then 7z x.
sevenzip_restore() {
  local t0; t0=$(now)
  rm -rf "$work/tools-back"
  curl -s -S -o "$work/ours.zip" "$url/P00001-BENCH.zip"
  7z x -y -p"$password" -o"$work/tools-back" "$work/ours.zip" >/dev/null
  rm -f "$work/ours.zip"
  elapsed "$t0"
}
# The public tools' restore of tools.zip from $url: curl, then unzip into tools-back.
tools_restore() {
  local t0; t0=$(now)
  rm -rf "$work/tools-back"
  curl -s -S -o "$work/tools.zip" "$url/tools.zip"
  unzip -q -o -P "$password" "$work/tools.zip" -d "$work/tools-back"
  rm -f "$work/tools.zip"
  elapsed "$t0"
}
