#!/usr/bin/python3
"""Exit codes, messages and files of sauvnet-cfg: sauvnet_cfg_cli.py SAUVNET_CFG WORKDIR"""
import os
import pty
import select
import subprocess
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cipher_reference  # noqa: E402

OK = ["--server", "h", "--user", "u", "--password", "p", "--zipkey", "z"]


def cases(work):
    target = os.path.join(work, "cli.cfg")
    short = os.path.join(work, "short.cfg")
    with open(short, "wb") as f:
        f.write(b"\x00" * 10)
    # Written past the tool's own check, as a hand or an older version could.
    forged = os.path.join(work, "forged.cfg")
    with open(forged, "wb") as f:
        f.write(cipher_reference.encode(["h", "u", "p\r\nMKD X", "k"]))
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
        ("short file", ["show", short], 1, False,
         "Le fichier Sauvnet.cfg est endommagé : il ne fait que 10 octets au lieu de 256."),
        ("line break in a field read", ["show", forged], 1, False,
         "Le fichier Sauvnet.cfg est endommagé : le champ « mot de passe » ne se déchiffre pas en texte."),
        ("control character written", ["write", target] + OK[:3] + ["u\tv"] + OK[4:], 1, False,
         "la valeur de --user contient un caractère de contrôle"),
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
        run = subprocess.run([tool] + args, capture_output=True, text=True, stdin=subprocess.DEVNULL)
        output = run.stdout + run.stderr
        if run.returncode != code or os.path.exists(target) != written or text not in output:
            failures += 1
            print("%s: exit %d, file %s, output %r" % (name, run.returncode,
                                                        os.path.exists(target), output))
        if written and os.path.getsize(target) != 256:
            failures += 1
            print("%s: file of %d bytes" % (name, os.path.getsize(target)))
    return failures


WRITE = ["--server", "h", "--user", "u"]
SECRETS = ["--password", "-", "--zipkey", "-"]
BREAK = "la valeur de %s contient un retour chariot, un saut de ligne ou un caractère nul"
WARNING = "attention : la valeur de %s donnée sur la ligne de commande est visible"


def secret_cases():
    """(name, options after FILE, standard input, exit code, settings shown or text said)"""
    shown = "FtpServer=h\nFtpUser=u\nFtpPassword=%s\nZipKey=%s\n"
    table = [
        ("both read, password first", WRITE + SECRETS, b"pw\nkey\n", 0, shown % ("pw", "key")),
        ("CR LF line ends", WRITE + SECRETS, b"pw\r\nkey\r\n", 0, shown % ("pw", "key")),
        ("key only read", WRITE + ["--password", "pw", "--zipkey", "-"], b"key\n", 0, shown % ("pw", "key")),
        ("input ends early", WRITE + SECRETS, b"pw\n", 2, "valeur de --zipkey absente de l'entrée standard"),
        ("left out without terminal", WRITE, b"", 2, "option manquante : --password"),
        ("NUL in the password", WRITE + SECRETS, b"p\0w\nkey\n", 1, BREAK % "--password"),
        ("NUL in the key", WRITE + SECRETS, b"pw\nk\0y\n", 1, BREAK % "--zipkey"),
        ("CR inside the password", WRITE + SECRETS, b"p\rMKD X\nkey\n", 1, BREAK % "--password"),
    ]
    # NUL cannot travel in an argument: the table above sends it through standard input.
    values = {"--server": "h", "--user": "u", "--password": "p", "--zipkey": "k"}
    for option in values:
        for name, char in (("CR", "\r"), ("LF", "\n")):
            args = []
            for o, v in values.items():
                args += [o, "a" + char + "MKD BilvaronBAK/X" if o == option else v]
            table.append(("%s in %s" % (name, option), args, b"", 1, BREAK % option))
    return table


def check_secrets(tool, work):
    target = os.path.join(work, "secrets.cfg")
    failures = 0
    for name, args, given, code, said in secret_cases():
        if os.path.exists(target):
            os.remove(target)
        run = subprocess.run([tool, "write", target] + args, capture_output=True, input=given)
        err = run.stderr.decode()
        output = subprocess.run([tool, "show", target], capture_output=True, text=True).stdout if code == 0 else err
        warned = [o for o in ("--password", "--zipkey") if WARNING % o in err]
        expected_warnings = [o for o in ("--password", "--zipkey") if o in args and args[args.index(o) + 1] != "-"]
        if run.returncode != code or os.path.exists(target) != (code == 0) or said not in output or \
                (code == 0 and warned != expected_warnings):
            failures += 1
            print("%s: exit %d, output %r, warned %s" % (name, run.returncode, output + err, warned))
    return failures


def read_until(fd, text, deadline):
    seen = b""
    while text not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise RuntimeError("no %r on the terminal, got %r" % (text, seen))
        seen += os.read(fd, 1024)
    return seen


def check_terminal(tool, work):
    """Left out on a terminal: both asked, nothing typed shows, the echo comes back."""
    target = os.path.join(work, "typed.cfg")
    master, slave = pty.openpty()
    process = subprocess.Popen([tool, "write", target] + WRITE, stdin=slave, stdout=slave, stderr=slave)
    deadline = time.monotonic() + 30
    try:
        seen = read_until(master, "Mot de passe FTP : ".encode(), deadline)
        echo_while_asked = termios.tcgetattr(slave)[3] & termios.ECHO
        os.write(master, b"typedpw\n")
        seen += read_until(master, "Clé des archives : ".encode(), deadline)
        os.write(master, b"typedkey\n")
        code = process.wait(timeout=max(deadline - time.monotonic(), 1))
        seen += os.read(master, 4096) if select.select([master], [], [], 0.5)[0] else b""
        echo_after = termios.tcgetattr(slave)[3] & termios.ECHO
    except (RuntimeError, subprocess.TimeoutExpired) as e:
        process.kill()
        process.wait()
        print("terminal: %s" % e)
        return 1
    finally:
        os.close(master)
        os.close(slave)
    shown = subprocess.run([tool, "show", target], capture_output=True, text=True).stdout
    if code != 0 or echo_while_asked or not echo_after or b"typed" in seen or \
            "FtpPassword=typedpw\nZipKey=typedkey" not in shown:
        print("terminal: exit %d, echo %s then %s, terminal showed %r, file %r"
              % (code, bool(echo_while_asked), bool(echo_after), seen, shown))
        return 1
    return 0


def run_all(tool, work):
    failures = main(tool, work) + check_secrets(tool, work) + check_terminal(tool, work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(run_all(sys.argv[1], sys.argv[2]))
