#!/usr/bin/env python3
"""Draws Kavrel's sprites, icons and sounds and writes them to resources/.

Everything is computed from code in the kavrel_resources package beside this
script: the same run always gives the same bytes (noise and raggedness come
from fixed seeds). Only the standard library is used, so the file encoders
(GIF, BMP, ICO, PNG, WAV) live there too.

    python3 tools/make_resources.py [--out DIR] [--preview PNG]
"""

import argparse
from pathlib import Path

from kavrel_resources.build import build
from kavrel_resources.preview import write_preview
from kavrel_resources.readme import README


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
