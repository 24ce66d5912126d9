#!/usr/bin/env python3
"""The base's own figures that stand apart from its ground picture: the oak of the first
season's camp, which the moon base has no place for. Writes content/art/earth_tree.svg; run from
anywhere."""

import os

from palette import NAVY, GRASS, WOOD

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "art")
W, H = 96, 120


def tree():
    """The oak: a trunk with its roots, and a crown of three clumps in the tree line's greens."""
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
        body.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{GRASS[0]}"/>')
    # Drawn again without outline inside, so the clumps read as one crown.
    for cx, cy, r in clumps:
        body.append(f'<circle cx="{cx}" cy="{cy}" r="{r - 2}" fill="{GRASS[0]}" stroke="none"/>')
    body += [
        f'<path d="M32,34 A17,17 0 0 1 46,22" fill="none" stroke="{GRASS[1]}" stroke-width="5"/>',
        f'<path d="M16,58 A13,13 0 0 1 24,46" fill="none" stroke="{GRASS[1]}" stroke-width="4"/>',
        f'<circle cx="60" cy="44" r="3" fill="{GRASS[2]}" stroke="none"/>',
        f'<circle cx="38" cy="62" r="2.5" fill="{GRASS[2]}" stroke="none"/>',
    ]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            f'<g stroke="{NAVY}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round">\n'
            + "\n".join(body) + "\n</g>\n</svg>\n")


def main():
    with open(os.path.join(OUT, "earth_tree.svg"), "w", encoding="utf-8") as out:
        out.write(tree())


if __name__ == "__main__":
    main()
