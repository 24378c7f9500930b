"""The texts of a catalog of po/, as the language checks of both windows read them."""

import re


def read_catalog(path):
    """{context: text} of a catalog's (or, with msgstr empty, the template's) entries, the first
    of a context that holds more than one; each also as "context/English"."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    entries = re.findall(r'^msgctxt "(.*)"\nmsgid "(.*)"\nmsgstr "(.*)"$', text, re.M)
    texts = {}
    for context, english, translation in entries:
        shown = (translation or english).replace('\\"', '"')
        texts.setdefault(context, shown)
        texts[f"{context}/{english}"] = shown
    return texts
