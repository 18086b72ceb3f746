"""The file formats: GIF, BMP, ICO, PNG and WAV, written byte by byte."""

import struct
import zlib

from .picture import BLACK

SAMPLE_RATE = 22050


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
