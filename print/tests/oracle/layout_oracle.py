#!/usr/bin/python3
"""An independent model of sheet layout for the printing tests.

Reads one JSON case per line (page boxes, rotations, UserUnit, the layout
options and device values) and prints, per case, the placement rectangle
of every page entry after preparation, as JSON lists. It follows the
written layout rules directly and shares no code with the program.
"""
import json
import math
import struct
import sys


def f32(value):
    return struct.unpack('f', struct.pack('f', value))[0]


def trunc(value):
    return int(math.trunc(value))


def page_sizes(case):
    sizes = []
    for box, rotate, unit in zip(case['boxes'], case['rotates'], case['units']):
        width, height = f32(box[0]), f32(box[1])
        quarter = (trunc(rotate / 90)) % 4
        if quarter % 2:
            width, height = height, width
        if not (math.isfinite(unit) and unit > 0):
            unit = 1.0
        sizes.append((width * unit, height * unit))
    return sizes


def layout(case):
    o = case['options']
    sizes = page_sizes(case)
    cols = o['columns'] if o['arrange'] else 1
    rows = o['rows'] if o['arrange'] else 1
    cells = cols * rows
    dpi_x, dpi_y = o['dpi_x'], o['dpi_y']
    pw, ph = o['pw'], o['ph']
    off_x, off_y = o['off_x'], o['off_y']
    gap = f32(o['cell_gap'])
    gap_x = trunc(dpi_x * gap) * (cols - 1)
    gap_y = trunc(gap * dpi_y) * (rows - 1)

    entries = [{'page': i} for i in range(len(sizes))]
    if o['subset'] in (1, 2):
        drop = 1 if o['subset'] == 1 else 0
        entries = [e for e in entries if e['page'] % 2 != drop]
    if o['reverse']:
        while len(entries) % cells:
            entries.append({'page': -1})
        sheets = [entries[k:k + cells] for k in range(0, len(entries), cells)]
        entries = [e for sheet in reversed(sheets) for e in sheet]

    last_sheet = max((len(entries) + cells - 1) // cells - 1, 0)
    extra = o['extra_rotation']
    for i, e in enumerate(entries):
        if e['page'] < 0:
            continue
        w, h = sizes[e['page']]
        if extra % 2:
            w, h = h, w
        e.update(w=w, h=h, rotation=extra, sheet=min(i // cells, last_sheet))

    if o['auto_rotate'] and extra == 0:
        portrait = (pw // cols < ph // rows) if o['arrange'] else pw < ph
        for e in entries:
            if e['page'] < 0:
                continue
            turn = e['w'] > e['h'] if portrait else e['w'] < e['h']
            if turn:
                w, h = sizes[e['page']]
                e.update(w=h, h=w, rotation=3)

    def px_x(points):
        return trunc(points * dpi_x / 72.0)

    def px_y(points):
        return trunc(points * dpi_y / 72.0)

    kind = o['scaling']
    for e in entries:
        if e['page'] < 0:
            continue
        w, h = px_x(e['w']), px_y(e['h'])
        if kind == 0:
            scale = 1.0
        elif kind in (1, 2, 6):
            if w <= 0 or h <= 0:
                scale = 0.0
            else:
                sx = (pw - gap_x - 2.0 * off_x) / cols / w
                sy = (ph - gap_y - 2.0 * off_y) / rows / h
                scale = 0.0 if sx < 0 or sy < 0 else min(sx, sy)
                if kind == 2:
                    scale = min(scale, 1.0)
        else:
            scale = o['layout_scale']
        if w <= 0 or h <= 0:
            scale = 0.0
        e['scale'] = scale

    def cell_size(sheet):
        cw = ch = 0.0
        for e in entries:
            if e['page'] < 0 or e['sheet'] != sheet:
                continue
            cw = max(cw, e['w'] * e['scale'])
            ch = max(ch, e['h'] * e['scale'])
            if not o['arrange']:
                break
        return px_x(math.floor(cw + 0.5)), px_y(math.floor(ch + 0.5))

    def grid(i):
        p = i % cells
        order = o['order']
        if order == 0:
            return p % cols, p // cols
        if order == 1:
            return cols - 1 - p % cols, p // cols
        if order == 2:
            return p // rows, p % rows
        if order == 3:
            return cols - 1 - p // rows, p % rows
        return 0, 0

    rects = []
    for i, e in enumerate(entries):
        if e['page'] < 0:
            rects.append(None)
            continue
        cw, ch = cell_size(e['sheet'])
        if o['auto_center']:
            ox = trunc((pw - 2 * off_x - gap_x - cols * cw) / 2)
            oy = trunc((ph - 2 * off_y - gap_y - rows * ch) / 2)
        else:
            ox = oy = 0
        column, row = grid(i)
        s = e['scale']
        w, h = px_x(e['w']), px_y(e['h'])
        left = ox + column * (trunc(dpi_x * gap) + cw) + max(0, trunc((cw - w * s) / 2))
        top = oy + row * (trunc(gap * dpi_y) + ch) + max(0, trunc((ch - s * h) / 2))
        rects.append([left, top, trunc(left + s * w), trunc(top + s * h)])
    return rects


def main():
    for line in sys.stdin:
        line = line.strip()
        if line:
            print(json.dumps(layout(json.loads(line))))


if __name__ == '__main__':
    main()
