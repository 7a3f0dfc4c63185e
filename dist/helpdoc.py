#!/usr/bin/python3
"""Manual page and bash completion of a program, made from its own --help so that they
never drift from it.

helpdoc.py man PROGRAM OUTPUT.1.gz       compressed manual page
helpdoc.py completion PROGRAM OUTPUT     bash completion (commands and their options)
"""
import gzip
import os
import re
import subprocess
import sys

# What the help does not say: the page's one-line name, its introduction and its files.
PAGES = {
    "sauvnet-cli": {
        "name": "opérations de Sauvnet sans fenêtre : sauvegarde Internet, restauration, fichiers Tampon",
        "intro": [
            "sauvnet-cli exécute depuis une ligne de commande ou un planificateur les opérations des "
            "fenêtres de Sauvnet, avec les mêmes messages. Il lit Sauvnet.cfg et Sauvnet.ini dans son "
            "dossier du programme (celui qu'enregistre « sauvnet-cli installer », ou --programme DIR).",
            "Sur un terminal, une ligne de progression indique le pourcentage, les tailles, le temps "
            "restant et le débit ; sans terminal (cron), rien n'est affiché pendant la commande. "
            "restaurer, supprimer et tampon-recevoir posent leurs deux questions sur le terminal ; sans "
            "terminal, ils exigent --oui.",
        ],
        "files": [
            ("Sauvnet.cfg", "réglages du serveur, chiffrés (voir sauvnet-cfg(1))"),
            ("Sauvnet.ini", "destination de chaque mode, réglage TLS, empreinte du certificat"),
            ("Sauvnet.log", "journal de chaque opération, sans le mot de passe ; Sauvnet.log.1 à 1 Mo ; lisibles "
                            "par leur seul propriétaire, et par le groupe dans un dossier créé avec --groupe"),
            ("Sauvnet.lock", "verrou : une seule exécution de Sauvnet ou sauvnet-cli par dossier du programme"),
            ("~/.config/sauvnet/programme", "le dossier du programme enregistré pour l'utilisateur"),
        ],
        "see": ["sauvnet-cfg(1)", "sauvnet(1)", "expedix(1)"],
    },
    "sauvnet-cfg": {
        "name": "écrit et affiche les réglages du serveur de Sauvnet",
        "intro": [
            "sauvnet-cfg écrit le fichier Sauvnet.cfg d'un dossier du programme, qui donne le serveur FTP, "
            "l'utilisateur, le mot de passe et la clé des archives de Sauvnet, et le relit. Il montre aussi "
            "la sécurité de connexion enregistrée dans un Sauvnet.ini.",
        ],
        "files": [
            ("Sauvnet.cfg", "réglages du serveur, 256 octets chiffrés"),
            ("Sauvnet.ini", "réglage TLS et empreinte du certificat, section [Serveur]"),
        ],
        "see": ["sauvnet-cli(1)", "sauvnet(1)"],
    },
}

# A name, then its help after two spaces at least.
COMMAND_LINE = re.compile(r"^  (\S+)  +(.*)$")
OPTION_LINE = re.compile(r"^  (--[\w-]+)(?: (\S+))?  +(.*)$")


def run(program, *args):
    env = dict(os.environ, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="offscreen")
    result = subprocess.run([program, *args], capture_output=True, text=True, env=env)
    if result.returncode != 0:
        sys.exit("%s %s: exit %d\n%s" % (program, " ".join(args), result.returncode, result.stderr))
    return result.stdout


def section(text, title):
    """The indented lines under "title :" up to the next blank line."""
    lines = text.splitlines()
    start = lines.index(title + " :") + 1
    end = next((i for i in range(start, len(lines)) if not lines[i].strip()), len(lines))
    return lines[start:end]


class Command:
    def __init__(self, name, summary, usage, options, argument):
        self.name, self.summary, self.usage = name, summary, usage
        self.options = options  # (name, value name or "", help)
        self.argument = argument


def read_commands(program):
    """Each command with its options, from the general help and each command's own help."""
    tool = os.path.basename(program)
    general = run(program, "--help")
    usage_lines = [l.strip() for l in general.splitlines() if l.startswith("  " + tool + " ")]
    per_command = "COMMANDE --help" in general
    commands = []
    for line in section(general, "Commandes"):
        name, summary = COMMAND_LINE.match(line).groups()
        text = run(program, name, "--help") if per_command else ""
        if per_command:
            usage = text.splitlines()[0].split(" : ", 1)[1]
            options = [OPTION_LINE.match(l).groups("") for l in section(text, "Options")] if "\nOptions :" in text else []
        else:
            usage = next(l for l in usage_lines if l.split()[1] == name)
            options = [(w.strip("[]"), "", "") for w in usage.split() if w.strip("[]").startswith("--")]
        words = usage.split()
        named = words[-1][:1] in "-[" or words[-1].endswith("]") or words[-2].startswith("--")
        argument = "" if named else words[-1]
        commands.append(Command(name, summary, usage, options, argument))
    return general, commands


def roff(text):
    text = text.replace("\\", "\\e")
    return "\\&" + text if text[:1] in ".'" else text


def dashes(word):
    return roff(word).replace("-", "\\-")


def man_page(program):
    tool = os.path.basename(program)
    page = PAGES[tool]
    general, commands = read_commands(program)
    version = run(program, "--version").split()[-1]
    out = ['.TH %s 1 "" "Sauvnet %s" "Commandes utilisateur"' % (tool.upper().replace("-", "\\-"), version),
           ".nh", ".SH NOM", "%s \\- %s" % (dashes(tool), roff(page["name"])),
           ".SH SYNOPSIS"]
    for c in commands:
        out += [".B %s" % dashes(tool), dashes(" ".join(c.usage.split()[1:])), ".br"]
    out.append(".SH DESCRIPTION")
    for paragraph in page["intro"]:
        out += [roff(paragraph), ".PP"]
    out[-1:] = [".SH COMMANDES"]
    for c in commands:
        out += [".SS " + dashes(c.name), roff(c.summary[:1].upper() + c.summary[1:].rstrip(".") + ".")]
        for name, value, text in c.options:
            if text:
                out += [".TP", ".B %s" % dashes(name) if not value else '.BI %s " %s"' % (dashes(name), dashes(value)),
                        roff(text)]
    exit_line = next((l for l in general.splitlines() if l.startswith("Code de sortie")), None)
    if exit_line:
        out += [".SH \"CODE DE SORTIE\"", roff(exit_line.split(" : ", 1)[1])]
    out.append(".SH FICHIERS")
    for name, text in page["files"]:
        out += [".TP", ".I " + dashes(name), roff(text)]
    out += [".SH \"VOIR AUSSI\"", ", ".join(".BR %s" % dashes(s) for s in page["see"]).replace(", .BR", ",\n.BR")]
    return "\n".join(out) + "\n"


def completion(program):
    """Words after the command: its options, a folder after a DIR option or as a DOSSIER
    argument, a file after a CHEMIN or FICHIER option or as such an argument, "-" after an
    option whose value is read from standard input."""
    tool = os.path.basename(program)
    _, commands = read_commands(program)
    function = "_" + tool.replace("-", "_")
    cases = []
    for c in commands:
        options = " ".join([o[0] for o in c.options] + ["--help"])
        dirs = " ".join(o[0] for o in c.options if o[1] == "DIR")
        files = " ".join(o[0] for o in c.options if o[1] in ("CHEMIN", "FICHIER"))
        values = " ".join(o[0] for o in c.options if o[1])
        stdin = " ".join(o[0] for o in c.options if o[1] == "-")
        argument = {"FICHIER": "-f", "CHEMIN": "-f", "DOSSIER": "-d", "DIR": "-d"}.get(c.argument, "")
        cases.append('        %s) options="%s" dirs="%s" files="%s" stdin="%s" values="%s" argument=%s ;;'
                     % (c.name, options, dirs, files, stdin, values, argument))
    names = " ".join(c.name for c in commands)
    return """# bash completion for %(tool)s, made from its --help      -*- shell-script -*-
%(function)s()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "%(names)s --help --version" -- "$cur"))
        return
    fi
    local options= dirs= files= stdin= values= argument=
    case ${COMP_WORDS[1]} in
%(cases)s
    esac
    if [[ " $dirs " == *" $prev "* ]]; then
        compopt -o filenames
        COMPREPLY=($(compgen -d -- "$cur"))
    elif [[ " $files " == *" $prev "* ]]; then
        compopt -o filenames
        COMPREPLY=($(compgen -f -- "$cur"))
    elif [[ " $stdin " == *" $prev "* ]]; then
        COMPREPLY=($(compgen -W "-" -- "$cur"))
    elif [[ -n $argument && $cur != -* && " $values " != *" $prev "* ]]; then
        compopt -o filenames
        COMPREPLY=($(compgen $argument -- "$cur"))
    elif [[ " $values " != *" $prev "* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    fi
} &&
    complete -F %(function)s %(tool)s
""" % {"tool": tool, "function": function, "names": names, "cases": "\n".join(cases)}


def main(kind, program, output):
    if kind == "man":
        with open(output, "wb") as raw, gzip.GzipFile("", "wb", 9, raw, mtime=0) as f:
            f.write(man_page(program).encode())
    else:
        with open(output, "w") as f:
            f.write(completion(program))


if __name__ == "__main__":
    main(*sys.argv[1:])
