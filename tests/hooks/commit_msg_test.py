#!/usr/bin/env python3
"""scripts/hooks/commit-msg against a table of messages: which it lets through, which it stops.

    commit_msg_test.py HOOK
"""

import os
import subprocess
import sys
import tempfile

# (what the case shows, the message as git hands it to the hook, whether the hook lets it pass)
CASES = [
    ("a subject alone", "Window: the display's menu closes on Escape\n", True),
    ("a subject and a body", "Engine: 0.1 + 0.2 shows 0.3\n\nWhy it matters.\n", True),
    ("72 characters", "x" * 72 + "\n", True),
    ("73 characters", "x" * 73 + "\n", False),
    ("72 letters that take two bytes each", "ä" * 72 + "\n", True),
    ("a body without the blank line", "Subject\nbody straight after\n", False),
    ("git's comment lines are not counted", "Subject\n# Please enter the message\n\nBody\n", True),
    ("a long line under git's scissors is not counted",
     "Subject\n\n# ------------------------ >8 ------------------------\n" + "y" * 90 + "\n", True),
    ("an empty message is left to git", "\n# only comments\n", True),
]


def main():
    hook = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "COMMIT_EDITMSG")
        # The committer's locale must not change what is counted.
        env = dict(os.environ, LC_ALL="C", LANG="C")
        for what, message, passes in CASES:
            with open(path, "w", encoding="utf-8") as f:
                f.write(message)
            result = subprocess.run(["bash", hook, path], cwd=work, env=env,
                                    capture_output=True, text=True)
            if (result.returncode == 0) != passes:
                failures.append(f"{what}: status {result.returncode}, expected "
                                f"{'0' if passes else 'non-zero'} {result.stderr.strip()}")
            elif not passes and not result.stderr.strip():
                failures.append(f"{what}: stopped without saying why")
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    print(f"{len(CASES) - len(failures)} of {len(CASES)} messages judged as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
