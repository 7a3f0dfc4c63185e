#!/usr/bin/python3
"""Independent reading of the server settings cipher, to cross-check the program.

  cipher_reference.py encode FILE SERVER USER PASSWORD ZIPKEY   writes an enciphered record
  cipher_reference.py decode FILE                               prints the four fields
  cipher_reference.py stream KEY COUNT                          prints the first key bytes
  cipher_reference.py check SAUVNET_CFG WORKDIR                 round trips with the tool
"""
import struct
import subprocess
import sys

KEY = b"ReserveNuageDouble"
SIZE = 256
FIELDS = (("FtpServer", 10), ("FtpUser", 40), ("FtpPassword", 70), ("ZipKey", 130))
WIDTH = 30


def to_single(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def single_bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def double_bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


class Generator:
    def __init__(self, key):
        self.seed = 0
        self.mix(self.reseed(-1.0))
        for n in key:
            x = self.next()
            self.mix(self.reseed(to_single(-(x * n))))

    def next(self):
        self.seed = (self.seed * 0x43FD43FD + 0xC39EC3) % (1 << 24)
        return self.seed / float(1 << 24)

    def reseed(self, x):
        b = single_bits(x)
        self.seed = (b + (b >> 24)) % (1 << 24)
        return self.next()

    def mix(self, v):
        h = double_bits(v) >> 32
        m = (h & 0xFFFF) ^ (h >> 16)
        self.seed = (self.seed & 0xFF) | (m << 8)

    def key_byte(self):
        return int(self.next() * 256)


def xor(data, key=KEY):
    gen = Generator(key)
    return bytes(b ^ gen.key_byte() for b in data)


def encode(values):
    plain = bytearray(b" " * SIZE)
    for (_, at), value in zip(FIELDS, values):
        raw = value.encode("cp1252")
        assert len(raw) <= WIDTH, value
        plain[at:at + len(raw)] = raw
    return xor(bytes(plain))


def decode(data):
    plain = xor(data[:SIZE]).ljust(SIZE, b" ")
    return ["%s=%s" % (name, plain[at:at + WIDTH].decode("cp1252").strip(" "))
            for name, at in FIELDS]


SAMPLES = [
    ["ftp.example.fr:2121", "sauvegarde", "p@ss w0rd", "Cl\u00e9Zip"],
    ["a" * 30, "B" * 30, "~!#$%^&*()_+{}|:<>?`-=[];',./\u20ac", "z" * 30],
    ["", "", "", ""],
]


def run(*args):
    return subprocess.run(args, capture_output=True, check=True).stdout


def check(tool, workdir):
    failures = 0
    for i, values in enumerate(SAMPLES):
        expected = ["%s=%s" % (name, v) for (name, _), v in zip(FIELDS, values)]
        ours = "%s/reference-%d.cfg" % (workdir, i)
        with open(ours, "wb") as f:
            f.write(encode(values))
        shown = run(tool, "show", ours).decode("utf-8").splitlines()
        theirs = "%s/tool-%d.cfg" % (workdir, i)
        run(tool, "write", theirs, "--server", values[0], "--user", values[1],
            "--password", values[2], "--zipkey", values[3])
        with open(theirs, "rb") as f:
            written = f.read()
        for what, ok in (("show", shown == expected),
                         ("write", written == encode(values) and decode(written) == expected)):
            if not ok:
                failures += 1
                print("sample %d: %s differs" % (i, what), file=sys.stderr)
    return failures


def main(argv):
    cmd = argv[1] if len(argv) > 1 else ""
    if cmd == "encode" and len(argv) == 7:
        with open(argv[2], "wb") as f:
            f.write(encode(argv[3:7]))
    elif cmd == "decode" and len(argv) == 3:
        with open(argv[2], "rb") as f:
            print("\n".join(decode(f.read())))
    elif cmd == "stream" and len(argv) == 4:
        print(" ".join("%d" % b for b in xor(bytes(int(argv[3])), argv[2].encode("cp1252"))))
    elif cmd == "check" and len(argv) == 4:
        return 1 if check(argv[2], argv[3]) else 0
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
