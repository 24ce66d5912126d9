#!/usr/bin/env python3
"""Draws the world map art of Idle Front into content/art/:

  land_0 .. land_61    160 x 120  each country's land seen from above
  flag_0 .. flag_51     96 x 64   the flags of the earth countries
  map_frame_0 .. 2     340 x 160  the frame around a country slot
  map_bg_earth, map_bg_space   720 x 760  the map screen backgrounds
  map_lock             720 x 760  the locked continent overlay

Only the shapes the game's SVG loader reads are written (paths, rects, circles,
ellipses, polygons, lines, groups, stroke and opacity), in the palette of
content/art/README.md. Every country has its own seed and its own hand-picked
details, so running the script again gives the same pictures.

Run from the repository root:  python3 tools/art/make_map_art.py
"""

import math
import os
import random
import sys

from palette import (NAVY, OLIVE, KHAKI, GRASS, SAND, GOLD, SKY, RED, WOOD, STEEL, ICE, SNOW,
    WHITE, SPACE, MOON)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "art")


# ---------------------------------------------------------------- basics

def f(v):
    """A number as short SVG text."""
    v = round(v, 1)
    if v == int(v):
        return str(int(v))
    return str(v)


def pts(points):
    return " ".join(f(x) + "," + f(y) for x, y in points)


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<g stroke="%s" stroke-width="4" stroke-linejoin="round" stroke-linecap="round">\n'
            '%s\n</g>\n</svg>\n' % (w, h, w, h, NAVY, "".join(body)))


def attrs(fill=None, stroke=None, sw=None, opacity=None, extra=""):
    s = ""
    if fill is not None:
        s += ' fill="%s"' % fill
    if stroke is not None:
        s += ' stroke="%s"' % stroke
    if sw is not None:
        s += ' stroke-width="%s"' % f(sw)
    if opacity is not None:
        s += ' opacity="%s"' % f(opacity) if opacity * 10 == int(opacity * 10) else ' opacity="%.2f"' % opacity
    return s + extra


def path(d, **kw):
    return '<path d="%s"%s/>' % (d, attrs(**kw))


def poly(points, **kw):
    return '<polygon points="%s"%s/>' % (pts(points), attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw))


def rect(x, y, w, h, rx=0, **kw):
    r = ' rx="%s"' % f(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (f(x), f(y), f(w), f(h), r, attrs(**kw))


def line(x1, y1, x2, y2, **kw):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (f(x1), f(y1), f(x2), f(y2), attrs(**kw))


def star_points(cx, cy, r, ri=None, n=5, rot=-90):
    ri = r * 0.45 if ri is None else ri
    out = []
    for k in range(n * 2):
        a = math.radians(rot + k * 180.0 / n)
        rr = r if k % 2 == 0 else ri
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return out


def arc_hi(cx, cy, r, a0=200, a1=250, **kw):
    """A highlight arc on a round thing, angles in degrees."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    return path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(x0), f(y0), f(r), f(r), f(x1), f(y1)), fill="none", **kw)


# ---------------------------------------------------------------- outlines of land

def blob(rng, n, amps, dents=(), jag=0.0, scallop=0.0):
    """Points of a closed, roughly round outline of radius 1 around 0,0."""
    phases = [rng.uniform(0, 2 * math.pi) for _ in amps]
    out = []
    for j in range(n):
        t = 2 * math.pi * j / n + rng.uniform(-0.2, 0.2) * 2 * math.pi / n
        r = 1.0
        for k, (a, ph) in enumerate(zip(amps, phases)):
            r += a * math.cos((k + 2) * t + ph)
        for ang, depth, width in dents:
            d = math.atan2(math.sin(t - ang), math.cos(t - ang))
            r -= depth * math.exp(-(d / width) ** 2)
        if jag:
            r += rng.uniform(-jag, jag)
        if scallop:
            r += scallop if j % 2 == 0 else -scallop
        out.append((r * math.cos(t), r * math.sin(t)))
    return out


def stretch(points, sx, sy, rot=0.0, dx=0.0, dy=0.0):
    c, s = math.cos(rot), math.sin(rot)
    out = []
    for x, y in points:
        x, y = x * sx, y * sy
        out.append((x * c - y * s + dx, x * s + y * c + dy))
    return out


class Shape:
    """One piece of land: its points and how its outline runs through them."""

    def __init__(self, points, kind="smooth", straight=()):
        self.p = points
        self.kind = kind          # smooth, angular
        self.straight = set(straight)  # segments drawn straight in a smooth outline

    def moved(self, fn):
        s = Shape([fn(q) for q in self.p], self.kind, self.straight)
        return s

    def segs(self):
        """Cubic segments (p1, c1, c2, p2) of the outline."""
        p = self.p
        n = len(p)
        out = []
        for i in range(n):
            p0, p1, p2, p3 = p[i - 1], p[i], p[(i + 1) % n], p[(i + 2) % n]
            if self.kind == "angular" or i in self.straight:
                c1, c2 = p1, p2
            else:
                c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
                c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
            out.append((p1, c1, c2, p2))
        return out

    def d(self, dx=0.0, dy=0.0):
        segs = self.segs()
        s = "M%s,%s" % (f(segs[0][0][0] + dx), f(segs[0][0][1] + dy))
        for p1, c1, c2, p2 in segs:
            if c1 == p1 and c2 == p2:
                s += " L%s,%s" % (f(p2[0] + dx), f(p2[1] + dy))
            else:
                s += " C%s,%s %s,%s %s,%s" % (f(c1[0] + dx), f(c1[1] + dy), f(c2[0] + dx), f(c2[1] + dy),
                                              f(p2[0] + dx), f(p2[1] + dy))
        return s + " Z"

    def sample(self, k=8):
        out = []
        for p1, c1, c2, p2 in self.segs():
            for j in range(k):
                t = j / k
                u = 1 - t
                x = u * u * u * p1[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t * t * t * p2[0]
                y = u * u * u * p1[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t * t * t * p2[1]
                out.append((x, y))
        return out

    def centroid(self):
        s = self.sample()
        return sum(x for x, _ in s) / len(s), sum(y for _, y in s) / len(s)

    def inset(self, d):
        """The outline moved d units inwards along its normals."""
        p = self.p
        n = len(p)
        area = sum(p[i - 1][0] * p[i][1] - p[i][0] * p[i - 1][1] for i in range(n))
        sign = 1 if area > 0 else -1
        out = []
        for i in range(n):
            a, b = p[i - 1], p[(i + 1) % n]
            tx, ty = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(tx, ty) or 1
            nx, ny = -ty / ln * sign, tx / ln * sign
            out.append((p[i][0] + nx * d, p[i][1] + ny * d))
        return Shape(out, self.kind, self.straight)

    def scaled(self, k, about=None):
        cx, cy = about or self.centroid()
        return Shape([(cx + (x - cx) * k, cy + (y - cy) * k) for x, y in self.p], self.kind, self.straight)


def inside(poly_pts, x, y):
    c = False
    n = len(poly_pts)
    for i in range(n):
        x1, y1 = poly_pts[i - 1]
        x2, y2 = poly_pts[i]
        if (y1 > y) != (y2 > y):
            if x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
    return c


def edge_dist(poly_pts, x, y):
    best = 1e9
    n = len(poly_pts)
    for i in range(n):
        x1, y1 = poly_pts[i - 1]
        x2, y2 = poly_pts[i]
        dx, dy = x2 - x1, y2 - y1
        L = dx * dx + dy * dy or 1
        t = max(0, min(1, ((x - x1) * dx + (y - y1) * dy) / L))
        best = min(best, math.hypot(x1 + t * dx - x, y1 + t * dy - y))
    return best


class Spots:
    """Finds free places inside a shape for the small details."""

    def __init__(self, shape, rng):
        self.poly = shape.sample()
        self.rng = rng
        xs = [x for x, _ in self.poly]
        ys = [y for _, y in self.poly]
        self.box = (min(xs), min(ys), max(xs), max(ys))
        self.taken = []

    def take(self, x, y, r):
        self.taken.append((x, y, r))

    def free(self, x, y, r, margin):
        if not inside(self.poly, x, y) or edge_dist(self.poly, x, y) < margin:
            return False
        for tx, ty, tr in self.taken:
            if math.hypot(tx - x, ty - y) < r + tr:
                return False
        return True

    def find(self, r, margin=None, tries=600, up=0.0, feet=()):
        """A free spot of radius r; margin is the room to keep from the coast.
        The spot checked lies up units below the one returned (so a tall thing drawn
        above its feet is checked where its middle is); feet are offsets from the
        returned spot that must be on the land too."""
        margin = r if margin is None else margin
        x0, y0, x1, y1 = self.box
        for k in range(tries):
            x = self.rng.uniform(x0, x1)
            y = self.rng.uniform(y0, y1)
            m = margin if k < tries * 0.7 else margin * 0.7
            if any(not inside(self.poly, x + dx, y + dy) or edge_dist(self.poly, x + dx, y + dy) < 4 for dx, dy in feet):
                continue
            if self.free(x, y + up, r if k < tries * 0.85 else r * 0.7, m):
                self.take(x, y + up, r)
                return x, y
        return None


def bounds(shapes):
    allp = [q for s in shapes for q in s.sample()]
    xs = [x for x, _ in allp]
    ys = [y for _, y in allp]
    return min(xs), min(ys), max(xs), max(ys)


def turn_wide(shapes, tilt=0.0):
    """Turns all pieces together so that they lie as wide as they can, then tilts them a little."""
    best, best_a = -1, 0.0
    for k in range(36):
        a = k * math.pi / 36
        c, s = math.cos(a), math.sin(a)
        t = [sh.moved(lambda q: (q[0] * c - q[1] * s, q[0] * s + q[1] * c)) for sh in shapes]
        x0, y0, x1, y1 = bounds(t)
        if (x1 - x0) / (y1 - y0) > best:
            best, best_a = (x1 - x0) / (y1 - y0), a
    a = best_a + tilt
    c, s = math.cos(a), math.sin(a)
    return [sh.moved(lambda q: (q[0] * c - q[1] * s, q[0] * s + q[1] * c)) for sh in shapes]


def fit(shapes, box, squash=1.0):
    """Scales and moves all pieces together so they fill box = (x0, y0, x1, y1);
    squash > 1 lets the two directions scale differently by up to that much."""
    bx0, by0, bx1, by1 = bounds(shapes)
    bw, bh = bx1 - bx0, by1 - by0
    x0, y0, x1, y1 = box
    kx, ky = (x1 - x0) / bw, (y1 - y0) / bh
    k = min(kx, ky)
    kx, ky = min(kx, k * squash), min(ky, k * squash)
    ox = (x0 + x1) / 2 - (bx0 + bx1) / 2 * kx
    oy = (y0 + y1) / 2 - (by0 + by1) / 2 * ky
    return [s.moved(lambda q: (q[0] * kx + ox, q[1] * ky + oy)) for s in shapes]


# ---------------------------------------------------------------- small things on the land

def tree(x, y, s=1.0, col=GRASS):
    r = 7.5 * s
    return (rect(x - 2 * s, y, 4 * s, 7 * s, fill=WOOD[0], sw=2.5) +
            circle(x, y - 3 * s, r, fill=col[0], sw=3) +
            arc_hi(x, y - 3 * s, r * 0.6, 195, 265, stroke=col[2], sw=2.5))


def pine(x, y, s=1.0, snowy=False):
    c = GRASS[0]
    b = (rect(x - 2 * s, y, 4 * s, 5 * s, fill=WOOD[0], sw=2.5) +
         poly([(x - 9 * s, y + 1 * s), (x, y - 13 * s), (x + 9 * s, y + 1 * s)], fill=c, sw=3) +
         poly([(x - 6 * s, y - 7 * s), (x, y - 18 * s), (x + 6 * s, y - 7 * s)], fill=c, sw=3))
    if snowy:
        b += poly([(x - 3.5 * s, y - 13 * s), (x, y - 18 * s), (x + 3.5 * s, y - 13 * s), (x, y - 11.5 * s)],
                  fill=WHITE, stroke="none")
        b += path("M%s,%s L%s,%s" % (f(x - 6 * s), f(y - 2 * s), f(x + 5 * s), f(y - 3 * s)),
                  fill="none", stroke=WHITE, sw=2.5)
    return b


def hut(x, y, roof=RED[1], wall=WOOD[2]):
    return (rect(x - 7, y - 7, 14, 10, fill=wall, sw=2.5) +
            poly([(x - 10, y - 6), (x, y - 15), (x + 10, y - 6)], fill=roof, sw=2.5) +
            rect(x - 2, y - 3, 4, 6, fill=WOOD[0], stroke="none"))


def lake(x, y, rx, ry, col=SKY):
    return (ellipse(x, y, rx, ry, fill=col[1], sw=3) +
            path("M%s,%s Q%s,%s %s,%s" % (f(x - rx * 0.55), f(y - ry * 0.15), f(x - rx * 0.3), f(y - ry * 0.6),
                                         f(x + rx * 0.1), f(y - ry * 0.55)), fill="none", stroke=col[2], sw=2.5))


def fields(x, y, rng, cols=(GRASS[2], OLIVE[2], GOLD[2], SAND[2])):
    out = ""
    cs = list(cols)
    rng.shuffle(cs)
    w, h = 11, 8
    for k, (dx, dy) in enumerate(((-1, -1), (0, -1), (-1, 0), (0, 0))):
        px, py = x + dx * (w + 1), y + dy * (h + 1)
        out += rect(px, py, w, h, rx=1.5, fill=cs[k], sw=2)
        out += line(px + 3, py + 2.5, px + w - 3, py + 2.5, stroke=OLIVE[0], sw=1.5, opacity=0.5)
        out += line(px + 3, py + 5.5, px + w - 3, py + 5.5, stroke=OLIVE[0], sw=1.5, opacity=0.5)
    return out


def bush(x, y):
    return (path("M%s,%s a5,5 0 0 1 7,-6 a5,5 0 0 1 8,1 a4,4 0 0 1 3,5 Z" % (f(x - 9), f(y)), fill=GRASS[0], sw=2.5) +
            path("M%s,%s a3,3 0 0 1 4,-3" % (f(x - 5), f(y - 3)), fill="none", stroke=GRASS[2], sw=2))


def flower_dots(x, y, rng, cols=(RED[1], GOLD[1], WHITE)):
    out = ""
    for k in range(3):
        out += circle(x + rng.uniform(-6, 6), y + rng.uniform(-4, 4), 1.8, fill=cols[k % len(cols)], stroke="none")
    return out


def dune(x, y, w=26, col=SAND):
    h = w * 0.32
    return (path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (f(x - w / 2), f(y), f(x - w * 0.05), f(y - h * 1.6), f(x + w / 2), f(y),
                                                      f(x), f(y - h * 0.5), f(x - w / 2), f(y)), fill=col[2], stroke=col[0], sw=3))


def dune_lines(x, y, w=28):
    s = ""
    for k in range(2):
        yy = y + k * 7
        s += "M%s,%s q%s,%s %s,0 q%s,%s %s,0 " % (f(x - w / 2 + k * 3), f(yy), f(w / 4), f(-5), f(w / 2 - k * 1.5),
                                                 f(w / 4), f(5), f(w / 2 - k * 1.5))
    return path(s, fill="none", stroke=SAND[0], sw=3)


def palm(x, y, s=1.0):
    top = (x + 3 * s, y - 16 * s)
    b = path("M%s,%s Q%s,%s %s,%s" % (f(x), f(y), f(x - 1 * s), f(y - 9 * s), f(top[0]), f(top[1])),
             fill="none", stroke=NAVY, sw=6 * s)
    b += path("M%s,%s Q%s,%s %s,%s" % (f(x), f(y), f(x - 1 * s), f(y - 9 * s), f(top[0]), f(top[1])),
              fill="none", stroke=WOOD[1], sw=2.5 * s)
    tx, ty = top
    leaves = ""
    for ang in (-160, -110, -60, -10, 35, 145):
        a = math.radians(ang)
        ex, ey = tx + 10 * s * math.cos(a), ty + 10 * s * math.sin(a) + 3 * s
        mx, my = tx + 6 * s * math.cos(a - 0.35), ty + 6 * s * math.sin(a - 0.35) - 2 * s
        leaves += "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z " % (f(tx), f(ty), f(mx), f(my), f(ex), f(ey),
                                                          f(tx + 5 * s * math.cos(a + 0.2)), f(ty + 5 * s * math.sin(a + 0.2) + 1.5 * s), f(tx), f(ty))
    b += path(leaves, fill=GRASS[0], sw=2.2)
    b += circle(tx, ty + 1.5 * s, 2 * s, fill=WOOD[0], sw=1.8)
    return b


def cactus(x, y, s=1.0):
    d = ("M%s,%s V%s a3.5,3.5 0 0 1 7,0 V%s " % (f(x - 3.5 * s), f(y), f(y - 15 * s), f(y)))
    b = path(d + "Z", fill=GRASS[0], sw=2.5)
    b += path("M%s,%s h-4 a2,2 0 0 1 -2,-2 v-5" % (f(x - 3.5 * s), f(y - 6 * s)), fill="none", stroke=NAVY, sw=6)
    b += path("M%s,%s h-4 a2,2 0 0 1 -2,-2 v-5" % (f(x - 3.5 * s), f(y - 6 * s)), fill="none", stroke=GRASS[0], sw=2.5)
    b += path("M%s,%s h4 a2,2 0 0 0 2,-2 v-4" % (f(x + 3.5 * s), f(y - 9 * s)), fill="none", stroke=NAVY, sw=6)
    b += path("M%s,%s h4 a2,2 0 0 0 2,-2 v-4" % (f(x + 3.5 * s), f(y - 9 * s)), fill="none", stroke=GRASS[0], sw=2.5)
    b += path("M%s,%s V%s" % (f(x - 0.5 * s), f(y - 2 * s), f(y - 13 * s)), fill="none", stroke=GRASS[2], sw=1.8)
    return b


def pyramid(x, y, w=26):
    h = w * 0.62
    return (poly([(x - w / 2, y), (x, y - h), (x, y)], fill=KHAKI[2], sw=3) +
            poly([(x, y), (x, y - h), (x + w / 2, y)], fill=KHAKI[0], sw=3) +
            line(x - w * 0.25, y - h * 0.5, x, y - h * 0.5, stroke=KHAKI[0], sw=1.8) +
            line(x - w * 0.38, y - h * 0.25, x, y - h * 0.25, stroke=KHAKI[0], sw=1.8))


def rocks(x, y, col=KHAKI):
    return (path("M%s,%s l2,-6 l6,-2 l5,4 l1,4 Z" % (f(x - 7), f(y)), fill=col[0], sw=2.5) +
            path("M%s,%s l1.5,-4 l4,-1 l3,3 l0.5,2 Z" % (f(x + 4), f(y + 2)), fill=col[1], sw=2.2))


def mountain(x, y, w=30, h=24, snow=True, faces=(STEEL[2], STEEL[0])):
    top = (x + w * 0.05, y - h)
    b = poly([(x - w / 2, y), top, (x + w * 0.05 - w * 0.08, y)], fill=faces[0], sw=3)
    b += poly([(x + w * 0.05 - w * 0.08, y), top, (x + w / 2, y)], fill=faces[1], sw=3)
    if snow:
        k = 0.36
        lx = top[0] + (x - w / 2 - top[0]) * k
        rx = top[0] + (x + w / 2 - top[0]) * k
        yy = top[1] + h * k
        b += poly([top, (rx, yy), (top[0] + (rx - top[0]) * 0.4, yy - 2.5), (top[0] - 1, yy + 1),
                   ((lx + top[0]) / 2 - 1, yy - 2), (lx, yy)], fill=WHITE, sw=2.5)
    return b


def mine(x, y):
    return (path("M%s,%s V%s A8,8 0 0 1 %s,%s V%s Z" % (f(x - 8), f(y), f(y - 8), f(x + 8), f(y - 8), f(y)),
                 fill=NAVY, stroke=WOOD[0], sw=3.5) +
            path("M%s,%s V%s A8,8 0 0 1 %s,%s V%s" % (f(x - 10), f(y + 1), f(y - 8), f(x + 10), f(y - 8), f(y + 1)),
                 fill="none", sw=2.5) +
            path("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(x - 3), f(y), f(x - 6), f(y + 12), f(x + 3), f(y), f(x + 6), f(y + 12)),
                 fill="none", stroke=STEEL[0], sw=2) +
            path("M%s,%s h7 M%s,%s h9 M%s,%s h11" % (f(x - 3.5), f(y + 3), f(x - 4.5), f(y + 7), f(x - 5.5), f(y + 11)),
                 fill="none", stroke=WOOD[0], sw=2))


def nuggets(x, y):
    return (poly([(x - 5, y), (x - 3, y - 4), (x + 1, y - 4), (x + 3, y)], fill=GOLD[1], sw=2.2) +
            poly([(x + 2, y + 3), (x + 4, y - 1), (x + 8, y), (x + 8, y + 3)], fill=GOLD[1], sw=2.2) +
            circle(x - 2, y - 2.5, 0.9, fill=WHITE, stroke="none"))


def cart(x, y):
    return (poly([(x - 7, y - 8), (x + 7, y - 8), (x + 5, y), (x - 5, y)], fill=STEEL[0], sw=2.5) +
            path("M%s,%s q2,-4 5,-1 q3,-3 5,1" % (f(x - 5), f(y - 8)), fill=GOLD[1], sw=2) +
            circle(x - 3.5, y + 1, 2, fill=NAVY, stroke="none") + circle(x + 3.5, y + 1, 2, fill=NAVY, stroke="none"))


def canopy(x, y, r, col=GRASS):
    return (circle(x, y, r, fill=col[0], sw=2.5) +
            arc_hi(x, y, r * 0.62, 190, 260, stroke=col[1], sw=2.5))


def temple(x, y):
    out = ""
    for k, (w, c) in enumerate(((24, KHAKI[0]), (17, KHAKI[1]), (10, KHAKI[2]))):
        out += rect(x - w / 2, y - 5 * (k + 1), w, 5.5, fill=c, sw=2.5)
    out += rect(x - 2.5, y - 19, 5, 4, fill=NAVY, stroke="none")
    out += path("M%s,%s q3,-3 6,0" % (f(x + 5), f(y - 5)), fill="none", stroke=GRASS[0], sw=2)
    return out


def crystal(x, y, h=18, w=8, col=(SKY[1], SKY[2]), lean=0.0):
    tip = (x + lean, y - h - w * 0.7)
    l, r = x - w / 2, x + w / 2
    body = [(l, y), (l + lean * 0.8, y - h), tip, (r + lean * 0.8, y - h), (r, y)]
    return (poly(body, fill=col[0], sw=2.5) +
            poly([(l + 1.5, y - 1.5), (l + 1.5 + lean * 0.8, y - h), (tip[0], tip[1] + 2.5), (x + lean * 0.5, y - h + 2), (x, y - 1.5)],
                 fill=col[1], stroke="none") +
            poly(body, fill="none", sw=2.5))


def crystal_cluster(x, y, cols, s=1.0):
    return (crystal(x - 7 * s, y + 1, 11 * s, 6 * s, cols[1 % len(cols)], -3 * s) +
            crystal(x + 7 * s, y + 1, 10 * s, 6 * s, cols[2 % len(cols)], 3 * s) +
            crystal(x, y, 17 * s, 8 * s, cols[0]))


def sparkle(x, y, r=4.5, col=WHITE):
    return poly([(x, y - r), (x + r * 0.28, y - r * 0.28), (x + r, y), (x + r * 0.28, y + r * 0.28),
                 (x, y + r), (x - r * 0.28, y + r * 0.28), (x - r, y), (x - r * 0.28, y - r * 0.28)], fill=col, stroke="none")


def igloo(x, y, s=1.0):
    r = 11 * s
    return (path("M%s,%s A%s,%s 0 0 1 %s,%s Z" % (f(x - r), f(y), f(r), f(r), f(x + r), f(y)), fill=WHITE, sw=3) +
            path("M%s,%s H%s M%s,%s H%s M%s,%s V%s M%s,%s V%s M%s,%s V%s" % (
                f(x - r + 1), f(y - r * 0.42), f(x + r - 1), f(x - r * 0.7), f(y - r * 0.78), f(x + r * 0.7),
                f(x - r * 0.45), f(y - r * 0.42), f(y), f(x + r * 0.35), f(y - r * 0.42), f(y),
                f(x - r * 0.05), f(y - r * 0.78), f(y - r * 0.42)), fill="none", stroke=ICE[0], sw=2) +
            path("M%s,%s V%s A4,4 0 0 1 %s,%s V%s Z" % (f(x + r * 0.45), f(y), f(y - r * 0.3), f(x + r * 0.45 + 8 * s),
                                                     f(y - r * 0.3), f(y)), fill=SKY[0], sw=2.5))


def ice_hole(x, y):
    return (ellipse(x, y, 7, 4.5, fill=SKY[0], sw=3) +
            path("M%s,%s q3,-2 6,0" % (f(x - 4), f(y - 1)), fill="none", stroke=SKY[2], sw=1.8) +
            line(x + 5, y - 2, x + 12, y - 14, stroke=WOOD[0], sw=2) +
            line(x + 12, y - 14, x + 12, y - 6, stroke=NAVY, sw=1))


def pole(x, y):
    out = rect(x - 2.5, y - 24, 5, 24, fill=WHITE, sw=2.5)
    for k in range(3):
        out += rect(x - 2.5, y - 22 + k * 8, 5, 4, fill=RED[1], stroke="none")
    out += rect(x - 2.5, y - 24, 5, 24, fill="none", sw=2.5)
    out += circle(x, y - 26, 3.5, fill=GOLD[1], sw=2.5)
    return out


def cracks(x, y, rng, n=3, L=14):
    s = ""
    for k in range(n):
        a = rng.uniform(0, 2 * math.pi)
        x1 = x + L * 0.5 * math.cos(a)
        y1 = y + L * 0.35 * math.sin(a)
        x2 = x1 + L * 0.5 * math.cos(a + 0.5)
        y2 = y1 + L * 0.35 * math.sin(a + 0.5)
        s += "M%s,%s L%s,%s L%s,%s " % (f(x), f(y), f(x1), f(y1), f(x2), f(y2))
    return path(s, fill="none", stroke=ICE[0], sw=2.5)


def penguin(x, y, s=1.0, face=1):
    return (ellipse(x, y - 7 * s, 5 * s, 7.5 * s, fill=NAVY, stroke=NAVY, sw=2) +
            ellipse(x + 1 * face * s, y - 6 * s, 3 * s, 5 * s, fill=WHITE, stroke="none") +
            circle(x + 1.5 * face * s, y - 11 * s, 0.9 * s, fill=NAVY, stroke="none") +
            poly([(x + 3 * face * s, y - 11 * s), (x + 6.5 * face * s, y - 10 * s), (x + 3 * face * s, y - 9 * s)],
                 fill=GOLD[1], stroke="none") +
            ellipse(x - 2 * s, y + 0.5, 2 * s, 1 * s, fill=GOLD[0], stroke="none") +
            ellipse(x + 2 * s, y + 0.5, 2 * s, 1 * s, fill=GOLD[0], stroke="none"))


def station(x, y):
    return (path("M%s,%s V%s A14,7 0 0 1 %s,%s V%s Z" % (f(x - 14), f(y), f(y - 9), f(x + 14), f(y - 9), f(y)), fill=RED[1], sw=2.5) +
            rect(x - 9, y - 9, 6, 5, rx=1, fill=SKY[2], sw=2) + rect(x + 3, y - 9, 6, 5, rx=1, fill=SKY[2], sw=2) +
            line(x - 14, y - 3, x + 14, y - 3, stroke=RED[0], sw=2) +
            line(x + 8, y - 15, x + 8, y - 26, sw=2.5) + circle(x + 8, y - 27, 2.5, fill=GOLD[1], sw=2) +
            path("M%s,%s a6,6 0 0 0 10,4 Z" % (f(x - 8), f(y - 22)), fill=STEEL[2], sw=2.5) +
            line(x - 3, y - 19, x - 3, y - 14, sw=2.5))


def flag_pin(x, y, col=RED[1]):
    return (line(x, y, x, y - 18, sw=2.5) +
            path("M%s,%s h10 l-3,4 l3,4 h-10 Z" % (f(x + 1), f(y - 18)), fill=col, sw=2))


def shade_blob(x, y, rx, ry, col, op=0.6):
    return ellipse(x, y, rx, ry, fill=col, stroke="none", opacity=op)


# ---------------------------------------------------------------- land pictures

CONTINENT_LOOK = {
    # top, edge, light patches
    0: (GRASS[1], GRASS[0], GRASS[2]),
    1: (SAND[1], SAND[0], SAND[2]),
    2: (SAND[2], SAND[1], WHITE),
    3: (STEEL[1], STEEL[0], STEEL[2]),
    4: (OLIVE[0], "#3f4f22", OLIVE[1]),
    5: (MOON[1], MOON[0], MOON[2]),
    6: (SNOW, ICE[0], ICE[1]),
    7: (SNOW, ICE[0], ICE[1]),
}

# For each earth country: how its outline is made.
#   n points, harmonic amplitudes, stretch (x, y), turn, dents (angle, depth, width),
#   extra pieces (x, y, size) as fractions of the main piece, outline kind
LAND_FORMS = {
    # Verdalia: soft meadow countries
    0: dict(n=14, amps=(0.12, 0.07, 0.03), asp=(1.25, 0.85), rot=0.2, dents=[(0.6, 0.3, 0.35)]),
    1: dict(n=15, amps=(0.16, 0.05, 0.05), asp=(1.3, 0.8), rot=-0.3, dents=[(3.6, 0.22, 0.4)], extra=[(1.05, 0.55, 0.18)]),
    2: dict(n=13, amps=(0.08, 0.12, 0.04), asp=(1.1, 0.9), rot=0.9, dents=[(2.2, 0.35, 0.25), (5.2, 0.2, 0.3)]),
    3: dict(n=16, amps=(0.2, 0.06, 0.04), asp=(1.4, 0.75), rot=-0.1, dents=[(4.7, 0.25, 0.3)]),
    4: dict(n=14, amps=(0.1, 0.1, 0.06), asp=(1.15, 0.9), rot=1.9, dents=[(1.2, 0.3, 0.3)], extra=[(-1.1, -0.5, 0.2), (-1.2, 0.2, 0.12)]),
    5: dict(n=15, amps=(0.14, 0.04, 0.07), asp=(1.35, 0.8), rot=0.5, dents=[(0.0, 0.28, 0.3), (3.2, 0.18, 0.4)]),
    6: dict(n=13, amps=(0.06, 0.14, 0.05), asp=(1.2, 0.95), rot=-0.8, dents=[(2.6, 0.3, 0.3)]),
    7: dict(n=16, amps=(0.18, 0.08, 0.02), asp=(1.3, 0.85), rot=2.6, dents=[(5.6, 0.32, 0.28)], extra=[(0.9, -0.8, 0.16)]),
    # Dunerra: wide desert lands, some with straight borders
    8: dict(n=9, amps=(0.1, 0.05, 0.03), asp=(1.35, 0.85), rot=0.1, straight=(1, 2), dents=[]),
    9: dict(n=10, amps=(0.14, 0.06, 0.02), asp=(1.3, 0.8), rot=-0.4, straight=(4,), dents=[(2.0, 0.25, 0.4)]),
    10: dict(n=8, amps=(0.08, 0.1, 0.05), asp=(1.25, 0.9), rot=0.7, straight=(0, 5), dents=[]),
    11: dict(n=11, amps=(0.18, 0.04, 0.04), asp=(1.45, 0.75), rot=0.0, straight=(6, 7), dents=[(1.6, 0.2, 0.5)]),
    12: dict(n=10, amps=(0.1, 0.12, 0.03), asp=(1.2, 0.9), rot=1.2, straight=(2,), dents=[(4.4, 0.28, 0.35)]),
    13: dict(n=9, amps=(0.12, 0.08, 0.06), asp=(1.3, 0.85), rot=-1.0, straight=(3, 4), dents=[]),
    14: dict(n=12, amps=(0.15, 0.05, 0.05), asp=(1.35, 0.8), rot=2.2, straight=(9,), dents=[(0.4, 0.3, 0.3)]),
    15: dict(n=10, amps=(0.07, 0.07, 0.07), asp=(1.3, 0.9), rot=0.3, straight=(0, 1, 6), dents=[]),
    # Marisca: islands, atolls and lagoons
    16: dict(n=14, amps=(0.14, 0.08, 0.04), asp=(1.2, 0.85), rot=0.4, dents=[(5.0, 0.25, 0.3)], extra=[(1.1, 0.7, 0.15)]),
    17: dict(n=14, amps=(0.06, 0.04, 0.03), asp=(1.25, 0.9), rot=0.0, dents=[], atoll=0.55, extra=[(1.15, -0.75, 0.14)]),
    18: dict(n=12, amps=(0.12, 0.06, 0.03), asp=(1.1, 0.85), rot=-0.5, dents=[], extra=[(1.15, 0.35, 0.45), (0.35, 1.05, 0.28), (1.35, -0.55, 0.16)]),
    19: dict(n=18, amps=(0.08, 0.04, 0.02), asp=(1.3, 0.9), rot=0.0, dents=[(1.5, 0.62, 0.5)], bay=True),
    20: dict(n=14, amps=(0.1, 0.1, 0.04), asp=(1.15, 0.9), rot=1.1, dents=[(3.9, 0.2, 0.3)], extra=[(-1.2, 0.55, 0.14), (-1.05, 0.9, 0.1)]),
    21: dict(n=12, amps=(0.1, 0.05, 0.03), asp=(0.9, 0.8), rot=0.3, dents=[], extra=[(1.45, 0.2, 0.7)]),
    22: dict(n=15, amps=(0.1, 0.05, 0.03), asp=(1.3, 0.85), rot=-0.2, dents=[(2.4, 0.15, 0.3)], atoll=0.5),
    23: dict(n=16, amps=(0.12, 0.07, 0.03), asp=(1.6, 0.6), rot=-0.25, dents=[(1.8, 0.2, 0.3)], extra=[(-0.8, 0.85, 0.14)]),
    # Ferrosia: rocky, jagged mountain countries
    24: dict(n=18, amps=(0.12, 0.06, 0.04), asp=(1.3, 0.85), rot=0.2, jag=0.06, kind="angular", dents=[(0.9, 0.2, 0.3)]),
    25: dict(n=17, amps=(0.16, 0.05, 0.05), asp=(1.35, 0.8), rot=-0.6, jag=0.07, kind="angular", dents=[(3.8, 0.25, 0.3)]),
    26: dict(n=19, amps=(0.08, 0.12, 0.04), asp=(1.2, 0.9), rot=1.4, jag=0.05, kind="angular", dents=[]),
    27: dict(n=18, amps=(0.2, 0.05, 0.03), asp=(1.45, 0.75), rot=0.0, jag=0.06, kind="angular", dents=[(5.0, 0.3, 0.25)]),
    28: dict(n=16, amps=(0.1, 0.08, 0.07), asp=(1.25, 0.85), rot=2.0, jag=0.08, kind="angular", dents=[(2.5, 0.2, 0.3)], extra=[(1.1, -0.6, 0.16)]),
    29: dict(n=18, amps=(0.14, 0.1, 0.03), asp=(1.3, 0.85), rot=-1.3, jag=0.05, kind="angular", dents=[(0.2, 0.25, 0.35)]),
    30: dict(n=17, amps=(0.12, 0.04, 0.08), asp=(1.35, 0.8), rot=0.6, jag=0.07, kind="angular", dents=[]),
    31: dict(n=19, amps=(0.18, 0.08, 0.04), asp=(1.3, 0.85), rot=2.8, jag=0.06, kind="angular", dents=[(4.2, 0.3, 0.3)]),
    # Sylvaran: jungle countries with leafy, scalloped coasts
    32: dict(n=26, amps=(0.12, 0.06, 0.03), asp=(1.3, 0.85), rot=0.3, scallop=0.035, dents=[(2.0, 0.25, 0.35)]),
    33: dict(n=28, amps=(0.16, 0.08, 0.02), asp=(1.35, 0.8), rot=-0.2, scallop=0.035, dents=[(4.9, 0.2, 0.3)]),
    34: dict(n=24, amps=(0.08, 0.12, 0.05), asp=(1.2, 0.9), rot=1.0, scallop=0.04, dents=[]),
    35: dict(n=28, amps=(0.2, 0.05, 0.04), asp=(1.4, 0.75), rot=-0.9, scallop=0.03, dents=[(0.8, 0.3, 0.3)]),
    36: dict(n=26, amps=(0.1, 0.1, 0.04), asp=(1.25, 0.9), rot=2.3, scallop=0.035, dents=[(3.3, 0.25, 0.3)]),
    37: dict(n=24, amps=(0.14, 0.04, 0.06), asp=(1.3, 0.85), rot=0.0, scallop=0.04, dents=[], extra=[(1.1, 0.6, 0.16)]),
    38: dict(n=28, amps=(0.12, 0.1, 0.04), asp=(1.3, 0.85), rot=-1.6, scallop=0.035, dents=[(5.5, 0.3, 0.3)]),
    39: dict(n=26, amps=(0.18, 0.06, 0.03), asp=(1.35, 0.8), rot=1.6, scallop=0.035, dents=[(2.8, 0.2, 0.4)]),
    # Crystallis: faceted crystal countries
    40: dict(n=9, amps=(0.1, 0.06, 0.03), asp=(1.3, 0.85), rot=0.3, kind="angular", dents=[]),
    41: dict(n=10, amps=(0.14, 0.04, 0.05), asp=(1.35, 0.8), rot=-0.2, kind="angular", dents=[(2.2, 0.25, 0.3)]),
    42: dict(n=8, amps=(0.08, 0.1, 0.04), asp=(1.2, 0.9), rot=0.9, kind="angular", dents=[], extra=[(1.1, -0.55, 0.2)]),
    43: dict(n=11, amps=(0.18, 0.06, 0.02), asp=(1.4, 0.75), rot=0.0, kind="angular", dents=[(4.6, 0.3, 0.25)]),
    44: dict(n=10, amps=(0.1, 0.1, 0.06), asp=(1.25, 0.85), rot=2.1, kind="angular", dents=[(0.6, 0.22, 0.3)]),
    45: dict(n=9, amps=(0.12, 0.08, 0.05), asp=(1.3, 0.85), rot=-1.2, kind="angular", dents=[], extra=[(-1.1, 0.6, 0.15), (-0.9, 0.95, 0.1)]),
    46: dict(n=12, amps=(0.16, 0.05, 0.04), asp=(1.35, 0.8), rot=1.5, kind="angular", dents=[(3.4, 0.28, 0.3)]),
    47: dict(n=10, amps=(0.1, 0.12, 0.03), asp=(1.3, 0.85), rot=-0.5, kind="angular", dents=[(5.3, 0.2, 0.35)]),
    # North Pole: ice sheets with floes
    48: dict(n=14, amps=(0.1, 0.06, 0.03), asp=(1.25, 0.9), rot=0.0, jag=0.04, dents=[(1.0, 0.2, 0.3)], straight=(3, 9), floes=3),
    49: dict(n=15, amps=(0.16, 0.05, 0.04), asp=(1.35, 0.8), rot=0.8, jag=0.04, dents=[(4.0, 0.3, 0.3)], straight=(5, 11), floes=2),
    50: dict(n=13, amps=(0.08, 0.12, 0.05), asp=(1.2, 0.9), rot=-0.6, jag=0.05, dents=[], straight=(2, 7), floes=4),
    51: dict(n=16, amps=(0.18, 0.07, 0.03), asp=(1.4, 0.75), rot=2.0, jag=0.04, dents=[(2.8, 0.28, 0.3)], straight=(0, 8), floes=2),
    # South Pole
    52: dict(n=15, amps=(0.12, 0.08, 0.04), asp=(1.25, 0.9), rot=0.4, jag=0.04, dents=[(5.2, 0.25, 0.3)], straight=(4, 10), floes=3),
    53: dict(n=14, amps=(0.06, 0.04, 0.03), asp=(1.6, 0.62), rot=0.0, jag=0.03, dents=[], shelf=True, floes=2,
             box=(9, 42, 151, 100), depth=10),
}


def continent_of(i):
    return i // 8 if i < 48 else (6 if i < 52 else 7)


def apart(piece, others, gap):
    """Moves a small piece away from the middle until it keeps gap from the others."""
    for _ in range(60):
        sp = piece.sample(4)
        near = min(math.hypot(x - u, y - v) for o in others for u, v in o.sample(4) for x, y in sp)
        if near >= gap:
            return piece
        cx, cy = piece.centroid()
        ln = math.hypot(cx, cy) or 1
        piece = piece.moved(lambda q: (q[0] + cx / ln * 0.04, q[1] + cy / ln * 0.04))
    return piece


def make_pieces(i, rng):
    form = LAND_FORMS[i]
    raw = blob(rng, form["n"], form["amps"], form.get("dents", ()), form.get("jag", 0.0), form.get("scallop", 0.0))
    ax, ay = form["asp"]
    rot = form["rot"]
    if form.get("shelf"):
        # a long ice shelf: its sea cliff runs straight along the bottom
        raw = [(x, min(y, 0.45)) for x, y in raw]
    main = Shape(stretch(raw, ax, ay, 0.0 if form.get("shelf") else rot), form.get("kind", "smooth"), form.get("straight", ()))
    pieces = [main]
    for ex, ey, es in form.get("extra", []):
        r2 = random.Random(i * 31 + len(pieces))
        es = max(es, 0.24)
        sub = blob(r2, 10, (0.15, 0.08), (), form.get("jag", 0.0), 0.0)
        sub = Shape(stretch(sub, es * 1.25, es, r2.uniform(0, 3), ex * ax * 0.9, ey * ay * 0.9), form.get("kind", "smooth"))
        pieces.append(apart(sub, pieces, 0.14))
    for k in range(form.get("floes", 0)):
        r2 = random.Random(i * 57 + k)
        ang = (k + r2.uniform(0.1, 0.6)) * 2 * math.pi / form["floes"]
        fx, fy = math.cos(ang) * ax * 1.05, math.sin(ang) * ay * 1.05
        sub = blob(r2, 7, (0.1,), (), 0.08, 0.0)
        sub = Shape(stretch(sub, 0.2 + 0.06 * r2.random(), 0.14 + 0.04 * r2.random(), r2.uniform(0, 3), fx, fy), "angular")
        pieces.append(apart(sub, pieces, 0.12))
    if not form.get("shelf"):
        pieces = turn_wide(pieces, 0.22 * math.sin(rot * 3.1))
    return pieces


def land_earth(i):
    rng = random.Random(7000 + i * 13)
    cont = continent_of(i)
    top, edge, light = CONTINENT_LOOK[cont]
    form = LAND_FORMS[i]
    pieces = fit(make_pieces(i, rng), form.get("box", (9, 9, 151, 103)), 1.2)
    main = pieces[0]
    depths = [form.get("depth", 6)] + [4] * (len(pieces) - 1)
    b = []
    if form.get("shelf"):
        b.extend(aurora())
    # shallow water around islands
    if cont == 2:
        for p, dep in zip(pieces, depths):
            b.append(path(p.d(0, dep * 0.5), fill=SKY[2], stroke=SKY[2], sw=14, opacity=0.75))
    # shadow, then the side of the land, then its top
    for p, dep in zip(pieces, depths):
        b.append(path(p.d(2, dep + 4), fill=NAVY, stroke="none", opacity=0.2))
    for p, dep in zip(pieces, depths):
        b.append(path(p.d(0, dep), fill=edge))
        if cont >= 6:
            # icy cliffs: light streaks down the side
            poly_pts = p.sample(6)
            streaks = ""
            for x, y in poly_pts[::3]:
                if not inside(poly_pts, x, y + dep * 0.6) and inside(poly_pts, x, y - 3):
                    streaks += "M%s,%s v%s " % (f(x), f(y + 2.5), f(dep - 4.5))
            if streaks:
                b.append(path(streaks, fill="none", stroke=ICE[1], sw=2))
    for p in pieces:
        b.append(path(p.d(), fill=top, stroke="none"))
    sp = Spots(main, rng)
    if cont == 2:
        # island insides: grass behind the beach
        for k, p in enumerate(pieces):
            ins = p.inset(7 if k == 0 else 5)
            b.append(path(ins.d(), fill=GRASS[1], stroke=GRASS[0], sw=2.5))
            if k == 0:
                b.append(path(ins.inset(6).d(), fill=GRASS[2], stroke="none", opacity=0.5))
        if form.get("atoll"):
            lag = main.scaled(form["atoll"])
            b.append(path(lag.d(), fill=SAND[2], stroke=SAND[2], sw=10))
            b.append(path(lag.d(), fill=SKY[1], sw=3))
            b.append(path(lag.scaled(0.6).d(), fill=SKY[2], stroke="none", opacity=0.7))
            for x, y in lag.sample()[::3]:
                sp.take(x, y, 10)
            cx, cy = lag.centroid()
            sp.take(cx, cy, 40)
    elif cont == 5:
        # light facets on the crystal ground
        for k in range(4):
            q = sp.find(10, margin=14)
            if q:
                x, y = q
                a0 = rng.uniform(0, 2 * math.pi)
                tri = [(x + rng.uniform(9, 15) * math.cos(a0 + j * 2.1), y + rng.uniform(6, 10) * math.sin(a0 + j * 2.1)) for j in range(3)]
                b.append(poly(tri, fill=MOON[2], stroke="none", opacity=0.8))
                b.append(line(tri[0][0], tri[0][1], tri[1][0], tri[1][1], stroke=WHITE, sw=2, opacity=0.7))
        sp.taken = []
    else:
        # a few light patches to break up the top
        for k in range(3):
            q = sp.find(10, margin=14)
            if q:
                b.append(shade_blob(q[0], q[1], rng.uniform(10, 16), rng.uniform(5, 8), light, 0.55))
        sp.taken = []
    b.extend(details(i, cont, main, pieces, sp, rng))
    # little things on the small islands
    for k, p in enumerate(pieces[1:]):
        x0, y0, x1, y1 = bounds([p])
        if x1 - x0 < 26 or cont >= 6:
            continue
        cx, cy = p.centroid()
        if cont == 2:
            b.append(palm(cx, cy + 5, 0.75))
        elif cont == 0:
            b.append(tree(cx, cy + 1, 0.75))
        elif cont == 5:
            b.append(crystal(cx, cy + 6, 9, 6, CRYSTAL_COLS[i % 3][0]))
        elif cont == 4:
            b.append(canopy(cx, cy, 6))
        elif cont in (1, 3):
            b.append(rocks(cx, cy + 2, KHAKI if cont == 1 else STEEL))
    # the outline of the top last, over everything
    for p in pieces:
        b.append(path(p.d(), fill="none"))
    return svg(160, 120, b)


def aurora():
    """Soft northern-light ribbons above the Aurora Shelf."""
    out = []
    for k, (col, y, op) in enumerate(((GRASS[2], 14, 0.55), (SKY[2], 26, 0.5), (GRASS[1], 36, 0.35))):
        d = "M6,%s C40,%s 60,%s 90,%s S140,%s 154,%s" % (f(y + 8), f(y - 10), f(y + 16), f(y + 2), f(y - 14), f(y))
        d += " L154,%s C140,%s 120,%s 90,%s S40,%s 6,%s Z" % (f(y + 10), f(y - 2), f(y + 14), f(y + 12),
                                                             f(y + 2), f(y + 16))
        out.append(path(d, fill=col, stroke="none", opacity=op))
    out.append(sparkle(30, 12, 4))
    out.append(sparkle(128, 8, 3.5))
    out.append(sparkle(80, 34, 3))
    return out


def river_path(main, rng, sp, lake_at=None):
    """A river from the coast into the land; returns the svg and its end."""
    cx, cy = main.centroid()
    poly_pts = main.sample()
    if lake_at is None:
        lake_at = (cx + rng.uniform(-10, 10), cy + rng.uniform(-6, 6))
    # coast point: the sample farthest along a random direction
    ang = rng.uniform(0, 2 * math.pi)
    best = max(poly_pts, key=lambda q: (q[0] - cx) * math.cos(ang) + (q[1] - cy) * math.sin(ang) * 1.4)
    x0, y0 = lake_at
    x1, y1 = best
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    nx, ny = -(y1 - y0), x1 - x0
    L = math.hypot(nx, ny) or 1
    w = rng.choice((-1, 1)) * 7
    c1 = (x0 + (mx - x0) * 0.5 + nx / L * w, y0 + (my - y0) * 0.5 + ny / L * w)
    c2 = (mx + (x1 - mx) * 0.5 - nx / L * w, my + (y1 - my) * 0.5 - ny / L * w)
    d = "M%s,%s Q%s,%s %s,%s T%s,%s" % (f(x0), f(y0), f(c1[0]), f(c1[1]), f(mx), f(my), f(x1), f(y1))
    for t in (0.2, 0.4, 0.6, 0.8):
        sp.take(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 7)
    return (path(d, fill="none", stroke=NAVY, sw=8.5) + path(d, fill="none", stroke=SKY[1], sw=4.5)), lake_at


# per continent, per country: which details to place
DETAILS = {
    0: ["trees3 lake", "fields hut trees2", "river trees3", "lake fields tree", "trees4 hut", "river fields tree", "lake hut trees2 bush", "fields trees3 bush"],
    1: ["dunes2 pyramid", "oasis dunelines cactus", "pyramid pyramid2 rocks", "dunes3 cactus", "oasis dunes rocks", "dunelines pyramid cactus", "dunes2 oasis", "rocks cactus2 dunelines"],
    2: ["palms2 hut", "palms2", "palms3", "lagoon palms2 boat", "hill palms2", "palms2 hut", "palms2 boat", "lighthouse palms2"],
    3: ["mountains2 mine", "mountains3", "mine cart nuggets mountains1", "mountains2 rocks", "mountains2 nuggets", "mine mountains2", "mountains3 cart", "mountains2 mine nuggets"],
    4: ["canopy temple river", "canopy river flowers", "canopy temple flowers", "canopy river", "canopy hut lake flowers", "canopy temple", "canopy river flowers", "canopy lake temple"],
    5: ["crystals3", "crystals2 sparkles", "crystals2 mine", "crystals3 sparkles", "crystalsbig sparkles", "crystals2 gemlake", "crystals3 mine", "crystalsbig crystals1 sparkles"],
    6: ["pole igloo cracks", "igloo hole pines", "pines2 hole cracks", "igloo igloo2 cracks"],
    7: ["penguins hole cracks", "station cracks aurora"],
}

CRYSTAL_COLS = [((SKY[1], SKY[2]), (MOON[0], MOON[2]), (SPACE[2], MOON[0])),
                ((SPACE[2], MOON[0]), (SKY[1], SKY[2]), (SKY[1], SKY[2])),
                ((SKY[0], SKY[1]), (MOON[2], WHITE), (SKY[1], SKY[2]))]


def details(i, cont, main, pieces, sp, rng):
    out = []
    words = DETAILS[cont][i - (cont * 8 if cont < 6 else (48 if cont == 6 else 52))].split()
    words.sort(key=lambda w: w == "canopy")  # the jungle grows round everything else
    cx, cy = main.centroid()

    def put(r, margin=None, up=0.0, feet=()):
        return sp.find(r, margin, up=up, feet=feet)

    tall = []  # things drawn last, sorted by their feet so nearer ones overlap farther ones

    for w in words:
        if w.startswith("trees") or w == "tree":
            n = int(w[5:]) if len(w) > 5 else 1
            for _ in range(n):
                q = put(9, 10, up=-2)
                if q:
                    tall.append((q[1], tree(q[0], q[1] + 2, rng.uniform(1.0, 1.2))))
        elif w == "bush":
            q = put(9, 10)
            if q:
                tall.append((q[1], bush(q[0], q[1] + 3)))
        elif w == "lake":
            q = put(14, 16)
            if q:
                out.append(lake(q[0], q[1], rng.uniform(10, 13), rng.uniform(6, 8)))
        elif w == "fields":
            q = put(16, 17)
            if q:
                out.append(fields(q[0], q[1], rng))
        elif w == "hut":
            q = put(10, 11, up=-3)
            if q:
                tall.append((q[1], hut(q[0], q[1] + 5, OLIVE[2] if cont == 4 else RED[1])))
        elif w == "river":
            lq = put(12, 16)
            lq = lq or (cx, cy)
            r, end = river_path(main, rng, sp, lq)
            out.append(r)
            out.append(lake(end[0], end[1], 9, 6))
        elif w == "oasis":
            q = put(15, 16)
            if q:
                out.append(lake(q[0], q[1] + 2, 10, 6))
                tall.append((q[1] + 2, palm(q[0] + 8, q[1] + 1, 0.9)))
                tall.append((q[1] + 1, bush(q[0] - 7, q[1] - 1)))
        elif w.startswith("dunes"):
            n = int(w[5:]) if len(w) > 5 else 1
            for _ in range(n):
                q = put(16, 13)
                if q:
                    out.append(dune(q[0], q[1] + 3, rng.uniform(28, 36)))
        elif w == "dunelines":
            q = put(15, 15)
            if q:
                out.append(dune_lines(q[0], q[1] - 3))
        elif w.startswith("pyramid"):
            pw = 32 if w == "pyramid" else 22
            q = put(pw * 0.45, 10, up=7 - pw * 0.3, feet=((-pw / 2, 7), (pw / 2, 7), (0, 7 - pw * 0.62)))
            if q:
                tall.append((q[1], pyramid(q[0], q[1] + 7, pw)))
        elif w == "rocks":
            q = put(9, 10)
            if q:
                out.append(rocks(q[0], q[1] + 3, KHAKI if cont != 3 else STEEL))
        elif w.startswith("cactus"):
            n = int(w[6:]) if len(w) > 6 else 1
            for _ in range(n):
                q = put(8, 10, up=-4)
                if q:
                    tall.append((q[1], cactus(q[0], q[1] + 8)))
        elif w.startswith("palms"):
            n = int(w[5:])
            for k in range(n):
                q = put(9, 8, up=-5)
                if q:
                    tall.append((q[1], palm(q[0], q[1] + 9, rng.uniform(0.9, 1.05))))
        elif w == "boat":
            # a little sail boat near the coast, outside the land
            x, y = max(main.sample(), key=lambda q: q[1] - abs(q[0] - 80) * 0.3)
            x = min(max(x + 18, 16), 144)
            y = min(y + 4, 104)
            out.append(path("M%s,%s h18 l-4,5 h-10 Z" % (f(x - 9), f(y)), fill=WOOD[1], sw=2.5))
            out.append(poly([(x, y - 2), (x, y - 16), (x + 8, y - 2)], fill=WHITE, sw=2.5))
            out.append(poly([(x - 1.5, y - 2), (x - 1.5, y - 12), (x - 7, y - 2)], fill=RED[1], sw=2.5))
        elif w == "hill":
            q = put(16, 10, up=0, feet=((-17, 10), (17, 10), (0, -14)))
            if q:
                x, y = q[0], q[1] + 10
                tall.append((y, poly([(x - 17, y), (x - 5, y - 20), (x, y - 20), (x, y)], fill=WOOD[1], sw=3) +
                             poly([(x, y), (x, y - 20), (x + 5, y - 20), (x + 17, y)], fill=WOOD[0], sw=3) +
                             path("M%s,%s l3,6 l2,-3 l3,5 l2,-8 Z" % (f(x - 5), f(y - 20)), fill=RED[1], sw=2.5) +
                             circle(x + 2, y - 26, 4, fill=WHITE, sw=2.5) + circle(x + 7, y - 31, 3, fill=WHITE, sw=2.5)))
        elif w == "lighthouse":
            q = put(10, 9, up=-8)
            if q:
                x, y = q[0], q[1] + 10
                tall.append((y, poly([(x - 5, y), (x - 3.5, y - 20), (x + 3.5, y - 20), (x + 5, y)], fill=WHITE, sw=2.5) +
                             rect(x - 4.2, y - 14, 8.4, 4, fill=RED[1], stroke="none") +
                             rect(x - 4.8, y - 6, 9.6, 4, fill=RED[1], stroke="none") +
                             poly([(x - 5, y), (x - 3.5, y - 20), (x + 3.5, y - 20), (x + 5, y)], fill="none", sw=2.5) +
                             rect(x - 4, y - 26, 8, 6, fill=GOLD[1], sw=2.5) +
                             poly([(x - 5, y - 26), (x, y - 31), (x + 5, y - 26)], fill=RED[1], sw=2.5)))
        elif w == "lagoon":
            q = put(20, 20)
            if q:
                x, y = q
                d = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
                    f(x - 18), f(y), f(x - 16), f(y - 14), f(x + 10), f(y - 13), f(x + 18), f(y - 2),
                    f(x + 22), f(y + 10), f(x - 16), f(y + 14), f(x - 18), f(y))
                out.append(path(d, fill=SAND[2], stroke=SAND[2], sw=9))
                out.append(path(d, fill=SKY[1], sw=3))
                out.append(ellipse(x + 1, y + 1, 9, 5, fill=SKY[2], stroke="none", opacity=0.7))
        elif w.startswith("mountains"):
            n = int(w[9:])
            for k in range(n):
                big = k == 0
                w, h = (44, 36) if big else (32, 26)
                q = put(w * 0.42, 12, up=13 - h / 2, feet=((-w / 2, 13), (w / 2, 13), (0, 13 - h)))
                if q:
                    tall.append((q[1], mountain(q[0], q[1] + 13, w, h)))
        elif w == "mine":
            q = put(11, 12, up=-2)
            if q:
                tall.append((q[1], mine(q[0], q[1] + 2)))
        elif w == "cart":
            q = put(8, 10)
            if q:
                tall.append((q[1], cart(q[0], q[1] + 4)))
        elif w == "nuggets":
            q = put(7, 9)
            if q:
                out.append(nuggets(q[0], q[1] + 2))
        elif w == "canopy":
            for k in range(11):
                big = k < 4
                q = sp.find(10 if big else 7.5, 9 if big else 8, tries=300)
                if q:
                    col = (GRASS, (OLIVE[1], OLIVE[2], GRASS[2]), GRASS)[k % 3]
                    tall.append((q[1] - 100, canopy(q[0], q[1], rng.uniform(8.5, 10) if big else rng.uniform(6, 7.5), col)))
        elif w == "temple":
            q = put(13, 13, up=-4)
            if q:
                tall.append((q[1], temple(q[0], q[1] + 9)))
        elif w == "flowers":
            for _ in range(2):
                q = put(5, 8)
                if q:
                    out.append(flower_dots(q[0], q[1], rng))
        elif w == "waterfall":
            q = put(12, 14)
            if q:
                x, y = q
                out.append(rect(x - 9, y - 8, 18, 7, rx=3, fill=STEEL[1], sw=2.5))
                out.append(rect(x - 4, y - 3, 8, 10, fill=SKY[2], sw=2.5))
                out.append(ellipse(x, y + 8, 10, 4.5, fill=SKY[1], sw=2.5))
        elif w.startswith("crystals"):
            cols = CRYSTAL_COLS[i % 3]
            if w == "crystalsbig":
                q = put(18, 10, up=0, feet=((-16, 14), (16, 14), (0, -26)))
                if q:
                    tall.append((q[1], crystal_cluster(q[0], q[1] + 14, cols, 1.6)))
            else:
                n = int(w[8:])
                for k in range(n):
                    q = put(14, 10, up=0, feet=((-13, 11), (13, 11), (0, -20)))
                    if q:
                        if k == 0 or n == 1:
                            tall.append((q[1], crystal_cluster(q[0], q[1] + 11, cols[k:] + cols[:k], 1.3)))
                        else:
                            tall.append((q[1], crystal(q[0], q[1] + 10, 17, 10, cols[k % 3], rng.uniform(-3, 3))))
        elif w == "sparkles":
            for _ in range(3):
                q = put(5, 8)
                if q:
                    out.append(sparkle(q[0], q[1], rng.uniform(3.5, 5)))
        elif w == "gemlake":
            q = put(13, 15)
            if q:
                out.append(lake(q[0], q[1], 11, 7, (SKY[0], MOON[0], MOON[2])))
                out.append(sparkle(q[0] + 3, q[1] - 1, 3.5))
        elif w == "pole":
            q = put(10, 12, up=-10)
            if q:
                tall.append((q[1], ellipse(q[0], q[1] + 12, 8, 3, fill=ICE[0], stroke="none") + pole(q[0], q[1] + 12)))
        elif w.startswith("igloo"):
            q = put(13, 13, up=-4)
            if q:
                tall.append((q[1], igloo(q[0], q[1] + 6, 1.0 if w == "igloo" else 0.8)))
        elif w == "hole":
            q = put(10, 13, up=-4)
            if q:
                tall.append((q[1], ice_hole(q[0] - 3, q[1] + 4)))
        elif w.startswith("pines"):
            n = int(w[5:]) if len(w) > 5 else 1
            for _ in range(n + 1):
                q = put(9, 10, up=-6)
                if q:
                    tall.append((q[1], pine(q[0], q[1] + 8, rng.uniform(0.85, 1.0), snowy=True)))
        elif w == "cracks":
            for _ in range(2):
                q = put(8, 14)
                if q:
                    out.append(cracks(q[0], q[1], rng))
        elif w == "penguins":
            q = put(18, 10, up=0, feet=((-18, 6), (18, 7), (0, 12)))
            if q:
                x, y = q
                tall.append((y, penguin(x - 11, y + 5, 1.3, 1) + penguin(x + 11, y + 6, 1.2, -1) + penguin(x, y + 11, 1.45, 1)))
        elif w == "station":
            q = put(18, 10, up=0, feet=((-20, 10), (16, 8)))
            if q:
                tall.append((q[1], station(q[0] + 4, q[1] + 6) + flag_pin(q[0] - 16, q[1] + 9)))
        elif w == "aurora":
            pass
    tall.sort(key=lambda t: t[0])
    out.extend(t[1] for t in tall)
    return out


def land_south_shelf(i):
    """Aurora Shelf: the ice shelf with its sea cliff, an aurora above."""
    return land_earth(i)


# ---------------------------------------------------------------- space lands

def crescent(cx, cy, r, ang, k=0.55, **kw):
    """A shade crescent inside a disc on the side ang (degrees)."""
    a = math.radians(ang)
    ux, uy = math.cos(a), math.sin(a)
    px, py = -uy, ux
    p1 = (cx + px * r, cy + py * r)
    p2 = (cx - px * r, cy - py * r)
    R = r / k
    return path("M%s,%s A%s,%s 0 0 1 %s,%s A%s,%s 0 0 0 %s,%s Z" % (f(p2[0]), f(p2[1]), f(r), f(r), f(p1[0]), f(p1[1]),
                                                                  f(R), f(R), f(p2[0]), f(p2[1])), **kw)


def band(cx, cy, r, y1, y2, wave, **kw):
    """The part of a disc between heights y1 and y2, with wavy edges."""
    def xs(y):
        h = math.sqrt(max(r * r - (y - cy) ** 2, 0.0))
        return cx - h, cx + h
    l1, r1 = xs(y1)
    l2, r2 = xs(y2)
    w1 = (r1 - l1) / 4
    w2 = (r2 - l2) / 4
    d = "M%s,%s " % (f(l1), f(y1))
    d += "C%s,%s %s,%s %s,%s " % (f(l1 + w1), f(y1 - wave), f(l1 + w1 * 1.5), f(y1 - wave), f(l1 + w1 * 2), f(y1))
    d += "C%s,%s %s,%s %s,%s " % (f(l1 + w1 * 2.5), f(y1 + wave), f(r1 - w1), f(y1 + wave), f(r1), f(y1))
    d += "A%s,%s 0 0 1 %s,%s " % (f(r), f(r), f(r2), f(y2))
    d += "C%s,%s %s,%s %s,%s " % (f(r2 - w2), f(y2 - wave), f(r2 - w2 * 1.5), f(y2 - wave), f(l2 + w2 * 2), f(y2))
    d += "C%s,%s %s,%s %s,%s " % (f(l2 + w2 * 1.5), f(y2 + wave), f(l2 + w2), f(y2 + wave), f(l2), f(y2))
    d += "A%s,%s 0 0 1 %s,%s Z" % (f(r), f(r), f(l1), f(y1))
    return path(d, **kw)


def cap(cx, cy, r, y, wave, top=True, **kw):
    """A polar cap: the part of a disc above (or below) height y."""
    h = math.sqrt(max(r * r - (y - cy) ** 2, 0.0))
    l, rr = cx - h, cx + h
    w = (rr - l) / 6
    sweep = 1 if top else 0
    d = "M%s,%s A%s,%s 0 0 %d %s,%s " % (f(l), f(y), f(r), f(r), sweep, f(rr), f(y))
    d += "L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(rr - w), f(y + wave), f(rr - 2 * w), f(y - wave * 0.3),
                                                   f(cx), f(y + wave * 1.2), f(l + 2 * w), f(y - wave * 0.2), f(l + w), f(y + wave))
    return path(d, **kw)


def crater(x, y, r, col=MOON):
    return (circle(x, y, r, fill=col[0], sw=3) +
            path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(x - r * 0.7), f(y + r * 0.45), f(r * 0.85), f(r * 0.85), f(x + r * 0.75), f(y + r * 0.35)),
                 fill="none", stroke=col[2], sw=2.5) +
            path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(x - r * 0.55), f(y - r * 0.2), f(r * 0.7), f(r * 0.7), f(x + r * 0.2), f(y - r * 0.6)),
                 fill="none", stroke=NAVY, sw=2, opacity=0.35))


def tiny_stars(spots):
    return "".join(sparkle(x, y, r) for x, y, r in spots)


def land_space(i):
    b = []
    cx, cy = 80, 60
    if i == 54:  # Lunaris: the big pale moon
        r = 50
        b.append(circle(cx, cy, r, fill=MOON[1]))
        b.append(path("M44,40 C52,30 70,32 74,42 C78,52 66,58 56,56 C46,54 40,48 44,40 Z", fill=MOON[2], stroke="none"))
        b.append(path("M84,72 C92,66 108,68 110,78 C110,88 96,92 88,88 C82,84 80,78 84,72 Z", fill=MOON[2], stroke="none"))
        b.append(crater(96, 40, 10))
        b.append(crater(60, 80, 8))
        b.append(crater(110, 66, 5))
        b.append(crater(52, 50, 5))
        b.append(crater(80, 100, 4))
        b.append(crescent(cx, cy, r, 30, 0.62, fill=NAVY, stroke="none", opacity=0.2))
        b.append(flag_pin(74, 64, RED[1]))
        b.append(arc_hi(cx, cy, r - 8, 195, 245, stroke=WHITE, sw=4, opacity=0.8))
        b.append(circle(cx, cy, r, fill="none"))
        b.append(tiny_stars([(16, 18, 5), (144, 100, 4), (140, 16, 3)]))
    elif i == 55:  # Cratera: a lumpy moon full of deep craters
        rng = random.Random(55)
        sh = fit([Shape(stretch(blob(rng, 12, (0.1, 0.06, 0.04)), 1.25, 1.0, 0.4))], (22, 12, 138, 108))[0]
        b.append(path(sh.d(), fill=MOON[0]))
        b.append(path(sh.inset(9).d(), fill=MOON[1], stroke="none", opacity=0.6))
        for x, y, r in ((62, 44, 13), (98, 70, 15), (104, 34, 7), (56, 80, 8), (80, 58, 5), (122, 56, 5), (38, 60, 5)):
            b.append(crater(x, y, r, (STEEL[0], MOON[0], MOON[2])))
        b.append(path(sh.d(), fill="none"))
        b.append(tiny_stars([(14, 100, 4), (148, 20, 4)]))
    elif i == 56:  # Rubra Prime: the red planet
        r = 50
        b.append(circle(cx, cy, r, fill=RED[1]))
        b.append(band(cx, cy, r, 62, 74, 4, fill=RED[0], stroke="none", opacity=0.7))
        b.append(path("M50,36 C58,30 68,34 66,42 C62,48 52,46 50,36 Z", fill=RED[2], stroke="none"))
        b.append(path("M96,82 C104,78 114,82 110,90 C104,94 96,90 96,82 Z", fill=RED[0], stroke="none"))
        b.append(cap(cx, cy, r, 24, 4, True, fill=WHITE, sw=3))
        b.append(path("M46,58 L58,54 L66,60 L80,56 L90,62 L104,58", fill="none", stroke=RED[0], sw=3))
        b.append(crater(106, 44, 6, (RED[0], RED[1], RED[2])))
        b.append(crater(64, 90, 5, (RED[0], RED[1], RED[2])))
        b.append(crescent(cx, cy, r, 25, 0.6, fill=NAVY, stroke="none", opacity=0.22))
        b.append(arc_hi(cx, cy, r - 8, 200, 240, stroke=RED[2], sw=4))
        b.append(circle(cx, cy, r, fill="none"))
        b.append(tiny_stars([(18, 96, 4), (146, 22, 5)]))
    elif i == 57:  # Cyclonia: the storm planet
        r = 50
        b.append(circle(cx, cy, r, fill=SKY[1]))
        b.append(band(cx, cy, r, 22, 34, 3, fill=SKY[0], stroke="none"))
        b.append(band(cx, cy, r, 50, 58, 3, fill=SKY[2], stroke="none"))
        b.append(band(cx, cy, r, 78, 92, 4, fill=SKY[0], stroke="none"))
        b.append(ellipse(96, 62, 20, 13, fill=SKY[2], sw=3))
        b.append(path("M96,62 m-2,0 a3,3 0 0 1 5,-2 a6,6 0 0 1 -4,9 a10,9 0 0 1 -10,-10 a13,11 0 0 1 17,-9",
                      fill="none", stroke=SKY[0], sw=3))
        b.append(poly([(52, 38), (60, 38), (56, 46), (62, 46), (50, 60), (53, 49), (47, 49)], fill=GOLD[1], sw=2.5))
        b.append(crescent(cx, cy, r, 30, 0.6, fill=NAVY, stroke="none", opacity=0.22))
        b.append(arc_hi(cx, cy, r - 8, 200, 240, stroke=WHITE, sw=4, opacity=0.8))
        b.append(circle(cx, cy, r, fill="none"))
        b.append(tiny_stars([(16, 20, 4), (146, 104, 4)]))
    elif i == 58:  # Ringholm: the ringed planet
        r = 38
        tilt = -14
        rx, ry = 74, 17
        t = math.radians(tilt)
        lx, ly = cx - rx * math.cos(t), cy - rx * math.sin(t)
        rx2, ry2 = cx + rx * math.cos(t), cy + rx * math.sin(t)
        back = "M%s,%s A%s,%s %s 0 1 %s,%s" % (f(lx), f(ly), f(rx), f(ry), f(tilt), f(rx2), f(ry2))
        front = "M%s,%s A%s,%s %s 0 1 %s,%s" % (f(rx2), f(ry2), f(rx), f(ry), f(tilt), f(lx), f(ly))
        b.append(path(back, fill="none", stroke=NAVY, sw=15))
        b.append(path(back, fill="none", stroke=GOLD[2], sw=7))
        b.append(circle(cx, cy, r, fill=SAND[1]))
        b.append(band(cx, cy, r, 38, 46, 3, fill=SAND[0], stroke="none"))
        b.append(band(cx, cy, r, 56, 62, 2, fill=SAND[2], stroke="none"))
        b.append(band(cx, cy, r, 72, 82, 3, fill=WOOD[1], stroke="none"))
        b.append(crescent(cx, cy, r, 35, 0.6, fill=NAVY, stroke="none", opacity=0.22))
        b.append(arc_hi(cx, cy, r - 6, 200, 240, stroke=WHITE, sw=3.5, opacity=0.8))
        b.append(circle(cx, cy, r, fill="none"))
        b.append(path(front, fill="none", stroke=NAVY, sw=15))
        b.append(path(front, fill="none", stroke=GOLD[2], sw=7))
        b.append(path(front, fill="none", stroke=GOLD[0], sw=2))
        b.append(circle(136, 22, 5, fill=MOON[1], sw=3))
        b.append(tiny_stars([(22, 22, 4), (138, 100, 4), (30, 102, 3)]))
    elif i == 59:  # Pebble Moon: a small pebble with its pebble friends
        rng = random.Random(59)
        sh = fit([Shape(stretch(blob(rng, 10, (0.12, 0.05)), 1.3, 1.0, -0.3))], (40, 22, 124, 100))[0]
        b.append(path(sh.d(), fill=KHAKI[1]))
        b.append(path(sh.inset(10).d(), fill=KHAKI[2], stroke="none", opacity=0.7))
        b.append(crater(70, 52, 8, KHAKI))
        b.append(crater(96, 72, 6, KHAKI))
        b.append(crater(90, 42, 4, KHAKI))
        b.append(ellipse(64, 78, 4, 3, fill=KHAKI[0], sw=2.5))
        b.append(path(sh.d(), fill="none"))
        for x, y, r, c in ((22, 36, 7, KHAKI[0]), (138, 84, 9, KHAKI[1]), (30, 92, 5, KHAKI[2]), (134, 28, 4, KHAKI[0])):
            b.append(ellipse(x, y, r * 1.2, r, fill=c, sw=3))
        b.append(path("M28,50 C40,104 120,108 140,60", fill="none", stroke=KHAKI[2], sw=2.5, extra=' stroke-dasharray="3 7"'))
        b.append(tiny_stars([(148, 104, 4), (12, 14, 3)]))
    elif i == 60:  # Glacia Nova: the ice world
        r = 50
        b.append(circle(cx, cy, r, fill=ICE[0]))
        b.append(band(cx, cy, r, 48, 70, 4, fill=ICE[1], stroke="none"))
        b.append(cap(cx, cy, r, 30, 5, True, fill=WHITE, sw=3))
        b.append(cap(cx, cy, r, 94, -4, False, fill=WHITE, sw=3))
        b.append(path("M48,54 L60,60 L58,70 L70,76 M88,50 L98,58 L112,56 M96,58 L94,70", fill="none", stroke=SKY[0], sw=3))
        b.append(crescent(cx, cy, r, 30, 0.6, fill=NAVY, stroke="none", opacity=0.2))
        b.append(arc_hi(cx, cy, r - 8, 200, 240, stroke=WHITE, sw=4))
        b.append(circle(cx, cy, r, fill="none"))
        b.append(sparkle(120, 30, 7))
        b.append(sparkle(40, 84, 5))
        b.append(tiny_stars([(16, 20, 4), (146, 102, 4)]))
    elif i == 61:  # Star Citadel: the enemy fortress station
        arms = ""
        for k in range(4):
            a = math.radians(45 + 90 * k)
            ux, uy = math.cos(a), math.sin(a)
            x1, y1 = cx + ux * 30, cy + uy * 30 * 0.92
            x2, y2 = cx + ux * 56, cy + uy * 46
            arms += line(x1, y1, x2, y2, stroke=NAVY, sw=12) + line(x1, y1, x2, y2, stroke=STEEL[0], sw=5)
            arms += circle(x2, y2, 9, fill=STEEL[1]) + circle(x2, y2, 3.5, fill=RED[1], sw=2)
        b.append(arms)
        oct_ = [(cx + 44 * math.cos(math.radians(22.5 + 45 * k)), cy + 40 * math.sin(math.radians(22.5 + 45 * k))) for k in range(8)]
        b.append(poly(oct_, fill=STEEL[1]))
        inner = [(cx + 32 * math.cos(math.radians(22.5 + 45 * k)), cy + 29 * math.sin(math.radians(22.5 + 45 * k))) for k in range(8)]
        b.append(poly(inner, fill=STEEL[0], sw=3))
        for k in range(8):
            a = math.radians(45 * k)
            b.append(rect(cx + 38 * math.cos(a) - 2.5, cy + 34.5 * math.sin(a) - 2.5, 5, 5, rx=1, fill=GOLD[1], sw=2))
        b.append(circle(cx, cy, 20, fill=RED[0]))
        b.append(poly(star_points(cx, cy, 15, 6.5), fill=RED[1], sw=3))
        b.append(circle(cx, cy, 4, fill=GOLD[1], sw=2))
        b.append(line(cx, cy - 40, cx, cy - 54, sw=3))
        b.append(poly([(cx + 1, cy - 54), (cx + 14, cy - 50), (cx + 1, cy - 46)], fill=RED[1], sw=2.5))
        b.append(path("M%s,%s A44,40 0 0 1 %s,%s" % (f(cx - 40), f(cy - 12), f(cx - 10), f(cy - 39)),
                      fill="none", stroke=STEEL[2], sw=3.5))
        b.append(tiny_stars([(14, 16, 4), (146, 104, 4), (18, 104, 3)]))
    return svg(160, 120, b)


def land(i):
    return land_earth(i) if i < 54 else land_space(i)


# ---------------------------------------------------------------- flags

FX, FY, FW, FH = 4, 4, 88, 56   # the cloth
FCX, FCY = FX + FW / 2, FY + FH / 2


def f_field(col):
    return [rect(FX, FY, FW, FH, fill=col, stroke="none")]


def f_hbands(cols, weights=None):
    weights = weights or [1] * len(cols)
    tot = sum(weights)
    out, y = [], FY
    for c, w in zip(cols, weights):
        h = FH * w / tot
        out.append(rect(FX, y, FW, h + 0.2, fill=c, stroke="none"))
        y += h
    return out


def f_vbands(cols, weights=None):
    weights = weights or [1] * len(cols)
    tot = sum(weights)
    out, x = [], FX
    for c, w in zip(cols, weights):
        ww = FW * w / tot
        out.append(rect(x, FY, ww + 0.2, FH, fill=c, stroke="none"))
        x += ww
    return out


def f_nordic(field, cross, w=10, inner=None):
    cx = FX + FW * 0.36
    out = f_field(field)
    out.append(rect(cx - w / 2, FY, w, FH, fill=cross, stroke="none"))
    out.append(rect(FX, FCY - w / 2, FW, w, fill=cross, stroke="none"))
    if inner:
        out.append(rect(cx - w / 4, FY, w / 2, FH, fill=inner, stroke="none"))
        out.append(rect(FX, FCY - w / 4, FW, w / 2, fill=inner, stroke="none"))
    return out


def f_saltire(field, col, w=11):
    h = w * 0.6
    return f_field(field) + [
        poly([(FX, FY), (FX + h * 1.4, FY), (FX + FW, FY + FH - h), (FX + FW, FY + FH), (FX + FW - h * 1.4, FY + FH), (FX, FY + h)], fill=col, stroke="none"),
        poly([(FX + FW, FY), (FX + FW, FY + h), (FX + h * 1.4, FY + FH), (FX, FY + FH), (FX, FY + FH - h), (FX + FW - h * 1.4, FY)], fill=col, stroke="none")]


def f_diag(c1, c2, up=True):
    if up:   # split from bottom-left to top-right
        return [poly([(FX, FY), (FX + FW, FY), (FX, FY + FH)], fill=c1, stroke="none"),
                poly([(FX + FW, FY), (FX + FW, FY + FH), (FX, FY + FH)], fill=c2, stroke="none")]
    return [poly([(FX, FY), (FX + FW, FY), (FX + FW, FY + FH)], fill=c1, stroke="none"),
            poly([(FX, FY), (FX + FW, FY + FH), (FX, FY + FH)], fill=c2, stroke="none")]


def f_diag_band(field, col, w=16, up=True, edge=None):
    out = f_field(field)
    if up:
        pts_ = [(FX, FY + FH - w * 0.6), (FX + FW - w * 0.9, FY), (FX + FW, FY), (FX + FW, FY + w * 0.6), (FX + w * 0.9, FY + FH), (FX, FY + FH)]
    else:
        pts_ = [(FX, FY), (FX + w * 0.9, FY), (FX + FW, FY + FH - w * 0.6), (FX + FW, FY + FH), (FX + FW - w * 0.9, FY + FH), (FX, FY + w * 0.6)]
    if edge:
        out.append(poly(pts_, fill="none", stroke=edge, sw=5))
    out.append(poly(pts_, fill=col, stroke="none"))
    return out


def f_hoist_tri(col, depth=0.42):
    return [poly([(FX, FY), (FX + FW * depth, FCY), (FX, FY + FH)], fill=col, sw=2.5)]


def f_star(cx, cy, r, col=WHITE, n=5, ri=None, sw=2.5):
    return [poly(star_points(cx, cy, r, ri if ri is not None else r * 0.45, n), fill=col, sw=sw)]


def f_sun(cx, cy, r, rays=GOLD[0], face=GOLD[1]):
    return [poly(star_points(cx, cy, r, r * 0.7, 12), fill=rays, sw=2.5),
            circle(cx, cy, r * 0.55, fill=face, sw=2.5)]


def f_crescent(cx, cy, r, dx, r2, col=WHITE):
    x = (dx * dx - r2 * r2 + r * r) / (2 * dx)
    h = math.sqrt(max(r * r - x * x, 0))
    p1 = (cx + x, cy - h)
    p2 = (cx + x, cy + h)
    return [path("M%s,%s A%s,%s 0 1 0 %s,%s A%s,%s 0 0 1 %s,%s Z" % (f(p1[0]), f(p1[1]), f(r), f(r), f(p2[0]), f(p2[1]),
                                                                   f(r2), f(r2), f(p1[0]), f(p1[1])), fill=col, sw=2.5)]


def f_outline():
    return [rect(FX, FY, FW, FH, rx=3, fill="none")]


def twin(d, under, over, w_under=7, w_over=3.5):
    return [path(d, fill="none", stroke=under, sw=w_under), path(d, fill="none", stroke=over, sw=w_over)]


def e_anchor(cx, cy, col=GOLD[1]):
    d = ("M%s,%s V%s M%s,%s H%s M%s,%s A16,16 0 0 0 %s,%s M%s,%s l-4,-5 M%s,%s l4,-5" % (
        f(cx), f(cy - 13), f(cy + 17), f(cx - 9), f(cy - 7), f(cx + 9), f(cx - 16), f(cy + 4), f(cx + 16), f(cy + 4),
        f(cx - 16), f(cy + 4), f(cx + 16), f(cy + 4)))
    return twin(d, NAVY, col, 8, 4) + [circle(cx, cy - 17, 4.5, fill="none", stroke=NAVY, sw=7.5),
                                      circle(cx, cy - 17, 4.5, fill="none", stroke=col, sw=3.5)]


def e_boat(cx, cy):
    return [path("M%s,%s h36 l-7,9 h-22 Z" % (f(cx - 18), f(cy + 8)), fill=WOOD[1], sw=2.5),
            poly([(cx + 1, cy + 6), (cx + 1, cy - 20), (cx + 17, cy + 6)], fill=WHITE, sw=2.5),
            poly([(cx - 2, cy + 6), (cx - 2, cy - 15), (cx - 14, cy + 6)], fill=RED[1], sw=2.5)]


def e_fish(cx, cy, col=WHITE):
    return [poly([(cx + 10, cy), (cx + 20, cy - 8), (cx + 20, cy + 8)], fill=col, sw=2.5),
            ellipse(cx - 2, cy, 15, 9, fill=col, sw=2.5),
            circle(cx - 9, cy - 2, 2, fill=NAVY, stroke="none"),
            path("M%s,%s q3,5 0,10" % (f(cx - 3), f(cy - 5)), fill="none", stroke=NAVY, sw=2)]


def e_shell(cx, cy, col=GOLD[1]):
    d = "M%s,%s " % (f(cx), f(cy + 13))
    lobes = 5
    r = 17
    pts_ = []
    for k in range(lobes + 1):
        a = math.radians(200 + k * 140 / lobes)
        pts_.append((cx + r * math.cos(a), cy + 2 + r * math.sin(a)))
    d += "L%s,%s " % (f(pts_[0][0]), f(pts_[0][1]))
    for k in range(lobes):
        (x1, y1), (x2, y2) = pts_[k], pts_[k + 1]
        mx, my = (x1 + x2) / 2, (y1 + y2) / 2
        ox, oy = mx - cx, my - cy - 2
        ln = math.hypot(ox, oy)
        d += "Q%s,%s %s,%s " % (f(mx + ox / ln * 5), f(my + oy / ln * 5), f(x2), f(y2))
    d += "Z"
    ribs = ""
    for k in range(1, lobes):
        x, y = pts_[k]
        ribs += "M%s,%s L%s,%s " % (f(cx), f(cy + 11), f(cx + (x - cx) * 0.8), f(cy + 2 + (y - cy - 2) * 0.8))
    return [path(d, fill=col, sw=2.5), path(ribs, fill="none", stroke=GOLD[0], sw=2),
            rect(cx - 5, cy + 11, 10, 5, rx=1.5, fill=col, sw=2.5)]


def e_waves(ys, col=WHITE, amp=4, sw=4.5):
    out = []
    seg = (FW - 8) / 8
    for y in ys:
        d = "M%s,%s h4" % (f(FX), f(y))
        for k in range(4):
            d += " q%s,%s %s,0 q%s,%s %s,0" % (f(seg / 2), f(-amp), f(seg), f(seg / 2), f(amp), f(seg))
        d += " h4"
        out += [path(d, fill="none", stroke=NAVY, sw=sw + 3, extra=' stroke-linecap="butt"'),
                path(d, fill="none", stroke=col, sw=sw, extra=' stroke-linecap="butt"')]
    return out


def cross_at(p1, p2, q1, q2):
    """Where the line p1-p2 meets the line q1-q2."""
    (x1, y1), (x2, y2), (x3, y3), (x4, y4) = p1, p2, q1, q2
    den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
    t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
    return x1 + t * (x2 - x1), y1 + t * (y2 - y1)


def e_pall(col, jx, w):
    """A Y lying on its side: arms from the two hoist corners join a bar to the fly."""
    J = (jx, FCY)
    tl, bl = (FX, FY), (FX, FY + FH)

    def edges(a):
        dx, dy = J[0] - a[0], J[1] - a[1]
        ln = math.hypot(dx, dy)
        nx, ny = -dy / ln * w / 2, dx / ln * w / 2
        return ((a[0] + nx, a[1] + ny), (J[0] + nx, J[1] + ny)), ((a[0] - nx, a[1] - ny), (J[0] - nx, J[1] - ny))
    up_a, up_b = edges(tl)      # up_b lies toward the top right
    lo_a, lo_b = edges(bl)      # lo_a lies toward the bottom right
    up_out, up_in = (up_b, up_a) if up_b[0][1] < up_a[0][1] else (up_a, up_b)
    lo_out, lo_in = (lo_a, lo_b) if lo_a[0][1] > lo_b[0][1] else (lo_b, lo_a)
    top_y, bot_y = FCY - w / 2, FCY + w / 2
    A = cross_at(*up_out, (FX, FY), (FX + FW, FY))
    B = cross_at(*up_out, (FX, top_y), (FX + FW, top_y))
    E = cross_at(*lo_out, (FX, bot_y), (FX + FW, bot_y))
    F = cross_at(*lo_out, (FX, FY + FH), (FX + FW, FY + FH))
    G = cross_at(*lo_in, (FX, FY), (FX, FY + FH))
    H = cross_at(*up_in, *lo_in)
    G2 = cross_at(*up_in, (FX, FY), (FX, FY + FH))
    return [poly([A, B, (FX + FW, top_y), (FX + FW, bot_y), E, F, bl, G, H, G2, tl], fill=col, sw=2.5)], (G, H, G2)


def e_pickaxes(cx, cy):
    out = []
    for sgn in (-1, 1):
        x1, y1 = cx - 15 * sgn, cy + 15
        x2, y2 = cx + 13 * sgn, cy - 13
        out += twin("M%s,%s L%s,%s" % (f(x1), f(y1), f(x2), f(y2)), NAVY, WOOD[1], 8, 4)
    for sgn in (-1, 1):
        hx, hy = cx + 12 * sgn, cy - 12
        d = "M%s,%s Q%s,%s %s,%s" % (f(hx - 12 * sgn), f(hy - 2), f(hx + 2 * sgn), f(hy - 6), f(hx + 4 * sgn), f(hy + 12))
        out += twin(d, NAVY, STEEL[2], 9, 4.5)
    return out


def e_gear(cx, cy, r=16, col=GOLD[1], hub=RED[1]):
    teeth = 8
    pts_ = []
    for k in range(teeth * 4):
        a = 2 * math.pi * (k + 0.5) / (teeth * 4)
        rr = r if (k // 2) % 2 == 0 else r * 0.76
        pts_.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return [poly(pts_, fill=col, sw=2.5), circle(cx, cy, r * 0.42, fill=hub, sw=2.5)]


def e_chevrons(cx, cy, col=WHITE):
    out = []
    for k, dy in enumerate((-6, 10)):
        d = "M%s,%s L%s,%s L%s,%s" % (f(cx - 26), f(cy + dy + 10), f(cx), f(cy + dy - 10), f(cx + 26), f(cy + dy + 10))
        out += twin(d, NAVY, col, 11, 6)
    return out


def e_leaf(cx, cy, col=GRASS[0]):
    d = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(cx - 20), f(cy + 12), f(cx - 20), f(cy - 8), f(cx + 4), f(cy - 18), f(cx + 22), f(cy - 16),
        f(cx + 20), f(cy + 2), f(cx + 2), f(cy + 18), f(cx - 20), f(cy + 12))
    rib = "M%s,%s Q%s,%s %s,%s M%s,%s l-1,-9 M%s,%s l-2,-8 M%s,%s l9,1 M%s,%s l8,2" % (
        f(cx - 24), f(cy + 17), f(cx), f(cy - 2), f(cx + 18), f(cy - 13),
        f(cx - 6), f(cy + 5), f(cx + 6), f(cy - 4), f(cx - 6), f(cy + 5), f(cx + 6), f(cy - 4))
    return [path(d, fill=col, sw=2.5), path(rib, fill="none", stroke=GRASS[2], sw=2.5)]


def e_flower(cx, cy, petal=RED[1], mid=GOLD[1]):
    out = []
    for k in range(5):
        a = math.radians(-90 + 72 * k)
        out.append(circle(cx + 7.5 * math.cos(a), cy + 7.5 * math.sin(a), 6, fill=petal, sw=2.5))
    out.append(circle(cx, cy, 5, fill=mid, sw=2.5))
    return out


def e_temple(cx, cy, col=GOLD):
    out = []
    for k, (w, c) in enumerate(((40, col[0]), (29, col[1]), (18, col[2]))):
        out.append(rect(cx - w / 2, cy + 12 - 8 * (k + 1), w, 8.5, fill=c, sw=2.5))
    out.append(rect(cx - 3.5, cy - 10, 7, 6, fill=NAVY, stroke="none"))
    out.append(poly([(cx - 9, cy - 12), (cx, cy - 19), (cx + 9, cy - 12)], fill=col[1], sw=2.5))
    return out


def e_gem(cx, cy, s=1.0, col=SKY):
    w, h = 20 * s, 8 * s
    top = [(cx - w * 0.6, cy - h * 0.2), (cx - w * 0.35, cy - h), (cx + w * 0.35, cy - h), (cx + w * 0.6, cy - h * 0.2)]
    tip = (cx, cy + h * 2)
    return [poly(top + [tip], fill=col[1], sw=2.5),
            poly([(cx - w * 0.35, cy - h), (cx - w * 0.12, cy - h * 0.2), (cx - w * 0.6, cy - h * 0.2)], fill=col[2], stroke="none"),
            poly([(cx - w * 0.12, cy - h * 0.2), (cx, cy + h * 2), (cx - w * 0.6, cy - h * 0.2)], fill=col[2], stroke="none", opacity=0.6),
            path("M%s,%s H%s M%s,%s L%s,%s L%s,%s M%s,%s L%s,%s L%s,%s" % (
                f(cx - w * 0.6), f(cy - h * 0.2), f(cx + w * 0.6), f(cx - w * 0.35), f(cy - h), f(cx - w * 0.12), f(cy - h * 0.2),
                f(cx), f(cy + h * 2), f(cx + w * 0.35), f(cy - h), f(cx + w * 0.12), f(cy - h * 0.2), f(cx), f(cy + h * 2)),
                fill="none", sw=2),
            poly(top + [tip], fill="none", sw=2.5)]


def e_snowflake(cx, cy, r=17, col=WHITE):
    d = ""
    for k in range(6):
        a = math.radians(90 + 60 * k)
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        d += "M%s,%s L%s,%s " % (f(cx), f(cy), f(ex), f(ey))
        mx, my = cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a)
        for side in (-1, 1):
            b = a + side * math.radians(45)
            d += "M%s,%s L%s,%s " % (f(mx), f(my), f(mx + 6 * math.cos(b)), f(my + 6 * math.sin(b)))
    return twin(d, NAVY, col, 8, 3.5)


def e_sparkle4(cx, cy, r, col=WHITE):
    k = 0.22
    return [poly([(cx, cy - r), (cx + r * k, cy - r * k), (cx + r, cy), (cx + r * k, cy + r * k), (cx, cy + r),
                  (cx - r * k, cy + r * k), (cx - r, cy), (cx - r * k, cy - r * k)], fill=col, sw=2.5)]


def e_star8(cx, cy, r, col=GOLD[1]):
    return [poly(star_points(cx, cy, r, r * 0.5, 8), fill=col, sw=2.5)]


FLAGS = {
    # Verdalia
    0: lambda: f_hbands([GRASS[0], WHITE, GRASS[0]], [1, 1.6, 1]) + [tree(FCX, FCY + 4, 1.25)],
    1: lambda: f_vbands([GRASS[1], GOLD[1], RED[1]]),
    2: lambda: f_nordic(GRASS[0], GOLD[1], 11),
    3: lambda: f_diag(GRASS[1], OLIVE[0]) + f_star(FX + 24, FY + 19, 10),
    4: lambda: f_hbands([GRASS[0], GOLD[2], GRASS[0], GOLD[2], GRASS[0]]),
    5: lambda: f_field(SKY[1]) + f_sun(FX + 22, FY + 18, 12) + [
        path("M%s,%s C20,30 40,28 56,38 C66,32 80,30 %s,36 V%s H%s Z" % (f(FX), f(FY + 36), f(FX + FW), f(FY + FH), f(FX)),
             fill=GRASS[1], sw=2.5),
        path("M%s,%s C30,46 60,40 %s,50 V%s H%s Z" % (f(FX), f(FY + 46), f(FX + FW), f(FY + FH), f(FX)), fill=GRASS[0], sw=2.5)],
    6: lambda: f_hbands([WHITE, GRASS[0]]) + f_hoist_tri(RED[1], 0.45) + f_star(FX + 13, FCY, 7.5),
    7: lambda: f_saltire(GRASS[0], GOLD[1], 12) + [poly([(FCX, FCY - 8), (FCX + 10, FCY), (FCX, FCY + 8), (FCX - 10, FCY)], fill=RED[1], sw=2.5)],
    # Dunerra
    8: lambda: f_hbands([RED[1], SAND[2], RED[1]], [1, 1.6, 1]) + f_sun(FCX, FCY, 13),
    9: lambda: f_vbands([WOOD[0], SAND[2], WOOD[0]], [1, 1.8, 1]) + [palm(FCX - 2, FCY + 18, 1.75)],
    10: lambda: f_field(WOOD[0]) + f_crescent(FCX - 6, FCY, 16, 7, 13.5, GOLD[1]) + f_star(FCX + 14, FCY, 7.5, GOLD[1]),
    11: lambda: f_hbands([SKY[1], SAND[1]], [1.25, 1]) + [circle(FX + 72, FY + 14, 6, fill=GOLD[1], sw=2.5), pyramid(FX + 36, FY + 43, 44),
                                                         pyramid(FX + 62, FY + 43, 22)],
    12: lambda: f_field(SAND[2]) + [path("M%s,%s H%s " % (f(FX), f(FY), f(FX + 24)) +
                                         "".join("L%s,%s L%s,%s " % (f(FX + 31), f(FY + 3.5 + 7 * k), f(FX + 24), f(FY + 7 * (k + 1))) for k in range(8)) +
                                         "H%s Z" % f(FX), fill=WOOD[0], sw=2.5)] + f_star(FX + 60, FCY, 13, GOLD[1]),
    13: lambda: f_diag_band(RED[1], GOLD[1], 18, True),
    14: lambda: [rect(FX, FY, FW / 2, FH / 2, fill=RED[1], stroke="none"), rect(FCX, FY, FW / 2, FH / 2, fill=SAND[2], stroke="none"),
                 rect(FX, FCY, FW / 2, FH / 2, fill=SAND[2], stroke="none"), rect(FCX, FCY, FW / 2, FH / 2, fill=RED[1], stroke="none")] +
                [circle(FCX, FCY, 9, fill=WHITE, sw=2.5)] + f_star(FCX, FCY, 6, GOLD[0], sw=2),
    15: lambda: f_field(RED[1]) + [rect(FX + 8, FY + 8, FW - 16, FH - 16, fill=SAND[2], sw=2.5)] + e_star8(FCX, FCY, 14),
    # Marisca
    16: lambda: f_field(SKY[0]) + e_waves([FY + 17, FY + 30, FY + 43]),
    17: lambda: f_field(SPACE[1]) + e_anchor(FCX, FCY + 1),
    18: lambda: f_hbands([SKY[1], SKY[0]], [1.5, 1]) + e_boat(FCX, FCY + 8),
    19: lambda: f_nordic(SKY[1], RED[1], 11, None),
    20: lambda: f_hbands([SKY[1], SAND[2]], [3, 1]) + e_fish(FCX - 2, FCY - 4),
    21: lambda: f_field(SKY[0]) + e_shell(FCX, FCY - 2),
    22: lambda: f_hbands([SKY[1], WHITE, SKY[0]]) + f_hoist_tri(GOLD[1], 0.42) + [circle(FX + 12, FCY, 4.5, fill=WHITE, sw=2.5)],
    23: lambda: f_vbands([SKY[0], WHITE, SKY[0]]) + f_star(FCX, FCY, 14, RED[1]),
    # Ferrosia
    24: lambda: f_hbands([SKY[2], GRASS[1]], [2.4, 1]) + [mountain(FCX - 12, FY + 44, 52, 36), mountain(FCX + 20, FY + 44, 34, 24)],
    25: lambda: f_field(STEEL[0]) + e_pickaxes(FCX, FCY + 1),
    26: lambda: f_field(RED[1]) + e_gear(FCX, FCY, 17, GOLD[1], WHITE),
    27: lambda: f_hbands([RED[1], WHITE, STEEL[0]]),
    28: lambda: f_field(STEEL[1]) + e_chevrons(FCX, FCY),
    29: lambda: f_diag(STEEL[0], GOLD[1], False),
    30: lambda: f_field(RED[1]) + [rect(FX, FY, 40, 28, fill=STEEL[0], sw=2.5)] + f_star(FX + 20, FY + 14, 9),
    31: lambda: f_vbands([WOOD[0], STEEL[2]]) + [circle(FCX, FCY, 14, fill=RED[1], sw=2.5), circle(FCX, FCY, 6, fill=GOLD[1], sw=2.5)],
    # Sylvaran
    32: lambda: f_field(GOLD[1]) + e_leaf(FCX, FCY),
    33: lambda: f_hbands([OLIVE[0], GRASS[1], OLIVE[0]], [1, 1.7, 1]) + e_flower(FCX, FCY),
    34: lambda: f_diag_band(OLIVE[0], GOLD[1], 16, False) + f_star(FX + 66, FY + 15, 7.5) + f_star(FX + 22, FY + 42, 7.5),
    35: lambda: f_field(GRASS[0]) + e_pall(GOLD[1], FX + 40, 11)[0] + [poly(e_pall(GOLD[1], FX + 40, 11)[1], fill=RED[1], sw=2.5)],
    36: lambda: f_field(GRASS[0]) + [path("M%s,%s C24,%s 30,54 52,42 S72,%s %s,%s" % (f(FX), f(FY + 18), f(FY + 18), f(FY + 30), f(FX + FW), f(FY + 30)),
                                          fill="none", stroke=s_, sw=w_, extra=' stroke-linecap="butt"') for s_, w_ in ((NAVY, 17), (SKY[1], 12))],
    37: lambda: f_field(OLIVE[0]) + e_temple(FCX, FCY + 4),
    38: lambda: f_field(GRASS[0]) + [circle(FCX, FCY, 16, fill=GOLD[1], sw=2.5), circle(FCX, FCY, 10.5, fill=RED[1], sw=2.5)],
    39: lambda: f_hbands([GRASS[1], OLIVE[0]]) + f_hoist_tri(WHITE, 0.4) + f_star(FX + 12, FCY, 7.5, RED[1]),
    # Crystallis
    40: lambda: f_field(MOON[0]) + e_gem(FCX, FCY - 4, 1.5),
    41: lambda: f_field(SPACE[2]) + [poly([(FCX, FY + 6), (FX + FW - 8, FCY), (FCX, FY + FH - 6), (FX + 8, FCY)], fill=WHITE, sw=2.5)] + e_gem(FCX, FCY - 3, 0.85),
    42: lambda: f_hbands([MOON[0], WHITE, SKY[1]]),
    43: lambda: f_field(SPACE[1]) + [crystal_cluster(FCX, FCY + 16, ((SKY[1], SKY[2]), (MOON[1], WHITE), (MOON[0], MOON[2])), 1.7)],
    44: lambda: f_diag(MOON[0], SKY[1]) + e_sparkle4(FCX, FCY, 15),
    45: lambda: f_saltire(MOON[1], SKY[1], 12) + [circle(FCX, FCY, 10, fill=SPACE[2], sw=2.5)] + e_sparkle4(FCX, FCY, 7),
    46: lambda: f_vbands([SPACE[2], MOON[2], SPACE[2]]) + [crystal(FCX, FCY + 19, 24, 13, (SKY[1], SKY[2]))],
    47: lambda: f_field(MOON[0]) + [rect(FX + 8, FY + 7, FW - 16, FH - 14, fill=SKY[1], sw=2.5)] + e_sparkle4(FCX, FCY, 15) +
                [sparkle(FX + 22, FY + 17, 4), sparkle(FX + 66, FY + 40, 4)],
    # North Pole
    48: lambda: f_field(SKY[1]) + e_snowflake(FCX, FCY, 19),
    49: lambda: f_hbands([SPACE[1], WHITE], [2, 1]) + e_star8(FCX, FY + 19, 13),
    50: lambda: f_hbands([WHITE, SKY[1]]) + f_hoist_tri(SKY[0], 0.45) + f_star(FX + 13, FCY, 7.5),
    51: lambda: f_hbands([SKY[1], WHITE], [2.2, 1]) + [igloo(FCX, FY + 42, 1.9)],
    # South Pole
    52: lambda: f_hbands([SKY[1], WHITE], [2, 1]) + [penguin(FCX, FY + 50, 3.3, 1)],
    53: lambda: f_field(SPACE[1]) + [
        path("M%s,%s C24,10 40,28 60,16 S84,8 %s,%s L%s,%s C80,20 70,34 56,30 S26,24 %s,%s Z" % (
            f(FX), f(FY + 22), f(FX + FW), f(FY + 10), f(FX + FW), f(FY + 22), f(FX), f(FY + 32)), fill=GRASS[2], sw=2.5),
        path("M%s,%s C30,36 44,46 62,36 S84,30 %s,%s L%s,%s C80,42 70,52 56,48 S24,44 %s,%s Z" % (
            f(FX), f(FY + 38), f(FX + FW), f(FY + 32), f(FX + FW), f(FY + 40), f(FX), f(FY + 46)), fill=SKY[1], sw=2.5)] +
        f_star(FX + 72, FY + 46, 6.5),
}


def flag(i):
    return svg(96, 64, FLAGS[i]() + f_outline())


# ---------------------------------------------------------------- slot frames

def gold_star(cx, cy, r):
    return [poly(star_points(cx, cy, r, r * 0.48), fill=GOLD[1], sw=3.5),
            poly(star_points(cx - r * 0.05, cy - r * 0.05, r * 0.5, r * 0.24), fill=GOLD[2], stroke="none"),
            circle(cx - r * 0.2, cy - r * 0.3, r * 0.1, fill=WHITE, stroke="none")]


def frame(level):
    x0, y0, x1, y1, r = 6, 6, 334, 154, 22
    left = "M170,%s H%s A%s,%s 0 0 0 %s,%s V%s A%s,%s 0 0 0 %s,%s H170" % (
        f(y0), f(x0 + r), f(r), f(r), f(x0), f(y0 + r), f(y1 - r), f(r), f(r), f(x0 + r), f(y1))
    b = []
    if level == 0:
        b.append(rect(x0, y0, x1 - x0, y1 - y0, rx=r, fill="none"))
    else:
        b.append(rect(x0, y0, x1 - x0, y1 - y0, rx=r, fill="none"))
        if level == 1:
            b.append(path(left, fill="none", stroke=NAVY, sw=11))
            b.append(path(left, fill="none", stroke=GOLD[1], sw=6))
            b.append(path(left, fill="none", stroke=GOLD[2], sw=2, opacity=0.8))
        else:
            b.append(rect(x0, y0, x1 - x0, y1 - y0, rx=r, fill="none", stroke=NAVY, sw=11))
            b.append(rect(x0, y0, x1 - x0, y1 - y0, rx=r, fill="none", stroke=GOLD[1], sw=6))
            b.append(rect(x0, y0, x1 - x0, y1 - y0, rx=r, fill="none", stroke=GOLD[2], sw=2, opacity=0.8))
        b += gold_star(26, 26, 19)
        if level == 2:
            b += gold_star(314, 26, 19)
    return svg(340, 160, b)


# ---------------------------------------------------------------- map backgrounds and the lock

def bg_earth():
    rng = random.Random(4242)
    b = [rect(0, 0, 720, 760, fill=SKY[1], stroke="none")]
    # deeper and shallower water, in soft steps
    for x, y, rx, ry in ((160, 180, 220, 120), (560, 420, 240, 140), (220, 640, 260, 110), (620, 90, 160, 80)):
        for k in (1.0, 0.75, 0.5):
            b.append(ellipse(x, y, rx * k, ry * k, fill=SKY[0], stroke="none", opacity=0.06))
    for x, y, rx, ry in ((520, 230, 150, 70), (140, 430, 140, 60), (430, 700, 170, 50)):
        for k in (1.0, 0.7):
            b.append(ellipse(x, y, rx * k, ry * k, fill=SKY[2], stroke="none", opacity=0.1))
    grid = ""
    for x in range(60, 720, 100):
        grid += "M%d,0 V760 " % x
    for y in range(40, 760, 100):
        grid += "M0,%d H720 " % y
    b.append(path(grid, fill="none", stroke=WHITE, sw=2, opacity=0.16))
    waves = ""
    placed = []
    while len(placed) < 46:
        x, y = rng.uniform(20, 690), rng.uniform(20, 740)
        if any(math.hypot(x - u, y - v) < 70 for u, v in placed):
            continue
        placed.append((x, y))
        w = rng.uniform(10, 14)
        waves += "M%s,%s q%s,%s %s,0 t%s,0 t%s,0 " % (f(x), f(y), f(w / 2), f(-5), f(w), f(w), f(w))
        if rng.random() < 0.5:
            waves += "M%s,%s q%s,%s %s,0 t%s,0 " % (f(x + w * 0.6), f(y + 9), f(w / 2), f(-5), f(w), f(w))
    b.append(path(waves, fill="none", stroke=SKY[2], sw=3, opacity=0.7))
    # a faint compass rose in a corner
    cx, cy = 640, 690
    rose = poly([(cx, cy - 44), (cx + 8, cy - 8), (cx + 44, cy), (cx + 8, cy + 8), (cx, cy + 44), (cx - 8, cy + 8), (cx - 44, cy), (cx - 8, cy - 8)],
                fill=WHITE, stroke="none", opacity=0.18)
    b.append(circle(cx, cy, 30, fill="none", stroke=WHITE, sw=2.5, opacity=0.18))
    b.append(rose)
    return svg(720, 760, b)


def bg_space():
    rng = random.Random(777)
    b = [rect(0, 0, 720, 760, fill=SPACE[0], stroke="none")]
    # nebulae, in soft steps
    for x, y, rx, ry, c, op in ((170, 220, 260, 150, SPACE[1], 0.6), (560, 520, 280, 170, SPACE[1], 0.55),
                                 (520, 160, 170, 90, SPACE[2], 0.22), (180, 600, 190, 100, SPACE[2], 0.2),
                                 (380, 380, 140, 60, SPACE[2], 0.12)):
        for k in (1.0, 0.78, 0.55):
            b.append(ellipse(x, y, rx * k, ry * k, fill=c, stroke="none", opacity=op / 2.2))
    for k in range(150):
        x, y = rng.uniform(4, 716), rng.uniform(4, 756)
        r = rng.choice((1.2, 1.5, 1.5, 2, 2, 2.5))
        b.append(circle(x, y, r, fill=WHITE if rng.random() < 0.8 else GOLD[2], stroke="none",
                        opacity=rng.choice((0.5, 0.7, 0.9, 1.0))))
    for k in range(9):
        x, y = rng.uniform(20, 700), rng.uniform(20, 740)
        b.append(sparkle(x, y, rng.uniform(5, 8), WHITE))
    # two far-away worlds, dim
    b.append(circle(650, 60, 26, fill=SPACE[2], stroke="none", opacity=0.7))
    b.append(crescent(650, 60, 26, 30, 0.6, fill=SPACE[1], stroke="none", opacity=0.8))
    b.append(circle(60, 700, 16, fill=SPACE[2], stroke="none", opacity=0.6))
    b.append(path("M30,706 A32,9 -10 0 0 92,694", fill="none", stroke=MOON[0], sw=3, opacity=0.5))
    return svg(720, 760, b)


def lock():
    cx, cy = 360, 400
    b = [rect(0, 0, 720, 760, fill=NAVY, stroke="none", opacity=0.6)]
    b.append(ellipse(cx, cy + 150, 130, 16, fill=NAVY, stroke="none", opacity=0.35))
    shackle = "M%s,%s V%s A66,66 0 0 1 %s,%s V%s" % (f(cx - 66), f(cy), f(cy - 70), f(cx + 66), f(cy - 70), f(cy))
    b.append(path(shackle, fill="none", stroke=NAVY, sw=40))
    b.append(path(shackle, fill="none", stroke=STEEL[1], sw=32))
    b.append(path("M%s,%s V%s A66,66 0 0 1 %s,%s" % (f(cx - 72), f(cy - 10), f(cy - 70), f(cx - 40), f(cy - 126)),
                  fill="none", stroke=STEEL[2], sw=8))
    b.append(path("M%s,%s V%s" % (f(cx + 74), f(cy - 66), f(cy - 10)), fill="none", stroke=STEEL[0], sw=8))
    x0, y0, w, h = cx - 120, cy - 20, 240, 170
    b.append(rect(x0, y0, w, h, rx=30, fill=STEEL[1]))
    b.append(path("M%s,%s V%s A24,24 0 0 1 %s,%s H%s A24,24 0 0 1 %s,%s V%s Z" % (
        f(x0 + 6), f(y0 + 34), f(y0 + 30), f(x0 + 30), f(y0 + 6), f(x0 + w - 30), f(x0 + w - 6), f(y0 + 30), f(y0 + 34)),
        fill=STEEL[2], stroke="none"))
    b.append(path("M%s,%s H%s V%s A24,24 0 0 1 %s,%s H%s A24,24 0 0 1 %s,%s Z" % (
        f(x0 + 6), f(y0 + h - 36), f(x0 + w - 6), f(y0 + h - 30), f(x0 + w - 30), f(y0 + h - 6), f(x0 + 30), f(x0 + 6), f(y0 + h - 30)),
        fill=STEEL[0], stroke="none"))
    b.append(rect(x0, y0, w, h, rx=30, fill="none"))
    b.append(line(x0, y0 + 36, x0 + w, y0 + 36, sw=3))
    b.append(line(x0, y0 + h - 36, x0 + w, y0 + h - 36, sw=3))
    for x, y in ((x0 + 24, y0 + 58), (x0 + w - 24, y0 + 58), (x0 + 24, y0 + h - 58), (x0 + w - 24, y0 + h - 58)):
        b.append(circle(x, y, 7, fill=STEEL[2], sw=3))
        b.append(arc_hi(x, y, 3.5, 190, 260, stroke=WHITE, sw=2))
    # keyhole plate
    b.append(path("M%s,%s H%s V%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(cx - 32), f(cy + 28), f(cx + 32), f(cy + 84), f(cx + 32), f(cy + 108), f(cx), f(cy + 114),
        f(cx - 32), f(cy + 108), f(cx - 32), f(cy + 84)), fill=STEEL[2], sw=3.5))
    b.append(circle(cx, cy + 58, 11, fill=NAVY, stroke="none"))
    b.append(poly([(cx - 6, cy + 62), (cx + 6, cy + 62), (cx + 9, cy + 94), (cx - 9, cy + 94)], fill=NAVY, stroke="none"))
    b.append(line(x0 + 22, y0 + 22, x0 + 90, y0 + 22, stroke=WHITE, sw=6, opacity=0.8))
    return svg(720, 760, b)


# ---------------------------------------------------------------- main

def write(name, text):
    with open(os.path.join(OUT, name), "w") as fh:
        fh.write(text)


def main(argv):
    what = set(argv[1:]) or {"land", "flag", "frame", "bg", "lock"}
    if "land" in what:
        for i in range(62):
            write("land_%d.svg" % i, land(i))
    if "frame" in what:
        for k in range(3):
            write("map_frame_%d.svg" % k, frame(k))
    if "bg" in what:
        write("map_bg_earth.svg", bg_earth())
        write("map_bg_space.svg", bg_space())
    if "lock" in what:
        write("map_lock.svg", lock())
    if "flag" in what:
        for i in range(54):
            write("flag_%d.svg" % i, flag(i))


if __name__ == "__main__":
    main(sys.argv)
