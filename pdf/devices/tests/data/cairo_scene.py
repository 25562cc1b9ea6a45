#!/usr/bin/python3
"""Draws one path scene with pycairo and writes its B, G, R, A bytes.

Usage: cairo_scene.py SCENE OUT. The scene file holds lines:
  size W H RRGGBB          surface size and background
  matrix a b c d e f       the path's matrix (also maps the pen)
  antialias none|default
  M x y | L x y | C x1 y1 x2 y2 x3 y3 | Z   the path
  fill evenodd|winding AARRGGBB
  stroke AARRGGBB width cap join miter [dash offset v1 v2 ...]
"""
import sys

import cairo


def colour(text):
    v = int(text, 16)
    return ((v >> 16) & 255) / 255, ((v >> 8) & 255) / 255, (v & 255) / 255, ((v >> 24) & 255) / 255


def main():
    lines = [l.split() for l in open(sys.argv[1]) if l.strip()]
    width = height = 0
    matrix = cairo.Matrix()
    antialias = cairo.ANTIALIAS_DEFAULT
    path, ops = [], []
    for words in lines:
        head = words[0]
        if head == "size":
            width, height, bg = int(words[1]), int(words[2]), int(words[3], 16)
        elif head == "matrix":
            matrix = cairo.Matrix(*map(float, words[1:7]))
        elif head == "antialias":
            antialias = cairo.ANTIALIAS_NONE if words[1] == "none" else cairo.ANTIALIAS_DEFAULT
        elif head in ("M", "L", "C", "Z"):
            path.append(words)
        else:
            ops.append(words)
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    cr = cairo.Context(surface)
    cr.set_source_rgb(((bg >> 16) & 255) / 255, ((bg >> 8) & 255) / 255, (bg & 255) / 255)
    cr.paint()
    cr.set_antialias(antialias)

    def build():
        cr.new_path()
        cr.save()
        cr.transform(matrix)
        for words in path:
            v = list(map(float, words[1:]))
            if words[0] == "M":
                cr.move_to(*v)
            elif words[0] == "L":
                cr.line_to(*v)
            elif words[0] == "C":
                cr.curve_to(*v)
            else:
                cr.close_path()
        cr.restore()

    for words in ops:
        if words[0] == "fill":
            build()
            cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD if words[1] == "evenodd" else cairo.FILL_RULE_WINDING)
            cr.set_source_rgba(*colour(words[2]))
            cr.fill()
        elif words[0] == "stroke":
            build()
            cr.save()
            cr.transform(matrix)
            cr.set_source_rgba(*colour(words[1]))
            cr.set_line_width(float(words[2]))
            cr.set_line_cap([cairo.LINE_CAP_BUTT, cairo.LINE_CAP_ROUND, cairo.LINE_CAP_SQUARE][int(words[3])])
            cr.set_line_join([cairo.LINE_JOIN_MITER, cairo.LINE_JOIN_ROUND, cairo.LINE_JOIN_BEVEL][int(words[4])])
            cr.set_miter_limit(float(words[5]))
            if len(words) > 6 and words[6] == "dash":
                cr.set_dash(list(map(float, words[8:])), float(words[7]))
            cr.stroke()
            cr.restore()
    surface.flush()
    open(sys.argv[2], "wb").write(bytes(surface.get_data()))


if __name__ == "__main__":
    main()
