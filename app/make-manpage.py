#!/usr/bin/env python3
"""Turns the text of `kartolin --help` (standard input) into the manual page kartolin.1.

Usage: kartolin --help | make-manpage.py VERSION > kartolin.1

The help text has: usage lines ("Usage:" and "  or:"), description paragraphs, option lines
("  -x, --long=ARG  text", continued by deeper-indented lines), further paragraphs, and an
"Exit status:" list ("  N    text").
"""
import re
import sys


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return re.sub(r"^([.'])", r"\\&\1", text)


def bold_options(text):
    """Option names in bold and their argument in italics, as man pages write them."""
    def one(match):
        name, arg = match.group(1), match.group(2)
        out = "\\fB" + roff(name) + "\\fR"
        if arg:
            out += ("=" if arg.startswith("=") else " ") + "\\fI" + roff(arg.lstrip("= ")) + "\\fR"
        return out
    return re.sub(r"(--?[a-z][a-z-]*)(=[A-Z]+| [A-Z]+)?", one, text)


def main():
    version = sys.argv[1] if len(sys.argv) > 1 else ""
    lines = sys.stdin.read().splitlines()
    usage, description, options, after, exits = [], [], [], [], []
    section = "usage"
    paragraph = []
    for line in lines:
        if section == "usage":
            m = re.match(r"^(Usage:|  or:)\s+kartolin\s*(.*)$", line)
            if m:
                usage.append(m.group(2))
                continue
            section = "description"
        if re.match(r"^Exit status:", line):
            section = "exit"
            continue
        if section == "exit":
            m = re.match(r"^\s+(\d+)\s+(.*)$", line)
            if m:
                exits.append([m.group(1), m.group(2)])
            continue
        indent = len(line) - len(line.lstrip(" "))
        m = re.match(r"^\s{2,8}(-\S.*?)(?:\s{2,}(.*))?$", line)
        if m and section in ("description", "options"):
            section = "options"
            options.append([m.group(1), m.group(2) or ""])
            continue
        if section == "options" and indent > 8 and line.strip():
            options[-1][1] += " " + line.strip()
            continue
        if section == "options":
            section = "after"
        target = description if section == "description" else after
        if line.strip():
            paragraph.append(line.strip())
        elif paragraph:
            target.append(" ".join(paragraph))
            paragraph = []
    if paragraph:
        (description if section == "description" else after).append(" ".join(paragraph))

    out = []
    out.append('.TH KARTOLIN 1 "" "kartolin %s" "User Commands"' % roff(version))
    out.append(".SH NAME")
    out.append("kartolin \\- list directory trees to the printer, the screen or a file")
    out.append(".SH SYNOPSIS")
    for u in usage:
        out.append(".B kartolin")
        out.append(bold_options(u) if u else "")
        out.append(".br")
    out.append(".SH DESCRIPTION")
    for p in description:
        out.append(".PP")
        out.append(roff(p))
    out.append(".SH OPTIONS")
    for name, text in options:
        out.append(".TP")
        out.append(bold_options(name.strip()))
        out.append(roff(text.strip()))
    for p in after:
        out.append(".PP")
        out.append(roff(p))
    if exits:
        out.append(".SH EXIT STATUS")
        for code, text in exits:
            out.append(".TP")
            out.append(".B " + code)
            out.append(roff(text))
    out.append(".SH FILES")
    out.append(".TP")
    out.append(".I ~/.config/kartolin/Kartolin 3.0.ini")
    out.append("The stored settings (under \\fB$XDG_CONFIG_HOME\\fR when it is set).")
    out.append(".TP")
    out.append(".I ~/.local/share/applications/kartolin\\-sendto.desktop")
    out.append("The Send To entry that offers the program for folders in file managers.")
    out.append(".TP")
    out.append(".I share/kartolin/")
    out.append("Language files and the manual \\fIkartol40.html\\fR (\\fB$KARTOLIN_DATA_DIR\\fR names another folder).")
    out.append(".TP")
    out.append(".I $TMPDIR")
    out.append("A directory of more than 16,384 entries is sorted in runs that a file without a name "
               "holds there (\\fI/tmp\\fR when \\fB$TMPDIR\\fR is not set); without room there, "
               "in memory.")
    out.append(".SH SEE ALSO")
    out.append("The manual, opened with the Help button or F1 in the main window.")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
