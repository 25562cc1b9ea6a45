"""Paints small icons from layers of shapes: each picture is a list of
(shape, colour) layers in a 32-unit square, painted in order and
supersampled 4 x 4 per pixel for soft edges, written as RGBA PNGs. Shared by
the scripts that draw the committed icon pictures."""
import math
import struct
import zlib

UNITS = 32
SUB = 4


def png(path, size, pixels):
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def in_polygon(points, x, y):
    inside = False
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def poly(*points):
    return lambda x, y: in_polygon(points, x, y)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(l, t, r, b):
    return lambda x, y: l <= x < r and t <= y < b


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def bar(x1, y1, x2, y2, half):
    # A stroke of the given half width between two points.
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * half, dx / length * half
    return poly((x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny))


def arc(cx, cy, r0, r1, start, end):
    # A ring segment from angle start to end (degrees, clockwise from up).
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r0 <= d <= r1:
            return False
        a = math.degrees(math.atan2(x - cx, cy - y)) % 360
        return start <= a <= end if start <= end else a >= start or a <= end
    return inside


def render(layers, size):
    scale = UNITS / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SUB):
                for sx in range(SUB):
                    x = (px + (sx + 0.5) / SUB) * scale
                    y = (py + (sy + 0.5) / SUB) * scale
                    c = (0, 0, 0, 0)
                    for shape, colour in layers:
                        if shape(x, y):
                            c = colour
                    a = c[3] / 255
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            n = SUB * SUB
            alpha = acc[3] / n
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(acc[k] / n / alpha) for k in range(3)) + (round(alpha * 255),))
        rows.append(row)
    return rows
