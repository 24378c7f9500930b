#!/usr/bin/env bash
# quorvane-keys as scripts and bug reports use it: presses by caption or control name, one
# display line per press, standard input, and a clear error for a press that names no button.
set -u
keys=$1
failures=0
passes=0

# check NAME EXPECTED_STATUS EXPECTED_STDOUT STDERR_PATTERN -- COMMAND...
# The expected output is compared byte for byte, trailing newlines included; an empty
# STDERR_PATTERN means nothing may be written to standard error.
check() {
    local name=$1 want_status=$2 want_out=$3 want_err=$4
    shift 5
    local out err status
    err=$(mktemp)
    out=$("$@" 2>"$err"; printf 'status:%d' $?)
    status=${out##*status:}
    out=${out%status:*}
    local err_ok=1
    if [[ -z "$want_err" ]]; then
        [[ -s "$err" ]] && err_ok=0
    else
        grep -qE -- "$want_err" "$err" || err_ok=0
    fi
    if [[ $status -ne $want_status || "$out" != "$want_out" || $err_ok -eq 0 ]]; then
        echo "FAIL: $name"
        echo "  status $status (want $want_status)"
        echo "  stdout: $(printf '%q' "$out")"
        echo "  want:   $(printf '%q' "$want_out")"
        echo "  stderr: $(cat "$err")"
        failures=$((failures + 1))
    else
        passes=$((passes + 1))
    fi
    rm -f "$err"
}

lines() { printf '%s\n' "$@"; }

check "one line per press" 0 "$(lines 2 2 3 5 4 20)"$'\n' '' -- "$keys" 2 + 3 x 4 =
check "repeated equals" 0 "$(lines 2 2 3 5 10 20)"$'\n' '' -- "$keys" 2 + 3 = = =
check "caption with a blank, control name" 0 "$(lines 2 25 255 FF 'Division by zero!')"$'\n' '' \
    -- "$keys" 2 5 5 "Show Hex" cmdOnebyx
check "a failure prints its message, not its input" 0 \
    "$(lines 1 12 123 1239 12390 123904 1E400 'Overflow error!' 'Overflow Error!')"$'\n' '' \
    -- "$keys" 1 2 3 9 0 4 "Show Hex" 1/x Tan
check "an empty display prints an empty line" 0 $'1\n\n' '' -- "$keys" 1 Backspace
check "the display is cut at 25" 0 "$(printf '1%.0s' {1..25})"$'\n' '' \
    -- bash -c "\"$keys\" \$(printf '1 %.0s' {1..26}) | tail -n 1"
check "unknown press: nothing is pressed" 2 "" 'Sqrt2' -- "$keys" 1 + Sqrt2
check "button names are exact" 2 "" '"sin"' -- "$keys" sin
check "help" 0 "" '' -- bash -c "\"$keys\" --help | grep -q '^usage: quorvane-keys' && \"$keys\" --help | grep -q 'Show Hex'"
check "standard input, blank lines skipped" 0 "$(lines 9 9 1 16 4 13)"$'\n' '' \
    -- bash -c "printf '9\n+\n\n1\n6\n  Sqrt \r\n=\n' | \"$keys\""
check "standard input, tabs around a press trimmed" 0 "$(lines 2 25 19)"$'\n' '' \
    -- bash -c "printf '\t2\n5\t\n \t Show Hex\t \n' | \"$keys\""
check "standard input stops at an unknown press" 2 $'7\n7\n' '^quorvane-keys: line 3: "nope" names no button' \
    -- bash -c "printf '7\n+\nnope\n8\n' | \"$keys\""
check "the longest control names from standard input" 0 \
    "$("$keys" 1 2 cmdBackspace cmdFactorial cmdPlusminus cmdMemrecall)"$'\n' '' \
    -- bash -c "printf '1\n2\ncmdBackspace\ncmdFactorial\n  cmdPlusminus\ncmdMemrecall \t' | \"$keys\""
check "empty standard input" 0 "" '' -- bash -c "\"$keys\" </dev/null"

# Characters beyond ASCII are what they are, on Windows too (which would otherwise read its
# arguments in the ANSI code page, fullwidth letters and signs as their ASCII look-alikes).
check "a fullwidth x names no button" 2 "" '^quorvane-keys: "ｘ" names no button \(try --help\)$' \
    -- "$keys" 7 ｘ 3 =
check "fullwidth digits and signs name no button" 2 "" '^quorvane-keys: "７" names no button' \
    -- "$keys" ７ ＋ ８ ＝
check "a root sign is quoted as typed" 2 "" '^quorvane-keys: "1√" names no button' \
    -- "$keys" 2 1√

echo "quorvane-keys: $passes passed, $failures failed"
[[ $failures -eq 0 ]]
