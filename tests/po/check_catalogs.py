#!/usr/bin/env python3
"""Checks the catalogs in po/ against the texts of the program.

    check_catalogs.py --po-dir po --make-pot "python3 po/make_pot.py --texts ..." --work DIR

- po/quorvane.pot is what po/make_pot.py makes from the sources now: a text added, changed or
  removed in the layout table, ui/model/window_texts.hpp, the desktop entry or the AppStream
  record without `cmake --build --preset dev --target update-pot` fails here;
- every catalog of po/LINGUAS holds every text of the template translated, none fuzzy and none
  obsolete, and nothing the template does not have (msgmerge would make it obsolete);
- msgfmt --check finds nothing wrong in it (format, header, the desktop entry's keyword lists
  ending in ";"), and its translations keep the named variables of the no-display message.
"""

import argparse
import os
import re
import shlex
import subprocess
import sys


def run(*cmd, **kwargs):
    return subprocess.run(cmd, capture_output=True, text=True, **kwargs)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--po-dir", required=True)
    parser.add_argument("--make-pot", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    failures = []
    pot = os.path.join(args.po_dir, "quorvane.pot")

    fresh = os.path.join(args.work, "quorvane.pot")
    made = run(*shlex.split(args.make_pot), fresh)
    if made.returncode != 0:
        failures.append(f"make_pot.py failed: {made.stderr}")
    else:
        with open(pot, encoding="utf-8") as a, open(fresh, encoding="utf-8") as b:
            if a.read() != b.read():
                diff = run("diff", "-u", pot, fresh).stdout
                failures.append("po/quorvane.pot is not what the sources give; run the target "
                                f"update-pot and translate what it adds:\n{diff}")

    with open(os.path.join(args.po_dir, "LINGUAS"), encoding="utf-8") as f:
        languages = [w for line in f if not line.startswith("#") for w in line.split()]
    if len(languages) < 8:
        failures.append(f"po/LINGUAS names {languages}")
    for language in languages:
        catalog = os.path.join(args.po_dir, language + ".po")
        with open(catalog, encoding="utf-8") as f:
            text = f.read()
        if re.search(r"^#~", text, re.M):
            failures.append(f"{language}.po: obsolete entries (#~); remove them")
        if not re.search(rf'^"Language: {re.escape(language)}\\n"$', text, re.M):
            failures.append(f"{language}.po: its header does not say Language: {language}")
        merged = os.path.join(args.work, language + ".po")
        result = run("msgmerge", "--quiet", "--no-fuzzy-matching", "--no-wrap", "-o", merged,
                     catalog, fresh if made.returncode == 0 else pot)
        if result.returncode != 0:
            failures.append(f"{language}.po: msgmerge: {result.stderr}")
            continue
        with open(merged, encoding="utf-8") as f:
            if re.search(r"^#~", f.read(), re.M):
                failures.append(f"{language}.po: holds texts the program no longer has")
        for path, what in ((catalog, "as it is"), (merged, "against the sources' texts")):
            stats = run("msgfmt", "--check", "--statistics", "-o", os.devnull, path)
            said = stats.stderr.strip()
            if stats.returncode != 0 or "fuzzy" in said or "untranslated" in said:
                failures.append(f"{language}.po {what}: {said}")
        message = re.search(r'^msgctxt "main"\nmsgid ".*"\nmsgstr "(.*)"$', text, re.M)
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            if message is None or not re.search(rf"(?<![A-Z_]){name}\b", message.group(1)):
                failures.append(f"{language}.po: the no-display message lost {name}")

    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    if not failures:
        print(f"{len(languages)} catalogs complete: {' '.join(languages)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
