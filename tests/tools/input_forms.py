"""The forms a file of presses comes in, with what quorvane-keys makes of each: the same table on
Linux (bad_input_test.py) and Windows (windows_input_test.py), since the rule is one.

A byte-order mark at the very start says the form and is skipped: UTF-8 (Notepad's), UTF-16
little endian (PowerShell 5's `>`) and big endian. Anywhere else the same bytes are part of a
press.
"""

MESSAGE = r"^quorvane-keys: "
UNKNOWN_SUFFIX = r" names no button \(try --help\)$"
SUM = "2\n+\n3\n=\n"
SUM_SHOWN = "2\n2\n3\n5\n"


def utf16(text, order):
    return "\ufeff".encode("utf-16-" + order) + text.encode("utf-16-" + order)


# name, standard input, exit status, stderr pattern, standard output
FORMS = [
    ("UTF-8 with a byte-order mark", b"\xef\xbb\xbf" + SUM.encode(), 0, "", SUM_SHOWN),
    ("UTF-8 with a mark and CR LF", b"\xef\xbb\xbf" + SUM.replace("\n", "\r\n").encode(), 0, "",
     SUM_SHOWN),
    ("UTF-16LE with its mark, CR LF", utf16(SUM.replace("\n", "\r\n"), "le"), 0, "", SUM_SHOWN),
    ("UTF-16BE with its mark", utf16(SUM, "be"), 0, "", SUM_SHOWN),
    ("UTF-16LE beyond the first block", utf16("C/AC\n1\n" * 20000, "le"), 0, "",
     "\n1\n" * 20000),
    ("UTF-16LE, a character beyond U+FFFF", utf16("1\n\U0001F600\n", "le"), 2,
     MESSAGE + 'line 2: "\U0001F600"' + UNKNOWN_SUFFIX, "1\n"),
    ("UTF-16LE, a lone surrogate shown as escapes", utf16("1\n", "le") + b"\x00\xd8\n\x00", 2,
     r'line 2: "\\xed\\xa0\\x80"' + UNKNOWN_SUFFIX, "1\n"),
    ("UTF-16LE, an odd byte at the end", utf16("7\n", "le") + b"\xff", 2,
     r'line 2: "\\xff"' + UNKNOWN_SUFFIX, "7\n"),
    ("the mark alone", b"\xef\xbb\xbf", 0, "", ""),
    ("the start of a mark alone", b"\xef\xbb", 2, r'line 1: "\\xef\\xbb"' + UNKNOWN_SUFFIX, ""),
    ("a mark after the start is part of a press", b"2\n\xef\xbb\xbf3\n", 2,
     r'line 2: "\ufeff3"' + UNKNOWN_SUFFIX, "2\n"),
    ("no mark: bytes as they are", SUM.encode(), 0, "", SUM_SHOWN),
]
