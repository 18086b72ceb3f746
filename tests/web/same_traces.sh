#!/usr/bin/env bash
# The WebAssembly driver under node against the native one, scenario by
# scenario: the same trace, standard error and exit status, byte for byte,
# and the same score.dat left in the game's folder.
#   same_traces.sh NATIVE WEB SCENARIOS WORK NAME...
set -uo pipefail
native=$1 web=$2 scenarios=$3 work=$4
shift 4
failures=0

# run DRIVER NAME SIDE: the scenario in a fresh copy of its folder.
run() {
  local dir="$work/$2.$3"
  rm -rf "$dir" && mkdir -p "$dir/app"
  [ -d "$scenarios/$2.app" ] && cp -R "$scenarios/$2.app/." "$dir/app/"
  "$1" --app-dir "$dir/app" < "$scenarios/$2.txt" > "$dir/trace.jsonl" 2> "$dir/stderr"
  echo $? > "$dir/status"
}

differ() {
  echo "FAIL: $1: $2 differs"
  diff <(od -c "$work/$1.native/$3") <(od -c "$work/$1.web/$3") | head -20
  failures=$((failures + 1))
}

for name in "$@"; do
  run "$native" "$name" native
  run "$web" "$name" web
  for file in trace.jsonl stderr status; do
    cmp -s "$work/$name.native/$file" "$work/$name.web/$file" || differ "$name" "$file" "$file"
  done
  if [ -e "$work/$name.native/app/score.dat" ] || [ -e "$work/$name.web/app/score.dat" ]; then
    cmp -s "$work/$name.native/app/score.dat" "$work/$name.web/app/score.dat" || differ "$name" score.dat app/score.dat
  fi
  [ -s "$work/$name.native/trace.jsonl" ] || { echo "FAIL: $name: the native driver printed nothing"; failures=$((failures + 1)); }
done
echo "$# scenarios compared, $failures differences"
exit $((failures > 0))
