"""The window icon: a rocket drawn from signed distances, at 32 pixels in
16 colours and large with alpha."""

import math

from .picture import BLACK, clamp, lerp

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
