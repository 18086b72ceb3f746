#!/usr/bin/env bash
# kavrel-replay's exit statuses for what is not a script's own fault:
#   exit_statuses.sh REPLAY WORK
# an empty --app-dir is refused (2), a script that fails to read is an
# unreadable one (2), an MS over its limit is an unreadable line (2), a line
# longer than any command needs is refused at once (2) and a reason shows
# the line's bytes whole, and a trace that cannot be written, to a full
# device or a closed pipe, ends the run with 1 and the reason.
set -uo pipefail
replay=$1
work=$2
rm -rf "$work" && mkdir -p "$work/app"
failures=0

# expect WHAT STATUS STDERR-PATTERN ACTUAL-STATUS STDERR-FILE
expect() {
  if [ "$4" != "$2" ] || ! grep -qE -e "$3" "$5"; then
    echo "FAIL: $1: status $4 (expected $2), standard error:"; cat "$5"
    failures=$((failures + 1))
  fi
}

(cd "$work" && "$replay" --app-dir "" < /dev/null > "$work/out" 2> "$work/err"); status=$?
expect "an empty --app-dir" 2 "--app-dir needs a folder" $status "$work/err"
[ -s "$work/out" ] && { echo "FAIL: an empty --app-dir ran the game"; failures=$((failures + 1)); }

"$replay" --app-dir "$work/app" < "$work" > "$work/out" 2> "$work/err"; status=$?
expect "a folder as the script" 2 "^line 1: the script cannot be read \(Is a directory\)$" $status "$work/err"

printf 'advance 10\nadvance 2147483648\ndump\n' | "$replay" --app-dir "$work/app" > "$work/out" 2> "$work/err"; status=$?
expect "advance past its limit" 2 "^line 2: advance: MS 2147483648 is above 2147483647$" $status "$work/err"

# A line that never ends: refused once it is longer than a line may be,
# without reading on (a run that kept it would say 'unknown command').
head -c 100000000 /dev/zero | "$replay" --app-dir "$work/app" > "$work/out" 2> "$work/err"; status=${PIPESTATUS[1]}
expect "a line that never ends" 2 "^line 1: the line is too long \(over 8192 bytes\)$" $status "$work/err"
{ printf 'dump\n'; head -c 9000 /dev/zero | tr '\0' x; } | "$replay" --app-dir "$work/app" > "$work/out" 2> "$work/err"
status=${PIPESTATUS[1]}
expect "a long line after a good one" 2 "^line 2: the line is too long \(over 8192 bytes\)$" $status "$work/err"
grep -q '"event":"dump"' "$work/out" || { echo "FAIL: the good line before a long one did not run"; failures=$((failures + 1)); }

# A NUL does not cut the reason short.
printf 'advance 1\0002\n' | "$replay" --app-dir "$work/app" > "$work/out" 2> "$work/err"; status=$?
expect "a NUL in a number" 2 "^line 1: advance: MS must be an unsigned decimal integer, not '1\\\\x002'$" $status "$work/err"

printf 'dump\n' | "$replay" --app-dir "$work/app" > /dev/full 2> "$work/err"; status=$?
expect "a full output" 1 "^cannot write the trace: No space left on device$" $status "$work/err"

# Far more than a pipe holds, so the driver is still writing when the
# reader has gone.
for i in $(seq 200); do echo dump; done > "$work/dumps.txt"
"$replay" --app-dir "$work/app" < "$work/dumps.txt" 2> "$work/err" | true; status=${PIPESTATUS[0]}
expect "a closed pipe" 1 "^cannot write the trace: Broken pipe$" $status "$work/err"

exit $((failures > 0))
