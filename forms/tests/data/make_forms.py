#!/usr/bin/python3
"""Writes the forms tests' fixtures (run from this folder with Debian's
python3-pikepdf): small one- and two-page forms whose fields carry
keystroke (K), validate (V), calculate (C) and format (F) JavaScript actions
and a calculation order (CO).

scripts.pdf: scripts named after their field and trigger ("K:a", "C:b"),
  which the tests' recording runtime acts out.
engine.pdf: the same layout with real scripts for the script engine.
noacroform.pdf: a page with a field widget and a catalog without AcroForm.
"""
import pikepdf
from pikepdf import Array, Dictionary, Name, String


def js(pdf, text):
    return pdf.make_indirect(Dictionary(S=Name.JavaScript, JS=String(text)))


class FormBuilder:
    def __init__(self, pages=1):
        self.pdf = pikepdf.new()
        for _ in range(pages):
            self.pdf.add_blank_page(page_size=(300, 400))
        self.fields = Array()
        self.y = 360

    def page(self, index):
        return self.pdf.pages[index].obj

    def field(self, name, ft, value=None, aa=None, ff=0, opt=None, page=0,
              with_p=True, extra=None):
        d = Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name(ft),
                       T=String(name), Rect=Array([10, self.y, 150, self.y + 20]),
                       DA=String("/Helv 10 Tf 0 g"), F=4)
        self.y -= 24
        if value is not None:
            d.V = String(value) if ft != "/Btn" else Name("/" + value)
        if ff:
            d.Ff = ff
        if opt is not None:
            d.Opt = Array([Array([String(v), String(l)]) if l else String(v)
                           for v, l in opt])
        if aa:
            d.AA = Dictionary({"/" + k: js(self.pdf, t) for k, t in aa.items()})
        if extra:
            for k, v in extra.items():
                d[k] = v
        page_obj = self.page(page)
        if with_p:
            d.P = page_obj
        ref = self.pdf.make_indirect(d)
        if "/Annots" not in page_obj:
            page_obj.Annots = Array()
        page_obj.Annots.append(ref)
        self.fields.append(ref)
        return ref

    def save(self, path, co=None):
        acro = Dictionary(Fields=self.fields, DA=String("/Helv 0 Tf 0 g"),
                          DR=Dictionary(Font=Dictionary(Helv=self.pdf.make_indirect(
                              Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                         BaseFont=Name.Helvetica,
                                         Encoding=Name.WinAnsiEncoding)))))
        if co is not None:
            acro.CO = Array(co)
        self.pdf.Root.AcroForm = acro
        self.pdf.save(path, static_id=True)


def scripts_pdf():
    b = FormBuilder(pages=2)
    b.field("a", "/Tx", "1", aa={"K": "K:a", "V": "V:a", "F": "F:a"})
    c1 = b.field("c1", "/Tx", "0", aa={"K": "K:c1", "V": "V:c1", "C": "C:c1", "F": "F:c1"})
    c2 = b.field("c2", "/Tx", "0", aa={"C": "C:c2"})
    c3 = b.field("c3", "/Tx", "0", aa={"C": "C:c3"})
    # A combo box with labels, a list box and a check box, each scripted.
    combo = b.field("combo", "/Ch", "x", ff=1 << 17, opt=[("x", "Ex"), ("y", "Why")],
                    aa={"K": "K:combo", "V": "V:combo", "C": "C:combo", "F": "F:combo"},
                    extra={"/I": Array([0])})
    # Listed in "CO" with a calculate script, but only text fields and
    # combo boxes are calculated.
    lst = b.field("list", "/Ch", "p", opt=[("p", ""), ("q", "")],
                  aa={"K": "K:list", "V": "V:list", "C": "C:list", "F": "F:list"},
                  extra={"/I": Array([0])})
    b.field("check", "/Btn", "Off", extra={"/AS": Name.Off, "/AP": Dictionary(
        N=Dictionary(Yes=b.pdf.make_stream(b"0 g"), Off=b.pdf.make_stream(b"")))})
    # Ten fields a reset changes.
    for i in range(10):
        b.field("r%d" % i, "/Tx", "set", extra={"/DV": String("d")})
    # A widget without "P" on the second page, found by scanning.
    b.field("noP", "/Tx", "n", page=1, with_p=False)
    # One on the second page whose "P" names the first.
    b.field("wrongP", "/Tx", "w", page=1, with_p=False, extra={"/P": b.page(0)})
    b.save("scripts.pdf", co=[c3, c1, lst, c2, combo])


def engine_pdf():
    b = FormBuilder()
    b.field("t", "/Tx", "start", aa={
        "K": "if (event.willCommit && /\\d/.test(event.value)) event.rc = false;",
        "V": "event.value = event.value.toUpperCase();",
        "F": 'event.value = "#" + event.value;'})
    total = b.field("total", "/Tx", "0", aa={"C": "event.value = 42;"})
    b.save("engine.pdf", co=[total])


def no_acroform_pdf():
    b = FormBuilder()
    b.field("lone", "/Tx", "v")
    b.pdf.save("noacroform.pdf", static_id=True)


if __name__ == "__main__":
    scripts_pdf()
    engine_pdf()
    no_acroform_pdf()
