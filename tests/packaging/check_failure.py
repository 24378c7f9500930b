"""How a packaging check fails: a Failure raised anywhere in it ends the check with one line on
standard error that says why, and exit status 1."""

import sys


class Failure(Exception):
    pass


def run_check(check):
    """Runs check() and returns its exit status, or 1 where it raised a Failure, saying why."""
    try:
        return check()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
