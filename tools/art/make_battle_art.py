#!/usr/bin/env python3
"""Draws the battle view's art of Idle Front into content/art/:

  war_bg_0 .. war_bg_6          640 x 400  the battlefields, by region (the first continent,
                                           the rest of the earth, then the five space fronts)
  war_soldier_K_a, _fire, _fall  80 x 96   our soldiers in battle, rank group K: 0-2 earth,
                                           3-5 space (the same ranks in space suits)
  war_enemy_E_a, _fire, _fall    80 x 96   the Legion's troopers: 0 on earth, 1 in space
  war_weapon_P_L                 96 x 64   factory P's weapon at weapon level L (0-2) on earth;
                                           war_weapon_P_L_space the same in space
  soldier_space_0 .. 5           64 x 96   the base's six soldier looks in space suits
  barracks_space_0 .. 2         200 x 180  the three barracks looks on the moon base
  factory_space                 200 x 180  the weapons factory on the moon base

The soldiers are the base's own soldier figures (soldier_N.svg) with a rifle, a muzzle flash
or lying fallen, so that the army in battle is the army of the base. The weapons are the
factories' pictures with the stripes of their level; in space they are repainted in the
space palette. Only the shapes the game's SVG loader reads are written, in the palette of
content/art/README.md.

Run from the repository root:  python3 tools/art/make_battle_art.py
"""

import os
import random
import re

from palette import (NAVY, OLIVE, GRASS, SAND, GOLD, SKY, RED, WOOD, STEEL, ICE, SNOW, WHITE,
    SPACE, MOON, VIOLET)

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "art")


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<g stroke="%s" stroke-width="4" stroke-linejoin="round" stroke-linecap="round">\n'
            '%s\n</g>\n</svg>\n' % (w, h, w, h, NAVY, "".join(body)))


def write(name, text):
    with open(os.path.join(ART, name + ".svg"), "w") as out:
        out.write(text)


def inner(name):
    """The shapes of an existing picture, inside its outline group."""
    with open(os.path.join(ART, name + ".svg")) as src:
        text = src.read()
    start = text.index(">", text.index('<g stroke="#1d2640"')) + 1
    end = text.rindex("</g>")
    return text[start:end].strip()


def recolour(body, table):
    return re.sub(r"#[0-9a-f]{6}", lambda m: table.get(m.group(0), m.group(0)), body)


# ---------------------------------------------------------------- soldiers

def rifle(flash):
    parts = ['<rect x="40" y="58" width="36" height="6" rx="2" fill="%s" stroke-width="2.5"/>' % STEEL[0],
             '<rect x="34" y="59" width="14" height="9" rx="3" fill="%s" stroke-width="2.5"/>' % WOOD[1],
             '<circle cx="44" cy="64" r="5" fill="#f7c9a0" stroke-width="2.5"/>']
    if flash:
        parts += ['<polygon points="76,61 88,52 84,60 96,61 84,63 88,71" fill="%s" stroke="%s" stroke-width="2"/>'
                  % (GOLD[1], RED[1]),
                  '<circle cx="82" cy="61" r="3" fill="%s" stroke="none"/>' % WHITE]
    return "".join(parts)


def helmet_glass():
    # A space suit's glass bowl over the head, with a shine.
    return ('<circle cx="32" cy="30" r="24" fill="%s" opacity="0.35"/>'
            '<path d="M18,22 C20,14 26,10 32,9" fill="none" stroke="%s" stroke-width="3" opacity="0.9"/>'
            % (SKY[2], WHITE))


def figure(body, extra, glass, fall, flip_colours=None):
    if flip_colours:
        body = recolour(body, flip_colours)
    person = '<g transform="translate(0 0)">%s%s%s</g>' % (body, helmet_glass() if glass else "", extra)
    shadow = '<ellipse cx="36" cy="91" rx="24" ry="4" fill="%s" opacity="0.2" stroke="none"/>' % NAVY
    if fall:
        # Lying on the ground, feet to the left, with a little dust.
        return [shadow, '<g transform="translate(2 96) rotate(-90) scale(0.62)">%s</g>' % person,
                '<circle cx="66" cy="84" r="5" fill="%s" opacity="0.6" stroke="none"/>' % SAND[2],
                '<circle cx="72" cy="80" r="3" fill="%s" opacity="0.6" stroke="none"/>' % SAND[2]]
    return [shadow, person]


SPACE_SUIT = {OLIVE[0]: STEEL[1], OLIVE[1]: WHITE, OLIVE[2]: STEEL[2],
              "#b8a26a": STEEL[1], "#d8c58a": WHITE, "#efe2b0": STEEL[2],
              WOOD[0]: STEEL[0], "#26314f": SPACE[2], SPACE[0]: SPACE[2]}
LEGION = {OLIVE[0]: STEEL[0], OLIVE[1]: "#4a5166", OLIVE[2]: STEEL[1],
          "#b8a26a": STEEL[0], "#d8c58a": "#4a5166", "#efe2b0": STEEL[1],
          WOOD[0]: NAVY, "#f7c9a0": "#c7cbd6", "#e2a77f": "#9aa3b5", GOLD[1]: RED[1]}
LEGION_SPACE = dict(LEGION, **{OLIVE[0]: VIOLET[0], OLIVE[1]: VIOLET[1], OLIVE[2]: VIOLET[2]})


def legion_eyes():
    # The Legion's red visor over the eyes.
    return '<rect x="18" y="29" width="28" height="9" rx="4" fill="%s" stroke-width="2.5"/>' % RED[1]


def soldiers():
    looks = ["soldier_0", "soldier_2", "soldier_4"]
    for k in range(6):
        body = inner(looks[k % 3])
        space = k >= 3
        colours = SPACE_SUIT if space else None
        write("war_soldier_%d_a" % k, svg(80, 96, figure(body, rifle(False), space, False, colours)))
        write("war_soldier_%d_fire" % k, svg(80, 96, figure(body, rifle(True), space, False, colours)))
        write("war_soldier_%d_fall" % k, svg(80, 96, figure(body, "", space, True, colours)))
    body = inner("soldier_1")
    for e, colours in enumerate([LEGION, LEGION_SPACE]):
        eyes = legion_eyes()
        write("war_enemy_%d_a" % e, svg(80, 96, figure(body, eyes + rifle(False), e == 1, False, colours)))
        write("war_enemy_%d_fire" % e, svg(80, 96, figure(body, eyes + rifle(True), e == 1, False, colours)))
        write("war_enemy_%d_fall" % e, svg(80, 96, figure(body, eyes, e == 1, True, colours)))


# ---------------------------------------------------------------- weapons

WEAPON_BASE = ["weapon_0", "weapon_2", "weapon_3"]
SPACE_WEAPON = {OLIVE[0]: STEEL[1], OLIVE[1]: WHITE, OLIVE[2]: STEEL[2], SKY[1]: WHITE, SKY[0]: STEEL[1],
                SKY[2]: STEEL[2], "#5d6b86": SPACE[2], "#7c88a3": STEEL[1], STEEL[0]: SPACE[2]}


def level_marks(level, space):
    # One gold stripe per weapon level on the hull, a gold star at the top level.
    colour = GOLD[1] if not space else SKY[1]
    out = []
    for i in range(level):
        out.append('<rect x="%d" y="4" width="6" height="10" rx="2" fill="%s" stroke-width="2"/>' % (6 + 9 * i, colour))
    if level == 2:
        out.append('<polygon points="86,3 88,8 93,8.5 89,11.5 90.5,16.5 86,13.5 81.5,16.5 83,11.5 79,8.5 84,8" '
                   'fill="%s" stroke-width="2"/>' % GOLD[1])
    if space:
        # Space engines leave a blue glow behind.
        out.insert(0, '<ellipse cx="6" cy="40" rx="6" ry="4" fill="%s" opacity="0.7" stroke="none"/>' % SKY[1])
    return "".join(out)


def weapons():
    for p, base in enumerate(WEAPON_BASE):
        body = inner(base)
        for level in range(3):
            write("war_weapon_%d_%d" % (p, level), svg(96, 64, [body, level_marks(level, False)]))
            write("war_weapon_%d_%d_space" % (p, level),
                  svg(96, 64, [recolour(body, SPACE_WEAPON), level_marks(level, True)]))


# ---------------------------------------------------------------- battlefields

W, H = 640, 400


def band(y, colour, wave, seed, opacity=1.0):
    rnd = random.Random(seed)
    d = "M0,%d " % y
    x = 0
    while x < W:
        nx = x + rnd.randint(60, 120)
        d += "Q%d,%d %d,%d " % ((x + nx) // 2, y - rnd.randint(0, wave), nx, y + rnd.randint(-wave // 3, wave // 3))
        x = nx
    d += "L%d,%d L0,%d Z" % (W, H, H)
    return '<path d="%s" fill="%s" opacity="%.2f" stroke-width="3"/>' % (d, colour, opacity)


def stars(seed, count, top=260):
    rnd = random.Random(seed)
    return "".join('<circle cx="%d" cy="%d" r="%.1f" fill="%s" opacity="%.2f" stroke="none"/>'
                   % (rnd.randint(0, W), rnd.randint(0, top), rnd.uniform(0.8, 2.4), WHITE, rnd.uniform(0.4, 1))
                   for _ in range(count))


def sky(colours):
    out = []
    step = 280 // len(colours)
    for i, c in enumerate(colours):
        out.append('<rect x="0" y="%d" width="%d" height="%d" fill="%s" stroke="none"/>' % (i * step, W, step + 2, c))
    return "".join(out)


def tree(x, y, s):
    return ('<rect x="%d" y="%d" width="%d" height="%d" rx="2" fill="%s" stroke-width="3"/>'
            '<circle cx="%d" cy="%d" r="%d" fill="%s" stroke-width="3"/>'
            % (x - 3 * s, y - 10 * s, 6 * s, 12 * s, WOOD[0], x, y - 18 * s, 12 * s, GRASS[0]))


def crater(x, y, r, fill):
    return ('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="%s" stroke-width="3"/>'
            '<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="%s" opacity="0.35" stroke="none"/>'
            % (x, y, r, r * 0.35, fill, x, y + r * 0.08, r * 0.7, r * 0.2, NAVY))


def sandbags(x, y):
    return "".join('<rect x="%d" y="%d" width="26" height="14" rx="7" fill="%s" stroke-width="3"/>'
                   % (x + 24 * i - (12 if row else 0), y - 12 * row, "#d8c58a")
                   for row in range(2) for i in range(3 - row))


def battlefield(k):
    rnd = random.Random(100 + k)
    out = []
    if k == 0:  # the first continent: green fields
        out += [sky([SKY[2], "#cdeffc", "#e6f7fd"]),
                '<circle cx="520" cy="70" r="34" fill="%s" stroke-width="3"/>' % GOLD[2],
                band(190, GRASS[2], 40, 1), band(240, GRASS[1], 30, 2)]
        out += [tree(rnd.randint(20, 620), 240 + rnd.randint(0, 10), 1) for _ in range(7)]
        out += [band(300, GRASS[0], 16, 3), sandbags(40, 330), sandbags(540, 330)]
    elif k == 1:  # the rest of the earth: dry hills and a road
        out += [sky(["#f6c98a", "#f8dbab", "#fbecd0"]),
                '<circle cx="140" cy="90" r="40" fill="%s" stroke-width="3"/>' % GOLD[1],
                band(200, SAND[0], 60, 4), band(250, SAND[1], 30, 5), band(305, SAND[2], 12, 6),
                '<path d="M280,400 L330,305 L350,305 L420,400 Z" fill="%s" opacity="0.8" stroke-width="3"/>' % SAND[0],
                sandbags(40, 340), sandbags(540, 340)]
    elif k == 2:  # the moon's rim
        out += [sky([SPACE[0], SPACE[1], SPACE[2]]), stars(7, 70),
                '<circle cx="500" cy="80" r="36" fill="%s" stroke-width="3"/>' % SKY[1],
                '<path d="M478,66 Q492,58 500,72 Q512,84 520,70" fill="none" stroke="%s" stroke-width="6"/>' % GRASS[1],
                band(240, MOON[0], 40, 8), band(300, MOON[1], 14, 9),
                crater(120, 340, 50, MOON[2]), crater(460, 360, 40, MOON[2]), crater(300, 320, 22, MOON[2])]
    elif k == 3:  # the red planet
        out += [sky(["#9c4a3a", "#c46a4a", "#e09a6f"]),
                '<circle cx="180" cy="80" r="26" fill="%s" opacity="0.8" stroke-width="3"/>' % SAND[2],
                band(220, RED[0], 50, 10), band(280, "#c46a4a", 24, 11), band(320, "#e09a6f", 10, 12),
                '<ellipse cx="320" cy="180" rx="220" ry="26" fill="%s" opacity="0.25" stroke="none"/>' % SAND[2],
                crater(140, 360, 40, "#f0b48a"), crater(500, 350, 34, "#f0b48a")]
    elif k == 4:  # the ice world
        out += [sky([SPACE[1], SPACE[2], "#7f8ed0"]), stars(13, 50, 180),
                band(230, ICE[0], 44, 14), band(290, ICE[1], 20, 15), band(330, SNOW, 8, 16)]
        for x in (110, 300, 520):
            out.append('<polygon points="%d,300 %d,200 %d,300" fill="%s" stroke-width="3"/>' % (x - 16, x, x + 16, ICE[1]))
            out.append('<ellipse cx="%d" cy="190" rx="14" ry="30" fill="%s" opacity="0.7" stroke="none"/>' % (x, WHITE))
    elif k == 5:  # the asteroid belt under the nebula
        out += [sky([SPACE[0], "#2a2060", VIOLET[0]]), stars(17, 90),
                '<ellipse cx="200" cy="110" rx="200" ry="60" fill="%s" opacity="0.35" stroke="none"/>' % VIOLET[1],
                '<ellipse cx="460" cy="150" rx="160" ry="50" fill="%s" opacity="0.25" stroke="none"/>' % SKY[1]]
        for _ in range(6):
            x, y, r = rnd.randint(30, 610), rnd.randint(40, 200), rnd.randint(8, 20)
            out.append('<circle cx="%d" cy="%d" r="%d" fill="%s" stroke-width="3"/>' % (x, y, r, MOON[0]))
        out += [band(270, STEEL[0], 30, 18), band(320, STEEL[1], 12, 19), crater(320, 350, 46, STEEL[2])]
    else:  # the Star Citadel
        out += [sky([SPACE[0], "#2a1c48", "#4a2050"]), stars(23, 80)]
        out.append('<rect x="240" y="60" width="160" height="150" rx="16" fill="%s" stroke-width="4"/>' % STEEL[0])
        out.append('<rect x="160" y="120" width="320" height="40" rx="12" fill="%s" stroke-width="4"/>' % STEEL[1])
        out.append('<circle cx="320" cy="135" r="30" fill="%s" stroke-width="4"/>' % RED[1])
        out.append('<path d="M306,124 L322,138 L314,150" fill="none" stroke="%s" stroke-width="3"/>' % GOLD[2])
        for x in (180, 460, 260, 380):
            out.append('<circle cx="%d" cy="140" r="5" fill="%s" stroke="none"/>' % (x, GOLD[1]))
        out += [band(280, STEEL[0], 10, 24), band(320, STEEL[1], 6, 25)]
        for x in range(0, W, 64):
            out.append('<line x1="%d" y1="330" x2="%d" y2="400" stroke="%s" stroke-width="2" opacity="0.6"/>'
                       % (x, x - 30, STEEL[2]))
    write("war_bg_%d" % k, svg(W, H, out))


# ---------------------------------------------------------------- the space base

BASE_SPACE = {OLIVE[0]: STEEL[0], OLIVE[1]: STEEL[1], OLIVE[2]: STEEL[2], GRASS[0]: MOON[0], GRASS[1]: MOON[1],
              GRASS[2]: MOON[2], "#b8a26a": STEEL[1], "#d8c58a": MOON[2], "#efe2b0": WHITE,
              WOOD[0]: STEEL[0], WOOD[1]: STEEL[1], WOOD[2]: STEEL[2], SAND[0]: MOON[0], SAND[1]: MOON[1]}


def dome(w, h):
    # A glass dome over the building, the sign of the moon base.
    return ('<path d="M%d,%d C%d,%d %d,%d %d,%d Z" fill="%s" opacity="0.3"/>'
            '<path d="M%d,%d C%d,%d %d,%d %d,%d" fill="none" stroke="%s" stroke-width="4" opacity="0.9"/>'
            % (w * 0.08, h * 0.9, w * 0.1, h * 0.05, w * 0.9, h * 0.05, w * 0.92, h * 0.9, SKY[2],
               w * 0.22, h * 0.45, w * 0.26, h * 0.22, w * 0.4, h * 0.14, w * 0.5, h * 0.13, WHITE))


def space_base():
    for n in range(6):
        body = recolour(inner("soldier_%d" % n), SPACE_SUIT)
        write("soldier_space_%d" % n, svg(64, 96, [body, helmet_glass()]))
    for n in range(3):
        write("barracks_space_%d" % n, svg(200, 180, [recolour(inner("barracks_%d" % n), BASE_SPACE), dome(200, 180)]))
    write("factory_space", svg(200, 180, [recolour(inner("factory_0"), BASE_SPACE), dome(200, 180)]))


def main():
    space_base()
    soldiers()
    weapons()
    for k in range(7):
        battlefield(k)


if __name__ == "__main__":
    main()
