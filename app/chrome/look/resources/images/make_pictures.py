#!/usr/bin/env python3
"""Draws the program's built-in pictures from pictures.txt.

make_pictures.py [FOLDER]: reads FOLDER/pictures.txt (default: beside this
script), writes one PNG per line as FOLDER/<id>_<w>x<h>[_<n>].png and the
pack script ../builtin.rcs that lists them in order. The drawings are plain
shapes built from a few primitives; the output is reproducible.
"""
import math
import os
import struct
import sys
import zlib


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(bg) for _ in range(w * h)]

    def blend(self, x, y, c, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        p = self.px[y * self.w + x]
        a = c[3] / 255.0 * min(cover, 1.0)
        out_a = a + p[3] / 255.0 * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = int(round((c[i] * a + p[i] * p[3] / 255.0 * (1 - a)) / out_a))
        p[3] = int(round(out_a * 255))

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                self.blend(x, y, c)

    def frame(self, x0, y0, x1, y1, c, t=1):
        self.rect(x0, y0, x1, y0 + t, c)
        self.rect(x0, y1 - t, x1, y1, c)
        self.rect(x0, y0, x0 + t, y1, c)
        self.rect(x1 - t, y0, x1, y1, c)

    def disc(self, cx, cy, r, c, inner=-1.0):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                cover = min(1.0, r - d + 0.5)
                if inner >= 0:
                    cover = min(cover, d - inner + 0.5)
                self.blend(x, y, c, cover)

    def line(self, x0, y0, x1, y1, c, t=1.0):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1
        for y in range(self.h):
            for x in range(self.w):
                px, py = x + 0.5, y + 0.5
                u = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
                d = math.hypot(px - (x0 + u * dx), py - (y0 + u * dy))
                self.blend(x, y, c, t / 2 - d + 0.5)

    def poly(self, points, c):
        for y in range(self.h):
            py = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= py < by) or (by <= py < ay):
                    xs.append(ax + (py - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(max(0, int(round(a))), min(self.w, int(round(b)))):
                    self.blend(x, y, c)

    def png(self, alpha):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for p in self.px[y * self.w:(y + 1) * self.w]:
                raw += bytes(p if alpha else p[:3])

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6 if alpha else 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def colour(text, a=255):
    v = int(text.lstrip("#"), 16)
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255, a)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3]) + (c[3],)


GREY = (96, 96, 96, 255)
WHITE = (255, 255, 255, 255)


def page(cv, s, c, x0=0.2, y0=0.1, x1=0.8, y1=0.9):
    cv.rect(x0 * s, y0 * s, x1 * s, y1 * s, WHITE)
    cv.frame(x0 * s, y0 * s, x1 * s, y1 * s, shade(c, 0.8), max(1, s // 16))


def magnifier(cv, s, c):
    cv.disc(s * 0.42, s * 0.42, s * 0.32, c, s * 0.22)
    cv.disc(s * 0.42, s * 0.42, s * 0.22, (230, 240, 250, 200))
    cv.line(s * 0.62, s * 0.62, s * 0.9, s * 0.9, GREY, s * 0.14)


def arrow(cv, s, c, direction):
    m = s / 2
    pts = {"right": [(s * .2, m - s * .12), (s * .55, m - s * .12), (s * .55, s * .2), (s * .85, m),
                     (s * .55, s * .8), (s * .55, m + s * .12), (s * .2, m + s * .12)]}
    p = pts["right"]
    if direction == "left":
        p = [(s - x, y) for x, y in p]
    elif direction == "down":
        p = [(y, x) for x, y in p]
    elif direction == "up":
        p = [(y, s - x) for x, y in p]
    cv.poly(p, c)


def rotate(cv, s, c, clockwise):
    cv.disc(s / 2, s / 2, s * 0.38, c, s * 0.26)
    # The arrow head at the top, pointing the way of the turn.
    if clockwise:
        cv.poly([(s * .5, s * .02), (s * .72, s * .12), (s * .5, s * .26)], c)
    else:
        cv.poly([(s * .5, s * .02), (s * .28, s * .12), (s * .5, s * .26)], c)


def draw_glyph(cv, glyph, c, w, h):
    s = min(w, h)
    t = max(1.0, s / 12)
    if glyph == "app":
        cv.rect(s * .15, s * .1, s * .85, s * .9, c)
        cv.rect(s * .3, s * .25, s * .7, s * .35, WHITE)
        cv.rect(s * .3, s * .45, s * .7, s * .55, WHITE)
        cv.rect(s * .3, s * .65, s * .55, s * .75, WHITE)
    elif glyph in ("dot", "square", "triangle", "plus", "minus", "cross", "check"):
        if glyph == "dot":
            cv.disc(s / 2, s / 2, s * .3, c)
        elif glyph == "square":
            cv.rect(s * .25, s * .25, s * .75, s * .75, c)
        elif glyph == "triangle":
            cv.poly([(s * .3, s * .2), (s * .75, s * .5), (s * .3, s * .8)], c)
        elif glyph == "plus":
            cv.rect(s * .2, s * .42, s * .8, s * .58, c)
            cv.rect(s * .42, s * .2, s * .58, s * .8, c)
        elif glyph == "minus":
            cv.rect(s * .2, s * .42, s * .8, s * .58, c)
        elif glyph == "cross":
            cv.line(s * .25, s * .25, s * .75, s * .75, c, t * 1.6)
            cv.line(s * .75, s * .25, s * .25, s * .75, c, t * 1.6)
        else:
            cv.line(s * .2, s * .55, s * .42, s * .78, c, t * 1.8)
            cv.line(s * .42, s * .78, s * .82, s * .25, c, t * 1.8)
    elif glyph in ("actualsize", "fitpage", "fitwidth", "fitvisible"):
        page(cv, s, GREY)
        if glyph == "actualsize":
            cv.rect(s * .38, s * .3, s * .46, s * .7, c)
            cv.rect(s * .54, s * .3, s * .62, s * .7, c)
        elif glyph == "fitpage":
            cv.frame(s * .3, s * .2, s * .7, s * .8, c, t)
        elif glyph == "fitwidth":
            cv.line(s * .25, s / 2, s * .75, s / 2, c, t * 1.5)
            cv.poly([(s * .22, s / 2), (s * .35, s * .38), (s * .35, s * .62)], c)
            cv.poly([(s * .78, s / 2), (s * .65, s * .38), (s * .65, s * .62)], c)
        else:
            cv.rect(s * .3, s * .3, s * .7, s * .7, shade(c, 1.0)[:3] + (120,))
            cv.frame(s * .3, s * .3, s * .7, s * .7, c, t)
    elif glyph in ("rotatecw", "rotateccw"):
        rotate(cv, s, c, glyph == "rotatecw")
    elif glyph in ("zoomin", "zoomout", "marquee"):
        magnifier(cv, s, c)
        cv.rect(s * .28, s * .38, s * .56, s * .46, c)
        if glyph == "zoomin":
            cv.rect(s * .38, s * .28, s * .46, s * .56, c)
        if glyph == "marquee":
            for i in range(0, s, max(2, s // 6)):
                cv.rect(i, 0, i + max(1, s // 12), t, GREY)
    elif glyph == "print":
        cv.rect(s * .28, s * .1, s * .72, s * .4, WHITE)
        cv.frame(s * .28, s * .1, s * .72, s * .4, GREY, t)
        cv.rect(s * .1, s * .4, s * .9, s * .75, c)
        cv.rect(s * .28, s * .65, s * .72, s * .9, WHITE)
        cv.frame(s * .28, s * .65, s * .72, s * .9, GREY, t)
    elif glyph in ("save", "saveas"):
        cv.rect(s * .12, s * .12, s * .88, s * .88, c)
        cv.rect(s * .28, s * .12, s * .72, s * .4, WHITE)
        cv.rect(s * .25, s * .58, s * .75, s * .88, shade(c, 0.6))
        if glyph == "saveas":
            cv.line(s * .55, s * .95, s * .95, s * .55, (200, 120, 40, 255), t * 1.8)
    elif glyph == "open":
        cv.poly([(s * .08, s * .25), (s * .4, s * .25), (s * .48, s * .35), (s * .92, s * .35),
                 (s * .92, s * .85), (s * .08, s * .85)], shade(c, 0.85))
        cv.poly([(s * .2, s * .45), (s * .98, s * .45), (s * .85, s * .85), (s * .08, s * .85)], c)
    elif glyph == "fullscreen":
        cv.frame(s * .1, s * .18, s * .9, s * .82, c, t)
        for x0, y0, dx, dy in ((.22, .3, 1, 1), (.78, .3, -1, 1), (.22, .7, 1, -1), (.78, .7, -1, -1)):
            cv.line(s * x0, s * y0, s * (x0 + dx * .14), s * y0, c, t)
            cv.line(s * x0, s * y0, s * x0, s * (y0 + dy * .14), c, t)
    elif glyph == "hand":
        cv.rect(s * .3, s * .4, s * .75, s * .85, c)
        for i, top in enumerate((.2, .12, .15, .25)):
            x = s * (.3 + i * .115)
            cv.rect(x, s * top, x + s * .09, s * .5, c)
        cv.poly([(s * .3, s * .6), (s * .12, s * .45), (s * .18, s * .4), (s * .32, s * .5)], c)
    elif glyph == "email":
        cv.rect(s * .1, s * .25, s * .9, s * .75, WHITE)
        cv.frame(s * .1, s * .25, s * .9, s * .75, c, t)
        cv.line(s * .1, s * .25, s * .5, s * .55, c, t)
        cv.line(s * .9, s * .25, s * .5, s * .55, c, t)
    elif glyph in ("page", "pages", "lines", "single", "continuous", "facing", "facingcont"):
        if glyph == "pages":
            page(cv, s, c, .3, .05, .9, .75)
            page(cv, s, c, .1, .25, .7, .95)
        elif glyph == "facing":
            page(cv, s, c, .05, .2, .5, .8)
            page(cv, s, c, .5, .2, .95, .8)
        elif glyph == "facingcont":
            for y0 in (0.0, .55):
                page(cv, s, c, .05, y0, .5, y0 + .45)
                page(cv, s, c, .5, y0, .95, y0 + .45)
        elif glyph == "continuous":
            page(cv, s, c, .25, 0, .75, .45)
            page(cv, s, c, .25, .55, .75, 1)
        else:
            page(cv, s, c)
            if glyph == "lines":
                for i in range(4):
                    y = s * (.28 + i * .14)
                    cv.rect(s * .3, y, s * .7, y + t, c)
    elif glyph in ("first", "last"):
        cv.rect(s * .2, s * .25, s * .3, s * .75, c)
        cv.poly([(s * .8, s * .25), (s * .35, s * .5), (s * .8, s * .75)], c)
        if glyph == "last":
            flip = Canvas(w, h)
            flip.px = [list(p) for p in cv.px]
            for y in range(h):
                for x in range(w):
                    cv.px[y * w + x] = list(flip.px[y * w + (w - 1 - x)])
    elif glyph in ("back", "forward", "arrowleft", "arrowright", "arrowup", "arrowdown"):
        direction = {"back": "left", "forward": "right"}.get(glyph, glyph[5:])
        if glyph in ("back", "forward"):
            cv.disc(s / 2, s / 2, s * .45, c)
            arrow(cv, s, WHITE, direction)
        else:
            arrow(cv, s, c, direction)
    elif glyph in ("info", "warning", "cancel"):
        if glyph == "warning":
            cv.poly([(s * .5, s * .06), (s * .95, s * .9), (s * .05, s * .9)], c)
            cv.rect(s * .45, s * .32, s * .55, s * .65, WHITE)
            cv.rect(s * .45, s * .72, s * .55, s * .82, WHITE)
        else:
            cv.disc(s / 2, s / 2, s * .45, c)
            if glyph == "info":
                cv.rect(s * .44, s * .42, s * .56, s * .78, WHITE)
                cv.rect(s * .44, s * .22, s * .56, s * .33, WHITE)
            else:
                cv.line(s * .32, s * .32, s * .68, s * .68, WHITE, t * 1.6)
                cv.line(s * .68, s * .32, s * .32, s * .68, WHITE, t * 1.6)
    elif glyph == "gear":
        for i in range(8):
            a = i * math.pi / 4
            cv.line(s / 2, s / 2, s / 2 + math.cos(a) * s * .45, s / 2 + math.sin(a) * s * .45, c,
                    s * .16)
        cv.disc(s / 2, s / 2, s * .32, c)
        cv.disc(s / 2, s / 2, s * .12, WHITE)
    elif glyph == "edit":
        cv.line(s * .2, s * .8, s * .78, s * .22, c, s * .18)
        cv.poly([(s * .1, s * .9), (s * .14, s * .72), (s * .28, s * .86)], GREY)
    elif glyph == "modetoggle":
        cv.rect(s * .1, s * .15, s * .9, s * .35, c)
        cv.rect(s * .1, s * .45, s * .55, s * .85, shade(c, 1.3))
        cv.frame(s * .6, s * .45, s * .9, s * .85, c, t)
    elif glyph == "toolstates":
        # Five frames of one tool button, one above the other: 0 normal,
        # 1 highlighted, 2 pressed, 3 checked, 4 checked and highlighted.
        for i, (fill, edge) in enumerate(((None, None), (.0, .85), (.35, .6), (.2, .7),
                                          (.45, .55))):
            y = i * w
            if fill is None:
                continue
            cv.rect(1, y + 1, w - 1, y + w - 1, shade(c, 1 - fill)[:3] + (255,))
            cv.frame(0, y, w, y + w, shade(c, edge), 1)
    elif glyph == "buttonstrip":
        # Three backgrounds side by side: normal, highlighted, pressed.
        fw = w // 3
        for i, f in enumerate((1.12, 1.0, 0.78)):
            x = i * fw
            for y in range(h):
                row = shade(c, f * (1.08 - 0.16 * y / max(1, h - 1)))
                cv.rect(x, y, x + fw, y + 1, row)
            cv.frame(x, 0, x + fw, h, shade(c, 0.7), 1)
    elif glyph in ("panel", "banner", "thumbnail"):
        for y in range(h):
            cv.rect(0, y, w, y + 1, shade(c, 1.1 - 0.25 * y / max(1, h - 1)))
        if glyph == "thumbnail":
            cv.rect(0, 0, w, h * .12, shade(c, 0.7))
            cv.rect(w * .04, h * .2, w * .22, h * .94, shade(c, 1.25))
            cv.rect(w * .26, h * .2, w * .96, h * .94, WHITE)
            for i in range(6):
                y = h * (.3 + i * .1)
                cv.rect(w * .32, y, w * .9, y + max(2, h // 60), (200, 200, 200, 255))
        elif glyph == "banner":
            cv.rect(w * .03, h * .25, w * .03 + h * .5, h * .75, WHITE)
            for i in range(3):
                y = h * (.3 + i * .16)
                cv.rect(w * .03 + h * .7, y, w * (.5 - i * .08), y + h * .07, shade(WHITE, .92))
        cv.frame(0, 0, w, h, shade(c, 0.65), 1)
    else:
        raise SystemExit("unknown glyph " + glyph)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    entries = []
    with open(os.path.join(folder, "pictures.txt")) as f:
        for line in f:
            line = line.split("#", 1)[0] if line.lstrip().startswith("#") else line
            parts = line.split()
            if len(parts) < 5:
                continue
            pid, size, fmt, glyph, col = parts[:5]
            w, h = (int(v) for v in size.split("x"))
            entries.append((int(pid), w, h, fmt, glyph, col))
    rcs = ["// The program's built-in pictures (made by images/make_pictures.py from",
           "// images/pictures.txt), then its version block.", ""]
    seen = {}
    for pid, w, h, fmt, glyph, col in entries:
        c = colour(col)
        cv = Canvas(w, h)
        draw_glyph(cv, glyph, c, w, h)
        key = (pid, w, h)
        seen[key] = seen.get(key, 0) + 1
        name = "%d_%dx%d%s.png" % (pid, w, h, "" if seen[key] == 1 else "_%d" % seen[key])
        with open(os.path.join(folder, name), "wb") as out:
            out.write(cv.png(fmt == "rgba"))
        rcs.append('RCDATA %d "images/%s"' % (pid, name))
    rcs += ["", "1 VERSIONINFO", "FILEFLAGSMASK VS_FFI_FILEFLAGSMASK", "FILEFLAGS 0",
            "FILEOS VOS_NT_WINDOWS32", "FILETYPE VFT_APP", "FILESUBTYPE 0", "BEGIN",
            '  BLOCK "StringFileInfo"', "  BEGIN", '    BLOCK "040904b0"', "    BEGIN",
            '      VALUE "FileDescription", "Built-in pictures"', "    END", "  END",
            '  BLOCK "VarFileInfo"', "  BEGIN", '    VALUE "Translation", 0x409, 1200', "  END",
            "END", ""]
    with open(os.path.join(folder, "..", "builtin.rcs"), "w") as out:
        out.write("\n".join(rcs))


if __name__ == "__main__":
    main()
