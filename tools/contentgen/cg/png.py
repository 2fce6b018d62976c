"""Tiny raster art: anti-aliased pictures from signed distance functions, written as RGBA PNG."""
import math
import struct
import zlib


def write_png(path, width, height, rgba_rows):
    """rgba_rows: list of bytearrays of width*4 bytes each."""
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---- distance functions in picture units (the picture spans -1..1 on both axes, y up)

def d_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def d_ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2


def d_segment(ax, ay, bx, by, w):
    def f(x, y):
        px, py = x - ax, y - ay
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * t, py - dy * t) - w / 2
    return f


def d_polygon(points):
    n = len(points)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            d = min(d, math.hypot(x - ax - dx * t, y - ay - dy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / dy:
                inside = not inside
        return -d if inside else d
    return f


def d_arc(cx, cy, r, w, start_deg, end_deg):
    """A ring piece from start to end angle (counter-clockwise)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)

    def f(x, y):
        a = math.atan2(y - cy, x - cx)
        while a < a0:
            a += 2 * math.pi
        if a <= a1:
            return abs(math.hypot(x - cx, y - cy) - r) - w / 2
        e0 = (cx + math.cos(a0) * r, cy + math.sin(a0) * r)
        e1 = (cx + math.cos(a1) * r, cy + math.sin(a1) * r)
        return min(math.hypot(x - e0[0], y - e0[1]), math.hypot(x - e1[0], y - e1[1])) - w / 2
    return f


def d_round_box(cx, cy, hw, hh, r):
    """A box of half sizes hw, hh with corners rounded by r."""
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def render(path, size, layers, supersample=3, height=None):
    """layers: list of (distance function, (r, g, b, a) in 0..255); later layers paint over.
    A picture `height` pixels tall (default: square) spans -1..1 across and less upwards."""
    rows = []
    px = 2.0 / size
    height = height or size
    top = height / size
    for j in range(height):
        row = bytearray(size * 4)
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(supersample):
                for si in range(supersample):
                    x = -1 + (i + (si + 0.5) / supersample) * px
                    y = top - (j + (sj + 0.5) / supersample) * px
                    r = g = b = a = 0.0
                    for f, col in layers:
                        d = f(x, y)
                        cover = max(0.0, min(1.0, 0.5 - d / px))
                        if cover <= 0:
                            continue
                        ca = col[3] / 255.0 * cover
                        # Premultiplied "over".
                        r = col[0] * ca + r * (1 - ca)
                        g = col[1] * ca + g * (1 - ca)
                        b = col[2] * ca + b * (1 - ca)
                        a = ca + a * (1 - ca)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            n = supersample * supersample
            a = acc[3] / n
            if a > 0:
                row[i * 4 + 0] = int(min(255, acc[0] / n / a + 0.5))
                row[i * 4 + 1] = int(min(255, acc[1] / n / a + 0.5))
                row[i * 4 + 2] = int(min(255, acc[2] / n / a + 0.5))
            row[i * 4 + 3] = int(min(255, a * 255 + 0.5))
        rows.append(row)
    write_png(path, size, height, rows)
