"""Every resource file's bytes by name, and the preview sheet's layout."""

import struct

from .encoders import bmp_bytes, gif_bytes, ico_bytes, png_bytes, wav_bytes
from .icon import ICON_PALETTE, icon_32, render_icon
from .picture import BLACK, WHITE, Image, mask_of
from .sounds import explosion_sound, whoosh_sound
from .sprites import (RING_SIZE, draw_blue_ring, draw_explosion, draw_green_ring,
                      draw_launcher_firing, draw_launcher_idle, draw_score_marker,
                      draw_shot, draw_spiky_star)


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
