#!/usr/bin/env python3
"""Makes the program's pictures with the Python standard library only:

    assets/avvio.png    the splash picture: two memory tiles, one face up with
                        a smiling face, one with a star, on a soft round badge
                        (240 x 220, transparent background)
    assets/cursore.png  the custom mouse pointer: a large arrow, yellow with a
                        thick black outline, 32 x 32. Hot spot: column 3,
                        row 1, the tip of the arrow near the top-left corner.
    desktop/zirvano-N.png  the icon of the desktop entry: the splash picture's
                        badge in a square of N x N (48, 64, 128, 256)
Shapes are drawn as signed distances and smoothed by 4x4 supersampling.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")


def png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def over(dst, src):
    """Source-over blending of two (r, g, b, a) colours with a in 0..1."""
    sr, sg, sb, sa = src
    dr, dg, db, da = dst
    a = sa + da * (1 - sa)
    if a <= 0:
        return (0, 0, 0, 0)
    mixc = lambda s, d: (s * sa + d * da * (1 - sa)) / a
    return (mixc(sr, dr), mixc(sg, dg), mixc(sb, db), a)


def render(width, height, layers, samples=4):
    """layers: list of (inside(x, y) -> bool, (r, g, b, a)) drawn in order."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    px = x + (sx + 0.5) / samples
                    py = y + (sy + 0.5) / samples
                    c = (0.0, 0.0, 0.0, 0.0)
                    for inside, colour in layers:
                        if inside(px, py):
                            c = over(c, colour)
                    # premultiplied accumulation
                    acc[0] += c[0] * c[3]
                    acc[1] += c[1] * c[3]
                    acc[2] += c[2] * c[3]
                    acc[3] += c[3]
            n = samples * samples
            a = acc[3] / n
            if a > 0:
                r, g, b = (acc[i] / acc[3] for i in range(3))
            else:
                r = g = b = 0
            row.append((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))))
        rows.append(row)
    return rows


def rounded_rect(x0, y0, x1, y1, radius, angle=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hw, hh = (x1 - x0) / 2, (y1 - y0) / 2
    ca, sa = math.cos(angle), math.sin(angle)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        lx, ly = dx * ca + dy * sa, -dx * sa + dy * ca
        qx, qy = abs(lx) - (hw - radius), abs(ly) - (hh - radius)
        out = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
        return out <= 0

    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring_arc(cx, cy, r, width, a0, a1):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.atan2(y - cy, x - cx)
        return abs(d - r) <= width / 2 and a0 <= a <= a1

    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            x0, y0 = points[i]
            x1, y1 = points[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    return inside


def star(cx, cy, r_out, r_in, tips=5, turn=-math.pi / 2):
    pts = []
    for i in range(tips * 2):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / tips
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def splash_layers():
    white = (255, 255, 255, 1.0)
    ink = (40, 40, 60, 1.0)
    layers = [
        (circle(120, 110, 104), (255, 244, 200, 1.0)),
        # left tile: smiling face
        (rounded_rect(22, 44, 122, 176, 14, -0.12), ink),
        (rounded_rect(26, 48, 118, 172, 11, -0.12), (120, 200, 255, 1.0)),
        (circle(70, 108, 30), (255, 214, 64, 1.0)),
        (circle(60, 100, 4.5), ink),
        (circle(82, 98, 4.5), ink),
        (ring_arc(71, 108, 17, 4.5, 0.35, 2.75), ink),
        # right tile: star
        (rounded_rect(118, 44, 218, 176, 14, 0.12), ink),
        (rounded_rect(122, 48, 214, 172, 11, 0.12), (255, 150, 190, 1.0)),
        (star(168, 112, 36, 15), white),
        (star(168, 112, 28, 11.5), (255, 200, 40, 1.0)),
    ]
    return layers


def splash():
    w, h = 240, 220
    png(os.path.join(ASSETS, "avvio.png"), w, h, render(w, h, splash_layers()))


def icons():
    # The badge (a circle of radius 104 round (120, 110)) fills a square of
    # 216 x 216 round its centre.
    side = 216
    left, top = 120 - side / 2, 110 - side / 2
    folder = os.path.join(HERE, "..", "desktop")
    for n in (48, 64, 128, 256):
        k = side / n
        scaled = lambda inside: (lambda x, y: inside(left + x * k, top + y * k))
        layers = [(scaled(inside), colour) for inside, colour in splash_layers()]
        png(os.path.join(folder, "zirvano-%d.png" % n), n, n, render(n, n, layers))


def cursor():
    # The tip stands on the hot spot: the top-left corner of pixel (3, 1).
    arrow = [(x + 2, y) for x, y in
             [(1, 1), (1, 26), (7.5, 20), (12, 30), (17, 28), (12.5, 18.5), (21, 18.5)]]
    inner = [(x + 2, y) for x, y in
             [(3.5, 6.5), (3.5, 21), (8.3, 16.5), (12.8, 26.5), (14.2, 25.8), (9.6, 16.3), (15.5, 16.3)]]
    layers = [(polygon(arrow), (0, 0, 0, 1.0)), (polygon(inner), (255, 230, 0, 1.0))]
    png(os.path.join(ASSETS, "cursore.png"), 32, 32, render(32, 32, layers))


if __name__ == "__main__":
    splash()
    cursor()
    icons()
