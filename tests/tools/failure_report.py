"""How a check of quorvane-keys.exe that runs every case ends: each failure on a line of its own,
then one line for the whole."""


def report(what, failures):
    """Prints each failure ("FAIL: ..."), then "WHAT: passed" or "WHAT: N failed", and returns the
    exit status: 1 where any case failed."""
    for failure in failures:
        print("FAIL:", failure)
    print(f"{what}:", f"{len(failures)} failed" if failures else "passed")
    return 1 if failures else 0
