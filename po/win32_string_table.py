#!/usr/bin/env python3
"""Writes the Windows program's texts as string tables, one per language, from the catalogs.

    win32_string_table.py --po-dir po --rc OUT.rc --header OUT.hpp

Each text of the windows (an entry of po/quorvane.pot with a context: a control's spoken name,
the menu's Copy, ...) gets a string id, in the template's order; the header maps its context and
English to that id (ui/win32/translated.cpp looks texts up by it). The resource script holds the English
texts (Windows' last resort) and the tables of each catalog in po/LINGUAS, under the languages
Windows knows it by (windows_languages), so LoadString gives each user the table of their own UI
language, in whichever region of it.
"""

import argparse
import ast
import os
import re
import sys

FIRST_ID = 20000

# Catalog name: Windows' primary language (winnt.h's LANG_*) and, for a catalog of one region,
# its sublanguage (SUBLANG_*).
WINDOWS_LANGUAGES = {
    "ar": (0x01, None), "de": (0x07, None), "es": (0x0A, None), "fr": (0x0C, None),
    "he": (0x0D, None), "it": (0x10, None), "ja": (0x11, None), "ko": (0x12, None),
    "nl": (0x13, None), "pl": (0x15, None), "pt_BR": (0x16, 0x01), "pt": (0x16, None),
    "ru": (0x19, None), "sv": (0x1D, None), "tr": (0x1F, None), "uk": (0x22, None),
    "zh_CN": (0x04, 0x02), "zh_TW": (0x04, 0x01),
}
SUBLANG_NEUTRAL = 0x00

# Other regions that take a region's catalog: Singapore writes Simplified Chinese as the PRC does.
# A Chinese catalog is never the language's neutral table: Windows' neutral Chinese (0x0004) is
# zh-Hans, and the loader would give it to Taiwan, Hong Kong and Macao, which write Traditional
# Chinese; there English is the better fallback until a zh_TW catalog exists.
ALSO_FOR = {"zh_CN": [0x04]}  # SUBLANG_CHINESE_SINGAPORE
NO_NEUTRAL = {0x04}


def windows_languages(language, languages):
    """The (primary, sublanguage) pairs a catalog's table is written under. A catalog without a
    region is the language's neutral table, which LoadString finds for every region of it (de-AT,
    es-MX); one of a region serves its region and, where the language has no catalog of its own
    and shares one script, all the others too (pt_BR for pt-PT)."""
    primary, sub = WINDOWS_LANGUAGES[language]
    if sub is None:
        return [(primary, SUBLANG_NEUTRAL)]
    pairs = [(primary, sub)] + [(primary, other) for other in ALSO_FOR.get(language, [])]
    has_own = any(WINDOWS_LANGUAGES.get(other, (None, 0)) == (primary, None)
                  for other in languages)
    if not has_own and primary not in NO_NEUTRAL:
        pairs.append((primary, SUBLANG_NEUTRAL))
    return pairs


ENTRY = re.compile(r"^(msgctxt|msgid|msgstr)\s+(\".*\")\s*$|^(\".*\")\s*$")


def read_po(path):
    """The entries of a catalog as {(context, msgid): msgstr}, obsolete and fuzzy ones left out."""
    entries, current, field, fuzzy = {}, {}, None, False

    def finish():
        if "msgid" in current and current["msgid"] and not fuzzy:
            entries[(current.get("msgctxt"), current["msgid"])] = current.get("msgstr", "")

    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip():
                finish()
                current, field, fuzzy = {}, None, False
                continue
            if line.startswith("#,") and "fuzzy" in line:
                fuzzy = True
            if line.startswith("#"):
                continue
            m = ENTRY.match(line)
            if m is None:
                raise SystemExit(f"{path}: cannot read {line!r}")
            if m.group(1):
                if m.group(1) == "msgctxt" and "msgid" in current:
                    finish()
                    current, fuzzy = {}, False
                field = m.group(1)
                current[field] = ast.literal_eval(m.group(2))
            else:
                current[field] += ast.literal_eval(m.group(3))
    finish()
    return entries


def rc_string(text):
    """A wide string literal for windres: quotes doubled, everything outside ASCII escaped."""
    out = []
    for ch in text:
        if ch == '"':
            out.append('""')
        elif 0x20 <= ord(ch) < 0x7F and ch != "\\":
            out.append(ch)
        else:
            units = ch.encode("utf-16-le")
            for i in range(0, len(units), 2):
                out.append("\\x%04x" % int.from_bytes(units[i:i + 2], "little"))
    return 'L"' + "".join(out) + '"'


def c_string(text):
    """A C++ string literal of UTF-8 text, everything outside printable ASCII escaped."""
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= byte < 0x7F and ch != "?":
            out.append(ch)
        else:
            out.append('\\%03o' % byte)
    return '"' + "".join(out) + '"'


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--po-dir", required=True)
    parser.add_argument("--rc", required=True)
    parser.add_argument("--header", required=True)
    args = parser.parse_args()

    template = read_po(os.path.join(args.po_dir, "quorvane.pot"))
    texts = [(context, english) for context, english in template if context is not None]
    with open(os.path.join(args.po_dir, "LINGUAS"), encoding="utf-8") as f:
        languages = [w for line in f if not line.startswith("#") for w in line.split()]

    # English as English, not as language-neutral: Windows looks for a neutral table before the
    # user's language, and for English after it.
    tables = [("0x09, 0x01", "English, where Windows has no table for the user's language",
               {key: key[1] for key in texts})]
    for language in languages:
        if language not in WINDOWS_LANGUAGES:
            raise SystemExit(f"{language}: add its Windows language to {sys.argv[0]}")
        catalog = read_po(os.path.join(args.po_dir, language + ".po"))
        # An untranslated text is left out: Windows then falls back to the English one.
        strings = {key: catalog[key] for key in texts if catalog.get(key)}
        for primary, sub in windows_languages(language, languages):
            tables.append((f"0x{primary:02X}, 0x{sub:02X}", language, strings))

    rc = ["// Generated by po/win32_string_table.py from po/*.po; edit the catalogs instead.", ""]
    for language, comment, strings in tables:
        rc += [f"// {comment}", f"LANGUAGE {language}", "STRINGTABLE", "BEGIN"]
        rc += [f"  {FIRST_ID + i}, {rc_string(strings[key])}"
               for i, key in enumerate(texts) if key in strings]
        rc += ["END", ""]
    header = [
        "// Generated by po/win32_string_table.py from po/quorvane.pot; edit the catalogs instead.",
        "#pragma once", "", "#include <array>", "#include <string_view>", "",
        "namespace quorvane::ui::win32 {", "",
        "// The string id of each text of the window, by its context and English in the catalogs.",
        "struct TextId {", "    std::string_view context;", "    std::string_view english;",
        "    unsigned id;", "};", "",
        f"inline constexpr std::array<TextId, {len(texts)}> kTextIds{{{{",
    ]
    header += [f"    {{{c_string(context)}, {c_string(english)}, {FIRST_ID + i}}},"
               for i, (context, english) in enumerate(texts)]
    header += ["}};", "", "} // namespace quorvane::ui::win32", ""]
    for path, lines in ((args.rc, rc), (args.header, header)):
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
