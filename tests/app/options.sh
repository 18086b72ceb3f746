#!/usr/bin/env bash
# The game's command line: --help and --version answer on standard output
# with status 0; a script for --play that cannot be read or holds a line
# that cannot be read, a recording that cannot be written or would go over
# a file it must not, or options that make no sense end it with status 2 and
# one reason on standard error, all before any window (there is no display
# here, which would be status 1).
#   options.sh KAVREL WORK
set -uo pipefail
game=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run ARGS...: the game (or $program) with ARGS; status in $status, streams
# in $work/out and $work/err
run() { "${program:-$game}" "$@" > "$work/out" 2> "$work/err"; status=$?; }

run --help
[ $status = 0 ] || fail "--help: status $status"
for option in "--record FILE" "--replace" "--play FILE" "--speed X|max" "--help" "--version"; do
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
expect "--replace without a recording" "kavrel: --replace goes with --record
Try 'kavrel --help'." --replace

# A script from a pipe is checked whole before any window, like a file.
expect "an unreadable line from a pipe" "kavrel: /dev/stdin: line 2: unknown command 'bogus'" \
  --play /dev/stdin < <(printf 'click\nbogus\n')
# A recording is whole only with its closing line.
printf '# kavrel recording: whole when it ends with "# end of recording"\nframe 120 765\nadvance 1\n' \
  > "$work/cut.txt"
expect "a recording cut short" \
  "kavrel: $work/cut.txt: line 4: the recording is cut short, without its '# end of recording' line" \
  --play "$work/cut.txt"

# A recording never goes over the game's own files, under whatever name,
# asked to replace or not, nor over a file that exists unless asked; what it
# refuses is left as it was. A copy of the game in a folder of its own, so a
# fault here harms nothing of the build.
mkdir -p "$work/game" "$work/data/kavrel"
cp "$game" "$(dirname "$game")"/{score.dat,Mystery0.wav,Mystery1.wav} "$work/game/"
printf 'frame 120 765\nclick\n' > "$work/played.txt"
cp "$work/played.txt" "$work/existing.txt"
ln "$work/game/score.dat" "$work/linked.dat"
ln -s "$work/game/Mystery1.wav" "$work/sound.wav"
before=$(cd "$work" && sha256sum game/* played.txt existing.txt)
program=$work/game/kavrel
export XDG_DATA_HOME=$work/data
table="a recording never goes over the high-score table beside the game"
expect "the table beside the game" "kavrel: $work/game/score.dat: $table" --record "$work/game/score.dat"
expect "a hard link to the table" "kavrel: $work/linked.dat: $table" --record "$work/linked.dat" --replace
cd "$work/game"
expect "the table by a relative name" "kavrel: score.dat: $table" --record score.dat --replace
cd - > /dev/null
expect "a sound of the game" "kavrel: $work/game/../game/Mystery0.wav: a recording never goes over one of the game's sounds" \
  --record "$work/game/../game/Mystery0.wav" --replace
expect "a link to a sound" "kavrel: $work/sound.wav: a recording never goes over one of the game's sounds" \
  --record "$work/sound.wav" --replace
expect "the program" "kavrel: $work/game/kavrel: a recording never goes over the game itself" \
  --record "$work/game/kavrel" --replace
expect "the player's table, not there yet" \
  "kavrel: $work/data/kavrel/score.dat: a recording never goes over the player's high-score table" \
  --record "$work/data/kavrel/score.dat"
expect "the script being played" "kavrel: $work/played.txt: a recording never goes over the script being played" \
  --play "$work/played.txt" --record "$work/played.txt" --replace
expect "a file that exists" "kavrel: $work/existing.txt: already exists (--replace records over it)" \
  --record "$work/existing.txt"
[ "$(cd "$work" && sha256sum game/* played.txt existing.txt)" = "$before" ] || fail "a refused recording changed a file"
[ -e "$work/data/kavrel/score.dat" ] && fail "the player's table was made by a refused recording"
# Asked to, it replaces a file that exists; a device is written as it is;
# a new file that got nothing, with no window to play in, is taken away.
for target in "$work/existing.txt --replace" /dev/null "$work/new.txt"; do
  run --record $target
  [ $status = 1 ] || fail "a recording into $target: status $status (expected 1, no display), $(cat "$work/err")"
done
[ -e "$work/new.txt" ] && fail "a recording that never started left its file"
unset program XDG_DATA_HOME

# A script that reads is taken: the game goes on to look for a display.
run --play "$work/good.txt"
[ $status = 1 ] || fail "a good script: status $status (expected 1, no display), $(cat "$work/err")"
# A script is checked without being kept: 10^7 lines (96 MB) within 1 GB
# of address space, where keeping them took 2 GB.
awk 'BEGIN { for (i = 0; i < 10000000; i++) print "advance 0" }' > "$work/long.txt"
(ulimit -v 1000000; exec "$game" --play "$work/long.txt" > "$work/out" 2> "$work/err"); status=$?
[ $status = 1 ] || fail "a script of 10^7 lines: status $status (expected 1, no display), $(head -c 300 "$work/err")"
rm -f "$work/long.txt"
run --play /dev/stdin < <(cat "$work/good.txt")
[ $status = 1 ] || fail "a good script from a pipe: status $status (expected 1, no display), $(cat "$work/err")"

exit $((failures > 0))
