#!/usr/bin/python3
"""Exit codes, messages and files of sauvnet-cfg: sauvnet_cfg_cli.py SAUVNET_CFG WORKDIR"""
import os
import subprocess
import sys

OK = ["--server", "h", "--user", "u", "--password", "p", "--zipkey", "z"]


def cases(work):
    target = os.path.join(work, "cli.cfg")
    short = os.path.join(work, "short.cfg")
    with open(short, "wb") as f:
        f.write(b"\x00" * 10)
    ini = os.path.join(work, "Sauvnet.ini")
    with open(ini, "wb") as f:
        f.write(b"[General]\r\nAGA=AGA28\r\n[Serveur]\r\nTLS=oui\r\nEmpreinte=sha256//AAAA\r\n"
                b"EmpreinteServeur=h:21\r\n")
    # (name, arguments, exit code, file written, text expected in the output)
    return target, [
        ("no command", [], 2, False, "Usage"),
        ("help", ["--help"], 0, False, "Commandes :\n  write"),
        ("unknown command", ["list", target], 2, False, "Usage"),
        ("show without file", ["show"], 2, False, "Usage"),
        ("missing option", ["write", target] + OK[:6], 2, False, "--zipkey"),
        ("option without value", ["write", target] + OK[:7], 2, False, "--zipkey"),
        ("repeated option", ["write", target] + OK + ["--user", "v"], 2, False, "--user"),
        ("unknown option", ["write", target] + OK + ["--port", "21"], 2, False, "--port"),
        ("31 characters", ["write", target] + OK[:5] + ["x" * 31] + OK[6:], 1, False, "30"),
        ("outside Windows-1252", ["write", target] + OK[:3] + ["\u0142"] + OK[4:], 1, False,
         "Windows-1252"),
        ("edge space", ["write", target] + OK[:5] + [" p"] + OK[6:], 1, False, "espace"),
        ("missing file", ["show", os.path.join(work, "absent.cfg")], 1, False, "introuvable"),
        ("a folder", ["show", work], 1, False, "lecture impossible"),
        ("short file", ["show", short], 0, False, "10 octets"),
        ("30 characters", ["write", target] + OK[:5] + ["x" * 30] + OK[6:], 0, True, ""),
        ("into a missing folder", ["write", os.path.join(work, "no", "x.cfg")] + OK, 1, False,
         "impossible"),
        ("key of a missing settings file", ["empreinte", os.path.join(work, "absent.ini")], 0, False,
         "Aucune empreinte"),
        ("key with an unknown option", ["empreinte", ini, "--effacer"], 2, False, "--oublier"),
        ("key shown", ["empreinte", ini], 0, False, "Empreinte=sha256//AAAA\nEmpreinteServeur=h:21"),
        ("key forgotten", ["empreinte", ini, "--oublier"], 0, False, "oubliée"),
        ("key forgotten, then none", ["empreinte", ini], 0, False, "TLS=exige\nAucune empreinte"),
    ]


def main(tool, work):
    target, table = cases(work)
    failures = 0
    for name, args, code, written, text in table:
        if os.path.exists(target):
            os.remove(target)
        run = subprocess.run([tool] + args, capture_output=True, text=True)
        output = run.stdout + run.stderr
        if run.returncode != code or os.path.exists(target) != written or text not in output:
            failures += 1
            print("%s: exit %d, file %s, output %r" % (name, run.returncode,
                                                        os.path.exists(target), output))
        if written and os.path.getsize(target) != 256:
            failures += 1
            print("%s: file of %d bytes" % (name, os.path.getsize(target)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
