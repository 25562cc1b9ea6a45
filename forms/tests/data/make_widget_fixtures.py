"""Makes the widget tests' fixtures (run from this folder)."""
import pikepdf
from pikepdf import Array, Dictionary, Name, Stream, String


def ap_stream(pdf, text=b"0 g 0 0 10 10 re f"):
    return pdf.make_indirect(Stream(pdf, text, Type=Name.XObject, Subtype=Name.Form,
                                    BBox=Array([0, 0, 100, 20])))


def widgets():
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(400, 400))
    page = pdf.pages[0]
    annots = []
    fields = []

    def widget(**entries):
        d = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, P=page.obj,
                                         **entries))
        annots.append(d)
        return d

    text = widget(FT=Name.Tx, T=String("name"), TU=String("Your name"), V=String("abc"),
                  Rect=Array([10, 10, 110, 30]), DA=String("/Helv 12 Tf 0 0 1 rg"),
                  MK=Dictionary(BG=Array([1, 1, 0])), Q=1,
                  AP=Dictionary(N=ap_stream(pdf)))
    fields.append(text)
    button = widget(FT=Name.Btn, T=String("btn"), Ff=65536, Rect=Array([10, 40, 110, 60]),
                    MK=Dictionary(CA=String("Press")), AP=Dictionary(N=ap_stream(pdf)))
    fields.append(button)
    check = widget(FT=Name.Btn, T=String("chk"), V=Name.Yes, AS=Name.Yes,
                   Rect=Array([10, 70, 30, 90]), MK=Dictionary(CA=String("4")),
                   AP=Dictionary(N=Dictionary(Yes=ap_stream(pdf), Off=ap_stream(pdf))))
    fields.append(check)
    # Its state names a missing appearance.
    broken = widget(FT=Name.Btn, T=String("broken"), V=Name.Maybe, AS=Name.Maybe,
                    Rect=Array([40, 70, 60, 90]),
                    AP=Dictionary(N=Dictionary(Yes=ap_stream(pdf), Off=ap_stream(pdf))))
    fields.append(broken)
    signature = widget(FT=Name.Sig, T=String("sig"), Rect=Array([200, 10, 300, 40]))
    fields.append(signature)
    combo = widget(FT=Name.Ch, T=String("combo"), Ff=131072, Rect=Array([200, 50, 300, 70]),
                   Opt=Array([String("a"), String("b"), String("c")]), V=String("a"),
                   DA=String("/Helv 0 Tf 0 g"))
    fields.append(combo)
    listbox = widget(FT=Name.Ch, T=String("list"), Ff=2097152, Rect=Array([200, 130, 300, 190]),
                     Opt=Array([String("a"), String("b"), String("c")]),
                     DA=String("/Helv 0 Tf 0 g"))
    fields.append(listbox)
    # Two radio buttons whose "On" states share one stream.
    shared_on = ap_stream(pdf)
    radio = pdf.make_indirect(Dictionary(FT=Name.Btn, T=String("radio"), Ff=49152,
                                         V=Name.r1))
    kids = []
    for i, nm in enumerate(["r1", "r2"]):
        kid = widget(Parent=radio, NM=String("xfa_" + nm), AS=Name.Off,
                     Rect=Array([200 + 30 * i, 100, 220 + 30 * i, 120]),
                     AP=Dictionary(N=Dictionary(**{nm: shared_on, "Off": ap_stream(pdf)})))
        kids.append(kid)
    radio.Kids = Array(kids)
    fields.append(radio)
    # A widget without "FT" and "P" below a field that is not in "Fields":
    # it is found through its grandparent.
    grand = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("outer"), V=String("deep")))
    middle = pdf.make_indirect(Dictionary(Parent=grand, T=String("inner")))
    leaf = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, Parent=middle,
                                        Rect=Array([10, 200, 110, 220])))
    middle.Kids = Array([leaf])
    grand.Kids = Array([middle])
    annots.append(leaf)
    page.Annots = Array(annots)
    pdf.Root.AcroForm = Dictionary(Fields=Array(fields), DA=String("/Helv 0 Tf 0 g"),
                                   DR=Dictionary(Font=Dictionary(Helv=pdf.make_indirect(
                                       Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                                  BaseFont=Name.Helvetica)))))
    pdf.save("widgets.pdf", compress_streams=False, static_id=True)


def loops():
    """Appearance dictionaries that refer back to themselves."""
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(200, 200))
    page = pdf.pages[0]
    stream = ap_stream(pdf)
    # "N" is a state dictionary holding a reference back to "AP".
    ap1 = pdf.make_indirect(Dictionary())
    states = pdf.make_indirect(Dictionary(On=stream, Back=ap1))
    ap1.N = states
    states.Self = states
    w1 = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Btn,
                                      T=String("back"), AS=Name.On, P=page.obj,
                                      Rect=Array([10, 10, 30, 30]), AP=ap1))
    # "AP" whose "N" is "AP" itself.
    ap2 = pdf.make_indirect(Dictionary())
    ap2.N = ap2
    ap2.D = ap2
    w2 = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx,
                                      T=String("self"), P=page.obj,
                                      Rect=Array([10, 40, 110, 60]), AP=ap2))
    page.Annots = Array([w1, w2])
    pdf.Root.AcroForm = Dictionary(Fields=Array([w1, w2]))
    pdf.save("appearance_loops.pdf", compress_streams=False, static_id=True)


widgets()
loops()
