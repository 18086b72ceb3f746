"""A contact sheet of every picture, to look the art over."""

from pathlib import Path

from .encoders import png_bytes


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
