#!/usr/bin/env python3
"""Draws Kavrel's sprites, icons and sounds and writes them to resources/.

Everything is computed here from code: the same run always gives the same
bytes (noise and raggedness come from fixed seeds). Only the standard library
is used, so the file encoders (GIF, BMP, ICO, PNG, WAV) live here too.

    python3 tools/make_resources.py [--out DIR] [--preview PNG]
"""

import argparse
import math
import struct
import zlib
from pathlib import Path

RED = (250, 4, 0)
YELLOW = (250, 250, 0)
BROWN = (132, 68, 2)
PALE_YELLOW = (252, 250, 170)
LIGHT_GREEN = (111, 250, 111)
DARK_GREEN = (15, 100, 15)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)

SAMPLE_RATE = 22050


# ---------------------------------------------------------------- helpers

class Rng:
    """SplitMix64: a tiny seeded generator whose output never changes
    between Python versions."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next_u64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def random(self):
        return (self.next_u64() >> 11) / float(1 << 53)

    def uniform(self, lo, hi):
        return lo + (hi - lo) * self.random()


class Image:
    """A sprite: rows of (r, g, b) tuples, or None where it is see-through."""

    def __init__(self, width, height, fill=None):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def colours(self):
        return {c for row in self.px for c in row if c is not None}

    def paste(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                c = other.px[y][x]
                if c is not None:
                    self.set(ox + x, oy + y, c)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def to_rgb(c):
    return tuple(int(round(clamp(v, 1, 255))) for v in c)


def mask_of(img):
    """White where the sprite is opaque, black where it is see-through."""
    m = Image(img.width, img.height, BLACK)
    for y in range(img.height):
        for x in range(img.width):
            if img.px[y][x] is not None:
                m.px[y][x] = WHITE
    return m


def median_cut(img, count):
    """Reduces the sprite to exactly `count` colours (given at least that many).

    Each box is represented by its own member nearest the box's weighted mean,
    so no two boxes can collapse onto the same colour."""
    weight = {}
    for row in img.px:
        for c in row:
            if c is not None:
                weight[c] = weight.get(c, 0) + 1
    boxes = [sorted(weight)]
    while len(boxes) < count:
        best, best_span, best_ch = None, -1, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for ch in range(3):
                vals = [c[ch] for c in box]
                span = (max(vals) - min(vals)) * (1.3 if ch == 1 else 1.0)
                if span > best_span:
                    best, best_span, best_ch = i, span, ch
        if best is None:
            break
        box = sorted(boxes[best], key=lambda c: (c[best_ch], c))
        half = len(box) // 2
        boxes[best:best + 1] = [box[:half], box[half:]]
    mapping = {}
    for box in boxes:
        total = sum(weight[c] for c in box)
        mean = [sum(c[ch] * weight[c] for c in box) / total for ch in range(3)]
        rep = min(box, key=lambda c: (sum((c[ch] - mean[ch]) ** 2 for ch in range(3)), c))
        for c in box:
            mapping[c] = rep
    out = Image(img.width, img.height)
    for y in range(img.height):
        for x in range(img.width):
            c = img.px[y][x]
            out.px[y][x] = None if c is None else mapping[c]
    return out


# ---------------------------------------------------------------- encoders

def lzw_encode(indices, min_code_size):
    """GIF-flavoured LZW: variable code width up to 12 bits, a clear code at
    the start and whenever the table fills up."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    acc = 0
    nbits = 0

    def put(code, width):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def reset():
        return {}, end + 1, min_code_size + 1

    table, next_code, width = reset()
    put(clear, width)
    prefix = indices[0]
    for k in indices[1:]:
        key = (prefix, k)
        if key in table:
            prefix = table[key]
            continue
        put(prefix, width)
        if next_code == 4096:
            put(clear, width)
            table, next_code, width = reset()
        else:
            table[key] = next_code
            if next_code == (1 << width) and width < 12:
                width += 1
            next_code += 1
        prefix = k
    put(prefix, width)
    # The decoder's table grows one step behind ours; the end code must use
    # the width it will expect after adding the entry for the last code.
    if next_code == (1 << width) and width < 12:
        width += 1
    put(end, width)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif_bytes(img):
    """One-frame GIF89a; palette index 0 is the transparent colour."""
    colours = sorted(img.colours())
    if BLACK in colours:
        raise ValueError("sprites must not use pure black: it reads as see-through")
    palette = [BLACK] + colours
    if len(palette) > 256:
        raise ValueError("GIF palette overflow: %d colours" % len(colours))
    bits = 1
    while (1 << bits) < len(palette):
        bits += 1
    palette += [BLACK] * ((1 << bits) - len(palette))
    index = {c: i for i, c in enumerate(palette) if i > 0 and c != BLACK}
    index[None] = 0
    pixels = [index[c] for row in img.px for c in row]

    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", img.width, img.height, 0xF0 | (bits - 1), 0, 0)
    for c in palette:
        out += bytes(c)
    out += b"\x21\xF9\x04\x01\x00\x00\x00\x00"  # transparent index 0
    out += b"\x2C" + struct.pack("<HHHHB", 0, 0, img.width, img.height, 0)
    min_code_size = max(2, bits)
    out.append(min_code_size)
    data = lzw_encode(pixels, min_code_size)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out += b"\x00\x3B"
    return bytes(out)


def bmp_bytes(img, background=BLACK):
    """24-bit bottom-up BMP; see-through pixels become `background`."""
    stride = (img.width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(img.height - 1, -1, -1):
        row = bytearray()
        for c in img.px[y]:
            r, g, b = background if c is None else c
            row += bytes((b, g, r))
        row += b"\x00" * (stride - len(row))
        pixels += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, img.width, img.height, 1, 24, 0,
                       len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def ico_bytes(width, height, bpp, palette, indices, and_mask):
    """Single-image ICO with a BITMAPINFOHEADER DIB (height doubled for the
    AND mask). `indices` and `and_mask` are row lists, top row first."""
    def pack_rows(rows, depth):
        stride = ((width * depth + 31) // 32) * 4
        out = bytearray()
        for row in reversed(rows):
            acc, nbits, line = 0, 0, bytearray()
            for v in row:
                acc = (acc << depth) | v
                nbits += depth
                if nbits == 8:
                    line.append(acc)
                    acc, nbits = 0, 0
            if nbits:
                line.append(acc << (8 - nbits))
            line += b"\x00" * (stride - len(line))
            out += line
        return out

    xor = pack_rows(indices, bpp)
    mask = pack_rows(and_mask, 1)
    pal = bytearray()
    for r, g, b in palette:
        pal += bytes((b, g, r, 0))
    dib = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bpp, 0,
                      len(xor) + len(mask), 0, 0, len(palette), 0)
    image = dib + pal + xor + mask
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, len(palette) % 256,
                        0, 1, bpp, len(image), 6 + 16)
    return head + entry + image


def png_bytes(width, height, rows, alpha):
    """PNG from rows of (r, g, b) or (r, g, b, a) tuples."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for c in row:
            raw += bytes(c)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def wav_bytes(samples):
    """16-bit mono PCM at 22050 Hz from floats in [-1, 1]."""
    data = bytearray()
    for s in samples:
        v = int(round(s * 32767))
        if not -32768 <= v <= 32767:
            raise ValueError("sample out of range: %r" % s)
        data += struct.pack("<h", v)
    fmt = struct.pack("<HHIIHH", 1, 1, SAMPLE_RATE, SAMPLE_RATE * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE"
            + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", len(data)) + bytes(data))


# ---------------------------------------------------------------- sprites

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


# ---------------------------------------------------------------- icon

ICON_PALETTE = [
    (0, 0, 0),        # black: outlines; also what see-through pixels hold
    (128, 0, 0),      # dark red
    (225, 20, 10),    # red
    (255, 110, 80),   # light red
    (255, 140, 0),    # orange
    (250, 220, 0),    # yellow
    (255, 250, 170),  # pale yellow
    (170, 130, 0),    # dark yellow
    (0, 100, 30),     # dark green
    (30, 190, 60),    # green
    (170, 255, 170),  # light green
    (255, 255, 255),  # white
    (192, 192, 192),  # light grey
    (110, 110, 110),  # grey
    (55, 55, 55),     # dark grey
    (0, 0, 128),      # navy (unused by the rocket, completes the 16)
]


def sd_circle(u, v, cu, cv, r):
    return math.hypot(u - cu, v - cv) - r


def sd_box(u, v, u0, u1, half_v):
    qu = abs(u - (u0 + u1) / 2) - (u1 - u0) / 2
    qv = abs(v) - half_v
    return math.hypot(max(qu, 0), max(qv, 0)) + min(max(qu, qv), 0)


def sd_polygon(u, v, pts):
    d = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        (au, av), (bu, bv) = pts[i - 1], pts[i]
        eu, ev = bu - au, bv - av
        wu, wv = u - au, v - av
        t = clamp((wu * eu + wv * ev) / (eu * eu + ev * ev))
        d = min(d, math.hypot(wu - eu * t, wv - ev * t))
        if (av > v) != (bv > v) and u < au + (v - av) * eu / ev:
            inside = not inside
    return -d if inside else d


ICON_ZOOM = 1.08  # the rocket is drawn in units of the icon's width, then enlarged
BODY_HALF = 0.13
NOSE_BASE, NOSE_TIP = 0.24, 0.49
# The nose is a tangent ogive: two arcs that meet the body sides smoothly.
NOSE_ARC = ((NOSE_TIP - NOSE_BASE) ** 2 + BODY_HALF ** 2) / (2 * BODY_HALF)


def sd_nose(u, v):
    return max(sd_circle(u, v, NOSE_BASE, NOSE_ARC - BODY_HALF, NOSE_ARC),
               sd_circle(u, v, NOSE_BASE, BODY_HALF - NOSE_ARC, NOSE_ARC),
               NOSE_BASE - u)


def cylinder_light(v, half):
    """Brightness across a round body lit from the upper left (negative v)."""
    s = clamp(v / half, -1, 1)
    nz = math.sqrt(1 - s * s)
    return clamp(-0.55 * s + 0.8 * nz)


def shade(lo, mid, hi, lit):
    """Shadow to base colour, then a narrower rise into the highlight."""
    if lit < 0.7:
        return lerp(lo, mid, lit / 0.7)
    return lerp(mid, hi, ((lit - 0.7) / 0.3) ** 2)


FIN = [(0.02, -0.06), (-0.17, -0.06), (-0.31, -0.30), (-0.28, -0.31), (-0.12, -0.27)]
OUTER_FLAME = [(-0.21, -0.1), (-0.36, -0.12), (-0.44, -0.07), (-0.56, -0.09),
               (-0.5, -0.02), (-0.62, 0.0), (-0.5, 0.03), (-0.57, 0.09),
               (-0.44, 0.07), (-0.36, 0.12), (-0.21, 0.1)]
FIN_LOWER = [(u, -v) for u, v in FIN]
INNER_FLAME = [(-0.22, -0.06), (-0.34, -0.06), (-0.44, -0.02), (-0.5, 0.0),
               (-0.44, 0.03), (-0.34, 0.06), (-0.22, 0.06)]


def icon_layers():
    """The rocket, back to front, as (signed distance, fill colour, outlined)."""
    red = ((128, 0, 0), (225, 20, 10), (255, 120, 95))
    yel = ((170, 130, 0), (250, 220, 0), (255, 250, 170))
    return [
        (lambda u, v: sd_polygon(u, v, OUTER_FLAME), lambda u, v: (235, 40, 10), False),
        (lambda u, v: sd_polygon(u, v, INNER_FLAME), lambda u, v: (255, 225, 40), False),
        (lambda u, v: sd_box(u, v, -0.24, -0.16, 0.085),
         lambda u, v: shade((55, 55, 55), (110, 110, 110), (192, 192, 192),
                            cylinder_light(v, 0.085)), True),
        (lambda u, v: sd_polygon(u, v, FIN),
         lambda u, v: shade(*yel, 0.8 - 0.4 * clamp((-v - 0.12) / 0.18)), True),
        (lambda u, v: sd_polygon(u, v, FIN_LOWER),
         lambda u, v: shade(*yel, 0.3 - 0.2 * clamp((v - 0.12) / 0.18)), True),
        (lambda u, v: sd_box(u, v, -0.18, NOSE_BASE, BODY_HALF),
         lambda u, v: shade(*red, cylinder_light(v, BODY_HALF)), True),
        (lambda u, v: sd_box(u, v, -0.11, -0.03, BODY_HALF),
         lambda u, v: shade(*yel, cylinder_light(v, BODY_HALF)), True),
        (sd_nose, lambda u, v: shade(*yel, cylinder_light(v, BODY_HALF)), True),
        (lambda u, v: sd_circle(u, v, 0.09, 0.0, 0.07),
         lambda u, v: ((170, 255, 170) if sd_circle(u, v, 0.07, -0.025, 0.028) < 0
                       else shade((0, 100, 30), (30, 190, 60), (170, 255, 170),
                                  0.75 - 3.5 * (v + u - 0.09))), True),
    ]


def icon_frame(x, y, size):
    """Maps a point of a `size`-pixel icon into the rocket's (u, v) frame:
    u runs from tail to nose towards the upper right corner, v across it.
    The rocket's middle (flame tip to nose) sits at the icon's centre."""
    fx, fy = x / size - 0.5, y / size - 0.5
    cos45 = math.sqrt(0.5)
    return (fx - fy) * cos45 / ICON_ZOOM - 0.065, (fx + fy) * cos45 / ICON_ZOOM


def render_icon(size, outline_px):
    """The rocket as rows of (r, g, b, a), edges antialiased from the signed
    distances."""
    px = 1.0 / size / ICON_ZOOM  # one pixel in the rocket's own units
    ow = outline_px * px
    layers = icon_layers()
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = icon_frame(x + 0.5, y + 0.5, size)
            rgb, alpha = (0.0, 0.0, 0.0), 0.0
            for sd_fn, fill_fn, outlined in layers:
                d = sd_fn(u, v)
                cover = clamp(0.5 - d / px)
                if cover <= 0:
                    continue
                c = fill_fn(u, v)
                if outlined:
                    c = lerp(BLACK, c, clamp(0.5 - (d + ow) / px))
                rgb = lerp(rgb, c, cover)
                alpha = alpha + (1 - alpha) * cover
            if alpha > 0:
                # `rgb` was blended over black, so undo that to get the colour.
                rgb = tuple(clamp(ch / alpha, 0, 255) for ch in rgb)
            row.append(tuple(int(round(ch)) for ch in rgb) + (int(round(alpha * 255)),))
        rows.append(row)
    return rows


def icon_part(u, v, layers, ow):
    """The topmost part of the rocket at a point: (part, colour), where part
    is twice the layer number, plus one on that layer's outline; -1 outside.

    At 32 pixels black lines inside the rocket would swallow its parts, so
    only the silhouette and the porthole's rim stay black; seams between
    parts are drawn in a darker shade of the part's own colour."""
    dists = [sd_fn(u, v) for sd_fn, _, _ in layers]
    silhouette = min(dists)
    part, colour = -1, None
    for i, ((_, fill_fn, outlined), d) in enumerate(zip(layers, dists)):
        if d >= 0:
            continue
        if outlined and d > -ow:
            part = 2 * i + 1
            black = silhouette > -ow or i == len(layers) - 1
            colour = BLACK if black else lerp(fill_fn(u, v), BLACK, 0.45)
        else:
            part, colour = 2 * i, fill_fn(u, v)
    return part, colour


def nearest_palette_index(c):
    return min(range(len(ICON_PALETTE)),
               key=lambda i: sum((c[k] - ICON_PALETTE[i][k]) ** 2 for k in range(3)))


def icon_32():
    """The 16-colour window icon as (palette indices, AND mask).

    Each pixel takes the part of the rocket that covers most of it, with
    outlines favoured so they stay unbroken, and that part's mean colour.
    Averaging across parts instead would smear outlines into grey."""
    size, sub = 32, 8
    layers = icon_layers()
    ow = 1.0 / size / ICON_ZOOM
    indices, mask = [], []
    for y in range(size):
        index_row, mask_row = [], []
        for x in range(size):
            parts = {}
            for sy in range(sub):
                for sx in range(sub):
                    u, v = icon_frame(x + (sx + 0.5) / sub, y + (sy + 0.5) / sub, size)
                    part, colour = icon_part(u, v, layers, ow)
                    parts.setdefault(part, []).append(colour)
            if len(parts.get(-1, ())) * 2 > sub * sub:
                index_row.append(0)
                mask_row.append(1)
                continue
            parts.pop(-1, None)
            part = max(parts, key=lambda p: (len(parts[p]) * (1.25 if p % 2 else 1.0), p))
            mean = [sum(c[k] for c in parts[part]) / len(parts[part]) for k in range(3)]
            index_row.append(nearest_palette_index(mean))
            mask_row.append(0)
        indices.append(index_row)
        mask.append(mask_row)
    return indices, mask


# ---------------------------------------------------------------- sounds

def white_noise(rng, n):
    return [rng.uniform(-1, 1) for _ in range(n)]


class StateVariableFilter:
    """Trapezoidal state-variable filter; stable at any cutoff."""

    def __init__(self):
        self.ic1 = self.ic2 = 0.0

    def step(self, x, cutoff, q):
        g = math.tan(math.pi * cutoff / SAMPLE_RATE)
        k = 1.0 / q
        a1 = 1.0 / (1 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
        v3 = x - self.ic2
        v1 = a1 * self.ic1 + a2 * v3
        v2 = self.ic2 + a2 * self.ic1 + a3 * v3
        self.ic1 = 2 * v1 - self.ic1
        self.ic2 = 2 * v2 - self.ic2
        return v2, v1  # low-pass, band-pass


def normalise(samples, peak, fade_s=0.015):
    top = max(abs(s) for s in samples)
    out = [s * peak / top for s in samples]
    fade = int(fade_s * SAMPLE_RATE)
    for i in range(fade):
        out[-1 - i] *= i / fade
    return out


def explosion_sound():
    """The hit: noise through a closing low-pass, slammed in and dying away,
    over a falling low thump."""
    n = int(0.35 * SAMPLE_RATE)
    noise = white_noise(Rng(0xB00), n)
    lp = StateVariableFilter()
    out = []
    phase = 0.0
    for i in range(n):
        t = i / SAMPLE_RATE
        attack = 1 - math.exp(-t / 0.0015)
        cutoff = 250 + 4500 * math.exp(-t / 0.05)
        low, _ = lp.step(noise[i], cutoff, 0.8)
        body = low * attack * math.exp(-t / 0.085)
        freq = 42 + 90 * math.exp(-t / 0.035)
        phase += 2 * math.pi * freq / SAMPLE_RATE
        thump = math.sin(phase) * attack * math.exp(-t / 0.09)
        out.append(0.75 * body + 0.6 * thump)
    return normalise(out, 0.85)


def whoosh_sound():
    """The launch: noise through a band-pass that sweeps up and back down,
    swelling in and fading out."""
    n = int(0.25 * SAMPLE_RATE)
    noise = white_noise(Rng(0x5005), n)
    bp = StateVariableFilter()
    out = []
    for i in range(n):
        t = i / SAMPLE_RATE
        sweep = math.sin(math.pi * min(1.0, t / 0.22)) ** 1.5
        cutoff = 500 + 3500 * sweep
        _, band = bp.step(noise[i], cutoff, 2.5)
        env = (t / 0.05) ** 2 if t < 0.05 else math.exp(-(t - 0.05) / 0.06)
        out.append(band * env)
    return normalise(out, 0.7)


# ---------------------------------------------------------------- files

def score_table():
    """Ten empty places: a 10-byte space-padded name, then a 32-bit score."""
    return b"".join(b"None".ljust(10, b" ") + struct.pack("<i", 0) for _ in range(10))


def build():
    """Returns (files, preview items): every resource file's bytes by name,
    and what the preview sheet should show."""
    explosion = draw_explosion()
    shot = draw_shot()
    green_ring = draw_green_ring()
    blue_ring = draw_blue_ring()
    star = draw_spiky_star()
    launcher_idle = draw_launcher_idle()
    launcher_firing = draw_launcher_firing()
    marker = draw_score_marker()
    ring_mask = mask_of(green_ring)
    icon_indices, icon_mask = icon_32()
    icon_rows = render_icon(256, 4.5)
    # The window icon's own pixels as a PNG, for the desktop's 32x32 size.
    small_icon_rows = [[(0, 0, 0, 0) if icon_mask[y][x] else ICON_PALETTE[icon_indices[y][x]] + (255,)
                        for x in range(32)] for y in range(32)]
    blank = [[0] * 32 for _ in range(32)]

    files = {
        "explosion.gif": gif_bytes(explosion),
        "explosion_mask.bmp": bmp_bytes(mask_of(explosion)),
        "shot.gif": gif_bytes(shot),
        "shot_mask.bmp": bmp_bytes(mask_of(shot)),
        "green_ring.gif": gif_bytes(green_ring),
        "ring_mask.bmp": bmp_bytes(ring_mask),
        "blue_ring.gif": gif_bytes(blue_ring),
        "spiky_star.gif": gif_bytes(star),
        "spiky_star_mask.bmp": bmp_bytes(mask_of(star)),
        "launcher_101.bmp": bmp_bytes(launcher_idle),
        "launcher_102.bmp": bmp_bytes(launcher_firing),
        "kavrel.ico": ico_bytes(32, 32, 4, ICON_PALETTE, icon_indices, icon_mask),
        "kavrel-32.png": png_bytes(32, 32, small_icon_rows, alpha=True),
        "kavrel-256.png": png_bytes(256, 256, icon_rows, alpha=True),
        "blank_pointer.ico": ico_bytes(32, 32, 1, [BLACK, WHITE], blank,
                                       [[1] * 32 for _ in range(32)]),
        "score_marker.bmp": bmp_bytes(marker),
        "Mystery0.wav": wav_bytes(explosion_sound()),
        "Mystery1.wav": wav_bytes(whoosh_sound()),
        "score.dat": score_table(),
    }

    clipped = Image(RING_SIZE, RING_SIZE)
    for y in range(RING_SIZE):
        for x in range(RING_SIZE):
            if ring_mask.px[y][x] == WHITE:
                clipped.px[y][x] = blue_ring.px[y][x]
    icon = Image(32, 32)
    for y in range(32):
        for x in range(32):
            if not icon_mask[y][x]:
                icon.px[y][x] = ICON_PALETTE[icon_indices[y][x]]
    big_icon = Image(256, 256)
    for y in range(256):
        for x in range(256):
            r, g, b, a = icon_rows[y][x]
            if a:
                big_icon.px[y][x] = tuple(int(round(ch * a / 255)) for ch in (r, g, b))
    preview = [
        [explosion, mask_of(explosion), shot, mask_of(shot), marker, icon],
        [green_ring, ring_mask, blue_ring, clipped, star, mask_of(star)],
        [launcher_idle, launcher_firing, (big_icon, 1)],
    ]
    return files, preview


def write_preview(path, rows, scale=6, gap=12):
    """A sheet of every picture scaled up; see-through pixels show as a dark
    checkerboard so the outlines are plain against the game's black."""
    def item(entry):
        return entry if isinstance(entry, tuple) else (entry, scale)

    width = max(sum(item(e)[0].width * item(e)[1] + gap for e in row) for row in rows) + gap
    height = sum(max(item(e)[0].height * item(e)[1] for e in row) + gap for row in rows) + gap
    sheet = [[(60, 60, 70)] * width for _ in range(height)]
    top = gap
    for row in rows:
        left = gap
        for entry in row:
            img, s = item(entry)
            for y in range(img.height * s):
                for x in range(img.width * s):
                    c = img.px[y // s][x // s]
                    if c is None:
                        c = (0, 0, 0) if ((x // 6) + (y // 6)) % 2 else (22, 22, 26)
                    sheet[top + y][left + x] = c
            left += img.width * s + gap
        top += max(item(e)[0].height * item(e)[1] for e in row) + gap
    Path(path).write_bytes(png_bytes(width, height, sheet, alpha=False))


README = """# Kavrel's art and sound

Every file here is drawn by `tools/make_resources.py`; rebuild with

    python3 tools/make_resources.py

The output is the same bytes on every run. It also writes a preview sheet of
all the pictures to /tmp/kavrel_art_preview.png.

| file | what it is |
|---|---|
| explosion.gif, explosion_mask.bmp | the red and yellow burst shown when something is hit, and its outline |
| shot.gif, shot_mask.bmp | the player's rocket, flying up on streaks of flame |
| green_ring.gif, ring_mask.bmp | the green bubble, and the outline that masks both rings |
| blue_ring.gif | the dark blue-green bubble, drawn through ring_mask.bmp |
| spiky_star.gif, spiky_star_mask.bmp | the green spiky germ with its orange-red heart |
| launcher_101.bmp | the launcher at rest: two blue rockets (black is see-through) |
| launcher_102.bmp | the launcher firing: the rockets over flame and smoke |
| kavrel.ico | the 32x32, 16-colour window icon: a red and yellow rocket |
| kavrel-32.png | the window icon's pixels as a PNG, for desktop icon themes |
| kavrel-256.png | the same rocket drawn at 256x256 for desktop icon themes |
| blank_pointer.ico | a fully see-through mouse pointer |
| score_marker.bmp | the yellow arrow marking a row of the high-score table |
| Mystery0.wav | the hit sound: a short explosion |
| Mystery1.wav | the firing sound: a short whoosh |
| score.dat | the starting high-score table: ten places named "None" with 0 points |
"""


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=root / "resources")
    parser.add_argument("--preview", type=Path, default=Path("/tmp/kavrel_art_preview.png"))
    args = parser.parse_args()

    files, preview = build()
    args.out.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (args.out / name).write_bytes(data)
    (args.out / "README.md").write_text(README)
    write_preview(args.preview, preview)
    print("wrote %d files to %s, preview at %s" % (len(files) + 1, args.out, args.preview))


if __name__ == "__main__":
    main()
