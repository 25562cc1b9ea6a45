#!/usr/bin/python3
"""Writes the opening tests' fixtures into this folder.

Run from this folder with Debian's python3-pikepdf:
    /usr/bin/python3 make_open_fixtures.py

The encrypted variants, truncated and garbage files are made by the tests
themselves (qpdf --encrypt and plain byte cuts).
"""
import pikepdf
from pikepdf import Array, Dictionary, Name, String


def page(pdf, text, box=(0, 0, 612, 792), **extra):
    font = Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica)
    content = pdf.make_stream(b"BT /F1 24 Tf 72 700 Td (" + text.encode() + b") Tj ET")
    return pikepdf.Page(Dictionary(Type=Name.Page, MediaBox=Array(box),
                                   Resources=Dictionary(Font=Dictionary(F1=font)),
                                   Contents=content, **extra))


def document(pages, producer="Fixture Maker 1.0"):
    pdf = pikepdf.new()
    for i in range(pages):
        pdf.pages.append(page(pdf, "Page %d" % (i + 1)))
    pdf.docinfo[Name.Producer] = producer
    return pdf


def save(pdf, name):
    pdf.save(name, static_id=True)


def main():
    save(document(3), "plain.pdf")

    # Page 1: UserUnit 2 over a Letter MediaBox; page 2 rotated A4.
    pdf = pikepdf.new()
    pdf.pages.append(page(pdf, "Big", UserUnit=2))
    pdf.pages.append(page(pdf, "A4", box=(0, 0, 595, 842), Rotate=90))
    save(pdf, "userunit.pdf")

    # A page tree without pages.
    pdf = document(1)
    del pdf.pages[0]
    save(pdf, "nopages.pdf")

    # XFA forms: NeedsRendering true, false and absent.
    for name, needs in (("xfa_dynamic.pdf", True), ("xfa_static.pdf", False),
                        ("xfa_plain.pdf", None)):
        pdf = document(2)
        xdp = pdf.make_stream(b"<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"></xdp:xdp>")
        pdf.Root.AcroForm = Dictionary(Fields=Array([]), XFA=xdp)
        if needs is not None:
            pdf.Root.NeedsRendering = needs
        save(pdf, name)

    # Portfolios: another program's, and one this program already changed
    # (its Producer in lower case).
    for name, producer in (("portfolio.pdf", "Other Portfolio Maker"),
                           ("portfolio_own.pdf", "kelst reader - kelst corporation")):
        pdf = document(2, producer)
        pdf.Root.Collection = Dictionary(Type=Name.Collection, View=Name.D)
        save(pdf, name)

    # Document scripts in a name tree (keys out of insertion order), an
    # OpenAction array, and the catalog's additional actions.
    pdf = document(3)
    def js(code):
        return pdf.make_indirect(Dictionary(S=Name.JavaScript, JS=String(code)))
    pdf.Root.Names = Dictionary(JavaScript=Dictionary(Names=Array([
        String("a first"), js("first();"),
        String("b second"), js("second();"),
        String("c third"), js("third();")])))
    pdf.Root.OpenAction = Array([pdf.pages[2].obj, Name.Fit])
    pdf.Root.AA = Dictionary(
        WC=js("willClose();"), WS=js("willSave();"), DS=js("didSave();"),
        WP=js("willPrint();"), DP=js("didPrint();"))
    save(pdf, "scripts.pdf")

    # An OpenAction dictionary.
    pdf = document(2)
    pdf.Root.OpenAction = Dictionary(S=Name.JavaScript, JS=String("opened();"))
    save(pdf, "openaction.pdf")


if __name__ == "__main__":
    main()
