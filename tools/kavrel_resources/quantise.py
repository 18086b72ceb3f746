"""Palette reduction for the GIF sprites."""

from .picture import Image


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
