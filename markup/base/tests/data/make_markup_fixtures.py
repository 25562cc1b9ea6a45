#!/usr/bin/python3
# Makes the markup test files with pikepdf: markup.pdf (the markup keys,
# replies, a group, review and marked states), hostile.pdf (relation
# cycles) and copy.pdf (a free text with its own appearance stream and a
# tagged square with a reply, for the clipboard). Run from this folder:
# /usr/bin/python3 make_markup_fixtures.py
import pikepdf
from pikepdf import Array, Dictionary, Name, String


def page(pdf):
    pdf.add_blank_page(page_size=(612, 792))
    return pdf.pages[-1]


def annot(pdf, pg, name, subtype, rect, **keys):
    d = Dictionary(Type=Name.Annot, Subtype=Name('/' + subtype), Rect=Array(rect), NM=String(name))
    for k, v in keys.items():
        if v is None:
            del d[Name('/' + k)]
        else:
            d[Name('/' + k)] = v
    obj = pdf.make_indirect(d)
    if '/Annots' not in pg.obj:
        pg.obj.Annots = pdf.make_indirect(Array())
    pg.obj.Annots.append(obj)
    obj.P = pg.obj
    return obj


def irt(child, parent, rt=None):
    child.IRT = parent
    if rt:
        child.RT = Name('/' + rt)


def markup():
    pdf = pikepdf.new()
    p1 = page(pdf)
    page(pdf)
    note = annot(pdf, p1, 'note1', 'Text', [100, 700, 120, 720], T=String('Alice'),
                 Contents=String('Hello'), Subj=String('Note'), C=Array([1, 1, 0]),
                 CA=0.333, M=String('D:20240102030405Z'),
                 CreationDate=String("D:20231231235958+01'00'"), Rotate=-90)
    popup = annot(pdf, p1, 'pop1', 'Popup', [300, 600, 480, 720], Parent=note, Open=True)
    note.Popup = popup
    annot(pdf, p1, 'ft1', 'FreeText', [100, 500, 300, 540], DA=String('/Helv 12 Tf 0 g'),
          Contents=String('Typed'))
    annot(pdf, p1, 'ft2', 'FreeText', [100, 440, 300, 480],
          DA=String('0 G /Cour 9.5 Tf 1 0 0 rg 110 Tz 2 Tc'))
    annot(pdf, p1, 'line1', 'Line', [50, 50, 200, 100], L=Array([50, 50, 200, 100]),
          LE=Array([Name.Circle, Name.OpenArrow]), C=Array([0.5]))
    annot(pdf, p1, 'line2', 'Line', [50, 110, 200, 160], L=Array([50, 110, 200, 160]),
          LE=Name.OpenArrow, C=Array([1, 0]))
    annot(pdf, p1, 'line3', 'Line', [50, 170, 200, 220], L=Array([50, 170, 200, 220]),
          LE=Array([Name.Circle, Name.Butt, Name.Slash]))
    annot(pdf, p1, 'sq1', 'Square', [300, 300, 400, 400],
          BS=Dictionary(W=20, S=Name.D, D=Array([3])), BE=Dictionary(S=Name.C, I=2),
          IC=Array([1, 0.5]), C=Array([0, 0, 0, 1]))
    annot(pdf, p1, 'sq2', 'Square', [300, 200, 400, 280], Border=Array([0, 0, 2]), CA=0.335)
    annot(pdf, p1, 'sq3', 'Square', [420, 200, 500, 280], BS=Dictionary(W=3, D=Array([])))
    annot(pdf, p1, 'circ', 'Circle', [420, 300, 500, 380], Border=Array([0, 0, 1, Array([3, 2])]))
    annot(pdf, p1, 'circ2', 'Circle', [420, 400, 500, 480], Border=Array([0, 0, 1]))
    annot(pdf, p1, 'notype', 'Text', [500, 700, 520, 720], Type=None)
    # A reply tree three levels deep, a group, a review chain of three and a
    # marked state.
    root = annot(pdf, p1, 'root', 'Text', [20, 600, 40, 620], T=String('Root'),
                 Contents=String('Question'), C=Array([0, 0, 1]))
    r1 = annot(pdf, p1, 'r1', 'Text', [0, 0, 0, 0], T=String('Bob'), Contents=String('One'))
    irt(r1, root)
    r2 = annot(pdf, p1, 'r2', 'Text', [0, 0, 0, 0], T=String('Carol'), Contents=String('Two'),
               RT=Name.R)
    irt(r2, root)
    r11 = annot(pdf, p1, 'r11', 'Text', [0, 0, 0, 0], Contents=String('One.one'))
    irt(r11, r1)
    head = annot(pdf, p1, 'head', 'Square', [20, 300, 60, 340])
    mem = annot(pdf, p1, 'mem1', 'Square', [70, 300, 110, 340])
    irt(mem, head, 'Group')
    rev = annot(pdf, p1, 'rev', 'Text', [20, 400, 40, 420])
    s1 = annot(pdf, p1, 's1', 'Text', [0, 0, 0, 0], State=String('Accepted'),
               StateModel=String('Review'), F=30)
    irt(s1, rev)
    s2 = annot(pdf, p1, 's2', 'Text', [0, 0, 0, 0], State=String('Rejected'),
               StateModel=String('Review'), F=30)
    irt(s2, s1)
    s3 = annot(pdf, p1, 's3', 'Text', [0, 0, 0, 0], State=String('Completed'),
               StateModel=String('Review'), F=30)
    irt(s3, s2)
    neither = annot(pdf, p1, 'neither', 'Text', [0, 0, 0, 0], State=String('Accepted'))
    irt(neither, rev)
    mk = annot(pdf, p1, 'mk', 'Text', [60, 400, 80, 420])
    m1 = annot(pdf, p1, 'm1', 'Text', [0, 0, 0, 0], State=String('Marked'),
               StateModel=String('Marked'), F=30)
    irt(m1, mk)
    pdf.save('markup.pdf', static_id=True)


def hostile():
    pdf = pikepdf.new()
    p1 = page(pdf)
    page(pdf)
    me = annot(pdf, p1, 'self', 'Text', [10, 10, 30, 30], Contents=String('Me'))
    irt(me, me)
    a = annot(pdf, p1, 'a', 'Text', [40, 10, 60, 30])
    b = annot(pdf, p1, 'b', 'Text', [70, 10, 90, 30])
    irt(a, b)
    irt(b, a)
    sa = annot(pdf, p1, 'sa', 'Text', [0, 0, 0, 0], State=String('Accepted'),
               StateModel=String('Review'))
    sb = annot(pdf, p1, 'sb', 'Text', [0, 0, 0, 0], State=String('Rejected'),
               StateModel=String('Review'))
    irt(sa, sb)
    irt(sb, sa)
    pdf.save('hostile.pdf', static_id=True)


def copies():
    pdf = pikepdf.new()
    p1 = page(pdf)
    page(pdf)
    ap = pikepdf.Stream(pdf, b'0 0 1 rg 0 0 200 40 re f % ftap appearance\n')
    ap.Type = Name.XObject
    ap.Subtype = Name.Form
    ap.BBox = Array([0, 0, 200, 40])
    annot(pdf, p1, 'ftap', 'FreeText', [100, 500, 300, 540], DA=String('/Helv 12 Tf 0 g'),
          Contents=String('Typed'), AP=Dictionary(N=pdf.make_indirect(ap)))
    tagged = annot(pdf, p1, 'tagged', 'Square', [300, 300, 400, 400], KelstTag=String('1'))
    reply = annot(pdf, p1, 'tr1', 'Text', [0, 0, 0, 0], Contents=String('Tagged reply'))
    irt(reply, tagged)
    pdf.save('copy.pdf', static_id=True, compress_streams=False)


markup()
hostile()
copies()
