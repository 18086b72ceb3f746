#!/usr/bin/env bash
# The game's command line: --help and --version answer on standard output
# with status 0; a script for --play that cannot be read or holds a line
# that cannot be read, a recording that cannot be written, or options that
# make no sense end it with status 2 and one reason on standard error, all
# before any window (there is no display here, which would be status 1).
#   options.sh KAVREL WORK
set -uo pipefail
game=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run ARGS...: status in $status, streams in $work/out and $work/err
run() { "$game" "$@" > "$work/out" 2> "$work/err"; status=$?; }

run --help
[ $status = 0 ] || fail "--help: status $status"
for option in "--record FILE" "--play FILE" "--speed X|max" "--help" "--version"; do
  grep -qF -e "$option" "$work/out" || fail "--help does not name $option"
done
[ -s "$work/err" ] && fail "--help wrote to standard error: $(cat "$work/err")"

run --version
[ $status = 0 ] || fail "--version: status $status"
grep -qE '^kavrel [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" || fail "--version printed: $(cat "$work/out")"

# expect WHAT STANDARD-ERROR ARGS...
expect() {
  local what=$1 message=$2
  shift 2
  run "$@"
  if [ $status != 2 ] || [ "$(cat "$work/err")" != "$message" ]; then
    fail "$what: status $status (expected 2), standard error: $(cat "$work/err") (expected: $message)"
  fi
  [ -s "$work/out" ] && fail "$what wrote to standard output"
}

printf 'advance 10\nclick\n\n# fine so far\nbogus 1\n' > "$work/bad.txt"
expect "an unreadable line" "kavrel: $work/bad.txt: line 5: unknown command 'bogus'" --play "$work/bad.txt"
printf 'advance 10\nadvance 2147483648\n' > "$work/over.txt"
expect "a number over its limit" "kavrel: $work/over.txt: line 2: advance: MS 2147483648 is above 2147483647" \
  --play "$work/over.txt" --speed max
# A line that never ends is refused at once (held to 2 GB, a game that kept
# it would fail to allocate instead).
(ulimit -v 2000000; exec "$game" --play /dev/zero > "$work/out" 2> "$work/err"); status=$?
[ $status = 2 ] && [ "$(cat "$work/err")" = "kavrel: /dev/zero: line 1: the line is too long (over 8192 bytes)" ] ||
  fail "a line that never ends: status $status, standard error: $(head -c 300 "$work/err")"
printf 'advance 1\0002\n' > "$work/nul.txt"
expect "a NUL in a number" "kavrel: $work/nul.txt: line 1: advance: MS must be an unsigned decimal integer, not '1\\x002'" \
  --play "$work/nul.txt"
expect "a missing script" \
  "kavrel: $work/none.txt: line 1: the script cannot be read (No such file or directory)" --play "$work/none.txt"
expect "a folder as the script" "kavrel: $work: line 1: the script cannot be read (Is a directory)" --play "$work"
expect "a recording that cannot be written" \
  "kavrel: $work/no/such/file.txt: cannot write the recording (No such file or directory)" \
  --record "$work/no/such/file.txt"
printf 'click\n' > "$work/good.txt"
expect "a speed of 0" "kavrel: --speed takes a number above 0 or 'max', not '0'
Try 'kavrel --help'." --play "$work/good.txt" --speed 0
expect "a speed in words" "kavrel: --speed takes a number above 0 or 'max', not 'fast'
Try 'kavrel --help'." --play "$work/good.txt" --speed fast
expect "a speed without a script" "kavrel: --speed goes with --play
Try 'kavrel --help'." --speed 2
expect "--record without a file" "kavrel: --record needs a FILE
Try 'kavrel --help'." --record
expect "an unknown option" "kavrel: unknown option '--fast'
Try 'kavrel --help'." --fast

# A script that reads is taken: the game goes on to look for a display.
run --play "$work/good.txt"
[ $status = 1 ] || fail "a good script: status $status (expected 1, no display), $(cat "$work/err")"

exit $((failures > 0))
