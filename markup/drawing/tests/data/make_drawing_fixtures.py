#!/usr/bin/python3
# Makes drawing.pdf with pikepdf: Line, PolyLine and Polygon annotations for
# the drawing object, appearance and measurement label tests, each named by
# its "NM". Reals beyond the float range are written in place of
# placeholders, and fix-qdf (qpdf) mends the offsets.
# Run from this folder: /usr/bin/python3 make_drawing_fixtures.py
import subprocess

import pikepdf
from pikepdf import Array, Dictionary, Name, String


def annot(pdf, pg, name, subtype, rect, **keys):
    d = Dictionary(Type=Name.Annot, Subtype=Name('/' + subtype), Rect=Array(rect), NM=String(name))
    for k, v in keys.items():
        d[Name('/' + k)] = v
    obj = pdf.make_indirect(d)
    if '/Annots' not in pg.obj:
        pg.obj.Annots = pdf.make_indirect(Array())
    pg.obj.Annots.append(obj)
    obj.P = pg.obj
    return obj


def old_appearance(pdf):
    # A stream the writers must keep when they refuse the geometry.
    ap = pdf.make_stream(b'0 0 1 rg 0 0 10 10 re f')
    ap.Type = Name.XObject
    ap.Subtype = Name.Form
    ap.BBox = Array([0, 0, 10, 10])
    return Dictionary(N=ap)


def measure(ratio, unit):
    return Dictionary(Type=Name.Measure, Subtype=Name.RL, R=String(ratio),
                      D=Array([Dictionary(Type=Name.NumberFormat, U=String(unit), C=1)]))


def main():
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(400, 400))
    pg = pdf.pages[0]
    black = Array([0, 0, 0])
    solid2 = Dictionary(W=2, S=Name.S)
    tri = Array([100, 100, 200, 100, 150, 180])

    # Objects.
    annot(pdf, pg, 'vertices-name', 'Polygon', [0, 0, 10, 10],
          Vertices=Array([1, 2, 3, 4, Name.Stop, 5, 6]))
    annot(pdf, pg, 'vertices-odd', 'PolyLine', [0, 0, 10, 10], Vertices=Array([1, 2, 3, 4, 5]))
    annot(pdf, pg, 'no-vertices', 'Polygon', [10, 20, 30, 60])
    annot(pdf, pg, 'no-l', 'Line', [0, 0, 10, 10])
    annot(pdf, pg, 'no-l-end', 'Line', [0, 0, 10, 10])
    annot(pdf, pg, 'leader-5', 'Line', [0, 0, 10, 10], L=Array([0, 0, 10, 0]), LL=5)
    annot(pdf, pg, 'leader-minus-5', 'Line', [0, 0, 10, 10], L=Array([0, 0, 10, 0]), LL=-5,
          LLE=2)
    annot(pdf, pg, 'poly-dimension', 'Polygon', [0, 0, 10, 10], IT=Name.PolygonDimension,
          Vertices=tri, BS=Dictionary(W=3, S=Name.D, D=Array([4, 2])), C=Array([1, 0, 0]),
          IC=Array([0, 0, 1]), CA=0.5, T=String('Ann'), Subj=String('Area'))
    annot(pdf, pg, 'cloudy-dashed', 'Polygon', [0, 0, 10, 10], Vertices=tri,
          BE=Dictionary(S=Name.C, I=2), BS=Dictionary(W=1, S=Name.D, D=Array([3, 3])))
    annot(pdf, pg, 'cap-line', 'Line', [0, 0, 10, 10], L=Array([0, 0, 10, 0]), Cap=True,
          LE=Array([Name.Circle, Name.ClosedArrow]), IT=Name.LineArrow)
    annot(pdf, pg, 'plain-line', 'Line', [0, 0, 10, 10], L=Array([0, 0, 10, 0]))
    annot(pdf, pg, 'anchor-poly', 'Polygon', [0, 0, 10, 10], Vertices=Array([0, 0, 5, 1, 5, 3]))
    annot(pdf, pg, 'anchor-line', 'Line', [0, 0, 10, 10], L=Array([3, 0, 3, 9]))
    annot(pdf, pg, 'perimeter', 'PolyLine', [0, 0, 10, 10], IT=Name.PolyLineDimension,
          Vertices=tri, LE=Array([Name.Square, Name.Slash]))

    # Appearances.
    annot(pdf, pg, 'triangle', 'Polygon', [0, 0, 1, 1], Vertices=tri, C=black, BS=solid2)
    annot(pdf, pg, 'triangle-fill', 'Polygon', [0, 0, 1, 1], Vertices=tri, C=black, BS=solid2,
          IC=Array([1, 0, 0]))
    annot(pdf, pg, 'triangle-half', 'Polygon', [0, 0, 1, 1], Vertices=tri, C=black, BS=solid2,
          CA=0.5)
    annot(pdf, pg, 'tiny', 'Polygon', [0, 0, 1, 1], Vertices=Array([50, 50, 52, 50, 51, 51]),
          BS=Dictionary(W=1, S=Name.S))
    annot(pdf, pg, 'cloud-2', 'Polygon', [0, 0, 1, 1], Vertices=tri, BE=Dictionary(S=Name.C, I=2))
    annot(pdf, pg, 'cloud-1', 'Polygon', [0, 0, 1, 1], Vertices=tri, BE=Dictionary(S=Name.C, I=1))
    annot(pdf, pg, 'cloud-none', 'Polygon', [0, 0, 1, 1], Vertices=tri, BE=Dictionary(S=Name.C))
    annot(pdf, pg, 'dashed-polyline', 'PolyLine', [0, 0, 1, 1], Vertices=tri,
          BS=Dictionary(W=1, S=Name.D, D=Array([3, 3])))
    annot(pdf, pg, 'closed-arrow', 'PolyLine', [0, 0, 1, 1], Vertices=tri,
          LE=Array([Name('/None'), Name.ClosedArrow]))
    annot(pdf, pg, 'closed-arrow-fill', 'PolyLine', [0, 0, 1, 1], Vertices=tri,
          LE=Array([Name('/None'), Name.ClosedArrow]), IC=Array([0, 1, 0]))
    annot(pdf, pg, 'open-arrow', 'PolyLine', [0, 0, 1, 1], Vertices=tri,
          LE=Array([Name('/None'), Name.OpenArrow]))
    annot(pdf, pg, 'line-ll0', 'Line', [0, 0, 1, 1], L=Array([100, 200, 200, 200]), LL=0, LLE=0)
    annot(pdf, pg, 'line-ll10', 'Line', [0, 0, 1, 1], L=Array([100, 200, 200, 200]), LL=10)
    annot(pdf, pg, 'same-points', 'Line', [1, 2, 3, 4], L=Array([5, 5, 5, 5]),
          AP=old_appearance(pdf))
    annot(pdf, pg, 'cap-empty', 'Line', [0, 0, 1, 1], L=Array([0, 0, 100, 0]), Cap=True)
    annot(pdf, pg, 'vertical', 'Line', [0, 0, 1, 1], L=Array([0, 0, 0, 100]), Cap=True,
          Contents=String('12 cm'))

    # Labels.
    annot(pdf, pg, 'distance-in-cm', 'Line', [0, 0, 1, 1], L=Array([0, 0, 144, 0]),
          Measure=measure('1 in = 2 cm', 'cm'))
    annot(pdf, pg, 'distance-cm-m', 'Line', [0, 0, 1, 1], L=Array([0, 0, 72, 0]),
          Measure=measure('1 cm = 5 m', 'm'))
    annot(pdf, pg, 'kitchen', 'Line', [0, 0, 1, 1], L=Array([0, 0, 72, 0]),
          Measure=measure('1 cm = 5 m', 'm'), Contents=String('Kitchen\n3.00 m'))
    annot(pdf, pg, 'kitchen-alone', 'Line', [0, 0, 1, 1], L=Array([0, 0, 72, 0]),
          Measure=measure('1 cm = 5 m', 'm'), Contents=String('Kitchen'))
    annot(pdf, pg, 'perimeter-chain', 'PolyLine', [0, 0, 1, 1],
          Vertices=Array([0, 0, 72, 0, 72, 72]), Measure=measure('1 in = 1 in', 'in'))
    annot(pdf, pg, 'no-numbers', 'Line', [0, 0, 1, 1], L=Array([0, 0, 144, 0]),
          Measure=measure('one in = two cm', 'cm'), Contents=String('Keep'))
    annot(pdf, pg, 'no-measure', 'Line', [0, 0, 1, 1], L=Array([0, 0, 30, 40]),
          Contents=String('Untouched'))
    annot(pdf, pg, 'area', 'Polygon', [0, 0, 1, 1],
          Vertices=Array([0.5, 0, 10.9, 0, 10.9, 10, 0.5, 10]),
          Measure=measure('1 pt = 1 pt', 'pt'), Contents=String('Room\n5.00  sq pt'))
    annot(pdf, pg, 'decimal', 'Line', [0, 0, 1, 1], L=Array([0, 0, 1, 0]),
          Measure=measure('1 pt = 12.34 pt', 'pt'))
    annot(pdf, pg, 'huge-area', 'Polygon', [0, 0, 1, 1],
          Vertices=Array([-3e9, -3e9, 3e9, -3e9, 3e9, 3e9, -3e9, 3e9]),
          Measure=measure('1 pt = 1 pt', 'pt'))

    # Geometry no reader can parse when printed: the old appearance stays.
    annot(pdf, pg, 'huge-line', 'Line', [1, 2, 3, 4], L=Array([0, 0, 777000777, 0]),
          AP=old_appearance(pdf))
    annot(pdf, pg, 'nan-polygon', 'Polygon', [1, 2, 3, 4],
          Vertices=Array([777000777, 0, -777000777, 0, 0, 10]), AP=old_appearance(pdf))
    annot(pdf, pg, 'cloud-same', 'Polygon', [1, 2, 3, 4], Vertices=Array([7, 7, 7, 7, 7, 7]),
          BE=Dictionary(S=Name.C, I=1), AP=old_appearance(pdf))

    pdf.save('drawing.qdf', static_id=True, qdf=True)
    with open('drawing.qdf', 'rb') as f:
        data = f.read().replace(b'777000777', b'1' + b'0' * 39 + b'.0')
    with open('drawing.qdf', 'wb') as f:
        f.write(data)
    with open('drawing.pdf', 'wb') as out:
        subprocess.run(['fix-qdf', 'drawing.qdf'], stdout=out, check=True)
    subprocess.run(['rm', 'drawing.qdf'], check=True)


main()
