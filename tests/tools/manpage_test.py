#!/usr/bin/env python3
"""The manual page of quorvane-keys says what `quorvane-keys --help` says.

    manpage_test.py QUORVANE_KEYS MANPAGE

The page is rendered with man (warnings are failures) and compared with blanks folded: every
paragraph of the help, and every line under its "options:" and "exit status:" headings, must
appear in it word for word; the usage line in the synopsis, the example under EXAMPLES.
"""

import os
import re
import subprocess
import sys

KEYS, MANPAGE = sys.argv[1], sys.argv[2]


def folded(text):
    return " ".join(text.split())


def render(path):
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    result = subprocess.run(["man", "--warnings", "-E", "ascii", "-l", path], env=env,
                            capture_output=True, text=True, check=True)
    if result.stderr:
        raise SystemExit(f"FAIL: man warns about {path}:\n{result.stderr}")
    return re.sub(r".\x08", "", result.stdout)  # bold and underline by overstriking


def sections(page):
    """The rendered page's sections by heading: NAME, SYNOPSIS, ..."""
    found = {}
    heading = None
    for line in page.splitlines():
        if re.match(r"^[A-Z][A-Z ]+$", line):
            heading = line
            found[heading] = ""
        elif heading:
            found[heading] += line + "\n"
    return {name: folded(text) for name, text in found.items()}


def expectations(help_text):
    """(section or None for anywhere, text) pairs the page must hold."""
    wanted = []
    for paragraph in help_text.strip("\n").split("\n\n"):
        lines = paragraph.splitlines()
        if lines[0].startswith("usage: "):
            wanted.append(("SYNOPSIS", lines[0].removeprefix("usage: ")))
        elif lines[0].startswith("example: "):
            wanted.append(("EXAMPLES", "$ " + lines[0].removeprefix("example: ")))
        elif lines[0] in ("options:", "exit status:"):
            heading = {"options:": "OPTIONS", "exit status:": "EXIT STATUS"}[lines[0]]
            wanted += [(heading, line) for line in lines[1:]]
        else:
            wanted.append((None, paragraph))
    return wanted


def main():
    help_text = subprocess.run([KEYS, "--help"], capture_output=True, text=True, check=True).stdout
    page = render(MANPAGE)
    by_section = sections(page)
    whole = folded(page)
    missing = []
    for section, text in expectations(help_text):
        where = by_section.get(section, "") if section else whole
        if folded(text) not in where:
            missing.append(f"{section or 'the page'} lacks: {folded(text)}")
    version = subprocess.run([KEYS, "--version"], capture_output=True, text=True, check=True).stdout
    if folded(version).split()[-1] not in folded(page.splitlines()[-1]):
        missing.append(f"the page's footer does not carry the version of {version.strip()!r}")
    for line in missing:
        print(f"FAIL: {line}")
    print(f"{MANPAGE}: {'differs from' if missing else 'agrees with'} --help")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
