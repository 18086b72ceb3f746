"""The sprite canvas, the palette of named colours and colour arithmetic."""

RED = (250, 4, 0)
YELLOW = (250, 250, 0)
BROWN = (132, 68, 2)
PALE_YELLOW = (252, 250, 170)
LIGHT_GREEN = (111, 250, 111)
DARK_GREEN = (15, 100, 15)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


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
