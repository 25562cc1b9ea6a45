#!/usr/bin/python3
"""Writes one XDP package and PDFs carrying it in every XFA entry shape.

Usage: make_xfa_pdfs.py OUTDIR

OUTDIR receives form.xdp and
  array.pdf        name/stream pairs with preamble and postamble
  array-flate.pdf  the same with compressed streams
  stream.pdf       the whole package as one stream
  stream-flate.pdf the same, compressed
  five.pdf         name, stream, name, stream, name (two halves)
  three.pdf        stream, name, stream (no packet at position 1)
  dynamic.pdf      a package whose config asks for dynamic rendering, with
                   a locale set of its own
  fields.pdf       a form with data for each kind of value, a password, an
                   exclusion group and repeated rows
"""
import pathlib
import sys

import pikepdf

XDP_OPEN = '<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">'
PACKETS = [
    ("config", '<config xmlns="http://www.xfa.org/schema/xci/3.0/"><present><pdf>'
               '<version>1.7</version></pdf></present></config>'),
    ("template", '<template xmlns="http://www.xfa.org/schema/xfa-template/2.8/">'
                 '<?acrobat JavaScript strictScoping?>'
                 '<subform name="form1" layout="tb"><pageSet><pageArea name="p1">'
                 '<contentArea w="8in" h="10in"/></pageArea></pageSet>'
                 '<field name="a"><ui><textEdit/></ui><value><text>caf\u00e9 &amp; tea</text>'
                 '</value></field><draw name="d"><value><exData contentType="text/html">'
                 '<body xmlns="http://www.w3.org/1999/xhtml"><p>rich <b>text</b></p></body>'
                 '</exData></value></draw></subform></template>'),
    ("datasets", '<xfa:datasets xmlns:xfa="http://www.xfa.org/schema/xfa-data/1.0/">'
                 '<xfa:data><form1><a>1</a></form1></xfa:data></xfa:datasets>'),
]
XDP_CLOSE = "</xdp:xdp>"
FIELDS = [
    ("template", '<template xmlns="http://www.xfa.org/schema/xfa-template/2.8/">'
                 '<subform name="form1" layout="tb"><pageSet><pageArea name="p1">'
                 '<contentArea w="8in" h="10in"/><medium stock="letter" short="8.5in" '
                 'long="11in"/></pageArea></pageSet>'
                 '<field name="name" w="2in" h="0.5in"><ui><textEdit/></ui></field>'
                 '<field name="amount" w="2in" h="0.5in"><ui><numericEdit/></ui>'
                 '<value><decimal fracDigits="2"/></value></field>'
                 '<field name="pin" w="2in" h="0.5in"><ui><passwordEdit/></ui></field>'
                 '<exclGroup name="choice"><field name="yes" w="1in" h="0.5in">'
                 '<ui><checkButton shape="round"/></ui><items><text>y</text></items></field>'
                 '<field name="no" w="1in" h="0.5in"><ui><checkButton shape="round"/></ui>'
                 '<items><text>n</text></items></field></exclGroup>'
                 '<subform name="row" w="4in" h="0.5in"><occur min="0" max="-1"/>'
                 '<field name="v" w="2in" h="0.5in"><ui><textEdit/></ui></field></subform>'
                 '</subform></template>'),
    ("datasets", '<xfa:datasets xmlns:xfa="http://www.xfa.org/schema/xfa-data/1.0/">'
                 '<xfa:data><form1><name>Ann</name><amount>12.5</amount><pin>s3cret</pin>'
                 '<choice>n</choice><row><v>first</v></row><row><v>second</v></row>'
                 '</form1></xfa:data></xfa:datasets>'),
]
DYNAMIC = [
    ("config", '<config xmlns="http://www.xfa.org/schema/xci/3.0/"><acrobat><acrobat7>'
               '<dynamicRender>required</dynamicRender></acrobat7></acrobat></config>'),
    PACKETS[1],
    ("localeSet", '<localeSet xmlns="http://www.xfa.org/schema/xfa-locale-set/2.7/">'
                  '<locale name="de_CH" desc="Deutsch (Schweiz)"/>'
                  '<locale name="fr_CH" desc="Fran\u00e7ais (Suisse)"/></localeSet>'),
]


def pdf_with(entry_maker, path, compress):
    pdf = pikepdf.new()
    pdf.add_blank_page()
    entry = entry_maker(pdf)
    pdf.Root.AcroForm = pdf.make_indirect(pikepdf.Dictionary(Fields=pikepdf.Array(), XFA=entry))
    pdf.save(path, compress_streams=compress)


def stream(pdf, text):
    return pdf.make_indirect(pikepdf.Stream(pdf, text.encode("utf-8")))


def pairs(pdf):
    items = [("preamble", XDP_OPEN)] + PACKETS + [("postamble", XDP_CLOSE)]
    array = pikepdf.Array()
    for name, text in items:
        array.append(pikepdf.String(name))
        array.append(stream(pdf, text))
    return array


def main():
    out = pathlib.Path(sys.argv[1])
    whole = XDP_OPEN + "".join(text for _, text in PACKETS) + XDP_CLOSE
    (out / "form.xdp").write_text(whole, encoding="utf-8")
    pdf_with(pairs, out / "array.pdf", False)
    pdf_with(pairs, out / "array-flate.pdf", True)
    pdf_with(lambda pdf: stream(pdf, whole), out / "stream.pdf", False)
    pdf_with(lambda pdf: stream(pdf, whole), out / "stream-flate.pdf", True)
    half = len(whole) // 2
    pdf_with(lambda pdf: pikepdf.Array([pikepdf.String("a"), stream(pdf, whole[:half]),
                                        pikepdf.String("b"), stream(pdf, whole[half:]),
                                        pikepdf.String("c")]), out / "five.pdf", False)
    pdf_with(lambda pdf: pikepdf.Array([stream(pdf, whole[:half]), pikepdf.String("b"),
                                        stream(pdf, whole[half:])]), out / "three.pdf", False)
    dynamic = XDP_OPEN + "".join(text for _, text in DYNAMIC) + XDP_CLOSE
    pdf_with(lambda pdf: stream(pdf, dynamic), out / "dynamic.pdf", True)
    fields = XDP_OPEN + "".join(text for _, text in FIELDS) + XDP_CLOSE
    pdf_with(lambda pdf: stream(pdf, fields), out / "fields.pdf", True)


if __name__ == "__main__":
    main()
