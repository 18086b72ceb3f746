# The replay scenarios: tests/replay/NAME.txt with NAME.expected.jsonl beside
# it. The scenario tests run them, and they seed the replay script fuzzer.
set(KAVREL_REPLAY_SCENARIOS
  first_frames
  frame_later
  frame_start
  help_menu
  ignored
  keyboard_and_mouse
  low_line
  malformed
  runtime_error
  shot_missed
  start_dump
  whole_game
  window)
