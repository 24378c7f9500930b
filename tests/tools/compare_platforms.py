#!/usr/bin/env python3
"""The Linux and the Windows builds must give the same results, to the last bit.

1. One stream of presses goes to both quorvane-keys on standard input: every whole angle from 0
   to 3600 through Sin, Cos and Tan, then random sequences weighted toward the functions and
   x^y, each after a C/AC; their displays must be the same text.
2. quorvane-elementary-dump prints the bits of every elementary function for a seeded stream of
   arguments; both builds' lines must be the same.

The Linux programs are built here from the same sources (an optimised build of those two
programs alone, kept in --linux-build so a second run only rebuilds what changed); the Windows
ones run under Wine. Prints what differs; exit status 1 if anything does.
"""

import argparse
import random
import subprocess
import sys

DIGITS = [str(d) for d in range(10)]
PRESSES = (
    DIGITS * 6
    + [".", "+/-", "Backspace"] * 2
    + ["+", "-", "x", "/", "=", "%"]
    + ["x^y"] * 4
    + ["Sin", "Cos", "Tan"] * 4
    + ["Sqrt", "Sqr", "x^3", "!", "1/x", "M+", "M-", "MR", "cmdShowHex", "C/AC"]
)


def sequences(random_count, seed):
    out = []
    for angle in range(3601):
        for function in ("Sin", "Cos", "Tan"):
            out.append(["C/AC"] + list(str(angle)) + [function])
    rng = random.Random(seed)
    for _ in range(random_count):
        length = rng.randint(2, 14)
        presses = ["C/AC"] + [rng.choice(PRESSES) for _ in range(length)]
        if not any(p in ("Sin", "Cos", "Tan", "x^y") for p in presses):
            presses.insert(rng.randint(1, len(presses)), rng.choice(["Sin", "Cos", "Tan", "x^y"]))
        out.append(presses)
    return out


def run(command, stdin_text):
    result = subprocess.run(command, input=stdin_text, capture_output=True, text=True,
                            timeout=900, check=False)
    if result.returncode != 0:
        sys.exit(f"{command[0]} exited with status {result.returncode}: {result.stderr[-2000:]}")
    return result.stdout.replace("\r\n", "\n").split("\n")


def build_linux(cmake, source, build):
    configure = [cmake, "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                 "-DQUORVANE_BUILD_GUI=OFF", "-DBUILD_TESTING=ON", "-DQUORVANE_WERROR=OFF"]
    targets = ["quorvane-keys", "quorvane-elementary-dump"]
    for step in (configure, [cmake, "--build", build, "--target", *targets]):
        done = subprocess.run(step, capture_output=True, text=True, check=False)
        if done.returncode != 0:
            sys.exit(f"building the Linux programs failed:\n{done.stdout}\n{done.stderr}")
    return f"{build}/tools/quorvane-keys", f"{build}/tests/engine/quorvane-elementary-dump"


FUNCTIONS = ["x", "sin", "cos", "tan", "atan", "b", "y", "b^y"]


def compare_dumps(linux_dump, wine, windows_dump, count, seed):
    arguments = [str(count), str(seed)]
    linux = run([linux_dump, *arguments], "")
    windows = run([wine, windows_dump, *arguments], "")
    if len(linux) < count or len(windows) < count:
        sys.exit(f"short output: {len(linux)} and {len(windows)} lines for {count} arguments")
    differences = 0
    for a, b in zip(linux[:count], windows[:count]):
        if a != b:
            differences += 1
            if differences <= 20:
                fields = [f"{name} {x} vs {y}" for name, x, y in zip(FUNCTIONS, a.split(), b.split())
                          if x != y]
                print(f"DIFFERENT at x {a.split()[0]}, b {a.split()[5]}, y {a.split()[6]}: "
                      + ", ".join(fields))
    print(f"{count} arguments of each elementary function: {differences} differ")
    return differences


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True, help="the command that runs a Windows program")
    parser.add_argument("--windows-keys", required=True)
    parser.add_argument("--windows-dump", required=True)
    parser.add_argument("--arguments", type=int, default=200000)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--source", required=True)
    parser.add_argument("--linux-build", required=True)
    parser.add_argument("--random", type=int, default=20000)
    parser.add_argument("--seed", type=int, default=19)
    args = parser.parse_args()

    linux_keys, linux_dump = build_linux(args.cmake, args.source, args.linux_build)
    stream = sequences(args.random, args.seed)
    text = "".join(p + "\n" for presses in stream for p in presses)
    linux = run([linux_keys], text)
    windows = run([args.wine, args.windows_keys], text)
    presses = sum(len(s) for s in stream)
    if len(linux) < presses or len(windows) < presses:
        sys.exit(f"short output: {len(linux)} and {len(windows)} lines for {presses} presses")

    differences, line = 0, 0
    for presses_of in stream:
        a = linux[line:line + len(presses_of)]
        b = windows[line:line + len(presses_of)]
        line += len(presses_of)
        if a != b:
            differences += 1
            if differences <= 20:
                print(f"DIFFERENT {' '.join(presses_of)}\n  Linux:   {' | '.join(a)}\n"
                      f"  Windows: {' | '.join(b)}")
    print(f"{len(stream)} sequences ({presses} presses): {differences} differ")
    differences += compare_dumps(linux_dump, args.wine, args.windows_dump, args.arguments,
                                 args.seed)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
