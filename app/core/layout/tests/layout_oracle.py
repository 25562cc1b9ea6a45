#!/usr/bin/env python3
"""An independent model of the page layout (document layout, zoom, the
relayout of GoToPage, scroll clamping) and the thumbnail cells, written from
the layout rules alone. Reads cases as JSON lines (inputs and what the engine
answered) and prints one line per disagreement; exits 1 when there is any."""
import json
import math
import struct
import sys

ONE_72 = struct.unpack('f', struct.pack('f', 1.0 / 72.0))[0]
LIMIT = 2 ** 31


def pixels(points, dpi):
    v = points * dpi * ONE_72
    if not v > 0:
        return 0
    return min(int(v), 2 ** 31 - 1)


def trunc(v):
    return int(math.trunc(v))


def clamp_range(s, lo, extent, view):
    if view >= extent:
        return 0
    if s < lo:
        return lo
    if s > extent - view:
        return extent - view
    return s


class Layout:
    def __init__(self, case):
        self.W, self.H = case['view']
        self.gH, self.gV = case['gaps']
        self.mX, self.mY = case['margins']
        self.gF = case['fitGap']
        self.rot = case['rotation']
        self.n = len(case['sizes'])
        turned = self.rot in (1, 3)
        self.w = [pixels(h if turned else w, 96) for w, h in case['sizes']]
        self.h = [pixels(w if turned else h, 96) for w, h in case['sizes']]
        mode, cols = case['display']
        # Page display mode rule.
        if mode == 2 and cols == 1:
            mode = 0
        if mode == 3 and cols == 1:
            mode = 1
        if self.n > 1:
            self.mode = mode
        else:
            self.mode = 0
        self.facing = self.mode in (2, 3)
        self.cont = self.mode in (1, 3)
        self.cover = case['cover'] and self.facing
        self.reverse = case['reverse']
        self.columns_param = cols
        self.zoom = 1.0
        self.current = 0
        self.sx = 0
        self.sy = 0
        self.grid()

    def grid(self):
        n = self.n
        C = max(1, min(n, self.columns_param) if self.facing else 1)
        R = n // C + (1 if (n % C != 0 or n == 0 or self.cover) else 0)
        self.C, self.R = C, R
        self.row = [0] * n
        self.col = [0] * n
        self.cw = [0] * C
        self.rh = [0] * R
        for i in range(n):
            k = (n - 1 - i) if self.reverse else i
            if self.cover:
                k = (n - i) if self.reverse else i + 1
            r, c = min(k // C, R - 1), k % C
            self.row[i], self.col[i] = r, c
            self.cw[c] = max(self.cw[c], self.w[i])
            self.rh[r] = max(self.rh[r], self.h[i])
        self.top = [0]
        for r in range(R):
            self.top.append(self.top[-1] + self.rh[r])

    def cur_row(self):
        return self.row[self.current] if self.n else 0

    def span(self, k):
        if k <= 0 or self.n == 0:
            return 0
        k = min(k, self.C)
        if self.mode == 0:
            return self.w[self.current]
        r = self.cur_row()
        if self.mode == 2 and (not self.cover or (r != 0 and r != self.R - 1)):
            pages = sorted(i for i in range(self.n) if self.row[i] == r)
            return sum(self.w[i] for i in pages[:k])
        return sum(self.cw[:k])

    def hg(self, k):
        return 0 if k < 2 else (k - 1) * self.gH

    def vg(self, k):
        return (k - 1) * self.gV

    def slack(self):
        e = 2 * (self.mY + self.gV)
        if self.cont:
            d = self.top[self.R] * self.zoom + self.vg(self.R)
        else:
            d = self.rh[self.cur_row()] * self.zoom
        td = trunc(d)
        return self.H - td if e + td < self.H else e

    def left_pad(self):
        d = trunc(self.hg(self.C) + self.span(self.C) * self.zoom)
        e = self.mX + self.gH
        return (self.W - d) // 2 if d + 2 * e < self.W else e

    def vspace(self, r):
        if not self.cont:
            return r * self.slack()
        v = self.vg(r) + 2 * self.gV + self.mY
        if r == self.R:
            v += self.mY
        return v

    def row_start(self, r):
        r = max(0, min(r, self.R))
        return trunc(self.vspace(r) + self.top[r] * self.zoom)

    def content(self):
        return (trunc(self.hg(self.C) + 2 * (self.mX + self.gH) + self.span(self.C) * self.zoom),
                self.row_start(self.R))

    def origin(self, i):
        z = self.zoom
        r, c = self.row[i], self.col[i]
        ph, rh = trunc(self.h[i] * z), trunc(self.rh[r] * z)
        roff = (rh - ph) // 2 if ph < rh else 0
        f = trunc(self.w[i] * z)
        g = trunc(self.cw[c] * z) if self.cont else f
        coff = (0 if c % 2 == 1 else g - f) if self.C > 1 else (g - f) // 2
        coff = max(coff, 0)
        tp = self.slack() // 2
        if self.cont:
            s = self.top[r] * z + r * self.gV + roff + tp
            top = 0 if s > LIMIT else trunc(s)
        else:
            top = self.row_start(r) + roff + tp
        left = trunc(self.span(c) * z + self.hg(c + 1) + coff + self.left_pad())
        return left, top

    def page_rect(self, i):
        left, top = self.origin(i)
        l, t = left - self.sx, top - self.sy
        r, b = l + self.w[i] * self.zoom, t + self.h[i] * self.zoom
        if any(abs(v) > LIMIT for v in (l, t, r, b)):
            return [0, 0, 0, 0]
        return [trunc(l), trunc(t), trunc(r), trunc(b)]

    def cell_rect(self, i):
        z = self.zoom
        r, c = self.row[i], self.col[i]
        lp, tp = self.left_pad(), self.slack() // 2
        start = self.span(c) * z + self.hg(c + 1) + lp
        x = start - (lp if c == 0 else self.gH // 2)
        width = self.cw[c] * z
        if self.C == 1:
            width += 2 * lp
        elif c == 0 or c == self.C - 1:
            width += lp + self.gH // 2
        else:
            width += self.gH
        if self.cont:
            y = self.top[r] * z + r * self.gV + tp - (tp if r == 0 else self.gV // 2)
            height = self.rh[r] * z + self.gV
            if r == 0:
                height += tp - self.gV // 2
            if r == self.R - 1:
                height += tp - self.gV // 2
        else:
            y = self.row_start(r)
            height = self.rh[r] * z + 2 * tp
        x -= self.sx
        y -= self.sy
        if any(abs(v) > LIMIT for v in (x, y, x + width, y + height)):
            return [0, 0, 0, 0]
        return [trunc(x), trunc(y), trunc(x + width), trunc(y + height)]

    def tallest(self):
        if not self.cont:
            return self.rh[self.cur_row()]
        return max(self.rh) if self.rh else 0

    def fit(self, a, b):
        across = max(self.W - 2 * self.gH - self.gF * (self.C - 1), 0)
        down = max(self.H - 2 * self.gV, 0)
        best = None
        if a > 0:
            best = across / a
        if b > 0:
            best = down / b if best is None else min(best, down / b)
        return self.zoom if best is None else best

    def factor(self, mode, factor):
        if mode == 1:
            return min(max(factor, 0.08), 64.0)
        if mode == 2:
            return 1.0
        if mode == 3:
            return self.fit(self.span(self.C), self.tallest())
        if mode == 4:
            return self.fit(self.span(self.C), 0)
        if mode == 5:
            return self.fit(0, self.tallest())
        return self.zoom

    def clamp(self):
        cw, ch = self.content()
        self.sx = clamp_range(self.sx, 0, cw, self.W)
        if self.cont:
            self.sy = clamp_range(self.sy, 0, ch, self.H)
        else:
            r = self.cur_row()
            self.sy = clamp_range(self.sy, self.row_start(r), self.row_start(r + 1), self.H)

    def apply(self, new, first):
        old = self.zoom
        self.zoom = new
        if old != new and self.n:
            r, c = self.row[first], self.col[first]
            if self.sy > self.gV:
                above = r * self.gV + self.gV
                m = max(self.sy - old * self.top[r] - above, 0.0)
                self.sy = trunc(above + new * (self.top[r] + m / old))
            if self.sx > self.gH:
                above = c * self.gH + self.gH
                sp = self.span(c)
                m = max(self.sx - old * sp - above, 0.0)
                self.sx = trunc(above + new * (sp + m / old))
        self.clamp()

    def hscroll(self, x):
        self.sx = clamp_range(x, 0, self.content()[0], self.W)

    def row_at(self, y):
        for r in range(self.R):
            if self.row_start(r) <= y < self.row_start(r + 1):
                return r
        return -1

    def vscroll(self, y, steps, keep, mode):
        old = self.sy
        ch = self.content()[1]
        if self.cont:
            self.sy = clamp_range(y, 0, ch, self.H)
            return
        row = self.cur_row()
        bs, be = self.row_start(row), self.row_start(row + 1)
        slack = self.slack()
        new_row, target = row, y
        other = self.row_at(y)
        if keep:
            target = clamp_range(y, bs, be, self.H)
        elif other >= 0 and other != row:
            new_row = other
            target = self.row_start(other) if y > old else self.row_start(other + 1) - self.H
        elif y + self.H > be and ch > self.H:
            target = be - self.H
            if steps and old + self.H >= be - slack and row + 1 < self.R:
                new_row, target = row + 1, self.row_start(row + 1)
        elif y < bs:
            target = bs
            if steps and old <= bs + slack and row > 0:
                new_row, target = row - 1, bs - self.H
        new_row = min(new_row, self.R - 1)
        if new_row != row:
            self.current = min(i for i in range(self.n) if self.row[i] == new_row)
            self.sy = target
            self.apply(self.factor(mode, self.zoom), self.current)
        else:
            self.sy = clamp_range(target, 0, ch, self.H)

    def scroll(self, op, mode):
        kind, a, b, steps, keep = op
        if kind == 0:
            self.hscroll(self.sx + a)
            self.vscroll(self.sy + b, True, keep, mode)
        elif kind == 1 and a >= 0:
            self.vscroll(a, steps, keep, mode)
        elif kind == 2 and a >= 0:
            self.hscroll(a)

    def go_to_page(self, page, mode, factor):
        # SetZoom before the first relayout, on page 0.
        self.apply(self.factor(mode, factor), 0)
        self.current = max(0, min(page, self.n - 1)) if self.n else 0
        self.zoom = min(max(self.zoom, 0.08), 64.0)
        if self.n:
            left, top = self.origin(self.current)
            self.sx = left - self.gH if (left - self.gH > self.gH or self.C > 1) else 0
            self.sy = top - self.gV if self.R > 1 else 0
        else:
            self.sx = self.sy = 0
        self.apply(self.factor(mode, self.zoom), self.current)


def thumb_cells(case):
    z = case['zoom']
    a, b = trunc(z * 96 * 8.5 + 0.5), trunc(z * 96 * 11 + 0.5)
    turned = case['rotation'] in (1, 3)
    cw, ch = (b + 31, a + 20) if turned else (a + 20, b + 31)
    x, y, cells, has = 10, 20, [], False
    for _ in case['sizes']:
        if has and x + cw > case['view'][0] - 10:
            x, y = 10, y + ch
        cells.append([x, y, x + cw, y + ch])
        x += cw
        has = True
    return cells


def check(case):
    problems = []
    if case['kind'] == 'thumb':
        want = thumb_cells(case)
        for i, cell in enumerate(want):
            if case['cells'][i] != cell:
                problems.append('cell %d: engine %s oracle %s' % (i, case['cells'][i], cell))
        return problems
    lay = Layout(case)
    lay.go_to_page(case['page'], case['zoomMode'], case['factor'])
    for op in case['scrolls']:
        lay.scroll(op, case['zoomMode'])
    if lay.n and lay.current != case['current']:
        problems.append('current: engine %d oracle %d' % (case['current'], lay.current))
    if abs(lay.zoom - case['zoom']) > 1e-9 * max(1.0, lay.zoom):
        problems.append('zoom: engine %r oracle %r' % (case['zoom'], lay.zoom))
    cw, ch = lay.content()
    if [cw, ch] != case['content']:
        problems.append('content: engine %s oracle %s' % (case['content'], [cw, ch]))
    if [lay.sx, lay.sy] != case['scroll']:
        problems.append('scroll: engine %s oracle %s' % (case['scroll'], [lay.sx, lay.sy]))
    for i in range(lay.n):
        rect = lay.page_rect(i)
        if rect != case['rects'][i]:
            problems.append('page %d: engine %s oracle %s' % (i, case['rects'][i], rect))
        cell = lay.cell_rect(i)
        if cell != case['cells'][i]:
            problems.append('cell %d: engine %s oracle %s' % (i, case['cells'][i], cell))
    return problems


def main():
    bad = 0
    count = 0
    with open(sys.argv[1]) as lines:
        for number, line in enumerate(lines):
            case = json.loads(line)
            count += 1
            for problem in check(case)[:3]:
                print('case %d: %s' % (number, problem))
                bad += 1
    print('checked %d cases' % count)
    sys.exit(1 if bad else 0)


if __name__ == '__main__':
    main()
