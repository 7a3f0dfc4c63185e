#!/usr/bin/python3
"""Lays out the demo: a dossier folder of the accounting product and a Tampon.dat.

usage: make_demo.py DOSSIER_DIR TAMPON_FILE
"""
import datetime
import os
import random
import sys


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def dossier(folder):
    os.makedirs(folder, exist_ok=True)
    year = datetime.date.today().year
    rnd = random.Random(7)
    write(os.path.join(folder, "Dossier.dat"), b"P00123\r\n")
    write(os.path.join(folder, "Intitule.dat"), "DUPONT SA\r\n".encode("cp1252"))
    for y in (year - 1, year):
        for prefix in ("Ecri", "Bala", "Jour"):
            lines = [f"{y}{m:02d}{d:02d};{prefix};{rnd.randint(1, 99999) / 100:.2f}\r\n"
                     for m in range(1, 13) for d in range(1, 29, 3)]
            write(os.path.join(folder, f"{prefix}{y}.dat"), "".join(lines).encode("cp1252"))
    for name in ("Guide.dat", "Guide.idx", "Immob.dat", "Banque.dat", "CptBloc1.dat"):
        write(os.path.join(folder, name), f"{name} du dossier DUPONT SA\r\n".encode("cp1252") * 50)


def field(text, width, encoding="cp1252"):
    return text.encode(encoding)[:width].ljust(width, b" ")


def tampon(path):
    year = datetime.date.today().year
    entries = [
        ("0105", "Ventes comptoir", "Caisse janvier", "1250.50", "V", "706000", True),
        ("0112", "Loyer bureau", "Février réglé", "-820.00", "A", "613200", True),
        ("0120", "Electricité", "Facture n° 4411", "-145.32", "A", "606100", False),
        ("0203", "Prestation conseil", "Client Martin", "3400.00", "V", "706100", False),
        ("0215", "Fournitures", "Papeterie", "-64.90", "A", "606400", True),
        ("0228", "Frais bancaires", "", "-12.50", "B", "627000", False),
    ]
    out = bytearray(b"TAMPON")
    for mmdd, label, obs, amount, code, account, oem in entries:
        enc = "cp850" if oem else "cp1252"
        rec = (f"{year}{mmdd}".encode() + field(label, 30, enc) + field(obs, 30, enc)
               + amount.rjust(12).encode() + b"    " + code.encode() + b" " * 8
               + account.encode() + b" " * 34 + (b"BLVRON" if oem else b"      ") + b"  ")
        assert len(rec) == 141, len(rec)
        out += rec
    write(path, bytes(out))


if __name__ == "__main__":
    dossier(sys.argv[1])
    tampon(sys.argv[2])
