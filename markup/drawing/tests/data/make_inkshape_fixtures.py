#!/usr/bin/python3
# Makes inkshapes.pdf with pikepdf: Ink, Circle and Square annotations for
# the ink and box-shape object and appearance tests, each named by its "NM".
# Run from this folder: /usr/bin/python3 make_inkshape_fixtures.py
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


def ink(*strokes):
    return Array([Array(s) for s in strokes])


def main():
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(400, 400))
    pg = pdf.pages[0]
    black = Array([0, 0, 0])
    w1 = Dictionary(W=1, S=Name.S)

    annot(pdf, pg, 'dot', 'Ink', [0, 0, 1, 1], C=black, BS=w1, InkList=ink([10, 10]))
    annot(pdf, pg, 'two', 'Ink', [0, 0, 1, 1], C=black, BS=w1, InkList=ink([0, 0, 3, 6]))
    annot(pdf, pg, 'rising', 'Ink', [0, 0, 1, 1], C=black, BS=w1,
          InkList=ink([0, 0, 1, 1, 2, 2, 3, 3]))
    annot(pdf, pg, 'zigzag', 'Ink', [0, 0, 1, 1], C=black, BS=w1,
          InkList=ink([0, 0, 1, 1, 2, 0, 3, 1, 4, 0]))
    annot(pdf, pg, 'turn', 'Ink', [0, 0, 1, 1], C=black, BS=w1, InkList=ink([0, 0, 10, 0, 10, 10]))
    annot(pdf, pg, 'bend', 'Ink', [0, 0, 1, 1], C=black, BS=w1, InkList=ink([0, 0, 10, 0, 20, 5]))
    annot(pdf, pg, 'width3', 'Ink', [0, 0, 1, 1], C=Array([1, 0, 0]),
          BS=Dictionary(W=3, S=Name.S), CA=0.5, InkList=ink([100, 100, 120, 100]))
    annot(pdf, pg, 'box', 'Ink', [0, 0, 100, 50], BS=w1, InkList=ink([50, 25, 0, 0]))
    annot(pdf, pg, 'hline', 'Ink', [0, 0, 1, 1], BS=w1, InkList=ink([100, 100, 200, 100]))
    annot(pdf, pg, 'empty', 'Ink', [5, 5, 9, 9], BS=w1, InkList=Array([Array([]), Name.X]))
    annot(pdf, pg, 'no-list', 'Ink', [5, 5, 9, 9])
    annot(pdf, pg, 'bad-point', 'Ink', [5, 5, 9, 9], InkList=ink([1, 2, 3, Name.X, 5, 6]))

    red = Array([1, 0, 0])
    annot(pdf, pg, 'red-circle', 'Circle', [100, 100, 200, 160], C=red,
          BS=Dictionary(W=2, S=Name.S))
    annot(pdf, pg, 'white-half', 'Circle', [100, 100, 200, 160], C=red, IC=Array([1, 1, 1]),
          BS=Dictionary(W=2, S=Name.S), CA=0.5)
    annot(pdf, pg, 'dashed-square', 'Square', [100, 100, 200, 160], C=black,
          BS=Dictionary(W=2, S=Name.D, D=Array([3, 2, 1, 2])))
    annot(pdf, pg, 'rd-1234', 'Square', [0, 0, 100, 100], RD=Array([1, 2, 3, 4]))
    annot(pdf, pg, 'cloud-8', 'Circle', [100, 100, 200, 160], BE=Dictionary(S=Name.C, I=2))
    annot(pdf, pg, 'cloud-16', 'Square', [100, 100, 200, 160], BE=Dictionary(S=Name.C, I=1))
    annot(pdf, pg, 'circle-1', 'Circle', [0, 0, 100, 50], BS=w1)

    # Undo items.
    annot(pdf, pg, 'undo-ink', 'Ink', [0, 0, 1, 1], C=black, BS=w1, M=String('D:20240102030405Z'),
          InkList=ink([10, 10, 20, 20], [30, 30, 40, 35]))
    annot(pdf, pg, 'undo-line', 'Line', [0, 0, 1, 1], L=Array([10, 10, 50, 10]))
    annot(pdf, pg, 'undo-circle', 'Circle', [100, 100, 200, 160], BS=w1)
    poly = annot(pdf, pg, 'undo-poly', 'Polygon', [0, 0, 1, 1],
                 Vertices=Array([100, 100, 200, 100, 150, 180]),
                 CreationDate=String('D:20230101000000Z'), M=String('D:20230101000000Z'))
    popup = annot(pdf, pg, 'undo-popup', 'Popup', [220, 200, 380, 300], Open=False)
    popup.Parent = poly
    poly.Popup = popup
    for i in range(3):
        annot(pdf, pg, 'merge-%d' % i, 'Ink', [0, 0, 1, 1], BS=w1,
              InkList=ink([10 * i, 0, 10 * i + 5, 5]))
    annot(pdf, pg, 'undo-caption', 'Line', [0, 0, 1, 1], L=Array([10, 300, 90, 300]), Cap=True,
          Contents=String('old'))
    pdf.add_blank_page(page_size=(400, 400))
    pdf.save('inkshapes.pdf')


if __name__ == '__main__':
    main()
