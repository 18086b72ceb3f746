"""The game's sprites: explosion, shot, rings, spiky star, score marker and
launcher."""

import math

from .picture import (BROWN, DARK_GREEN, LIGHT_GREEN, PALE_YELLOW, RED, YELLOW,
                      Image, clamp, lerp, to_rgb)
from .quantise import median_cut
from .rng import Rng


def ragged_outline(rng, points, tip, valley):
    """A closed star-like radius function: `points` tips at jittered angles
    with radii drawn from `tip`, valleys between them drawn from `valley`."""
    knots = []
    for i in range(points):
        a = 2 * math.pi * (i + rng.uniform(-0.2, 0.2)) / points
        knots.append((a, rng.uniform(*tip)))
        b = 2 * math.pi * (i + 0.5 + rng.uniform(-0.15, 0.15)) / points
        knots.append((b, rng.uniform(*valley)))
    knots = sorted((a % (2 * math.pi), r) for a, r in knots)
    # Repeat the end knots one turn away so every angle lies between two.
    ring = ([(knots[-1][0] - 2 * math.pi, knots[-1][1])] + knots
            + [(knots[0][0] + 2 * math.pi, knots[0][1])])

    def radius(theta):
        theta %= 2 * math.pi
        for (a0, r0), (a1, r1) in zip(ring, ring[1:]):
            if a0 <= theta <= a1:
                return r0 + (r1 - r0) * (theta - a0) / (a1 - a0)
        raise AssertionError("angle outside the outline")

    return radius


def draw_explosion():
    """A ragged burst: a red star of flame around a yellow core, with a few
    loose sparks."""
    w, h = 32, 28
    rng = Rng(0x6B61766C)
    outer = ragged_outline(rng, 11, (0.82, 1.0), (0.42, 0.6))
    inner = ragged_outline(rng, 8, (0.48, 0.66), (0.24, 0.34))
    img = Image(w, h)
    for y in range(h):
        for x in range(w):
            dx = (x + 0.5 - w / 2) / (w / 2)
            dy = (y + 0.5 - h / 2) / (h / 2)
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            if r <= inner(a):
                img.px[y][x] = YELLOW
            elif r <= outer(a):
                img.px[y][x] = RED
    # Flecks: red embers inside the core, yellow sparks out in the flame.
    for _ in range(5):
        x, y = int(rng.uniform(11, 21)), int(rng.uniform(10, 18))
        if img.px[y][x] == YELLOW:
            img.px[y][x] = RED
    placed = 0
    while placed < 7:
        x, y = int(rng.uniform(2, w - 2)), int(rng.uniform(2, h - 2))
        if img.px[y][x] == RED and all(img.get(x + dx, y + dy) == RED
                                       for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            img.px[y][x] = YELLOW
            placed += 1
    return img


SHOT_ART = [
    ".....R.....",
    "....RRR....",
    "....RYR....",
    "...RYYYR...",
    "...RRRRR...",
    "...RBYBR...",
    "...RBYBR...",
    "...RBYBR...",
    "...RBYBR...",
    "...RBYBR...",
    "..RRBYBRR..",
    ".RRRBYBRRR.",
    ".RRRBYBRRR.",
    ".RR.RRR.RR.",
    ".R..PYP..R.",
    "....PYP....",
    "...P.Y.P...",
    "....PYP....",
    "...P.Y.P...",
    "....P.P....",
    ".....Y.....",
    "....P.P....",
    ".....P.....",
]


def draw_shot():
    """The player's rocket, nose up, trailing streaks of flame."""
    key = {"R": RED, "B": BROWN, "Y": YELLOW, "P": PALE_YELLOW, ".": None}
    img = Image(11, 23)
    for y, line in enumerate(SHOT_ART):
        for x, ch in enumerate(line):
            img.px[y][x] = key[ch]
    return img


RING_SIZE = 33
RING_RADIUS = 14.6
GREEN_RING_HALF_WIDTH = 1.25
BLUE_RING_HALF_WIDTH = 2.2
LIGHT_ANGLE = math.radians(-135)  # light comes from the upper left


def ring_coords(x, y):
    c = RING_SIZE / 2
    dx, dy = x + 0.5 - c, y + 0.5 - c
    return math.hypot(dx, dy), math.atan2(dy, dx)


def draw_green_ring():
    """A thin soap-bubble ring: light green body, dark green edges, a short
    bright arc where the light catches it."""
    greens = [lerp(DARK_GREEN, LIGHT_GREEN, t) for t in (0.0, 0.3, 0.55, 0.8, 1.0)]
    greens = [to_rgb(c) for c in greens]
    shine = [(190, 255, 180), (240, 255, 235), (150, 252, 140)]
    img = Image(RING_SIZE, RING_SIZE)
    for y in range(RING_SIZE):
        for x in range(RING_SIZE):
            r, a = ring_coords(x, y)
            t = (r - RING_RADIUS) / GREEN_RING_HALF_WIDTH
            if abs(t) > 1:
                continue
            facing = math.cos(a - LIGHT_ANGLE)
            level = (1 - abs(t)) * 0.75 + 0.25 * (0.5 + 0.5 * facing)
            img.px[y][x] = greens[min(4, int(level * 5))]
            arc = abs(math.remainder(a - LIGHT_ANGLE, 2 * math.pi))
            if arc < 0.5:
                img.px[y][x] = shine[1] if arc < 0.25 and abs(t) < 0.8 else shine[0]
            elif arc < 0.7 and abs(t) < 0.8:
                img.px[y][x] = shine[2]
    return img


def draw_blue_ring():
    """A darker, slightly thicker ring in deep blue with green sheen; the game
    draws it through the green ring's mask, which trims its edges."""
    deep = (8, 18, 70)
    blue = (30, 70, 170)
    teal = (20, 140, 130)
    sheen = (90, 230, 110)
    img = Image(RING_SIZE, RING_SIZE)
    for y in range(RING_SIZE):
        for x in range(RING_SIZE):
            r, a = ring_coords(x, y)
            t = (r - RING_RADIUS) / BLUE_RING_HALF_WIDTH
            if abs(t) > 1:
                continue
            facing = 0.5 + 0.5 * math.cos(a - LIGHT_ANGLE)
            tube = math.sqrt(max(0.0, 1 - t * t))
            c = lerp(deep, blue, tube * (0.55 + 0.45 * facing))
            c = lerp(c, teal, clamp(facing * tube - 0.35) * 0.9)
            glint = clamp(1 - abs(t + 0.15) * 2.2) * clamp(facing * 1.6 - 0.9)
            back = clamp(1 - abs(t) * 2.5) * clamp(-math.cos(a - LIGHT_ANGLE) * 2 - 1.3)
            c = lerp(c, sheen, clamp(glint + 0.6 * back))
            img.px[y][x] = to_rgb(c)
    return median_cut(img, 124)


def draw_spiky_star():
    """A green germ: a shaded ball with a ring of spikes and an orange-red
    heart. Spikes stay within the 41x33 area the game shows."""
    w, h = 43, 35
    vis_w, vis_h = 41, 33
    cx, cy = vis_w / 2, vis_h / 2
    rng = Rng(0x5A1C)
    spikes = []
    count = 11
    for i in range(count):
        a = 2 * math.pi * (i + rng.uniform(-0.12, 0.12)) / count + 0.2
        spikes.append((a, rng.uniform(0.9, 0.98), rng.uniform(0.3, 0.36)))
    body = 0.52
    spots = [(rng.uniform(-0.35, 0.35), rng.uniform(-0.35, 0.35), rng.uniform(0.06, 0.1))
             for _ in range(6)]
    light = (-0.5, -0.6, 0.62)
    img = Image(w, h)
    for y in range(vis_h):
        for x in range(vis_w):
            dx = (x + 0.5 - cx) / cx
            dy = (y + 0.5 - cy) / cy
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            edge = body + 0.03 * math.sin(5 * a + 1.0)
            spike_t = 0.0
            for sa, length, width in spikes:
                d = abs(math.remainder(a - sa, 2 * math.pi))
                prof = clamp(1 - d / width) ** 1.35
                reach = edge + (length - edge) * prof
                if prof > 0 and r <= reach:
                    spike_t = max(spike_t, (r - edge) / (length - edge))
            if r > edge and spike_t <= 0:
                continue
            if r <= edge:
                s = r / edge
                nz = math.sqrt(max(0.0, 1 - s * s))
                nx, ny = dx / edge, dy / edge
                lit = clamp(nx * light[0] + ny * light[1] + nz * light[2])
                c = lerp((12, 70, 18), (120, 230, 70), lit)
                c = lerp(c, (215, 255, 150), clamp(lit - 0.85) * 4)
                for sx, sy, sr in spots:
                    d = math.hypot(dx - sx, dy - sy) / sr
                    if d < 1 and r > 0.2:
                        c = lerp(c, (20, 90, 25), 0.55 * (1 - d * d))
                heart = clamp(1 - s / 0.42)
                c = lerp(c, lerp((255, 150, 30), (235, 40, 10), heart), clamp(heart * 1.8))
                # A dark rim where the spikes join keeps the ball readable.
                c = lerp(c, (10, 60, 15), clamp((s - 0.88) * 6))
            else:
                c = lerp((30, 120, 30), (170, 250, 90), spike_t)
                side = math.cos(a - math.atan2(light[1], light[0]))
                c = lerp(c, (10, 70, 15), clamp(-side) * 0.45)
            img.px[y][x] = to_rgb(c)
    # A spike tip can leave a lone pixel cut off from its spike; drop those.
    for y in range(h):
        for x in range(w):
            if img.px[y][x] and not any(img.get(x + dx, y + dy) for dx, dy in
                                        ((-1, 0), (1, 0), (0, -1), (0, 1))
                                        if 0 <= x + dx < w and 0 <= y + dy < h):
                img.px[y][x] = None
    return median_cut(img, 252)


def draw_score_marker():
    """The yellow arrow that marks the player's row in the high-score table."""
    navy = (0, 0, 128)
    ends = [2, 4, 6, 8, 10, 12, 13, 14, 13, 11, 10, 9, 7, 6, 5, 3]
    img = Image(15, 21, navy)
    for i, end in enumerate(ends):
        for x in range(2, end + 1):
            img.px[3 + i][x] = (255, 255, 0)
    return img


ROCKET_W, ROCKET_H = 13, 36


def draw_launcher_rocket():
    """One blue rocket tower: pointed nose, round-shaded body, swept fins."""
    img = Image(ROCKET_W, ROCKET_H)
    mid = ROCKET_W / 2
    dark, base, bright = (10, 24, 90), (40, 90, 215), (150, 200, 255)
    fin_dark, fin_light = (16, 36, 120), (70, 120, 230)
    for y in range(ROCKET_H):
        for x in range(ROCKET_W):
            off = x + 0.5 - mid
            if y < 12:
                half = 3.5 * math.sqrt((y + 0.6) / 12)
            elif y < 34:
                half = 3.5
            else:
                half = 2.4
            fin_half = 0.0
            if 21 <= y < 34:
                fin_half = 3.5 + 3.0 * min(1.0, (y - 20) / 10)
            if abs(off) < half:
                s = off / half
                nz = math.sqrt(max(0.0, 1 - s * s))
                lit = clamp(-0.55 * s + 0.75 * nz)
                if y >= 34:
                    c = lerp((30, 36, 60), (120, 130, 160), lit)
                else:
                    c = lerp(dark, base, clamp(lit * 1.4))
                    c = lerp(c, bright, clamp(lit * 2.5 - 1.6))
                if y == 12 or y == 31:
                    c = lerp(c, (210, 225, 255), 0.7)
                if 16 <= y <= 18 and abs(off) < 1.5:
                    c = (120, 230, 255) if (y, x) != (16, 6) else (235, 250, 255)
                img.px[y][x] = to_rgb(c)
            elif abs(off) < fin_half:
                t = (abs(off) - half) / max(0.5, fin_half - half)
                c = lerp(fin_light, fin_dark, t) if off < 0 else lerp(fin_dark, (8, 16, 70), t)
                img.px[y][x] = to_rgb(c)
    return img


def draw_launcher_idle():
    """Two rocket towers side by side: the launcher at rest."""
    rocket = draw_launcher_rocket()
    img = Image(27, 36)
    img.paste(rocket, 0, 0)
    img.paste(rocket, 14, 0)
    return img


def draw_launcher_firing():
    """The launcher firing: the rockets lifted on two jets of flame over a
    billowing cloud of smoke."""
    w, h = 38, 57
    img = Image(w, h)
    rng = Rng(0xF12E)
    # Smoke: overlapping puffs, each shaded as a ball lit from above; lower
    # puffs are nearer, so they are drawn last.
    puffs = []
    for i in range(8):
        puffs.append((2 + i * 4.9 + rng.uniform(-1, 1), rng.uniform(52, 55), rng.uniform(4.5, 6)))
    for i in range(6):
        puffs.append((7 + i * 4.8 + rng.uniform(-1, 1), rng.uniform(45.5, 48), rng.uniform(3.5, 4.8)))
    for px, py, pr in sorted(puffs, key=lambda p: p[1]):
        for y in range(h):
            for x in range(w):
                nx = (x + 0.5 - px) / pr
                ny = (y + 0.5 - py) / pr
                d = math.hypot(nx, ny)
                if d >= 1:
                    continue
                nz = math.sqrt(1 - d * d)
                lit = clamp(0.2 - 0.55 * ny - 0.25 * nx + 0.45 * nz)
                img.px[y][x] = to_rgb(lerp((105, 105, 112), (250, 250, 250), lit))
    # Flame: a yellow core inside red, ragged where it meets the smoke.
    for nozzle in (5 + 6.5, 5 + 20.5):
        length = [rng.uniform(10, 14) for _ in range(9)]
        for y in range(34, h):
            dy = y - 34
            for x in range(w):
                off = x + 0.5 - nozzle
                col = int(off + 4.5)
                if not 0 <= col < 9:
                    continue
                reach = length[col] * (1 - (abs(off) / 4.6) ** 2)
                if dy < reach:
                    img.px[y][x] = YELLOW if abs(off) < 1.8 and dy < reach - 2 else RED
    img.paste(draw_launcher_rocket(), 5, 0)
    img.paste(draw_launcher_rocket(), 19, 0)
    return img
