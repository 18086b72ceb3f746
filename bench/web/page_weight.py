#!/usr/bin/env python3
"""Page weight of the browser version: every file the page loads from
dist/web/, raw, gzip -9 and brotli (quality 11), as a static server would send
them compressed; beside it the WebAssembly half alone. The goal: the whole
page at most 400 KB compressed.

    page_weight.py [DIST]        (default dist/web)
"""
import gzip
import os
import sys

try:
    import brotli
except ImportError:
    sys.exit("page_weight.py: needs Python's brotli (Debian's python3-brotli; run with /usr/bin/python3)")

LOADED = ["index.html", "kavrel-page.css", "kavrel-page.js", "kavrel.js", "kavrel.wasm",
          "serif-Regular.woff2", "serif-Bold.woff2", "serif-Italic.woff2", "serif-BoldItalic.woff2",
          "Mystery0.wav", "Mystery1.wav", "score.dat"]


def main():
    dist = sys.argv[1] if len(sys.argv) > 1 else "dist/web"
    totals = [0, 0, 0]
    print(f"{'file':24} {'raw':>9} {'gzip':>9} {'brotli':>9}")
    for name in LOADED:
        data = open(os.path.join(dist, name), "rb").read()
        sizes = [len(data), len(gzip.compress(data, 9)), len(brotli.compress(data, quality=11))]
        totals = [a + b for a, b in zip(totals, sizes)]
        print(f"{name:24} {sizes[0]:9,} {sizes[1]:9,} {sizes[2]:9,}")
    print(f"{'the page':24} {totals[0]:9,} {totals[1]:9,} {totals[2]:9,}")
    print(f"goal: at most 400 KB compressed; brotli {totals[2] / 1000:.0f} KB, gzip {totals[1] / 1000:.0f} KB")


if __name__ == "__main__":
    main()
