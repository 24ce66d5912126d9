#!/usr/bin/env python3
"""The base's own figures that stand apart from its ground picture: the oak of the first
season's camp, which the moon base has no place for (earth_tree_0 and _1, its crown in the wind).
Writes content/art/earth_tree_*.svg; run from anywhere."""

import os

from palette import NAVY, GRASS, WOOD

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "art")
W, H = 96, 120


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def tree(sway):
    """The oak with its crown leant `sway` units to the right, as the wind takes it."""
    body = [
        f'<ellipse cx="48" cy="113" rx="30" ry="5" fill="{NAVY}" opacity="0.2" stroke="none"/>',
        # The trunk, and a root either side where it meets the grass.
        f'<path d="M41,112 L43,70 L53,70 L55,112 Z" fill="{WOOD[0]}"/>',
        f'<path d="M36,112 Q41,106 43,100 M60,112 Q55,106 53,100" fill="none"/>',
        f'<path d="M48,84 L58,74" fill="none" stroke-width="3"/>',
    ]
    # The crown: three round clumps in the tree line's greens, lit from the upper left.
    clumps = [(30, 58, 20), (66, 58, 20), (48, 40, 26)]
    for cx, cy, r in clumps:
        body.append(f'<circle cx="{f(cx + sway)}" cy="{cy}" r="{r}" fill="{GRASS[0]}"/>')
    # Drawn again without outline inside, so the clumps read as one crown.
    for cx, cy, r in clumps:
        body.append(f'<circle cx="{f(cx + sway)}" cy="{cy}" r="{r - 2}" fill="{GRASS[0]}" stroke="none"/>')
    body.append(f'<path d="M{f(32 + sway)},34 A17,17 0 0 1 {f(46 + sway)},22" fill="none" stroke="{GRASS[1]}" '
                f'stroke-width="5"/>')
    body.append(f'<path d="M{f(16 + sway)},58 A13,13 0 0 1 {f(24 + sway)},46" fill="none" stroke="{GRASS[1]}" '
                f'stroke-width="4"/>')
    body.append(f'<circle cx="{f(60 + sway)}" cy="{44}" r="3" fill="{GRASS[2]}" stroke="none"/>')
    body.append(f'<circle cx="{f(38 + sway)}" cy="{62}" r="2.5" fill="{GRASS[2]}" stroke="none"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            f'<g stroke="{NAVY}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round">\n'
            + "\n".join(body) + "\n</g>\n</svg>\n")


def main():
    for frame, sway in enumerate((0.0, 2.0)):
        with open(os.path.join(OUT, f"earth_tree_{frame}.svg"), "w", encoding="utf-8") as out:
            out.write(tree(sway))


if __name__ == "__main__":
    main()
