#!/usr/bin/env python3
"""Draws the heroes' art of Idle Front into content/art/:

  hero_0 .. hero_24          160 x 160  portraits, bust on a round backdrop
  hero_0_b .. hero_24_b      160 x 160  the same portraits blinking
  hero_icon_0 .. 24           64 x 64   the heads for slots and skill buttons
  hero_grade_0 .. 3           96 x 96   grade badges for a card's corner
  hero_mark_a, hero_mark_s    64 x 64   the rare grade marks
  hero_new, hero_levelup     200 x 200  card effects
  hero_slot, skill_active    112 x 112  the equipment slot frame and its active ring

Every portrait is built from the same body, head and face in the same framing, so
the heroes differ only where it counts: uniform colours, hair, headgear, face
details and the thing each one carries. The icons reuse the portrait's head with
thicker strokes so they still read at 48 pixels.

Only the shapes the game's SVG loader reads are written (paths, rects, circles,
ellipses, polygons, lines, groups, stroke and opacity), in the palette of
content/art/README.md.

Run from the repository root:  python3 tools/art/make_hero_art.py
"""

import json
import math
import os

from palette import (NAVY, OLIVE, KHAKI, GRASS, SAND, GOLD, SKY, RED, WOOD, SKIN, SKIN_TAN,
    SKIN_DARK, STEEL, ICE, WHITE, SPACE, PURPLE, ORANGE, HAIR_BLACK, HAIR_BROWN, HAIR_BLOND,
    HAIR_RED, HAIR_GREY, BRONZE)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "art")


# Stroke widths of details are multiplied by this, so the icons can draw the same
# shapes with a heavier line.
K = [1.0]


def sw(v):
    return f(v * K[0])


def f(v):
    v = round(v, 1)
    if v == int(v):
        return str(int(v))
    return str(v)


def pts(points):
    return " ".join(f(x) + "," + f(y) for x, y in points)


def svg(w, h, body, width=4):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<g stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round">\n'
            '%s\n</g>\n</svg>\n' % (w, h, w, h, NAVY, f(width), "".join(body)))


def star(cx, cy, r, inner=0.45, n=5, rot=-90):
    p = []
    for i in range(n * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180 / n)
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts(p)


def star_el(cx, cy, r, fill, width=2.5, inner=0.45, n=5, extra=""):
    return '<polygon points="%s" fill="%s" stroke-width="%s"%s/>' % (star(cx, cy, r, inner, n), fill, sw(width), extra)


def sparkle(cx, cy, r, fill=WHITE, opacity=None):
    q = r * 0.3
    p = [(cx, cy - r), (cx + q, cy - q), (cx + r, cy), (cx + q, cy + q), (cx, cy + r), (cx - q, cy + q),
         (cx - r, cy), (cx - q, cy - q)]
    op = ' opacity="%s"' % f(opacity) if opacity is not None else ""
    return '<polygon points="%s" fill="%s" stroke="none"%s/>' % (pts(p), fill, op)


def chevrons(cx, cy, n, w=16, fill=GOLD[1], gap=6, width=2):
    out = []
    for i in range(n):
        y = cy + i * gap
        out.append('<path d="M%s,%s L%s,%s L%s,%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
            f(cx - w / 2), f(y + 4), f(cx), f(y), f(cx + w / 2), f(y + 4), fill, sw(5)))
        out.append('<path d="M%s,%s L%s,%s L%s,%s" fill="none" stroke-width="%s" opacity="0.6"/>' % (
            f(cx - w / 2), f(y + 6.5), f(cx), f(y + 2.5), f(cx + w / 2), f(y + 6.5), sw(width * 0.5)))
    return "".join(out)


# ---------------------------------------------------------------- the figure
#
# The head's centre is (80, 68), 28 wide either side and 30 high; the shoulders start
# at y 104; the backdrop disc sits behind everything.

HX, HY = 80, 68


def backdrop(h):
    return ('<circle cx="80" cy="80" r="74" fill="%s" stroke="none"/>'
            '<circle cx="80" cy="80" r="62" fill="%s" stroke="none" opacity="0.5"/>' % (h["bg"][0], h["bg"][1]))


def torso(h):
    coat = h["coat"]
    out = ['<path d="M12,166 L12,142 C12,120 34,108 62,104 L98,104 C126,108 148,120 148,142 L148,166 Z" fill="%s"/>'
           % coat[1]]
    # a soft fold on each side keeps the coat from being one flat block
    out.append('<path d="M34,130 C33,142 33,152 34,164" fill="none" stroke="%s" stroke-width="%s"/>' % (coat[0], sw(3)))
    out.append('<path d="M126,130 C127,142 127,152 126,164" fill="none" stroke="%s" stroke-width="%s"/>' % (coat[0], sw(3)))
    # neck and the shirt's V
    out.append('<rect x="69" y="88" width="22" height="22" rx="4" fill="%s"/>' % h["skin"][0])
    shirt = h.get("shirt")
    if shirt:
        out.append('<polygon points="64,104 96,104 80,128" fill="%s" stroke-width="%s"/>' % (shirt, sw(3)))
    if h.get("tie"):
        out.append('<polygon points="77,106 83,106 85,124 80,130 75,124" fill="%s" stroke-width="%s"/>' % (h["tie"], sw(2.5)))
    if h.get("lapels", True):
        out.append('<path d="M62,104 L80,128 L72,136 L56,110" fill="%s" stroke-width="%s"/>' % (coat[2], sw(3)))
        out.append('<path d="M98,104 L80,128 L88,136 L104,110" fill="%s" stroke-width="%s"/>' % (coat[2], sw(3)))
    return "".join(out)


def ears(h):
    s = h["skin"]
    return ('<circle cx="52" cy="72" r="7" fill="%s"/><circle cx="108" cy="72" r="7" fill="%s"/>'
            '<path d="M50,70 Q53,72 51,76" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M110,70 Q107,72 109,76" fill="none" stroke="%s" stroke-width="%s"/>'
            % (s[1], s[1], s[0], sw(2), s[0], sw(2)))


def head(h):
    s = h["skin"]
    return ('<ellipse cx="80" cy="68" rx="28" ry="30" fill="%s"/>'
            '<path d="M60,84 C66,94 94,94 100,84 C96,96 64,96 60,84 Z" fill="%s" stroke="none" opacity="0.5"/>'
            % (s[1], s[0]))


def eyes(h, blink):
    out = []
    if blink:
        for x in (70, 90):
            out.append('<path d="M%s,73 Q%s,76 %s,73" fill="none" stroke-width="%s"/>' % (f(x - 4.5), f(x), f(x + 4.5), sw(3)))
    else:
        for x in (70, 90):
            out.append('<ellipse cx="%s" cy="72" rx="3.4" ry="4.2" fill="%s" stroke="none"/>' % (f(x), NAVY))
            out.append('<circle cx="%s" cy="70.5" r="1.3" fill="%s" stroke="none"/>' % (f(x + 1), WHITE))
    brows = h.get("brows", "plain")
    bc = h.get("brow_colour", NAVY)
    if brows == "plain":
        out.append('<path d="M64,63 Q70,60 75,63" fill="none" stroke="%s" stroke-width="%s"/>' % (bc, sw(3)))
        out.append('<path d="M85,63 Q90,60 96,63" fill="none" stroke="%s" stroke-width="%s"/>' % (bc, sw(3)))
    elif brows == "angry":
        out.append('<path d="M63,60 L76,65" fill="none" stroke="%s" stroke-width="%s"/>' % (bc, sw(4.5)))
        out.append('<path d="M97,60 L84,65" fill="none" stroke="%s" stroke-width="%s"/>' % (bc, sw(4.5)))
    elif brows == "bushy":
        out.append('<path d="M62,63 Q69,57 77,62" fill="none" stroke="%s" stroke-width="%s"/>' % (bc, sw(6)))
        out.append('<path d="M83,62 Q91,57 98,63" fill="none" stroke="%s" stroke-width="%s"/>' % (bc, sw(6)))
    elif brows == "raised":
        out.append('<path d="M64,61 Q70,56 75,60" fill="none" stroke="%s" stroke-width="%s"/>' % (bc, sw(3)))
        out.append('<path d="M85,60 Q90,56 96,61" fill="none" stroke="%s" stroke-width="%s"/>' % (bc, sw(3)))
    return "".join(out)


def cheeks(h):
    if h.get("no_cheeks"):
        return ""
    return ('<ellipse cx="63" cy="81" rx="4.5" ry="2.8" fill="%s" opacity="0.55" stroke="none"/>'
            '<ellipse cx="97" cy="81" rx="4.5" ry="2.8" fill="%s" opacity="0.55" stroke="none"/>' % (RED[2], RED[2]))


def mouth(h):
    m = h.get("mouth", "smile")
    if m == "smile":
        return '<path d="M73,85 Q80,91 87,85" fill="none" stroke-width="%s"/>' % sw(3)
    if m == "grin":
        return '<path d="M70,83 Q80,95 90,83 Z" fill="%s" stroke-width="%s"/>' % (WHITE, sw(3))
    if m == "open":
        return ('<path d="M71,82 Q80,80 89,82 Q88,96 80,96 Q72,96 71,82 Z" fill="%s" stroke-width="%s"/>'
                '<path d="M75,92 Q80,88 85,92 Q80,96 75,92 Z" fill="%s" stroke="none"/>' % (RED[0], sw(3), RED[2]))
    if m == "flat":
        return '<path d="M74,87 L86,87" fill="none" stroke-width="%s"/>' % sw(3)
    if m == "smirk":
        return '<path d="M73,87 Q82,89 88,83" fill="none" stroke-width="%s"/>' % sw(3)
    if m == "calm":
        return '<path d="M75,86 Q80,89 85,86" fill="none" stroke-width="%s"/>' % sw(2.5)
    return ""


def nose(h):
    return '<path d="M80,74 Q83,80 79,81" fill="none" stroke="%s" stroke-width="%s"/>' % (h["skin"][0], sw(2.5))


def portrait(h, blink=False):
    body = [backdrop(h)]
    body.append(h.get("back", lambda h: "")(h))
    body.append(torso(h))
    body.append(h.get("body", lambda h: "")(h))
    body.append(face_group(h, blink))
    body.append(h.get("front", lambda h: "")(h))
    return svg(160, 160, body)


def face_group(h, blink):
    parts = [ears(h), head(h), h.get("under_face", lambda h: "")(h), cheeks(h), eyes(h, blink), nose(h), mouth(h),
             h.get("face", lambda h: "")(h), h.get("hair", lambda h: "")(h), h.get("hat", lambda h: "")(h)]
    return "".join(parts)


def icon(h):
    # The head alone, a little larger than in the portrait, on a disc of the hero's
    # colour, with a heavier line and without what the hero carries, so it reads at slot size.
    K[0] = 1.5
    try:
        back = h.get("icon_back", h.get("back", lambda h: ""))
        inner = [back(h), torso_icon(h), face_group(h, False)]
    finally:
        K[0] = 1.0
    body = ['<circle cx="32" cy="32" r="30" fill="%s" stroke-width="3"/>' % h["bg"][1],
            '<circle cx="32" cy="32" r="25" fill="%s" stroke="none" opacity="0.45"/>' % h["bg"][0],
            '<g transform="translate(32 %s) scale(0.56) translate(-80 -70)" stroke-width="6">%s</g>'
            % (f(33 + h.get("icon_dy", 0)), "".join(inner))]
    return svg(64, 64, body, width=3)


def torso_icon(h):
    coat = h["coat"]
    return ('<path d="M36,124 C36,112 48,106 62,104 L98,104 C112,106 124,112 124,124 Z" fill="%s"/>'
            '<rect x="69" y="88" width="22" height="20" rx="4" fill="%s"/>' % (coat[1], h["skin"][0]))


# ---------------------------------------------------------------- hair

def hair_short(colour, shade=None):
    def draw(h):
        return ('<path d="M52,70 C48,44 62,36 80,36 C98,36 112,44 108,70 C104,58 100,52 92,50 '
                'C84,55 70,55 62,50 C57,54 54,60 52,70 Z" fill="%s"/>' % colour)
    return draw


def hair_side(colour):
    """Short hair showing only at the temples under a hat."""
    def draw(h):
        return ('<path d="M52,72 C51,62 53,56 57,52 L60,64 Z" fill="%s" stroke-width="%s"/>'
                '<path d="M108,72 C109,62 107,56 103,52 L100,64 Z" fill="%s" stroke-width="%s"/>'
                % (colour, sw(3), colour, sw(3)))
    return draw


def hair_bob_back(colour):
    def draw(h):
        return '<path d="M48,96 C42,70 46,38 80,36 C114,38 118,70 112,96 C104,100 56,100 48,96 Z" fill="%s"/>' % colour
    return draw


def hair_bangs(colour):
    def draw(h):
        return ('<path d="M51,72 C46,46 62,36 80,36 C98,36 114,46 109,72 C104,62 100,56 98,52 '
                'C92,58 84,56 80,50 C76,56 66,58 60,54 C56,60 53,66 51,72 Z" fill="%s"/>' % colour)
    return draw


def hair_pigtails(colour, tie):
    def draw(h):
        return ('<ellipse cx="42" cy="82" rx="10" ry="16" fill="%s" transform="rotate(20 42 82)"/>'
                '<ellipse cx="118" cy="82" rx="10" ry="16" fill="%s" transform="rotate(-20 118 82)"/>'
                '<circle cx="48" cy="66" r="5" fill="%s" stroke-width="%s"/>'
                '<circle cx="112" cy="66" r="5" fill="%s" stroke-width="%s"/>'
                % (colour, colour, tie, sw(3), tie, sw(3)))
    return draw


def hair_ponytail(colour, tie):
    def draw(h):
        return ('<path d="M100,50 C124,48 130,70 122,96 C118,82 112,72 104,66 Z" fill="%s"/>'
                '<circle cx="106" cy="52" r="5" fill="%s" stroke-width="%s"/>' % (colour, tie, sw(3)))
    return draw


def hair_curly(colour):
    def draw(h):
        out = []
        for cx, cy, r in ((50, 78, 9), (110, 78, 9), (48, 62, 10), (112, 62, 10), (56, 46, 11), (104, 46, 11),
                          (68, 38, 11), (92, 38, 11), (80, 35, 11)):
            out.append('<circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (cx, cy, r, colour))
        out.append('<path d="M56,60 C60,48 70,44 80,44 C90,44 100,48 104,60 C96,52 64,52 56,60 Z" fill="%s" stroke="none"/>' % colour)
        return "".join(out)
    return draw


# ---------------------------------------------------------------- hats and headgear

def helmet(colour, emblem=""):
    def draw(h):
        c = colour
        return ('<path d="M46,62 C46,36 62,26 80,26 C98,26 114,36 114,62 Z" fill="%s"/>'
                '<rect x="42" y="58" width="76" height="10" rx="5" fill="%s"/>'
                '<path d="M56,44 C60,36 66,32 74,30" fill="none" stroke="%s" stroke-width="%s"/>%s'
                % (c[1], c[0], c[2], sw(4), emblem))
    return draw


def peaked_cap(crown, band, visor, badge):
    def draw(h):
        return ('<path d="M44,50 C44,34 62,28 80,28 C98,28 116,34 116,50 L106,58 L54,58 Z" fill="%s"/>'
                '<rect x="54" y="50" width="52" height="10" rx="2" fill="%s"/>'
                '<path d="M56,60 C64,70 96,70 104,60 Z" fill="%s"/>%s'
                % (crown, band, visor, badge))
    return draw


def beret(colour, badge):
    def draw(h):
        return ('<path d="M50,58 C40,50 48,32 74,30 C98,28 116,38 112,52 C110,56 104,58 100,58 Z" fill="%s"/>'
                '<rect x="50" y="54" width="58" height="8" rx="4" fill="%s"/>%s' % (colour[1], colour[0], badge))
    return draw


def campaign_hat(colour, band):
    def draw(h):
        c = colour
        return ('<ellipse cx="80" cy="54" rx="50" ry="9" fill="%s"/>'
                '<path d="M58,54 C58,40 62,26 70,24 L80,30 L90,24 C98,26 102,40 102,54 Z" fill="%s"/>'
                '<path d="M80,30 L80,44" fill="none" stroke="%s" stroke-width="%s"/>'
                '<rect x="58" y="46" width="44" height="7" fill="%s" stroke-width="%s"/>'
                % (c[0], c[1], c[0], sw(3), band, sw(2.5)))
    return draw


# ---------------------------------------------------------------- the 25 heroes

def boot_shape(x, y, s=1.0, fill=WOOD[0]):
    p = [(0, 0), (12, 0), (12, 20), (24, 24), (26, 32), (0, 32)]
    return ('<polygon points="%s" fill="%s" stroke-width="%s"/>'
            '<rect x="%s" y="%s" width="%s" height="%s" rx="2" fill="%s" stroke-width="%s"/>'
            % (pts([(x + a * s, y + b * s) for a, b in p]), fill, sw(3),
               f(x - 1 * s), f(y + 28 * s), f(28 * s), f(5 * s), NAVY, sw(1)))


def h0_body(h):  # Sgt. Boots: sergeant's chevrons on both sleeves, a pair of boots on the shoulder
    return (chevrons(28, 118, 3, 18) +
            '<path d="M108,104 C112,116 114,124 112,134" fill="none" stroke="%s" stroke-width="%s"/>' % (WOOD[2], sw(2.5)) +
            boot_shape(104, 120, 0.8) + boot_shape(118, 124, 0.8, WOOD[1]))


def h0_hat(h):
    return helmet(OLIVE, chevrons(80, 38, 2, 18))(h)


def h0_face(h):  # square stubbled jaw
    dots = ((64, 90), (70, 94), (76, 95), (84, 95), (90, 94), (96, 90), (67, 86), (93, 86))
    return "".join('<circle cx="%d" cy="%d" r="1.2" fill="%s" stroke="none" opacity="0.45"/>' % (x, y, NAVY) for x, y in dots)


def pocket(x, y, w, hgt, coat):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="3" fill="%s" stroke-width="%s"/>'
            '<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke-width="%s"/>'
            % (f(x), f(y), f(w), f(hgt), coat[1], sw(3), f(x - 1), f(y), f(x + w + 1), f(y), f(x + w / 2), f(y + 8), coat[2], sw(3)))


def h1_body(h):  # Penny Pocket: big pockets, a copper penny peeking out of one
    c = h["coat"]
    return ('<circle cx="52" cy="128" r="8" fill="%s" stroke-width="%s"/><circle cx="52" cy="128" r="4" fill="none" stroke="%s" stroke-width="%s"/>'
            % (ORANGE[1], sw(3), ORANGE[0], sw(2)) + pocket(40, 130, 24, 22, c) +
            '<circle cx="109" cy="124" r="7" fill="%s" stroke-width="%s"/>' % (GOLD[1], sw(3)) + pocket(96, 130, 24, 22, c))


def h1_hat(h):  # soft patrol cap, pushed back
    return ('<path d="M54,46 C54,34 64,30 80,30 C96,30 106,34 106,46 Z" fill="%s"/>'
            '<path d="M52,46 L108,46 C104,54 56,54 52,46 Z" fill="%s"/>'
            '<circle cx="80" cy="38" r="4" fill="%s" stroke-width="%s"/>' % (KHAKI[1], KHAKI[0], ORANGE[1], sw(2.5)))


def h2_front(h):  # Pvt. Punch: a red boxing glove raised
    return ('<rect x="108" y="124" width="20" height="30" rx="6" fill="%s"/>'
            '<path d="M100,118 C96,96 108,84 124,86 C140,88 146,104 140,120 C136,130 110,132 100,118 Z" fill="%s"/>'
            '<path d="M104,104 C110,100 114,104 114,110" fill="none" stroke-width="%s"/>'
            '<path d="M114,92 C122,90 130,92 134,98" fill="none" stroke="%s" stroke-width="%s"/>'
            '<rect x="106" y="124" width="26" height="9" rx="3" fill="%s" stroke-width="%s"/>'
            % (h["skin"][1], RED[1], sw(3), RED[2], sw(4), WHITE, sw(3)))


def h2_hat(h):  # buzz cut and a sweatband
    return ('<path d="M53,64 C50,44 62,38 80,38 C98,38 110,44 107,64 C100,54 60,54 53,64 Z" fill="%s"/>'
            '<path d="M52,56 C60,50 100,50 108,56 L108,64 C100,58 60,58 52,64 Z" fill="%s"/>'
            '<path d="M108,58 L122,52 L118,62 Z" fill="%s" stroke-width="%s"/>'
            % (HAIR_BROWN, RED[1], RED[1], sw(3)))


def h2_body(h):  # a tank top: bare shoulders and a vest
    s = h["skin"]
    return ('<path d="M12,166 L12,142 C12,120 34,108 62,104 L54,166 Z" fill="%s"/>'
            '<path d="M148,166 L148,142 C148,120 126,108 98,104 L106,166 Z" fill="%s"/>'
            '<path d="M64,104 C68,116 92,116 96,104" fill="none" stroke-width="%s"/>'
            % (s[1], s[1], sw(3)) + star_el(80, 136, 10, WHITE))


def h2_face(h):  # a plaster on the cheek
    return ('<rect x="88" y="78" width="12" height="6" rx="2" fill="%s" stroke-width="%s" transform="rotate(-20 94 81)"/>'
            % (KHAKI[2], sw(2)))


def h3_body(h):  # Coach Whistle: tracksuit stripes, a whistle on a lanyard, a clipboard
    return ('<path d="M24,118 L22,166" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M136,118 L138,166" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M70,104 C70,118 74,128 80,134 C86,128 90,118 90,104" fill="none" stroke="%s" stroke-width="%s"/>'
            '<rect x="66" y="132" width="14" height="8" rx="2" fill="%s" stroke-width="%s"/>'
            '<ellipse cx="86" cy="138" rx="10" ry="8" fill="%s" stroke-width="%s"/>'
            '<circle cx="87" cy="136" r="2.5" fill="%s" stroke="none"/>'
            '<path d="M81,134 C83,132 86,131 89,132" fill="none" stroke="%s" stroke-width="%s"/>'
            % (WHITE, sw(6), WHITE, sw(6), RED[1], sw(3), STEEL[1], sw(3), STEEL[2], sw(3), NAVY, WHITE, sw(2)))


def h3_front(h):
    return ('<rect x="100" y="118" width="36" height="46" rx="3" fill="%s" transform="rotate(8 118 140)"/>'
            '<rect x="106" y="126" width="26" height="34" fill="%s" stroke-width="%s" transform="rotate(8 118 140)"/>'
            '<rect x="112" y="114" width="14" height="8" rx="2" fill="%s" stroke-width="%s" transform="rotate(8 118 140)"/>'
            '<path d="M110,134 L126,136 M110,142 L122,144 M109,150 L125,152" fill="none" stroke-width="%s"/>'
            % (WOOD[1], WHITE, sw(2.5), STEEL[1], sw(2.5), sw(2.5)))


def h3_hat(h):  # baseball cap with its peak forward
    return ('<path d="M50,58 C50,36 64,30 80,30 C96,30 110,36 110,58 Z" fill="%s"/>'
            '<path d="M50,56 C62,52 98,52 110,56 C120,58 128,62 124,66 C110,62 62,62 50,62 Z" fill="%s"/>'
            '<circle cx="80" cy="30" r="3.5" fill="%s" stroke-width="%s"/>'
            '<path d="M66,46 L80,38 L94,46" fill="none" stroke="%s" stroke-width="%s"/>'
            % (SKY[0], SKY[0], WHITE, sw(2.5), WHITE, sw(4)))


def h4_front(h):  # Goldie Purse: a fat gold coin purse with a clasp
    return ('<path d="M96,126 C90,150 98,162 120,162 C142,162 150,150 144,126 Z" fill="%s"/>'
            '<path d="M96,126 L144,126 C142,118 98,118 96,126 Z" fill="%s" stroke-width="%s"/>'
            '<circle cx="112" cy="118" r="4" fill="%s" stroke-width="%s"/><circle cx="128" cy="118" r="4" fill="%s" stroke-width="%s"/>'
            '<circle cx="120" cy="144" r="8" fill="%s" stroke-width="%s"/>'
            '<path d="M120,139 L120,149" fill="none" stroke="%s" stroke-width="%s"/>'
            % (GOLD[1], GOLD[0], sw(3), GOLD[2], sw(2.5), GOLD[2], sw(2.5), GOLD[2], sw(2.5), GOLD[0], sw(3)))


def h4_body(h):
    return ('<path d="M56,110 L62,104 L80,128 L98,104 L104,110" fill="none" stroke="%s" stroke-width="%s"/>'
            '<circle cx="80" cy="132" r="3" fill="%s" stroke-width="%s"/><circle cx="80" cy="146" r="3" fill="%s" stroke-width="%s"/>'
            % (GOLD[1], sw(3), GOLD[1], sw(2), GOLD[1], sw(2)))


def h4_face(h):  # gold earrings and lashes
    return ('<circle cx="52" cy="84" r="4" fill="%s" stroke-width="%s"/><circle cx="108" cy="84" r="4" fill="%s" stroke-width="%s"/>'
            '<path d="M65,69 L63,66 M95,69 L97,66" fill="none" stroke-width="%s"/>'
            % (GOLD[1], sw(2.5), GOLD[1], sw(2.5), sw(2.5)))


def h5_face(h):  # Cpl. Sunny: orange sunglasses
    return ('<rect x="60" y="66" width="18" height="12" rx="5" fill="%s" stroke-width="%s"/>'
            '<rect x="82" y="66" width="18" height="12" rx="5" fill="%s" stroke-width="%s"/>'
            '<path d="M78,70 L82,70 M60,70 L53,68 M100,70 L107,68" fill="none" stroke-width="%s"/>'
            '<path d="M64,70 L68,68 M86,70 L90,68" fill="none" stroke="%s" stroke-width="%s"/>'
            % (ORANGE[1], sw(3), ORANGE[1], sw(3), sw(3), WHITE, sw(2)))


def h5_hat(h):  # a floppy boonie hat with a sun badge
    return ('<path d="M40,60 C44,50 52,50 56,52 C56,34 66,28 80,28 C94,28 104,34 104,52 C108,50 116,50 120,60 C104,54 56,54 40,60 Z" fill="%s"/>'
            '<rect x="56" y="46" width="48" height="7" fill="%s" stroke-width="%s"/>'
            % (SAND[1], SAND[0], sw(2.5)) + sun(80, 38, 6))


def sun(cx, cy, r):
    out = []
    for i in range(8):
        a = math.radians(i * 45)
        out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s"/>' % (
            f(cx + math.cos(a) * r * 1.2), f(cy + math.sin(a) * r * 1.2), f(cx + math.cos(a) * r * 1.75),
            f(cy + math.sin(a) * r * 1.75), GOLD[0], sw(2.5)))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke-width="%s"/>' % (f(cx), f(cy), f(r), GOLD[1], sw(2.5)))
    return "".join(out)


def h5_body(h):
    return chevrons(28, 120, 2, 18) + chevrons(132, 120, 2, 18) + sun(80, 142, 7)


def h6_hat(h):  # Chef Gravy: a tall puffed toque
    return ('<path d="M56,52 C44,46 44,26 58,24 C58,10 74,6 80,14 C88,4 104,10 102,24 C116,26 116,46 104,52 Z" fill="%s"/>'
            '<rect x="56" y="44" width="48" height="14" rx="3" fill="%s"/>'
            '<path d="M68,44 L66,32 M80,44 L80,28 M92,44 L94,32" fill="none" stroke="%s" stroke-width="%s"/>'
            % (WHITE, STEEL[2], STEEL[2], sw(3)))


def h6_face(h):  # curled moustache
    return ('<path d="M80,82 C74,76 64,78 60,84 C58,88 54,86 55,82 C58,92 72,90 80,84 C88,90 102,92 105,82 '
            'C106,86 102,88 100,84 C96,78 86,76 80,82 Z" fill="%s"/>' % HAIR_BROWN)


def h6_body(h):  # double-breasted chef's jacket and a red neckerchief
    return ('<path d="M62,104 L80,116 L98,104 L92,118 L80,122 L68,118 Z" fill="%s" stroke-width="%s"/>'
            '<circle cx="70" cy="134" r="3.5" fill="%s" stroke-width="%s"/><circle cx="90" cy="134" r="3.5" fill="%s" stroke-width="%s"/>'
            '<circle cx="70" cy="150" r="3.5" fill="%s" stroke-width="%s"/><circle cx="90" cy="150" r="3.5" fill="%s" stroke-width="%s"/>'
            % (RED[1], sw(3), STEEL[1], sw(2), STEEL[1], sw(2), STEEL[1], sw(2), STEEL[1], sw(2)))


def h6_front(h):  # a ladle
    return ('<path d="M126,92 L116,146" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M126,92 L116,146" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M104,144 C104,160 128,162 130,148 Z" fill="%s"/>'
            '<ellipse cx="117" cy="146" rx="13" ry="4" fill="%s" stroke-width="%s"/>'
            '<circle cx="126" cy="90" r="4" fill="%s" stroke-width="%s"/>'
            % (NAVY, sw(9), STEEL[2], sw(4), STEEL[1], WOOD[0], sw(2.5), STEEL[1], sw(2.5)))


def h7_hat(h):  # Capt. Cannon: a red beret with a gold shell badge
    badge = ('<circle cx="66" cy="44" r="7" fill="%s" stroke-width="%s"/>' % (GOLD[1], sw(2.5)) +
             '<circle cx="66" cy="44" r="3" fill="%s" stroke="none"/>' % GOLD[0])
    return beret(RED, badge)(h)


def h7_face(h):  # a full black beard
    return ('<path d="M54,74 C54,94 66,104 80,104 C94,104 106,94 106,74 C102,84 96,90 90,90 C86,86 74,86 70,90 '
            'C64,90 58,84 54,74 Z" fill="%s"/><path d="M72,88 Q80,84 88,88" fill="none" stroke="%s" stroke-width="%s"/>'
            % (HAIR_BLACK, RED[0], sw(3)))


def h7_front(h):  # a cannonball held on the flat of the hand
    return ('<ellipse cx="120" cy="148" rx="18" ry="8" fill="%s"/>'
            '<circle cx="120" cy="128" r="18" fill="%s"/>'
            '<path d="M110,120 C112,116 116,114 120,114" fill="none" stroke="%s" stroke-width="%s"/>'
            % (h["skin"][1], SPACE[1], STEEL[1], sw(4)))


def h7_body(h):
    return ('<rect x="22" y="112" width="26" height="8" rx="3" fill="%s" stroke-width="%s" transform="rotate(-12 35 116)"/>'
            '<rect x="112" y="112" width="26" height="8" rx="3" fill="%s" stroke-width="%s" transform="rotate(12 125 116)"/>'
            '<path d="M30,114 L38,112 M34,116 L42,114" fill="none" stroke="%s" stroke-width="%s"/>'
            % (GOLD[1], sw(3), GOLD[1], sw(3), GOLD[0], sw(2)))


def h8_hair(h):  # Prof. Gears: bald top, wild grey tufts at the sides
    return ('<path d="M54,70 C46,62 38,62 40,52 C34,50 40,40 48,44 C46,36 56,36 58,44 L60,58 Z" fill="%s"/>'
            '<path d="M106,70 C114,62 122,62 120,52 C126,50 120,40 112,44 C114,36 104,36 102,44 L100,58 Z" fill="%s"/>'
            '<path d="M62,44 C68,38 74,36 80,36" fill="none" stroke="%s" stroke-width="%s"/>'
            % (HAIR_GREY, HAIR_GREY, WHITE, sw(4)))


def h8_face(h):  # round spectacles and a small grey moustache
    return ('<circle cx="70" cy="72" r="8.5" fill="%s" opacity="0.35" stroke="none"/>'
            '<circle cx="90" cy="72" r="8.5" fill="%s" opacity="0.35" stroke="none"/>'
            '<circle cx="70" cy="72" r="8.5" fill="none" stroke-width="%s"/><circle cx="90" cy="72" r="8.5" fill="none" stroke-width="%s"/>'
            '<path d="M78.5,71 L81.5,71" fill="none" stroke-width="%s"/>'
            '<path d="M72,84 C76,80 84,80 88,84 C84,86 76,86 72,84 Z" fill="%s" stroke-width="%s"/>'
            % (SKY[2], SKY[2], sw(3), sw(3), sw(3), HAIR_GREY, sw(2.5)))


def gear(cx, cy, r, fill, hub=None, teeth=8):
    p = []
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4))
        rr = r if (i % 4) in (0, 1) else r * 0.78
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return ('<polygon points="%s" fill="%s" stroke-width="%s"/><circle cx="%s" cy="%s" r="%s" fill="%s" stroke-width="%s"/>'
            % (pts(p), fill, sw(3), f(cx), f(cy), f(r * 0.35), hub or STEEL[2], sw(2.5)))


def h8_body(h):  # a lab coat over a green tie, a gear in the breast pocket
    return (gear(112, 124, 11, STEEL[1], GOLD[1]) +
            '<rect x="100" y="126" width="24" height="16" rx="2" fill="%s" stroke-width="%s"/>'
            '<rect x="44" y="120" width="5" height="16" rx="2" fill="%s" stroke-width="%s"/>'
            '<rect x="51" y="118" width="5" height="18" rx="2" fill="%s" stroke-width="%s"/>'
            % (WHITE, sw(3), RED[1], sw(2), SKY[0], sw(2)))


def h9_hat(h):  # Medic Molly: a white cap with a red cross
    return ('<path d="M54,50 C54,36 66,30 80,30 C94,30 106,36 106,50 L104,56 L56,56 Z" fill="%s"/>'
            '<rect x="52" y="50" width="56" height="8" rx="3" fill="%s"/>'
            '<path d="M76,34 L84,34 L84,38 L88,38 L88,46 L84,46 L84,50 L76,50 L76,46 L72,46 L72,38 L76,38 Z" fill="%s" stroke-width="%s"/>'
            % (WHITE, STEEL[2], RED[1], sw(2)))


def h9_body(h):  # a stethoscope round the neck and a red-cross armband
    return ('<path d="M66,104 C60,126 70,140 80,140 C90,140 100,126 94,104" fill="none" stroke="%s" stroke-width="%s"/>'
            '<circle cx="80" cy="142" r="6" fill="%s" stroke-width="%s"/>'
            '<rect x="18" y="126" width="28" height="16" rx="3" fill="%s" stroke-width="%s" transform="rotate(-8 32 134)"/>'
            '<path d="M32,128 L32,140 M26,134 L38,134" fill="none" stroke="%s" stroke-width="%s" transform="rotate(-8 32 134)"/>'
            % (STEEL[0], sw(4), STEEL[2], sw(3), WHITE, sw(3), RED[1], sw(4)))


def h10_face(h):  # Hawkeye Hana: a scope lens over one eye, war paint
    return ('<path d="M58,80 L68,78 M92,78 L102,80" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M90,72 L110,68" fill="none" stroke-width="%s"/>'
            '<circle cx="90" cy="72" r="9" fill="%s" opacity="0.6" stroke="none"/>'
            '<circle cx="90" cy="72" r="9" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M90,64 L90,80 M82,72 L98,72" fill="none" stroke="%s" stroke-width="%s"/>'
            % (OLIVE[0], sw(4), sw(3), SKY[1], NAVY, sw(3.5), RED[1], sw(1.5)))


def h10_hat(h):  # a camouflage bandana with a hawk feather
    return ('<path d="M51,64 C48,40 62,32 80,32 C98,32 112,40 109,64 C100,56 60,56 51,64 Z" fill="%s"/>'
            '<ellipse cx="66" cy="44" rx="7" ry="4" fill="%s" stroke="none"/><ellipse cx="92" cy="40" rx="8" ry="4" fill="%s" stroke="none"/>'
            '<ellipse cx="84" cy="52" rx="6" ry="3" fill="%s" stroke="none"/>'
            '<path d="M106,52 L122,58 L114,64 Z" fill="%s" stroke-width="%s"/>'
            '<path d="M104,46 C112,30 124,22 132,20 C130,30 122,42 106,50 Z" fill="%s" stroke-width="%s"/>'
            '<path d="M106,48 L128,24" fill="none" stroke="%s" stroke-width="%s"/>'
            % (OLIVE[1], OLIVE[0], WOOD[0], OLIVE[2], OLIVE[1], sw(3), WOOD[2], sw(3), WOOD[0], sw(2)))


def h10_body(h):  # camouflage patches and a rifle strap
    return ('<ellipse cx="36" cy="132" rx="9" ry="5" fill="%s" stroke="none"/><ellipse cx="128" cy="140" rx="10" ry="5" fill="%s" stroke="none"/>'
            '<ellipse cx="118" cy="120" rx="6" ry="4" fill="%s" stroke="none"/>'
            '<path d="M46,108 L112,166" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M46,108 L112,166" fill="none" stroke="%s" stroke-width="%s"/>'
            % (OLIVE[0], WOOD[0], OLIVE[0], NAVY, sw(10), WOOD[1], sw(6)))


def h11_hat(h):  # Sparky Wrench: welding goggles up on an orange bandana
    return ('<path d="M51,64 C48,40 62,32 80,32 C98,32 112,40 109,64 C100,56 60,56 51,64 Z" fill="%s"/>'
            '<circle cx="48" cy="60" r="4" fill="%s" stroke-width="%s"/>'
            '<path d="M50,50 L110,50" fill="none" stroke-width="%s"/>'
            '<circle cx="68" cy="48" r="10" fill="%s"/><circle cx="92" cy="48" r="10" fill="%s"/>'
            '<circle cx="68" cy="48" r="5.5" fill="%s" stroke-width="%s"/><circle cx="92" cy="48" r="5.5" fill="%s" stroke-width="%s"/>'
            '<path d="M65,45 L68,43 M89,45 L92,43" fill="none" stroke="%s" stroke-width="%s"/>'
            % (ORANGE[1], ORANGE[1], sw(3), sw(6), STEEL[1], STEEL[1], GRASS[0], sw(2), GRASS[0], sw(2), WHITE, sw(2)))


def h11_face(h):  # an oil smudge
    return '<ellipse cx="62" cy="80" rx="5" ry="3" fill="%s" opacity="0.5" stroke="none"/>' % NAVY


def h11_body(h):  # overall straps with brass buttons
    return ('<path d="M56,110 L60,166 M104,110 L100,166" fill="none" stroke="%s" stroke-width="%s"/>'
            '<rect x="58" y="136" width="44" height="30" fill="%s" stroke-width="%s"/>'
            '<rect x="70" y="142" width="20" height="12" rx="2" fill="%s" stroke-width="%s"/>'
            '<circle cx="60" cy="134" r="4" fill="%s" stroke-width="%s"/><circle cx="100" cy="134" r="4" fill="%s" stroke-width="%s"/>'
            % (SKY[0], sw(8), SKY[0], sw(3), SKY[1], sw(2.5), GOLD[1], sw(2.5), GOLD[1], sw(2.5)))


def h11_front(h):  # a big steel wrench and a spark
    return ('<g transform="rotate(-30 122 128)"><rect x="116" y="108" width="12" height="56" rx="5" fill="%s"/>'
            '<path d="M108,112 C106,96 114,88 122,88 L122,100 L128,100 L128,88 C134,88 140,96 138,112 C134,118 112,118 108,112 Z" fill="%s"/></g>'
            % (STEEL[1], STEEL[2]) + star_el(140, 92, 9, GOLD[1], 2.5, 0.35, 4) + sparkle(146, 76, 5, GOLD[2]))


def maple_leaf(cx, cy, s, fill):
    p = [(0, -10), (2, -5), (5, -6), (4, 0), (9, -3), (8, 1), (10, 2), (5, 5), (6, 7), (1, 6), (1, 10), (-1, 10),
         (-1, 6), (-6, 7), (-5, 5), (-10, 2), (-8, 1), (-9, -3), (-4, 0), (-5, -6), (-2, -5)]
    return '<polygon points="%s" fill="%s" stroke-width="%s"/>' % (pts([(cx + x * s, cy + y * s) for x, y in p]), fill, sw(2.5))


def h12_hat(h):  # Major Maple: a red peaked cap with a gold maple leaf
    return peaked_cap(RED[1], RED[0], NAVY, maple_leaf(80, 42, 0.9, GOLD[1]))(h)


def h12_face(h):  # a ginger walrus moustache
    return ('<path d="M80,82 C72,78 62,80 62,90 C68,86 74,88 80,86 C86,88 92,86 98,90 C98,80 88,78 80,82 Z" fill="%s"/>'
            % HAIR_RED)


def h12_body(h):  # red tunic, gold buttons, a maple sprig on the chest, major's leaves on the shoulders
    out = []
    for y in (118, 132, 146):
        out.append('<circle cx="80" cy="%d" r="3.5" fill="%s" stroke-width="%s"/>' % (y, GOLD[1], sw(2)))
    out.append('<rect x="20" y="112" width="28" height="10" rx="4" fill="%s" stroke-width="%s" transform="rotate(-12 34 117)"/>' % (NAVY, sw(2)))
    out.append('<rect x="112" y="112" width="28" height="10" rx="4" fill="%s" stroke-width="%s" transform="rotate(12 126 117)"/>' % (NAVY, sw(2)))
    out.append(maple_leaf(34, 116, 0.5, GOLD[1]))
    out.append(maple_leaf(126, 116, 0.5, GOLD[1]))
    out.append(maple_leaf(112, 138, 0.9, RED[0]))
    return "".join(out)


def h13_hat(h):  # Drillboss Rex: the drill instructor's campaign hat
    return campaign_hat(KHAKI, WOOD[0])(h)


def h13_face(h):  # the shout: lines coming off the open mouth
    return ('<path d="M112,84 L124,82 M112,92 L124,96 M110,100 L118,108" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M48,84 L36,82 M48,92 L36,96" fill="none" stroke="%s" stroke-width="%s"/>'
            % (NAVY, sw(3), NAVY, sw(3)))


def h13_body(h):
    return (chevrons(28, 118, 3, 18, OLIVE[0]) + chevrons(132, 118, 3, 18, OLIVE[0]) +
            '<rect x="96" y="126" width="20" height="14" rx="2" fill="%s" stroke-width="%s"/>' % (KHAKI[0], sw(2.5)) +
            star_el(106, 133, 5, GOLD[1], 1.5))


def h14_face(h):  # Count Coin: a gold-rimmed monocle, thin waxed moustache
    return ('<circle cx="90" cy="72" r="8" fill="%s" opacity="0.4" stroke="none"/>'
            '<circle cx="90" cy="72" r="8" fill="none" stroke="%s" stroke-width="%s"/>'
            '<circle cx="90" cy="72" r="8" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M94,80 C96,90 100,96 98,106" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M80,82 C74,80 68,80 62,78 C66,84 74,84 80,83 C86,84 94,84 98,78 C92,80 86,80 80,82 Z" fill="%s" stroke-width="%s"/>'
            % (SKY[2], NAVY, sw(5), GOLD[1], sw(2.5), GOLD[0], sw(2), HAIR_BLACK, sw(2)))


def h14_hair(h):  # slicked hair with a widow's peak
    return ('<path d="M52,70 C48,44 62,36 80,36 C98,36 112,44 108,70 C106,58 100,50 92,48 L80,58 L68,48 C60,50 54,58 52,70 Z" fill="%s"/>'
            '<path d="M62,44 C66,40 70,39 74,39" fill="none" stroke="%s" stroke-width="%s"/>'
            % (HAIR_BLACK, STEEL[0], sw(3)))


def h14_back(h):  # a high purple cape collar
    return ('<path d="M30,120 C28,92 36,80 50,76 L62,104 Z" fill="%s"/>'
            '<path d="M130,120 C132,92 124,80 110,76 L98,104 Z" fill="%s"/>' % (PURPLE[1], PURPLE[1]))


def coin(cx, cy, r):
    return ('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke-width="%s"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>'
            % (f(cx), f(cy), f(r), GOLD[1], sw(3), f(cx), f(cy), f(r * 0.62), GOLD[0], sw(2)) +
            star_el(cx, cy, r * 0.45, GOLD[2], 1.5))


def h14_body(h):
    return ('<path d="M62,104 L80,128 L98,104 L80,110 Z" fill="%s" stroke-width="%s"/>' % (RED[0], sw(2.5)) +
            '<path d="M52,130 L108,118" fill="none" stroke="%s" stroke-width="%s"/>' % (GOLD[1], sw(5)) +
            coin(120, 142, 14))


def h15_hat(h):  # Admiral Anchor: a white naval cap with a gold anchor
    return peaked_cap(WHITE, NAVY, NAVY, anchor(80, 42, 0.5, GOLD[1]))(h) + \
        '<path d="M56,60 C64,66 96,66 104,60" fill="none" stroke="%s" stroke-width="%s"/>' % (GOLD[1], sw(2.5))


def anchor(cx, cy, s, fill):
    return ('<g transform="translate(%s %s) scale(%s)">'
            '<path d="M0,-16 L0,16 M-10,-8 L10,-8 M-16,4 C-14,14 -6,18 0,18 C6,18 14,14 16,4" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M0,-16 L0,16 M-10,-8 L10,-8 M-16,4 C-14,14 -6,18 0,18 C6,18 14,14 16,4" fill="none" stroke="%s" stroke-width="%s"/>'
            '<circle cx="0" cy="-20" r="4.5" fill="none" stroke="%s" stroke-width="%s"/>'
            '<polygon points="-20,0 -12,4 -18,10" fill="%s" stroke="none"/><polygon points="20,0 12,4 18,10" fill="%s" stroke="none"/>'
            '</g>' % (f(cx), f(cy), f(s), NAVY, sw(10), fill, sw(5), fill, sw(4), fill, fill))


def h15_face(h):  # a big white beard
    return ('<path d="M52,70 C50,100 66,112 80,112 C94,112 110,100 108,70 C104,84 96,88 90,88 C86,84 74,84 70,88 '
            'C64,88 56,84 52,70 Z" fill="%s"/>'
            '<path d="M70,88 C74,84 86,84 90,88 C86,92 74,92 70,88 Z" fill="%s" stroke-width="%s"/>'
            '<path d="M74,94 Q80,97 86,94" fill="none" stroke-width="%s"/>'
            % (WHITE, STEEL[2], sw(2.5), sw(2.5)))


def h15_body(h):  # gold epaulettes with fringe, gold sleeve rings
    out = []
    for cx, rot in ((30, -14), (130, 14)):
        out.append('<g transform="rotate(%d %d 114)"><rect x="%d" y="108" width="30" height="12" rx="6" fill="%s"/>' % (rot, cx, cx - 15, GOLD[1]))
        for i in range(5):
            x = cx - 12 + i * 6
            out.append('<line x1="%d" y1="121" x2="%d" y2="130" stroke="%s" stroke-width="%s"/>' % (x, x, GOLD[0], sw(3)))
        out.append('</g>')
    for y in (140, 154):
        out.append('<circle cx="70" cy="%d" r="3.5" fill="%s" stroke-width="%s"/><circle cx="90" cy="%d" r="3.5" fill="%s" stroke-width="%s"/>'
                   % (y, GOLD[1], sw(2), y, GOLD[1], sw(2)))
    return "".join(out)


def h16_hat(h):  # Rocket Rita: a leather flying helmet with goggles up
    return ('<path d="M48,84 C42,50 56,32 80,32 C104,32 118,50 112,84 L104,84 C104,70 100,62 96,58 L64,58 C60,62 56,70 56,84 Z" fill="%s"/>'
            '<path d="M52,80 L52,92 M108,80 L108,92" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="M50,50 L110,50" fill="none" stroke-width="%s"/>'
            '<ellipse cx="68" cy="48" rx="11" ry="9" fill="%s"/><ellipse cx="92" cy="48" rx="11" ry="9" fill="%s"/>'
            '<ellipse cx="68" cy="48" rx="6" ry="5" fill="%s" stroke-width="%s"/><ellipse cx="92" cy="48" rx="6" ry="5" fill="%s" stroke-width="%s"/>'
            '<path d="M65,46 L68,44 M89,46 L92,44" fill="none" stroke="%s" stroke-width="%s"/>'
            % (WOOD[0], WOOD[0], sw(6), sw(6), GOLD[1], GOLD[1], SKY[1], sw(2), SKY[1], sw(2), WHITE, sw(2)))


def h16_back(h):  # red curls out under the helmet
    return ('<circle cx="50" cy="92" r="9" fill="%s"/><circle cx="110" cy="92" r="9" fill="%s"/>' % (HAIR_RED, HAIR_RED))


def rocket(cx, cy, s, rot):
    return ('<g transform="translate(%s %s) rotate(%s) scale(%s)">'
            '<path d="M-6,14 L0,30 L6,14 Z" fill="%s" stroke="%s" stroke-width="%s"/>'
            '<path d="M-9,6 L-16,18 L-8,16 Z M9,6 L16,18 L8,16 Z" fill="%s"/>'
            '<path d="M0,-22 C10,-12 10,6 8,16 L-8,16 C-10,6 -10,-12 0,-22 Z" fill="%s"/>'
            '<circle cx="0" cy="-4" r="4" fill="%s" stroke-width="%s"/>'
            '</g>' % (f(cx), f(cy), f(rot), f(s), GOLD[1], ORANGE[1], sw(2), RED[1], WHITE, SKY[1], sw(2.5)))


def h16_body(h):  # bomber jacket with a fleece collar, a long red scarf, a rocket patch
    return ('<path d="M56,104 C62,118 98,118 104,104 C100,112 60,112 56,104 Z" fill="%s"/>'
            '<path d="M62,104 C66,114 94,114 98,104 L98,110 C92,120 68,120 62,110 Z" fill="%s"/>'
            '<path d="M70,116 L64,150 L76,148 L80,118 Z" fill="%s"/>'
            '<path d="M66,126 L78,128 M65,136 L77,138" fill="none" stroke="%s" stroke-width="%s"/>'
            '<circle cx="114" cy="136" r="14" fill="%s" stroke-width="%s"/>'
            % (KHAKI[2], RED[1], RED[1], RED[2], sw(3), SPACE[1], sw(3)) + rocket(114, 136, 0.45, 35))


def bolt(cx, cy, s, fill):
    p = [(2, -14), (-8, 2), (-1, 2), (-4, 14), (8, -4), (1, -4), (5, -14)]
    return '<polygon points="%s" fill="%s" stroke-width="%s"/>' % (pts([(cx + x * s, cy + y * s) for x, y in p]), fill, sw(2.5))


def h17_hat(h):  # Gen. Thunder: a steel general's helmet with a gold bolt and four stars
    return helmet(STEEL, bolt(80, 40, 0.9, GOLD[1]) + "".join(star_el(x, 62, 3.5, GOLD[1], 1.2) for x in (60, 70, 90, 100)))(h)


def h17_face(h):  # a handlebar moustache and a stern look
    return ('<path d="M80,82 C72,76 62,78 58,86 C56,82 52,82 52,78 C54,92 70,90 80,86 C90,90 106,92 108,78 '
            'C108,82 104,82 102,86 C98,78 88,76 80,82 Z" fill="%s"/>' % HAIR_GREY)


def h17_body(h):  # dark dress uniform, gold epaulettes, rows of medals, a red sash
    out = ['<path d="M40,112 L128,166 L108,166 L36,124 Z" fill="%s" stroke-width="%s"/>' % (RED[1], sw(3))]
    for cx, rot in ((30, -14), (130, 14)):
        out.append('<rect x="%d" y="108" width="30" height="12" rx="6" fill="%s" transform="rotate(%d %d 114)"/>' % (cx - 15, GOLD[1], rot, cx))
    for i, c in enumerate((RED[1], SKY[1], GOLD[1], GRASS[1])):
        out.append('<rect x="%d" y="118" width="8" height="6" fill="%s" stroke-width="%s"/>' % (98 + i * 8, c, sw(1.5)))
    out.append('<line x1="106" y1="124" x2="106" y2="132" stroke="%s" stroke-width="%s"/>' % (SKY[1], sw(3)))
    out.append(star_el(106, 138, 6, GOLD[1], 2))
    out.append('<line x1="120" y1="124" x2="120" y2="132" stroke="%s" stroke-width="%s"/>' % (RED[1], sw(3)))
    out.append('<circle cx="120" cy="137" r="5" fill="%s" stroke-width="%s"/>' % (GOLD[1], sw(2)))
    return "".join(out)


def flame(cx, cy, s, outer, inner):
    o = [(0, -24), (6, -10), (12, -16), (14, -2), (12, 10), (0, 16), (-12, 10), (-14, -2), (-10, -14), (-5, -8)]
    i = [(0, -10), (5, 0), (6, 8), (0, 12), (-6, 8), (-5, 0)]
    return ('<polygon points="%s" fill="%s"/><polygon points="%s" fill="%s" stroke="none"/>'
            % (pts([(cx + x * s, cy + y * s) for x, y in o]), outer, pts([(cx + x * s, cy + y * s) for x, y in i]), inner))


def h18_hair(h):  # Cmdr. Blaze: flame-red hair standing up like fire
    p = [(52, 70), (46, 48), (54, 52), (52, 30), (64, 42), (68, 20), (78, 38), (86, 14), (92, 36), (102, 22),
         (104, 44), (114, 38), (108, 70), (100, 54), (80, 50), (60, 54)]
    q = [(60, 50), (62, 38), (70, 44), (74, 30), (82, 42), (88, 28), (92, 42), (100, 36), (100, 50), (80, 46)]
    return ('<polygon points="%s" fill="%s"/><polygon points="%s" fill="%s" stroke="none"/>'
            % (pts(p), ORANGE[0], pts(q), GOLD[1]))


def h18_face(h):  # a red headband and a scar
    return ('<path d="M52,58 C62,52 98,52 108,58 L108,64 C98,58 62,58 52,64 Z" fill="%s"/>'
            '<path d="M108,60 L122,56 L118,64 L124,70 L110,64 Z" fill="%s" stroke-width="%s"/>'
            '<path d="M62,74 L66,84 M60,78 L66,76 M62,82 L68,80" fill="none" stroke="%s" stroke-width="%s"/>'
            % (RED[0], RED[0], sw(3), RED[0], sw(2)))


def h18_body(h):  # charcoal commander's coat with a flame emblem, orange piping
    return ('<path d="M56,110 L62,104 L80,128 L98,104 L104,110" fill="none" stroke="%s" stroke-width="%s"/>'
            '<circle cx="114" cy="134" r="14" fill="%s" stroke-width="%s"/>' % (ORANGE[1], sw(3), NAVY, sw(3)) +
            flame(114, 137, 0.6, ORANGE[1], GOLD[1]) + chevrons(30, 120, 1, 18, ORANGE[1]) +
            star_el(30, 138, 6, ORANGE[1], 2) + star_el(130, 126, 6, ORANGE[1], 2))


def h19_hair(h):  # Iron Duchess: silver hair drawn back into a high bun
    return ('<circle cx="80" cy="32" r="12" fill="%s"/>'
            '<path d="M52,72 C48,44 62,38 80,38 C98,38 112,44 108,72 C104,58 96,50 80,50 C64,50 56,58 52,72 Z" fill="%s"/>'
            '<path d="M64,46 C72,42 88,42 96,46" fill="none" stroke="%s" stroke-width="%s"/>'
            % (HAIR_GREY, HAIR_GREY, WHITE, sw(3)))


def h19_hat(h):  # a gold tiara with a purple gem
    return ('<path d="M58,52 L62,38 L70,46 L80,30 L90,46 L98,38 L102,52 Z" fill="%s"/>'
            '<circle cx="80" cy="42" r="4.5" fill="%s" stroke-width="%s"/>'
            '<circle cx="62" cy="38" r="2.5" fill="%s" stroke-width="%s"/><circle cx="98" cy="38" r="2.5" fill="%s" stroke-width="%s"/>'
            % (GOLD[1], PURPLE[1], sw(2.5), GOLD[2], sw(1.5), GOLD[2], sw(1.5)))


def h19_face(h):
    return ('<path d="M65,69 L62,66 M95,69 L98,66" fill="none" stroke-width="%s"/>'
            '<path d="M75,86 Q80,88 85,86" fill="none" stroke="%s" stroke-width="%s"/>'
            % (sw(2.5), RED[1], sw(4)))


def h19_body(h):  # steel armour: pauldrons with rivets, a purple sash
    out = ['<path d="M62,104 L98,104 L104,166 L56,166 Z" fill="%s" stroke-width="%s"/>' % (STEEL[2], sw(3)),
           '<path d="M70,120 L90,120 M68,136 L92,136 M66,152 L94,152" fill="none" stroke="%s" stroke-width="%s"/>' % (STEEL[0], sw(2.5))]
    for cx, rot in ((34, -18), (126, 18)):
        out.append('<ellipse cx="%d" cy="122" rx="27" ry="17" fill="%s" transform="rotate(%d %d 122)"/>' % (cx, STEEL[1], rot, cx))
        out.append('<path d="M%d,%d C%d,%d %d,%d %d,%d" fill="none" stroke="%s" stroke-width="%s" transform="rotate(%d %d 122)"/>'
                   % (cx - 18, 116, cx - 8, 110, cx + 8, 110, cx + 18, 116, STEEL[2], sw(3), rot, cx))
        out.append('<path d="M%d,%d C%d,%d %d,%d %d,%d" fill="none" stroke="%s" stroke-width="%s" transform="rotate(%d %d 122)"/>'
                   % (cx - 22, 128, cx - 8, 122, cx + 8, 122, cx + 22, 128, STEEL[0], sw(2.5), rot, cx))
        for dx in (-10, 0, 10):
            out.append('<circle cx="%d" cy="133" r="2" fill="%s" stroke="none" transform="rotate(%d %d 122)"/>' % (cx + dx, NAVY, rot, cx))
    out.append('<path d="M44,120 L120,166 L100,166 L40,132 Z" fill="%s" stroke-width="%s"/>' % (PURPLE[1], sw(3)))
    out.append(star_el(68, 138, 6, GOLD[1], 2))
    return "".join(out)


def h20_hat(h):  # Marshal Dash: a tall blue kepi with a red top and a gold band, wings at the side
    return ('<path d="M56,58 L60,28 C70,24 90,24 100,28 L104,58 Z" fill="%s"/>'
            '<path d="M60,28 C70,24 90,24 100,28 L99,36 C90,32 70,32 61,36 Z" fill="%s"/>'
            '<rect x="56" y="48" width="48" height="8" fill="%s" stroke-width="%s"/>'
            '<path d="M54,58 C62,66 98,66 106,58 Z" fill="%s"/>'
            '<path d="M104,44 C114,34 124,34 130,36 C124,40 126,42 132,44 C124,48 126,50 130,52 C120,54 112,54 104,52 Z" fill="%s" stroke-width="%s"/>'
            '<path d="M56,44 C46,34 36,34 30,36 C36,40 34,42 28,44 C36,48 34,50 30,52 C40,54 48,54 56,52 Z" fill="%s" stroke-width="%s"/>'
            % (SKY[0], RED[1], GOLD[1], sw(2.5), NAVY, WHITE, sw(3), WHITE, sw(3)) + star_el(80, 41, 5, GOLD[1], 1.5))


def h20_body(h):  # a marshal's baton and speed lines
    return ('<path d="M62,104 L80,128 L98,104" fill="none" stroke="%s" stroke-width="%s"/>'
            '<rect x="116" y="106" width="12" height="54" rx="5" fill="%s" transform="rotate(28 122 133)"/>'
            '<rect x="116" y="106" width="12" height="8" rx="3" fill="%s" transform="rotate(28 122 133)"/>'
            '<rect x="116" y="152" width="12" height="8" rx="3" fill="%s" transform="rotate(28 122 133)"/>'
            % (GOLD[1], sw(3), RED[1], GOLD[1], GOLD[1]) +
            star_el(122, 133, 4, GOLD[1], 1.2) +
            '<path d="M16,100 L36,100 M8,112 L28,112 M14,88 L30,88" fill="none" stroke="%s" stroke-width="%s"/>' % (WHITE, sw(4)) +
            chevrons(34, 130, 2, 16, GOLD[1]))


def h21_back(h):  # Col. Comet: a comet streaking behind
    return ('<path d="M150,26 L110,58 L100,44 Z" fill="%s" stroke="none" opacity="0.8"/>'
            '<path d="M146,40 L116,62 L112,52 Z" fill="%s" stroke="none" opacity="0.8"/>'
            % (SKY[2], GOLD[2]) + sparkle(28, 34, 7) + sparkle(138, 74, 5) + sparkle(20, 84, 4))


def h21_hat(h):  # a glass space helmet over the head and a gold visor rim
    return ('<circle cx="80" cy="66" r="42" fill="%s" opacity="0.3" stroke="none"/>'
            '<circle cx="80" cy="66" r="42" fill="none"/>'
            '<path d="M50,44 C56,34 64,30 72,28" fill="none" stroke="%s" stroke-width="%s" opacity="0.9"/>'
            '<path d="M44,90 C52,106 108,106 116,90" fill="none" stroke="%s" stroke-width="%s"/>'
            % (SKY[2], WHITE, sw(5), STEEL[1], sw(6)))


def h21_face(h):  # a neat moustache
    return '<path d="M70,84 C74,80 86,80 90,84 C86,86 74,86 70,84 Z" fill="%s" stroke-width="%s"/>' % (HAIR_BROWN, sw(2))


def h21_body(h):  # a white space suit with a navy collar ring and a comet patch
    return ('<rect x="52" y="100" width="56" height="12" rx="6" fill="%s"/>'
            '<rect x="66" y="126" width="28" height="20" rx="3" fill="%s" stroke-width="%s"/>'
            '<circle cx="74" cy="136" r="3" fill="%s" stroke-width="%s"/><circle cx="86" cy="136" r="3" fill="%s" stroke-width="%s"/>'
            '<circle cx="124" cy="132" r="11" fill="%s" stroke-width="%s"/>'
            % (STEEL[1], SKY[1], sw(3), RED[1], sw(2), GRASS[1], sw(2), SPACE[1], sw(3)) +
            star_el(127, 129, 5, GOLD[1], 1.5) +
            '<path d="M124,132 L116,140 M121,128 L114,134" fill="none" stroke="%s" stroke-width="%s"/>' % (GOLD[2], sw(2)) +
            chevrons(36, 122, 2, 18, GOLD[1]))


def gold_bar(x, y, s=1.0):
    p = [(0, 10), (6, 0), (30, 0), (36, 10)]
    return ('<polygon points="%s" fill="%s"/><polygon points="%s" fill="%s" stroke="none"/>'
            '<path d="M%s,%s L%s,%s" fill="none" stroke="%s" stroke-width="%s"/>'
            % (pts([(x + a * s, y + b * s) for a, b in p]), GOLD[1],
               pts([(x + 8 * s, y + 3 * s), (x + 28 * s, y + 3 * s), (x + 30 * s, y + 7 * s), (x + 6 * s, y + 7 * s)]), GOLD[2],
               f(x + 8 * s), f(y + 1.5 * s), f(x + 14 * s), f(y + 1.5 * s), WHITE, sw(2)))


def h22_hat(h):  # Baron Bullion: a gold-banded top hat
    return ('<ellipse cx="80" cy="46" rx="34" ry="7" fill="%s"/>'
            '<path d="M60,46 L58,10 C70,6 90,6 102,10 L100,46 Z" fill="%s"/>'
            '<rect x="59" y="30" width="42" height="10" fill="%s" stroke-width="%s"/>'
            '<path d="M64,14 L64,26" fill="none" stroke="%s" stroke-width="%s"/>'
            % (SPACE[0], SPACE[1], GOLD[1], sw(3), SPACE[2], sw(3)))


def h22_face(h):  # mutton chops and a monocle-less smug smile
    return ('<path d="M52,62 C48,80 54,96 66,94 C64,86 62,78 60,66 Z" fill="%s"/>'
            '<path d="M108,62 C112,80 106,96 94,94 C96,86 98,78 100,66 Z" fill="%s"/>'
            '<path d="M52,58 L60,66 M108,58 L100,66" fill="none" stroke="%s" stroke-width="%s"/>'
            % (HAIR_BROWN, HAIR_BROWN, HAIR_BROWN, sw(4)))


def h22_body(h):  # a green waistcoat over a big belly, a gold watch chain, a stack of gold bars
    return ('<path d="M62,104 L98,104 C112,128 112,152 104,166 L56,166 C48,152 48,128 62,104 Z" fill="%s"/>'
            '<path d="M62,104 L80,122 L98,104 Z" fill="%s" stroke-width="%s"/>'
            '<polygon points="74,106 86,106 80,114" fill="%s" stroke-width="%s"/>'
            '<path d="M60,136 C68,146 80,146 86,138" fill="none" stroke="%s" stroke-width="%s"/>'
            '<circle cx="87" cy="138" r="4" fill="%s" stroke-width="%s"/>'
            '<circle cx="80" cy="130" r="2.5" fill="%s" stroke-width="%s"/><circle cx="80" cy="152" r="2.5" fill="%s" stroke-width="%s"/>'
            % (GRASS[0], WHITE, sw(3), RED[1], sw(2), GOLD[1], sw(3), GOLD[1], sw(2), GOLD[1], sw(1.5), GOLD[1], sw(1.5)) +
            gold_bar(104, 150, 1.1) + gold_bar(110, 138, 1.0) + gold_bar(100, 126, 0.9))


def h23_hair(h):  # Sensei Stride: a grey topknot
    return ('<ellipse cx="80" cy="30" rx="8" ry="9" fill="%s"/>'
            '<rect x="74" y="36" width="12" height="5" rx="2" fill="%s" stroke-width="%s"/>'
            '<path d="M52,70 C48,46 62,40 80,40 C98,40 112,46 108,70 C104,58 96,50 80,50 C64,50 56,58 52,70 Z" fill="%s"/>'
            % (HAIR_GREY, RED[1], sw(2.5), HAIR_GREY))


def h23_hat(h):  # a blue headband with long tails
    return ('<path d="M52,56 C60,50 100,50 108,56 L108,64 C100,58 60,58 52,64 Z" fill="%s"/>'
            '<path d="M50,58 L34,52 L38,60 L30,70 L50,64 Z" fill="%s" stroke-width="%s"/>'
            % (SKY[0], SKY[0], sw(3)))


def h23_face(h):  # long white eyebrows and a long pointed beard
    return ('<path d="M64,63 Q70,58 76,62 L58,70 Z" fill="%s" stroke-width="%s"/>'
            '<path d="M96,63 Q90,58 84,62 L102,70 Z" fill="%s" stroke-width="%s"/>'
            '<path d="M68,90 C70,100 76,118 80,124 C84,118 90,100 92,90 C88,94 72,94 68,90 Z" fill="%s"/>'
            '<path d="M70,86 C74,82 86,82 90,86 C86,88 74,88 70,86 Z" fill="%s" stroke-width="%s"/>'
            % (WHITE, sw(2), WHITE, sw(2), WHITE, STEEL[2], sw(2)))


def h23_body(h):  # a white training jacket crossed over, a black belt
    return ('<path d="M62,104 L92,150 L104,166 L84,166 L56,110 Z" fill="%s"/>'
            '<path d="M98,104 L74,140" fill="none" stroke-width="%s"/>'
            '<rect x="12" y="150" width="136" height="12" fill="%s"/>'
            '<path d="M86,160 L80,170 M94,160 L100,170" fill="none" stroke="%s" stroke-width="%s"/>'
            % (STEEL[2], sw(3), NAVY, NAVY, sw(6)))


def h24_back(h):  # Nova the Great: a starry cape spread behind
    out = ['<path d="M16,166 C10,120 22,90 46,86 L62,104 L98,104 L114,86 C138,90 150,120 144,166 Z" fill="%s"/>' % PURPLE[0]]
    for x, y, r in ((28, 130, 5), (132, 124, 6), (22, 150, 3), (140, 150, 4), (36, 106, 3), (124, 100, 3)):
        out.append(sparkle(x, y, r, GOLD[2]))
    out.append(sparkle(20, 40, 8, WHITE))
    out.append(sparkle(140, 30, 6, WHITE))
    return "".join(out)


def h24_hat(h):  # a crown of stars with a big glowing star in front
    out = ['<path d="M54,54 L50,30 L62,40 L70,22 L80,36 L90,22 L98,40 L110,30 L106,54 Z" fill="%s"/>' % GOLD[1],
           '<rect x="54" y="48" width="52" height="8" rx="3" fill="%s" stroke-width="%s"/>' % (GOLD[0], sw(2.5))]
    out.append(star_el(80, 40, 9, GOLD[2], 2.5))
    out.append('<circle cx="50" cy="30" r="3" fill="%s" stroke-width="%s"/><circle cx="110" cy="30" r="3" fill="%s" stroke-width="%s"/>'
               % (SKY[1], sw(1.5), SKY[1], sw(1.5)))
    out.append('<circle cx="70" cy="22" r="3" fill="%s" stroke-width="%s"/><circle cx="90" cy="22" r="3" fill="%s" stroke-width="%s"/>'
               % (PURPLE[2], sw(1.5), PURPLE[2], sw(1.5)))
    return "".join(out)


def h24_hair(h):  # long blue-violet hair
    return ('<path d="M52,72 C46,44 62,36 80,36 C98,36 114,44 108,72 C104,60 96,50 80,52 C64,50 56,60 52,72 Z" fill="%s"/>'
            % SPACE[2])


def h24_back_hair(h):
    return h24_back(h) + h24_hair_back(h)


def h24_hair_back(h):
    return ('<path d="M46,104 C38,70 44,40 80,38 C116,40 122,70 114,104 C106,96 54,96 46,104 Z" fill="%s"/>' % SPACE[2])


def h24_body(h):  # a gold collar and a planet brooch
    return ('<path d="M56,104 C62,116 98,116 104,104 L100,112 C92,124 68,124 60,112 Z" fill="%s"/>'
            '<circle cx="80" cy="126" r="8" fill="%s" stroke-width="%s"/>'
            '<ellipse cx="80" cy="126" rx="14" ry="4" fill="none" stroke="%s" stroke-width="%s" transform="rotate(-20 80 126)"/>'
            % (GOLD[1], SKY[1], sw(2.5), GOLD[2], sw(2.5)) + sparkle(110, 144, 6, GOLD[2]) + sparkle(50, 142, 5, GOLD[2]))


def h24_face(h):  # a gold star painted under one eye
    return star_el(98, 80, 4, GOLD[1], 1.5)


def h1_face(h):
    return ('<circle cx="64" cy="80" r="1.3" fill="%s" stroke="none"/><circle cx="60" cy="77" r="1.3" fill="%s" stroke="none"/>'
            '<circle cx="96" cy="80" r="1.3" fill="%s" stroke="none"/><circle cx="100" cy="77" r="1.3" fill="%s" stroke="none"/>'
            % (WOOD[0], WOOD[0], WOOD[0], WOOD[0]))


def h9_face(h):
    return '<path d="M65,69 L63,66 M95,69 L97,66" fill="none" stroke-width="%s"/>' % sw(2.5)


def h16_face(h):
    return h1_face(h)


def both(*fns):
    return lambda h: "".join(fn(h) for fn in fns)


HEROES = [
    # 0 Sgt. Boots
    dict(bg=(OLIVE[2], KHAKI[2]), coat=OLIVE, skin=SKIN, shirt=KHAKI[1], tie=OLIVE[0], mouth="smirk", brows="bushy",
         hair=hair_side(HAIR_BROWN), hat=h0_hat, body=h0_body, face=h0_face),
    # 1 Penny Pocket
    dict(bg=(ORANGE[2], KHAKI[2]), coat=KHAKI, skin=SKIN, shirt=WHITE, mouth="grin", back=hair_pigtails(HAIR_BROWN, ORANGE[1]),
         hair=hair_bangs(HAIR_BROWN), hat=h1_hat, body=h1_body, face=h1_face),
    # 2 Pvt. Punch
    dict(bg=(RED[2], SAND[2]), coat=OLIVE, skin=SKIN_TAN, lapels=False, mouth="grin", brows="angry",
         hat=h2_hat, body=h2_body, face=h2_face, front=h2_front),
    # 3 Coach Whistle
    dict(bg=(SKY[2], ICE[1]), coat=(SKY[0], SKY[0], SKY[1]), skin=SKIN, lapels=False, mouth="open", brows="raised",
         hair=hair_side(HAIR_BLACK), hat=h3_hat, body=h3_body, front=h3_front),
    # 4 Goldie Purse
    dict(bg=(GOLD[2], "#fff3c4"), coat=(RED[0], RED[1], RED[2]), skin=SKIN, shirt=WHITE, mouth="smile",
         back=hair_bob_back(HAIR_BLOND), hair=hair_curly(HAIR_BLOND), face=h4_face, body=h4_body, front=h4_front),
    # 5 Cpl. Sunny
    dict(bg=(GOLD[1], GOLD[2]), coat=SAND, skin=SKIN_TAN, shirt=WHITE, tie=ORANGE[1], mouth="grin",
         hair=hair_side(HAIR_BLOND), hat=h5_hat, face=h5_face, body=h5_body),
    # 6 Chef Gravy
    dict(bg=(RED[2], "#fde2d8"), coat=(STEEL[1], WHITE, WHITE), skin=SKIN, lapels=False, mouth="", brows="bushy",
         brow_colour=HAIR_BROWN, icon_dy=4, hat=h6_hat, face=h6_face, body=h6_body, front=h6_front),
    # 7 Capt. Cannon
    dict(bg=(STEEL[1], STEEL[2]), coat=(SPACE[0], SPACE[1], SPACE[2]), skin=SKIN, shirt=WHITE, tie=RED[1], mouth="",
         brows="angry", hair=hair_side(HAIR_BLACK), hat=h7_hat, face=h7_face, body=h7_body, front=h7_front),
    # 8 Prof. Gears
    dict(bg=(GRASS[2], "#e4f5cc"), coat=(STEEL[1], WHITE, STEEL[2]), skin=SKIN, shirt=SKY[2], tie=GRASS[0], mouth="smile",
         brows="raised", brow_colour=STEEL[0], hair=h8_hair, face=h8_face, body=h8_body),
    # 9 Medic Molly
    dict(bg=(ICE[0], ICE[1]), coat=OLIVE, skin=SKIN, shirt=WHITE, mouth="smile", back=hair_ponytail(HAIR_RED, SKY[1]),
         hair=hair_bangs(HAIR_RED), hat=h9_hat, body=h9_body, face=h9_face),
    # 10 Hawkeye Hana
    dict(bg=(OLIVE[2], GRASS[2]), coat=OLIVE, skin=SKIN_TAN, shirt=OLIVE[0], lapels=False, mouth="smirk",
         back=hair_bob_back(HAIR_BLACK), hat=h10_hat, face=h10_face, body=h10_body),
    # 11 Sparky Wrench
    dict(bg=(ORANGE[2], GOLD[2]), coat=(ORANGE[0], ORANGE[1], ORANGE[2]), skin=SKIN, lapels=False, shirt=None, mouth="grin",
         hair=hair_side(HAIR_BROWN), hat=h11_hat, face=h11_face, body=h11_body, front=h11_front),
    # 12 Major Maple
    dict(bg=(RED[2], "#fde2d8"), coat=(RED[0], RED[1], RED[0]), skin=SKIN, shirt=WHITE, tie=NAVY, mouth="", brows="bushy",
         brow_colour=HAIR_RED, hair=hair_side(HAIR_RED), hat=h12_hat, face=h12_face, body=h12_body),
    # 13 Drillboss Rex
    dict(bg=(SAND[1], SAND[2]), coat=KHAKI, skin=SKIN_DARK, shirt=KHAKI[0], tie=WOOD[0], mouth="open", brows="angry",
         no_cheeks=True, hat=h13_hat, face=h13_face, body=h13_body),
    # 14 Count Coin
    dict(bg=(PURPLE[2], "#e8d9f7"), coat=(SPACE[0], NAVY, SPACE[1]), skin=SKIN, shirt=WHITE, mouth="smirk", brows="raised",
         no_cheeks=True, back=h14_back, hair=h14_hair, face=h14_face, body=h14_body),
    # 15 Admiral Anchor
    dict(bg=(SKY[1], SKY[2]), coat=(SPACE[0], SPACE[1], SPACE[1]), skin=SKIN, shirt=WHITE, tie=NAVY, mouth="",
         brows="bushy", brow_colour=HAIR_GREY, hair=hair_side(HAIR_GREY), hat=h15_hat, face=h15_face, body=h15_body),
    # 16 Rocket Rita
    dict(bg=(SKY[2], "#fde2d8"), coat=WOOD, skin=SKIN, lapels=False, mouth="grin", back=h16_back,
         hat=h16_hat, body=h16_body, face=h16_face),
    # 17 Gen. Thunder
    dict(bg=(SPACE[2], STEEL[2]), coat=(SPACE[0], SPACE[1], SPACE[2]), skin=SKIN, shirt=WHITE, tie=NAVY, mouth="",
         brows="angry", hair=hair_side(HAIR_GREY), hat=h17_hat, face=h17_face, body=h17_body),
    # 18 Cmdr. Blaze
    dict(bg=(ORANGE[1], GOLD[2]), coat=(NAVY, STEEL[0], STEEL[0]), skin=SKIN_TAN, shirt=ORANGE[1], mouth="smirk",
         brows="angry", icon_dy=2, hair=h18_hair, face=h18_face, body=h18_body),
    # 19 Iron Duchess
    dict(bg=(PURPLE[2], STEEL[2]), coat=STEEL, skin=SKIN, lapels=False, mouth="", brows="raised", hair=h19_hair,
         hat=h19_hat, face=h19_face, body=h19_body),
    # 20 Marshal Dash
    dict(bg=(SKY[1], ICE[1]), coat=(SKY[0], SKY[0], SKY[1]), skin=SKIN_DARK, shirt=WHITE, tie=RED[1], mouth="grin",
         no_cheeks=True, hat=h20_hat, body=h20_body),
    # 21 Col. Comet
    dict(bg=(SPACE[1], SPACE[2]), coat=(STEEL[1], WHITE, STEEL[2]), skin=SKIN, lapels=False, mouth="smile",
         back=h21_back, icon_back=lambda h: "", hair=hair_short(HAIR_BROWN), hat=h21_hat, face=h21_face, body=h21_body),
    # 22 Baron Bullion
    dict(bg=(GOLD[1], GOLD[2]), coat=(SPACE[0], SPACE[1], SPACE[2]), skin=SKIN, lapels=True, mouth="smirk",
         brows="raised", icon_dy=4, hat=h22_hat, face=h22_face, body=h22_body),
    # 23 Sensei Stride
    dict(bg=(GRASS[1], GRASS[2]), coat=(STEEL[1], WHITE, WHITE), skin=SKIN, lapels=False, mouth="calm", brows="none",
         hair=h23_hair, hat=h23_hat, face=h23_face, body=h23_body),
    # 24 Nova the Great
    dict(bg=(PURPLE[1], PURPLE[2]), coat=(PURPLE[0], PURPLE[1], PURPLE[2]), skin=SKIN, lapels=False, mouth="smile",
         back=h24_back_hair, icon_back=h24_hair_back, hair=h24_hair, hat=h24_hat, face=h24_face, body=h24_body),
]


# ---------------------------------------------------------------- grades, marks and effects


def grade_badge(g):
    out = []
    if g == 0:  # bronze: a round badge with one star
        c = BRONZE
        out.append('<circle cx="48" cy="50" r="38" fill="%s"/>' % c[0])
        out.append('<circle cx="48" cy="48" r="38" fill="%s"/>' % c[1])
        out.append('<circle cx="48" cy="48" r="28" fill="%s" stroke-width="3"/>' % c[2])
        out.append(star_el(48, 49, 17, c[1], 3))
        out.append('<path d="M24,32 C28,24 36,18 44,16" fill="none" stroke="%s" stroke-width="4" opacity="0.8"/>' % WHITE)
    elif g == 1:  # silver: a pointed shield with two stars
        c = STEEL
        out.append('<path d="M48,6 L84,18 C84,52 72,76 48,90 C24,76 12,52 12,18 Z" fill="%s"/>' % c[1])
        out.append('<path d="M48,16 L74,25 C74,51 65,68 48,79 C31,68 22,51 22,25 Z" fill="%s" stroke-width="3"/>' % c[2])
        out.append(star_el(36, 44, 11, WHITE, 3))
        out.append(star_el(60, 44, 11, WHITE, 3))
        out.append('<path d="M20,24 L20,40" fill="none" stroke="%s" stroke-width="3" opacity="0.9"/>' % WHITE)
    elif g == 2:  # gold: a crowned shield with laurel wings and three stars
        c = GOLD
        for sx in (1, -1):
            for i in range(4):
                y = 70 - i * 14
                x = 48 + sx * (30 + i * 2)
                out.append('<ellipse cx="%s" cy="%s" rx="6" ry="11" fill="%s" stroke-width="3" transform="rotate(%d %s %s)"/>'
                           % (f(x), f(y), GRASS[1], -sx * (30 + i * 8), f(x), f(y)))
        out.append('<path d="M48,16 L78,26 C78,56 68,76 48,88 C28,76 18,56 18,26 Z" fill="%s"/>' % c[1])
        out.append('<path d="M48,25 L69,32 C69,54 62,68 48,77 C34,68 27,54 27,32 Z" fill="%s" stroke-width="3"/>' % c[2])
        out.append('<polygon points="30,20 30,4 39,12 48,2 57,12 66,4 66,20" fill="%s"/>' % c[1])
        out.append('<circle cx="48" cy="8" r="3" fill="%s" stroke-width="2"/>' % RED[1])
        out.append(star_el(48, 40, 9, c[0], 2.5))
        out.append(star_el(37, 58, 8, c[0], 2.5))
        out.append(star_el(59, 58, 8, c[0], 2.5))
        out.append(sparkle(84, 10, 7))
    else:  # S: a purple and gold star medallion with ribbon tails
        out.append('<polygon points="30,60 42,66 32,92 26,84 18,88" fill="%s"/>' % PURPLE[1])
        out.append('<polygon points="66,60 54,66 64,92 70,84 78,88" fill="%s"/>' % PURPLE[1])
        out.append('<polygon points="%s" fill="%s"/>' % (star(48, 44, 42, 0.72, 12, -90), GOLD[1]))
        out.append('<circle cx="48" cy="44" r="27" fill="%s" stroke-width="3"/>' % PURPLE[1])
        out.append('<circle cx="48" cy="44" r="21" fill="%s" stroke="none" opacity="0.7"/>' % PURPLE[0])
        out.append(star_el(48, 45, 18, GOLD[1], 3, 0.45))
        out.append(star_el(48, 45, 8, GOLD[2], 2, 0.45))
        out.append(sparkle(84, 10, 8))
        out.append(sparkle(12, 14, 5))
    return svg(96, 96, out)


def letter(d, fill, width):
    """A bold letter as a stroked path: a navy outline under the letter's colour."""
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (d, NAVY, f(width + 7), d, fill, f(width)))


def mark(kind):
    out = []
    if kind == "a":  # a gold shield over a red ribbon, a white A
        out.append('<polygon points="2,36 16,34 16,56 2,58 9,47" fill="%s"/>' % RED[0])
        out.append('<polygon points="62,36 48,34 48,56 62,58 55,47" fill="%s"/>' % RED[0])
        out.append('<rect x="8" y="32" width="48" height="18" rx="2" fill="%s"/>' % RED[1])
        out.append('<path d="M32,3 L52,10 C52,34 45,50 32,60 C19,50 12,34 12,10 Z" fill="%s"/>' % GOLD[1])
        out.append('<path d="M32,9 L46,14 C46,32 41,44 32,52 C23,44 18,32 18,14 Z" fill="%s" stroke="none"/>' % GOLD[2])
        out.append(letter("M22,46 L32,16 L42,46 M26,36 L38,36", WHITE, 7))
    else:  # a purple shield with a gold rim and a gold S
        out.append('<path d="M32,3 L56,11 C56,37 47,53 32,62 C17,53 8,37 8,11 Z" fill="%s"/>' % GOLD[1])
        out.append('<path d="M32,10 L49,16 C49,35 43,47 32,54 C21,47 15,35 15,16 Z" fill="%s" stroke-width="3"/>' % PURPLE[1])
        out.append(letter("M41,20 C36,14 23,16 23,23 C23,31 41,28 41,38 C41,47 27,49 22,42", GOLD[1], 7))
        out.append(sparkle(54, 6, 6))
        out.append(sparkle(10, 8, 4, GOLD[2]))
    return svg(64, 64, out)


def hero_new():
    out = ['<circle cx="100" cy="100" r="92" fill="%s" stroke="none" opacity="0.25"/>' % GOLD[2]]
    n = 16
    for i in range(n):
        a0 = math.radians(i * 360 / n - 5)
        a1 = math.radians(i * 360 / n + 5)
        r = 98 if i % 2 == 0 else 80
        colour = GOLD[1] if i % 2 == 0 else GOLD[2]
        out.append('<polygon points="%s" fill="%s" stroke="none" opacity="0.85"/>' % (
            pts([(100 + 26 * math.cos(a0), 100 + 26 * math.sin(a0)), (100 + r * math.cos(a0), 100 + r * math.sin(a0)),
                 (100 + r * math.cos(a1), 100 + r * math.sin(a1)), (100 + 26 * math.cos(a1), 100 + 26 * math.sin(a1))]), colour))
    out.append('<circle cx="100" cy="100" r="58" fill="%s" stroke="none" opacity="0.6"/>' % WHITE)
    out.append('<circle cx="100" cy="100" r="40" fill="%s" stroke="none" opacity="0.7"/>' % WHITE)
    for x, y, r in ((34, 36, 12), (164, 42, 10), (170, 150, 13), (30, 156, 9), (100, 14, 8), (100, 186, 7)):
        out.append(star_el(x, y, r, GOLD[1], 3))
    for x, y, r in ((60, 22, 7), (146, 18, 6), (186, 98, 8), (14, 100, 7), (136, 182, 6), (64, 180, 6)):
        out.append(sparkle(x, y, r))
    return svg(200, 200, out)


def hero_levelup():
    out = ['<circle cx="100" cy="104" r="84" fill="%s" stroke="none" opacity="0.3"/>' % GRASS[2]]
    arrow = [(100, 18), (164, 88), (130, 88), (130, 178), (70, 178), (70, 88), (36, 88)]
    out.append('<polygon points="%s" fill="%s" stroke="none"/>' % (pts([(x, y + 5) for x, y in arrow]), GRASS[0]))
    out.append('<polygon points="%s" fill="%s"/>' % (pts(arrow), GRASS[1]))
    out.append('<polygon points="100,34 146,84 126,84 126,174 112,174 112,76 124,76" fill="%s" stroke="none" opacity="0.6"/>' % GRASS[0])
    out.append('<path d="M58,82 L96,40 M82,96 L82,164" fill="none" stroke="%s" stroke-width="7" opacity="0.85"/>' % GRASS[2])
    for x, y, r in ((36, 40, 13), (168, 36, 11), (172, 140, 12), (26, 132, 10)):
        out.append(star_el(x, y, r, GOLD[1], 3))
    for x, y, r in ((62, 22, 7), (142, 18, 8), (186, 90, 7), (14, 86, 7), (150, 186, 6), (48, 178, 6)):
        out.append(sparkle(x, y, r))
    for x, y in ((154, 112), (44, 108)):
        out.append('<path d="M%d,%d L%d,%d M%d,%d L%d,%d" fill="none" stroke="%s" stroke-width="8"/>'
                   % (x - 8, y, x + 8, y, x, y - 8, x, y + 8, NAVY))
        out.append('<path d="M%d,%d L%d,%d M%d,%d L%d,%d" fill="none" stroke="%s" stroke-width="4"/>'
                   % (x - 8, y, x + 8, y, x, y - 8, x, y + 8, WHITE))
    return svg(200, 200, out)


def hero_slot():
    out = ['<rect x="4" y="6" width="104" height="104" rx="20" fill="%s" stroke="none" opacity="0.2"/>' % NAVY,
           '<rect x="4" y="4" width="104" height="102" rx="20" fill="%s"/>' % STEEL[1],
           '<path d="M12,40 C12,22 20,12 40,12 L72,12" fill="none" stroke="%s" stroke-width="4"/>' % STEEL[2],
           '<rect x="13" y="13" width="86" height="84" rx="13" fill="%s" stroke-width="3"/>' % GOLD[1],
           '<rect x="19" y="19" width="74" height="72" rx="9" fill="%s" stroke-width="3"/>' % SPACE[0],
           '<rect x="23" y="62" width="66" height="25" rx="7" fill="%s" stroke="none" opacity="0.5"/>' % SPACE[1],
           '<path d="M25,32 C26,27 28,25 33,24" fill="none" stroke="%s" stroke-width="3" opacity="0.5"/>' % SPACE[2]]
    for x, y in ((56, 8.5), (56, 101.5), (8.5, 55), (103.5, 55)):
        out.append('<circle cx="%s" cy="%s" r="3" fill="%s" stroke-width="2"/>' % (f(x), f(y), GOLD[2]))
    return svg(112, 112, out)


def skill_active():
    out = ['<circle cx="56" cy="56" r="50" fill="none" stroke="%s" stroke-width="12" opacity="0.3"/>' % GOLD[2],
           '<circle cx="56" cy="56" r="48" fill="none" stroke="%s" stroke-width="10"/>' % NAVY,
           '<circle cx="56" cy="56" r="48" fill="none" stroke="%s" stroke-width="6"/>' % GOLD[1],
           '<path d="M20,30 C26,20 36,13 48,10" fill="none" stroke="%s" stroke-width="3"/>' % GOLD[2],
           '<path d="M92,82 C86,92 76,99 64,102" fill="none" stroke="%s" stroke-width="3"/>' % GOLD[2]]
    for i in range(8):
        a = math.radians(i * 45 - 22.5)
        r = 9 if i % 2 == 0 else 6
        x, y = 56 + 48 * math.cos(a), 56 + 48 * math.sin(a)
        out.append('<polygon points="%s" fill="%s" stroke-width="2"/>' % (star(x, y, r, 0.32, 4, -90), GOLD[2] if i % 2 else WHITE))
    return svg(112, 112, out)


def write(name, text):
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as fh:
        fh.write(text)


def main():
    for i, h in enumerate(HEROES):
        write("hero_%d.svg" % i, portrait(h))
        write("hero_%d_b.svg" % i, portrait(h, blink=True))
        write("hero_icon_%d.svg" % i, icon(h))
    for g in range(4):
        write("hero_grade_%d.svg" % g, grade_badge(g))
    write("hero_mark_a.svg", mark("a"))
    write("hero_mark_s.svg", mark("s"))
    write("hero_new.svg", hero_new())
    write("hero_levelup.svg", hero_levelup())
    write("hero_slot.svg", hero_slot())
    write("skill_active.svg", skill_active())
    write_animations()


def write_animations():
    # Each hero bobs gently and blinks once a round: five open frames, then one closed.
    path = os.path.join(OUT, "animations.json")
    with open(path, encoding="utf-8") as fh:
        sets = json.load(fh)
    for i in range(len(HEROES)):
        sets["hero_%d" % i] = {"frames": ["hero_%d" % i] * 5 + ["hero_%d_b" % i], "fps": 3, "bob": 4}
    lines = ['  %s: %s' % (json.dumps(k), json.dumps(v)) for k, v in sets.items()]
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write("{\n" + ",\n".join(lines) + "\n}\n")


if __name__ == "__main__":
    main()
