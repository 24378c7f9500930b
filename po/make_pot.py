#!/usr/bin/env python3
"""Writes the catalogs' template, po/quorvane.pot, from the texts' sources.

    make_pot.py --texts QUORVANE_POT_TEXTS --desktop DESKTOP.in --metainfo METAINFO.in OUT.pot

The windows' texts come from the program quorvane-pot-texts (built from the layout table and
ui/model/window_texts.hpp); the desktop entry's and the AppStream record's from xgettext, with
its own rules for each kind of file. The template carries no date and no source lines, so it
changes only when a text does.
"""

import argparse
import os
import subprocess
import sys
import tempfile

HEADER = """\
# Translations of Quorvane, the desktop calculator.
# This file is distributed under the same license as the Quorvane package.
#
msgid ""
msgstr ""
"Project-Id-Version: quorvane\\n"
"Report-Msgid-Bugs-To: developers@quorvane.org\\n"
"Language: \\n"
"MIME-Version: 1.0\\n"
"Content-Type: text/plain; charset=UTF-8\\n"
"Content-Transfer-Encoding: 8bit\\n"

"""


def xgettext(source, *options):
    # xgettext chooses its rules by the file's name; the sources end in ".in".
    with tempfile.TemporaryDirectory() as work:
        name = os.path.join(work, os.path.basename(source)[: -len(".in")])
        with open(source, encoding="utf-8") as original, open(name, "w", encoding="utf-8") as f:
            f.write(original.read())
        result = subprocess.run(
            ["xgettext", "--omit-header", "--no-location", "--no-wrap", "--from-code=UTF-8",
             "--add-comments", *options, "-o", "-", name],
            capture_output=True, text=True, check=True)
        return result.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--texts", required=True)
    parser.add_argument("--desktop", required=True)
    parser.add_argument("--metainfo", required=True)
    parser.add_argument("out")
    args = parser.parse_args()
    windows = subprocess.run([args.texts], capture_output=True, text=True, check=True).stdout
    parts = [HEADER, windows, xgettext(args.desktop, "--language=Desktop"),
             xgettext(args.metainfo)]
    text = "".join(part.rstrip("\n") + "\n\n" for part in parts).rstrip("\n") + "\n"
    # The AppStream summary is the desktop entry's comment: one entry for both.
    merged = subprocess.run(["msguniq", "--no-wrap", "-o", args.out, "-"], input=text, text=True)
    return merged.returncode


if __name__ == "__main__":
    sys.exit(main())
