#!/usr/bin/python3
"""A dynamic XFA form in a PDF, written with pikepdf, whose JavaScript
initialize script checks the value, connection, source, signature, draw and
comb classes and writes "ok" into the result field of each check that holds.

  xfa_binding_forms.py attributes XDP ROWS OUT.pdf
      the packets of XDP with a result field r_attrs (0,0, 200 x 30
      points) first in the root subform, whose JavaScript initialize
      script reads, writes and reads again every row of ROWS (CLASS
      PROPERTY PATH BEFORE WRITTEN READ); r_attrs holds "ok" when every
      property read its BEFORE and then its READ text on an element of
      its class.

  xfa_binding_forms.py make OUT.pdf
      one dynamic page; the result fields (200 x 30 points) are, in order,
      RESULTS below: the first seven at x 72, the others at x 320, from
      y 150 in steps of 50. The button "go" (320,50, 100 x 30) has a
      JavaScript click script that checks the draws, the image's content
      and attribute defaults once the form is laid out and writes "ok"
      into CLICK_RESULTS: r_draw (72,500), r_line (320,500), r_imgdef
      (72,550), r_defaults (320,550). The package holds connectionSet and
      sourceSet packets beside the template.
"""
import json
import sys
from xml.sax.saxutils import escape

import pikepdf

RESULTS = [
    "r_sign", "r_records", "r_execute", "r_manifest", "r_evaluate", "r_fill", "r_meta",
    "r_bool", "r_decimal", "r_integer", "r_content", "r_comb", "r_image", "r_timeout",
]

# Inside a function: a top-level "var" would be a member of the global
# object, which names the form's nodes (a "var src" would be the field).
CLICK_RESULTS = ["r_draw", "r_line", "r_imgdef", "r_defaults"]

CLICK_SCRIPT = r"""
(function() {
function ok(name, holds) { form1[name].rawValue = holds ? "ok" : ""; }
function fails(f) { try { f(); } catch (e) { return true; } return false; }

var d = form1.TextDraw;
d.rawValue = "Hello";
ok("r_draw", d.rawValue == "Hello" && d["{default}"] == "Hello" && d.value.text.value == "Before");

var line = form1.Line1;
line.rawValue = "x";
// Unset, so no value at all: a loose comparison with null holds.
ok("r_line", line.rawValue == null && line.value.line.className == "line");

var image = form1.Image1.value.image;
ok("r_imgdef", image["{default}"] == "iVBORw0KGgo=" &&
   fails(function() { image["{default}"] = "x"; }) && image["{default}"] == "iVBORw0KGgo=");

var query = xfa.sourceSet.src.resolveNode("#command").query;
ok("r_defaults", image.aspect == "fit" && image.transferEncoding == "base64" &&
   d.ui.textEdit.hScrollPolicy == "auto" && d.presence == "visible" &&
   query.commandType == "table" && query.recordSet.eofAction == "moveLast");
})();
"""

SCRIPT = r"""
(function() {
function ok(name, holds) { form1[name].rawValue = holds ? "ok" : ""; }
function none(v) { return v === undefined || v === null; }
function fails(f) { try { f(); } catch (e) { return true; } return false; }

var sig = xfa.signature;
ok("r_sign", none(sig.sign(1, 2, 3, 4, 5, 6, 7)) && none(sig.verify(1, 2, 3, 4)) &&
   none(sig.clear(1, 2)) && none(sig.enumerate()) && sig.className == "SignaturePseudoModel");

var src = xfa.sourceSet.src;
var names = ["addNew", "cancel", "cancelBatch", "close", "delete", "first", "hasDataChanged",
             "isBOF", "isEOF", "last", "next", "open", "previous", "requery", "resync",
             "update", "updateBatch"];
var all = true;
for (var i = 0; i < names.length; i++) {
  if (fails(function() { src[names[i]](); }) || fails(function() { src[names[i]](1, "x"); }))
    all = false;
}
ok("r_records", all);

var ws = xfa.connectionSet.ws;
ok("r_execute", !fails(function() { ws.execute(1); }) && ws.soapAction.value == "act");

var m = xfa.resolveNode("form1.src.#event[1].signData.manifest");
var l = m.evaluate();
ok("r_manifest", l.length == 2 && l.item(0).name == "src" && l.item(1).name == "sf");

var message = "";
try { m.evaluate(1); } catch (e) { message = String(e); }
ok("r_evaluate", message.indexOf("evaluate") >= 0);

ok("r_fill", fails(function() { return form1.sf.ui.signature.fillColor; }) &&
   fails(function() { form1.sf.ui.signature.fillColor = "1,2,3"; }));

var desc = form1.src.desc;
var good = [1, "", "+", "-", "-12"];
var bad = ["1a", "1.5", true, null];
var meta = true;
for (var j = 0; j < good.length; j++)
  if (fails(function() { desc.metadata(good[j]); })) meta = false;
for (var k = 0; k < bad.length; k++)
  if (!fails(function() { desc.metadata(bad[k]); })) meta = false;
ok("r_meta", meta && fails(function() { desc.metadata(1, 2); }));

var v = form1.variables;
var b0 = v.b0.value, b00 = v.b00.value;
v.bw.value = 0.5;
ok("r_bool", b0 === false && b00 === true && v.bw.value === false);

// "value" is the stored text, "{default}" the amount.
var d0 = v.d2["{default}"];
v.dw["{default}"] = 2;
ok("r_decimal", d0 === 1.9990000949474052 && v.d2.value == "2" && v.dw.value == "1.999000");

var i0 = v.i1.value;
v.iw.value = 2147483648;
ok("r_integer", i0 === 12 && v.iw.value === -2147483648);

v.t1.value = undefined;
var emptied = v.t1.value;
v.t2.value = form1;
ok("r_content", emptied === "" && v.t2.value != "");

var comb = form1.c5.ui.textEdit.comb;
var cells = comb.numberOfCells;
comb.numberOfCells = 3;
ok("r_comb", typeof cells == "number" && cells === 5 && comb.numberOfCells === 3);

var image = form1.Image1.value.image;
ok("r_image", image.value === "" && fails(function() { image.value = 1; }) &&
   image.value === "");

ok("r_timeout", src.connect.timeout == "15" && src.resolveNode("#command").timeout == "30");
})();
"""


def template():
    def field(name, x, y, extra="", ui="<textEdit/>"):
        return ('<field name="%s" x="%dpt" y="%dpt" w="200pt" h="30pt"><ui>%s</ui>'
                "%s</field>") % (name, x, y, ui, extra)

    event = ('<event activity="initialize"><script contentType="application/x-javascript">'
             + escape(SCRIPT) + "</script></event>")
    signing = ('<event activity="mouseUp"><signData operation="sign" target="sf">'
               '<manifest action="include"><ref>$form.form1.src</ref><ref>$form.form1.sf</ref>'
               "</manifest></signData></event>")
    results = "".join(
        field(name, 72 if i < 7 else 320, 150 + 50 * (i % 7)) for i, name in enumerate(RESULTS))
    click = ('<event activity="click"><script contentType="application/x-javascript">'
             + escape(CLICK_SCRIPT) + "</script></event>")
    click_results = "".join(
        field(name, 72 if i % 2 == 0 else 320, 500 + 50 * (i // 2))
        for i, name in enumerate(CLICK_RESULTS))
    variables = (
        "<variables>"
        '<boolean name="b0">0</boolean><boolean name="b00">00</boolean>'
        '<boolean name="bw">1</boolean>'
        '<decimal name="d2">2</decimal><decimal name="dw">0</decimal>'
        '<integer name="i1">12.9</integer><integer name="iw">0</integer>'
        '<text name="t1">abc</text><text name="t2">abc</text>'
        "</variables>"
    )
    return (
        '<template xmlns="http://www.xfa.org/schema/xfa-template/3.3/">'
        '<subform name="form1" layout="position" w="612pt" h="792pt"><pageSet>'
        '<pageArea name="P"><contentArea x="0pt" y="0pt" w="612pt" h="792pt"/>'
        '<medium stock="letter" short="612pt" long="792pt"/></pageArea></pageSet>'
        + variables
        + field("src", 72, 100, '<desc><text name="note">A note</text></desc>' + event + signing)
        + field("sf", 320, 100, "", "<signature/>")
        + field("c5", 72, 50, "", '<textEdit><comb numberOfCells="5"/></textEdit>')
        + '<draw name="Image1" x="320pt" y="700pt" w="20pt" h="20pt"><value>'
        '<image contentType="image/png">iVBORw0KGgo=</image></value></draw>'
        + '<draw name="TextDraw" x="72pt" y="700pt" w="100pt" h="30pt"><ui><textEdit/></ui>'
        "<value><text>Before</text></value></draw>"
        + '<draw name="Line1" x="72pt" y="750pt" w="100pt" h="10pt"><value><line/></value></draw>'
        + field("go", 320, 50, click, "<button/>").replace('w="200pt"', 'w="100pt"')
        + results + click_results + "</subform></template>"
    )


CONNECTIONS = (
    '<connectionSet xmlns="http://www.xfa.org/schema/xfa-connection-set/2.8/">'
    '<wsdlConnection name="ws"><wsdlAddress>http://example.invalid/?wsdl</wsdlAddress>'
    "<soapAction>act</soapAction><soapAddress>http://example.invalid/soap</soapAddress>"
    '<operation input="in" output="out">op</operation></wsdlConnection>'
    "</connectionSet>"
)

SOURCES = (
    '<sourceSet xmlns="http://www.xfa.org/schema/xfa-source-set/2.8/">'
    '<source name="src"><connect connection="ws"/><command><query commandType="table">'
    '<select>SELECT 1</select><recordSet max="10"/></query></command></source>'
    "</sourceSet>"
)


ATTRIBUTE_SCRIPT = r"""
(function() {
var rows = %s;
var failed = [];
var saved = [];
for (var i = 0; i < rows.length; i++) {
  try {
    saved[i] = String(xfa.resolveNode(rows[i][0])[rows[i][1]]);
    if (saved[i] != rows[i][5]) failed.push(rows[i][0] + "." + rows[i][1]);
    xfa.resolveNode(rows[i][0])[rows[i][1]] = rows[i][2];
  }
  catch (e) { failed.push(rows[i][0] + "." + rows[i][1]); }
}
for (var j = 0; j < rows.length; j++) {
  var node = xfa.resolveNode(rows[j][0]);
  if (!node || node.className != rows[j][4] || String(node[rows[j][1]]) != rows[j][3])
    failed.push(rows[j][0] + "." + rows[j][1]);
}
// The page the form is laid out on keeps its template's size and place.
for (var k = rows.length - 1; k >= 0; k--) {
  if (rows[k][0].indexOf("$template.") == 0 && k in saved) xfa.resolveNode(rows[k][0])[rows[k][1]] = saved[k];
}
form1.r_attrs.rawValue = failed.length == 0 ? "ok" : "";
})();
"""


def attributes(xdp, rows_path, out):
    text = open(xdp, encoding="utf-8").read()

    def packet(tag):
        start = text.index("<" + tag + " ")
        end = text.index("</" + tag + ">") + len(tag) + 3
        return text[start:end]

    rows = []
    for line in open(rows_path, encoding="utf-8"):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        element = words[0][7].lower() + words[0][8:]
        # The form's page areas are made when the form is laid out, after
        # its initialize scripts: those rows go to the template's.
        path = words[2].replace("$form.form1.pageSet.", "$template.form1.pageSet.")
        before = "" if words[3] == '""' else words[3]
        rows.append([path, words[1], words[4], words[5], element, before])
    result = ('<field name="r_attrs" w="200pt" h="30pt"><ui><textEdit/></ui>'
              '<event activity="initialize"><script contentType="application/x-javascript">'
              + escape(ATTRIBUTE_SCRIPT % json.dumps(rows)) + "</script></event></field>")
    template = packet("template").replace("</pageSet>", "</pageSet>" + result, 1)
    write_pdf(out, template, packet("connectionSet"), packet("sourceSet"))


def make(out):
    write_pdf(out, template(), CONNECTIONS, SOURCES)


def write_pdf(out, template_text, connections, sources):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(612, 792))
    config = (
        b'<config xmlns="http://www.xfa.org/schema/xci/3.0/"><acrobat><acrobat7>'
        b"<dynamicRender>required</dynamicRender></acrobat7></acrobat></config>"
    )
    packets = pikepdf.Array(
        [
            pikepdf.String("preamble"),
            pdf.make_stream(b'<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">'),
            pikepdf.String("config"),
            pdf.make_stream(config),
            pikepdf.String("template"),
            pdf.make_stream(template_text.encode()),
            pikepdf.String("connectionSet"),
            pdf.make_stream(connections.encode()),
            pikepdf.String("sourceSet"),
            pdf.make_stream(sources.encode()),
            pikepdf.String("postamble"),
            pdf.make_stream(b"</xdp:xdp>"),
        ]
    )
    pdf.Root.AcroForm = pikepdf.Dictionary(Fields=pikepdf.Array(), XFA=packets)
    pdf.Root.NeedsRendering = True
    pdf.save(out)


def main(argv):
    if len(argv) == 3 and argv[1] == "make":
        make(argv[2])
        return 0
    if len(argv) == 5 and argv[1] == "attributes":
        attributes(argv[2], argv[3], argv[4])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
