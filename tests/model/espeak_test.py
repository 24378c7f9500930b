#!/usr/bin/env python3
"""What a listener hears of the display: its spoken forms, handed to espeak-ng.

    espeak_test.py QUORVANE_SPOKEN_FORMS PO_DIR [--table]

For a table of displays (integers, decimals, negatives, exponents of both signs, hexadecimal,
every message, the empty display) the spoken form in English and in German (po/de.po's words)
goes to `espeak-ng -q -x`, and its phonemes must carry what was written: the point as its word,
each digit after the point on its own (no "twenty-five" for ".25", no "dot"), the minus sign, the
exponent's digits. --table prints display, text and phonemes for both languages.
Skipped (exit 77) where espeak-ng or its German voice is missing.
"""

import re
import shutil
import subprocess
import sys

# (display, the button that showed it)
DISPLAYS = [
    ("", "cmdCac"),
    ("0", "cmdZero"),
    ("5", "cmdEqual"),
    ("125", "cmdFive"),
    ("9.", "cmdDot"),
    ("0.5", "cmdFive"),
    ("1.5", "cmdFive"),
    ("1.25", "cmdFive"),
    ("0.333333333333333", "cmdEqual"),
    ("1.4142135623731", "cmdSqrt"),
    ("-3", "cmdPlusminus"),
    ("-0.5", "cmdPlusminus"),
    ("-", "cmdBackspace"),
    ("1E+15", "cmdXpow3"),
    ("1.5E-05", "cmdEqual"),
    ("7.257415615308E+306", "cmdEqual"),
    ("-1.79769313486231E+308", "cmdPlusminus"),
    ("FF", "cmdShowHex"),
    ("10", "cmdShowHex"),
    ("7FFFFFFFFFFFFFFF", "cmdShowHex"),
    ("ABCDEF", "cmdShowHex"),
    ("A", "cmdShowHex"),
    ("Overflow Error!", "cmdFactorial"),
    ("Overflow error!", "cmdEqual"),
    ("Division by zero!", "cmdEqual"),
]

MESSAGES = {"Overflow Error!", "Overflow error!", "Division by zero!"}


def catalog_words(po_path):
    """The catalog's translations as CONTEXT|ENGLISH=TRANSLATION (one line per string)."""
    words, context, english = [], None, None
    with open(po_path, encoding="utf-8") as po:
        for line in po:
            m = re.match(r'^(msgctxt|msgid|msgstr) "(.*)"$', line.strip())
            if not m:
                continue
            kind, text = m.group(1), m.group(2).replace('\\"', '"').replace("\\\\", "\\")
            if kind == "msgctxt":
                context = text
            elif kind == "msgid":
                english = text
            elif context is not None:
                if text:
                    words.append(f"{context}|{english}={text}")
                context = None
    return words


def spoken_forms(program, words):
    lines = "".join(f"{display}\t{button}\n" for display, button in DISPLAYS)
    out = subprocess.run([program, *words], input=lines, capture_output=True, text=True,
                         check=True).stdout
    return out.splitlines()


def phonemes(text, voice):
    out = subprocess.run(["espeak-ng", "-q", "-x", "-v", voice, text], capture_output=True,
                         text=True, check=True).stdout
    return " ".join(out.split())  # a pause (a comma) starts a line of its own


def bare(phoneme_text):
    """Phonemes without stress marks, pauses and blanks, so that parts can be found in a whole."""
    return re.sub(r"[',_\s]", "", phoneme_text)


def in_order(parts, whole):
    """Whether each of `parts` is in `whole`, one after the other."""
    at = 0
    for part in parts:
        found = whole.find(part, at)
        if found < 0:
            return False
        at = found + len(part)
    return True


def check(display, button, text, heard, voice, word, failures):
    """The phonemes `heard` of `text` carry the display's signs and digits."""
    said = bare(heard)
    fail = lambda why: failures.append(f"{voice} {display!r}: {why}; text {text!r}, heard {heard}")
    if display in MESSAGES:
        # In the catalog's words: German is not heard as the English message read by German rules.
        if not said or (voice != "en" and said == bare(phonemes(display, voice))):
            fail("the message is not heard in the language's words")
        return
    if display == "":
        if said != bare(phonemes(word["empty"], voice)):
            fail("the empty display is not its word")
        return
    if button == "cmdShowHex":
        # Each digit on its own, each letter as its name (heard alone, as its own sentence), and
        # as many as there are.
        digits = [bare(phonemes(c + ".", voice)) for c in display]
        if said != "".join(digits):
            fail("the hexadecimal digits are not heard one by one")
        return
    number = re.fullmatch(r"(-?)(\d*)(\.?)(\d*)(?:E([+-])(\d+))?", display)
    sign, whole, point, fraction, exponent_sign, exponent = number.groups()
    expected = []
    if sign:
        expected.append(bare(phonemes(word["minus"], voice)))
    if whole:
        expected.append(bare(phonemes(whole, voice)))
    if point:
        expected.append(bare(phonemes(word["point"], voice)))
        expected.extend(bare(phonemes(d, voice)) for d in fraction)
    if exponent:
        if exponent_sign == "-":
            expected.append(bare(phonemes(word["minus"], voice)))
        expected.append(bare(phonemes(str(int(exponent)), voice)))
    if not in_order(expected, said):
        fail("the signs and digits are not all heard, in order")
    if voice == "en" and "d0t" in said:
        fail('a point is heard as "dot"')
    if len(fraction) > 1 and bare(phonemes(fraction.lstrip("0") or "0", voice)) in said and \
            len(fraction.lstrip("0")) > 1:
        fail("the digits after the point are heard as one number")


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, po_dir = sys.argv[1], sys.argv[2]
    table = "--table" in sys.argv[3:]
    if shutil.which("espeak-ng") is None:
        print("SKIP: espeak-ng is not installed (scripts/install-deps --test)")
        return 77
    voices = subprocess.run(["espeak-ng", "--voices=de"], capture_output=True, text=True).stdout
    if len(voices.splitlines()) < 2:
        print("SKIP: espeak-ng has no German voice")
        return 77
    german = catalog_words(f"{po_dir}/de.po")
    languages = {
        "en": (spoken_forms(program, []),
               {"point": "point", "minus": "minus", "empty": "empty"}),
        "de": (spoken_forms(program, german),
               {key: next(w.split("=", 1)[1] for w in german
                          if w.startswith(f"announcement|{key}="))
                for key in ("point", "minus", "empty")}),
    }
    failures = []
    rows = []
    for i, (display, button) in enumerate(DISPLAYS):
        row = [display]
        for voice, (texts, word) in languages.items():
            heard = phonemes(texts[i], voice)
            check(display, button, texts[i], heard, voice, word, failures)
            row += [texts[i], heard]
        rows.append(row)
    if table:
        print("| display | en text | en phonemes | de text | de phonemes |")
        print("|---|---|---|---|---|")
        for row in rows:
            print("| " + " | ".join(f"`{cell}`" if cell else "(empty)" for cell in row) + " |")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(DISPLAYS)} displays in 2 languages, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
