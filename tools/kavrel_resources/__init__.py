"""Kavrel's art and sound, drawn from code.

Each module has one job: `rng` the seeded generator, `picture` the sprite
canvas and colour helpers, `quantise` the palette reduction, `encoders` the
file formats, `sprites`, `icon` and `sounds` the drawings, `readme` the
folder's description, `preview` the contact sheet and `build` the list of
files. tools/make_resources.py writes them out.
"""
