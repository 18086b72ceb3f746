"""The description written beside the files in resources/."""

README = """# Kavrel's art and sound

Every file here is drawn by `tools/make_resources.py`; rebuild with

    python3 tools/make_resources.py

The output is the same bytes on every run. It also writes a preview sheet of
all the pictures to /tmp/kavrel_art_preview.png.

| file | what it is |
|---|---|
| explosion.gif, explosion_mask.bmp | the red and yellow burst shown when something is hit, and its outline |
| shot.gif, shot_mask.bmp | the player's rocket, flying up on streaks of flame |
| green_ring.gif, ring_mask.bmp | the green bubble, and the outline that masks both rings |
| blue_ring.gif | the dark blue-green bubble, drawn through ring_mask.bmp |
| spiky_star.gif, spiky_star_mask.bmp | the green spiky germ with its orange-red heart |
| launcher_101.bmp | the launcher at rest: two blue rockets (black is see-through) |
| launcher_102.bmp | the launcher firing: the rockets over flame and smoke |
| kavrel.ico | the 32x32, 16-colour window icon: a red and yellow rocket |
| kavrel-32.png | the window icon's pixels as a PNG, for desktop icon themes |
| kavrel-256.png | the same rocket drawn at 256x256 for desktop icon themes |
| blank_pointer.ico | a fully see-through mouse pointer |
| score_marker.bmp | the yellow arrow marking a row of the high-score table |
| Mystery0.wav | the hit sound: a short explosion |
| Mystery1.wav | the firing sound: a short whoosh |
| score.dat | the starting high-score table: ten places named "None" with 0 points |
"""
