#!/usr/bin/env python3
"""Plays one whole game of Kavrel through kavrel-replay and writes its script.

The script aims every shot in mouse mode: before each shot it asks the driver
for a dump of the game as the script so far leaves it, predicts the targets'
next steps (the frame loop's own rules: step, wobble, turn at the sides, top
limit) and picks the pointer position and the wait that hit a target soonest.
One shot in stage 2 is aimed to miss, so the game also shows a miss penalty.
After the last stage it saves the score, closes the table and replays.

    python3 tools/make_replay_game.py --replay build/kavrel-replay \
        --out tests/replay/whole_game.txt
"""

import argparse
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def game_numbers(*headers):
    """The plain numbers (`inline constexpr T Name = 150;`) of the game's headers."""
    numbers = {}
    for header in headers:
        text = (ROOT / "src" / "game" / header).read_text()
        for name, value in re.findall(r"inline constexpr [\w:]+ (\w+) = (-?\d+);", text):
            numbers[name] = int(value)
    return numbers


# The game's rules and its window's design, as the game itself has them.
GAME = game_numbers("Rules.h", "frmGameDesign.h")
FRAME_MS = GAME["Timer1Interval"]
STAGE_PAUSE_MS = GAME["Timer2Interval"]
SHOT_CLIMB = GAME["ShotClimb"]
TOP_BAND = GAME["TopBand"]
LEFT_LIMIT = GAME["LeftLimit"]
TOLERANCE = GAME["Tolerance"]
LAST_STAGE = GAME["LastStage"]
# The launcher is 405 twips wide at rest and 570 while firing, so a shot
# leaves 82.5 twips right of the pointer; the shot, 375 twips high, stands
# on the firing launcher.
SHOT_OFFSET = 570 / 2 - 405 / 2
SHOT_START_TOP = GAME["ClientHeight"] - GAME["LauncherFiringHeight"] - 375
MAX_WAIT_FRAMES = 30
MISSED_STAGE = 2


def round_half_even(value):
    return int(round(value))


def dump(replay, lines):
    """The driver's last dump after running the script `lines` plus `dump`."""
    with tempfile.TemporaryDirectory() as app_dir:
        result = subprocess.run(
            [replay, "--app-dir", app_dir],
            input="\n".join(lines + ["dump"]) + "\n",
            capture_output=True, text=True, check=True)
    events = [json.loads(line) for line in result.stdout.splitlines()]
    return [e for e in events if e["event"] == "dump"][-1]


class Targets:
    """The targets as the frame loop moves them."""

    def __init__(self, state):
        self.boxes = [dict(t) for t in state["targets"]]
        self.right = list(state["state"]["MovingRight"])
        self.wobble = state["state"]["WobbleStep"]
        self.step = state["state"]["TargetStep"]
        self.top_limit = state["state"]["TargetTopLimit"]
        self.form_width = state["form"]["width"]

    def copy(self):
        other = Targets.__new__(Targets)
        other.__dict__ = dict(self.__dict__)
        other.boxes = [dict(t) for t in self.boxes]
        other.right = list(self.right)
        return other

    def animate(self):
        for i, t in enumerate(self.boxes):
            self.wobble = -self.wobble
            if not t["visible"]:
                continue
            if not self.right[i]:
                if t["left"] > LEFT_LIMIT:
                    t["left"] -= self.step
                    t["top"] += self.wobble
                else:
                    self.right[i] = True
                    continue
            else:
                if t["left"] + t["width"] < self.form_width:
                    t["left"] += self.step
                    t["top"] += self.wobble
                else:
                    self.right[i] = False
                    continue
            if t["top"] < self.top_limit:
                t["top"] = self.top_limit

    def hit_by(self, shot_left, shot_top, shot_width):
        x = round_half_even(shot_left)
        y = round_half_even(shot_top)
        for t in self.boxes:
            left, width, top, height = t["left"], t["width"], t["top"], t["height"]
            near_left_edge = x - TOLERANCE <= left <= x + TOLERANCE
            narrow = left + shot_width >= x - TOLERANCE and left + width <= x + TOLERANCE
            over = left <= x <= left + width
            if (near_left_edge or narrow or over) and t["visible"] and top <= y <= top + height:
                return True
        return False


def flight(targets, pointer_x, shot_width):
    """Frames until a shot fired now at `pointer_x` hits, or None for a miss."""
    targets = targets.copy()
    left = pointer_x + SHOT_OFFSET
    top = SHOT_START_TOP
    frame = 0
    while True:
        frame += 1
        targets.animate()
        if top > TOP_BAND:
            top -= SHOT_CLIMB
        else:
            return None
        if targets.hit_by(left, top, shot_width):
            return frame


def aim(state, want_hit):
    """(wait frames, pointer x, flight frames) for the next shot."""
    targets = Targets(state)
    shot_width = state["shot"]["width"]
    xs = range(-80, int(state["form"]["scaleWidth"]) - 80, 5)
    for wait in range(MAX_WAIT_FRAMES + 1):
        best = None
        for x in xs:
            frames = flight(targets, x, shot_width)
            if want_hit and frames is not None and (best is None or frames < best[2]):
                best = (wait, x, frames)
            if not want_hit and frames is None:
                return (wait, x, (SHOT_START_TOP - TOP_BAND) // SHOT_CLIMB + 2)
        if best:
            return best
        targets.animate()
    sys.exit("no shot hits within %d frames" % MAX_WAIT_FRAMES)


def play(replay):
    lines = [
        "# One whole game, every shot aimed in mouse mode (written by",
        "# tools/make_replay_game.py), then the score saved and a new game.",
        "menu mnuMouse",
    ]
    missed = False
    while True:
        state = dump(replay, lines)
        stage = state["state"]["Stage"]
        if state["panel"]["visible"]:
            if state["buttons"]["CmdSave"]["visible"]:
                break
            if stage <= MISSED_STAGE + 1:
                lines.append("dump")
            lines.append("# the stage panel shows for five seconds")
            lines.append("advance %d" % STAGE_PAUSE_MS)
            continue
        want_hit = missed or stage != MISSED_STAGE
        wait, x, frames = aim(state, want_hit)
        if wait:
            lines.append("advance %d" % (wait * FRAME_MS))
        lines.append("mousemove %d 3000" % x)
        lines.append("click")
        lines.append("advance %d" % (frames * FRAME_MS))
        after = dump(replay, lines)
        hits = after["state"]["HitCount"] - state["state"]["HitCount"]
        finished = after["panel"]["visible"] and after["state"]["Stage"] == stage + (stage != LAST_STAGE)
        if want_hit and not (hits == 1 or finished):
            sys.exit("stage %d: the shot at %d did not hit as predicted" % (stage, x))
        if not want_hit:
            if after["state"]["Score"] != state["state"]["Score"] - 5 * stage:
                sys.exit("stage %d: the shot at %d did not miss as predicted" % (stage, x))
            lines.insert(len(lines) - 3, "# a shot aimed to miss: 5 points a stage lost")
            lines.append("dump")
            missed = True
    lines += [
        "dump",
        "button CmdSave",
        "# the game window waits behind the name-entry window",
        "click",
        "button CmdReplay",
        "type Ace Pilot",
        "dump",
        "button Command1",
        "dump",
        "button Command1",
        "# Save serves once per game",
        "button CmdSave",
        "button CmdReplay",
        "dump",
    ]
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--replay", required=True, help="the kavrel-replay program")
    parser.add_argument("--out", required=True, help="the script to write")
    args = parser.parse_args()
    lines = play(args.replay)
    with open(args.out, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
