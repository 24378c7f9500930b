#!/usr/bin/env python3
"""quorvane-keys.exe under Wine on the forms a file of presses comes in (input_forms.py, the table
the Linux build is checked on too), and on a pipe whose reader has gone, named as a broken pipe.

usage: windows_input_test.py WINE_RUN QUORVANE_KEYS_EXE
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from failure_report import report  # noqa: E402
from input_forms import FORMS, MESSAGE  # noqa: E402


def run(command, stdin=b"", stdout=subprocess.PIPE):
    result = subprocess.run(command, input=stdin, stdout=stdout, stderr=subprocess.PIPE,
                            timeout=60, env=dict(os.environ, LC_ALL="C.UTF-8"))
    return result.returncode, result.stdout or b"", result.stderr.decode("utf-8", "replace")


def main():
    wine_run, keys = sys.argv[1], sys.argv[2]
    failures = []
    for name, stdin, want_status, want_err, want_out in FORMS:
        status, out, err = run([wine_run, keys], stdin)
        shown = out.decode("utf-8", "replace")
        if status != want_status or shown != want_out or \
                (re.search(want_err, err.rstrip("\n")) is None if want_err else err):
            failures.append(f"{name}: status {status}, stdout {shown[:80]!r}, stderr {err!r}")

    # A pipe nobody reads: Windows says ERROR_NO_DATA, Wine ERROR_PIPE_NOT_CONNECTED, and the C
    # runtime makes "Invalid argument" of both; the message says what happened.
    reader, writer = os.pipe()
    os.close(reader)
    try:
        status, _, err = run([wine_run, keys, "1", "2", "3"], stdout=writer)
    finally:
        os.close(writer)
    if status != 1 or not re.search(MESSAGE + "write error: Broken pipe$", err.rstrip("\n")):
        failures.append(f"broken pipe: status {status}, stderr {err!r}")

    return report("quorvane-keys.exe input forms", failures)


if __name__ == "__main__":
    sys.exit(main())
