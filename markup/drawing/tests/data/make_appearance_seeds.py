#!/usr/bin/python3
# Makes the small seeds of drawing_appearance_fuzzer with pikepdf into
# appearance_seeds/: numbers beyond the float range, repeated vertices,
# "Measure" dictionaries with empty, blank-free and odd ratios, and
# "Vertices" and "L" of other kinds. Run from this folder:
# /usr/bin/python3 make_appearance_seeds.py
import subprocess

import pikepdf
from pikepdf import Array, Dictionary, Name, String


def new():
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(300, 300))
    pdf.pages[0].obj.Annots = pdf.make_indirect(Array())
    return pdf


def add(pdf, subtype, **keys):
    d = Dictionary(Type=Name.Annot, Subtype=Name('/' + subtype), Rect=Array([0, 0, 50, 50]),
                   **keys)
    pdf.pages[0].obj.Annots.append(pdf.make_indirect(d))


def measure(ratio, unit='cm'):
    return Dictionary(R=String(ratio), D=Array([Dictionary(U=String(unit))]))


def save(pdf, name, huge=False):
    path = 'appearance_seeds/' + name
    if not huge:
        pdf.save(path, static_id=True)
        return
    # Reals beyond the float range in place of the placeholders.
    pdf.save(path + '.qdf', static_id=True, qdf=True)
    with open(path + '.qdf', 'rb') as f:
        data = f.read().replace(b'777000777', b'1' + b'0' * 39 + b'.0')
    with open(path + '.qdf', 'wb') as f:
        f.write(data)
    with open(path, 'wb') as out:
        subprocess.run(['fix-qdf', path + '.qdf'], stdout=out, check=True)
    subprocess.run(['rm', path + '.qdf'], check=True)


pdf = new()
add(pdf, 'Line', L=Array([0, 0, 777000777, 0]), Cap=True, Contents=String('x'))
add(pdf, 'Line', L=Array([-777000777, 0, 777000777, 5]), LL=777000777)
add(pdf, 'Polygon', Vertices=Array([777000777, 0, -777000777, 0, 0, 1]),
    BE=Dictionary(S=Name.C, I=2))
add(pdf, 'PolyLine', Vertices=Array([0, 0, 777000777, 777000777]),
    LE=Array([Name.Circle, Name.Diamond]))
add(pdf, 'Polygon', Vertices=Array([3e9, 3e9, -3e9, 3e9, 0, -3e9]),
    Measure=measure('1 in = 1 in'))
save(pdf, 'nonfinite.pdf', huge=True)

pdf = new()
add(pdf, 'Polygon', Vertices=Array([5, 5] * 40), BE=Dictionary(S=Name.C))
add(pdf, 'Polygon', Vertices=Array([5, 5, 5, 5, 6, 6] * 10), BE=Dictionary(S=Name.C, I=2))
add(pdf, 'PolyLine', Vertices=Array([1, 1] * 30), LE=Array([Name.ClosedArrow, Name.Slash]))
add(pdf, 'Line', L=Array([2, 2, 2, 2]), Cap=True, Contents=String('same'))
add(pdf, 'Polygon', Vertices=Array([1]))
save(pdf, 'repeated.pdf')

pdf = new()
add(pdf, 'Line', L=Array([0, 0, 100, 0]), Measure=measure(''))
add(pdf, 'Line', L=Array([0, 0, 100, 0]), Measure=measure('=', ''), Contents=String('\n'))
add(pdf, 'PolyLine', Vertices=Array([0, 0, 10, 0, 10, 10]), Measure=measure('0 in = 5 cm'))
add(pdf, 'Polygon', Vertices=Array([0, 0, 10, 0, 10, 10]), Measure=measure('1 p = 1e30 p'),
    Contents=String('a\n b  c'))
add(pdf, 'Polygon', Vertices=Array([0, 0, 10, 0, 10, 10]),
    Measure=Dictionary(R=String('1 in = 1 in'), D=Array([Name.U])))
add(pdf, 'Line', L=Name.L, Measure=Dictionary(R=Array([1]), D=Dictionary()))
add(pdf, 'Line', L=Array([0, 0, 100, 0]), LL=String('x'), Cap=Name.T,
    Contents=String('\u4e2d\u6587 caption'))
add(pdf, 'Polygon', Vertices=Dictionary(), IC=Array([2, -1]), CA=-3,
    BS=Dictionary(W=1000, S=Name.D, D=Array([0, -4, 3])))
save(pdf, 'measure.pdf')
