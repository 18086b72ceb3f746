#!/usr/bin/env python3
"""Page weight of the browser version: every file the page loads from
dist/web/, raw, gzip -9 and brotli (quality 11), as a static server would send
them compressed; beside it the minimal canvas page built the same way
(bench/web/minimal, laid out by scripts/build-web in
build-web/bench/web/minimal/page/). The goal: the whole page at most 400 KB
compressed.

    page_weight.py [DIST [MINIMAL]]   (defaults dist/web, build-web/bench/web/minimal/page)
"""
import gzip
import os
import sys

try:
    import brotli
except ImportError:
    sys.exit("page_weight.py: needs Python's brotli (Debian's python3-brotli; run with /usr/bin/python3)")

GAME = ["index.html", "kavrel.js", "kavrel.wasm",
        "serif-Regular.woff2", "serif-Bold.woff2", "serif-Italic.woff2", "serif-BoldItalic.woff2",
        "Mystery0.wav", "Mystery1.wav", "score.dat"]
MINIMAL = ["index.html", "minimal.js", "minimal.wasm"]


def weigh(title, folder, names):
    """Prints each file's sizes and the page's; returns the page's."""
    totals = [0, 0, 0]
    print(f"{title:24} {'raw':>9} {'gzip':>9} {'brotli':>9}")
    for name in names:
        data = open(os.path.join(folder, name), "rb").read()
        sizes = [len(data), len(gzip.compress(data, 9)), len(brotli.compress(data, quality=11))]
        totals = [a + b for a, b in zip(totals, sizes)]
        print(f"{name:24} {sizes[0]:9,} {sizes[1]:9,} {sizes[2]:9,}")
    print(f"{'the page':24} {totals[0]:9,} {totals[1]:9,} {totals[2]:9,}\n")
    return totals


def main():
    dist = sys.argv[1] if len(sys.argv) > 1 else "dist/web"
    minimal = sys.argv[2] if len(sys.argv) > 2 else "build-web/bench/web/minimal/page"
    game = weigh("the game's page", dist, GAME)
    floor = weigh("the minimal page", minimal, MINIMAL)
    print(f"goal: at most 400 KB compressed; brotli {game[2] / 1000:.0f} KB, gzip {game[1] / 1000:.0f} KB")
    print(f"the minimal page: brotli {floor[2] / 1000:.1f} KB, gzip {floor[1] / 1000:.1f} KB "
          f"(the game's page {game[2] / floor[2]:.0f} times it, brotli)")


if __name__ == "__main__":
    main()
