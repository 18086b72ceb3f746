#!/usr/bin/env python3
"""Cuts Liberation Serif (Debian's fonts-liberation; the metrics of the
design's serif) down to the characters the game can show, as WOFF2 for the
page: every character of Windows-1252, the code page in which the score table
keeps names, so a name shows as it is stored. Needs Debian's python3-fonttools,
with python3-brotli for WOFF2.

    subset_font.py OUT_DIR      writes OUT_DIR/serif-{Regular,Bold,Italic,BoldItalic}.woff2
"""
import os
import subprocess
import sys

FONT_DIR = "/usr/share/fonts/truetype/liberation"
FACES = ["Regular", "Bold", "Italic", "BoldItalic"]
# The Python of Debian's python3-fonttools and python3-brotli, whichever
# python3 runs this.
DEBIAN_PYTHON = "/usr/bin/python3"


def windows_1252_text():
    characters = set()
    for byte in list(range(0x20, 0x7F)) + list(range(0x80, 0x100)):
        try:
            characters.add(bytes([byte]).decode("cp1252"))
        except UnicodeDecodeError:
            pass
    return "".join(sorted(characters))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    text = windows_1252_text()
    for face in FACES:
        source = os.path.join(FONT_DIR, f"LiberationSerif-{face}.ttf")
        if not os.path.exists(source):
            sys.exit(f"subset_font.py: {source} is missing (Debian package fonts-liberation)")
        subprocess.run(
            [DEBIAN_PYTHON, "-m", "fontTools.subset", source, f"--text={text}", "--flavor=woff2",
             "--layout-features=kern", "--no-hinting", "--drop-tables+=FFTM", "--desubroutinize",
             f"--output-file={os.path.join(out_dir, f'serif-{face}.woff2')}"],
            check=True)


if __name__ == "__main__":
    main()
