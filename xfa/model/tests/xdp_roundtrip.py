#!/usr/bin/python3
"""Generates XDP packages and checks xfaprobe's export and checksum on them.

Usage: xdp_roundtrip.py XFAPROBE OUTDIR [COUNT]

For each of COUNT packages (default 200, fixed seed) with config, localeSet
and connectionSet packets of varied XML, a template of nested subforms with
fields of every ui kind, captions, borders, item lists, rich-text exData
values and an acrobat instruction, and datasets with data groups and
repeated records:
  - `xfaprobe export` writes XML that libxml2 (xmllint's parser) accepts,
    and loading it again gives the same `xfaprobe tree`;
  - the untouched packets, exported alone, equal their source in libxml2's
    W3C canonical form 1.0 with comments (what `xmllint --c14n` prints);
  - the datasets exported from the unmerged load equal the source's in
    that form;
  - `xfaprobe checksum` of a PDF carrying the package as name and stream
    pairs (made with pikepdf) equals the SHA-1 (Base64) of the canonical
    token stream of the stored template and the source datasets, computed
    here independently with expat: empty elements written as start and end
    tag, attributes in document order, whitespace-only text before a start
    tag dropped.
Exits 1 after printing the first failures. libxml2 is called in this
process through lxml (a dependency of pikepdf) rather than by starting
xmllint for every file: the same parser and canonical writer, without a
thousand process starts; and the probe's commands for all packages run in
one `xfaprobe batch`, each as its own start would run it.
"""
import base64
import hashlib
import pathlib
import random
import subprocess
import sys
import xml.parsers.expat

import lxml.etree
import pikepdf

XDP = "http://ns.adobe.com/xdp/"
DATA_NS = "http://www.xfa.org/schema/xfa-data/1.0/"
WORDS = ["alpha", "beta", "gamma", "delta", "caf\u00e9", "na\u00efve", "x", "total", "line"]
UI = ["textEdit", "numericEdit", "dateTimeEdit", "checkButton", "choiceList", "button",
      "imageEdit", "passwordEdit", "signature", "barcode", "defaultUi"]


def word(rng):
    return rng.choice(WORDS)


def text(rng):
    # Single spaces only, no markup characters: the checksum reads the
    # template as stored and the datasets as exported.
    return " ".join(word(rng) for _ in range(rng.randint(1, 4)))


def config(rng):
    parts = ["<present><pdf><version>1.%d</version></pdf>" % rng.randint(4, 7)]
    if rng.random() < 0.5:
        parts.append('<script><runScripts>%s</runScripts></script>' % rng.choice(["both", "server"]))
    parts.append("<common><data><outputXSL><uri/></outputXSL></data></common></present>")
    if rng.random() < 0.5:
        parts.append('<acrobat><acrobat7><dynamicRender>%s</dynamicRender></acrobat7></acrobat>'
                     % rng.choice(["required", "forbidden"]))
    return '<config xmlns="http://www.xfa.org/schema/xci/3.0/">%s</config>' % "".join(parts)


def locale_set(rng):
    names = ["en_US", "de_DE", "fr_FR"]
    body = ""
    for name in names[: rng.randint(1, 3)]:
        body += ('<locale name="%s" desc="%s"><calendarSymbols name="gregorian"><monthNames>'
                 % (name, word(rng)))
        body += "".join("<month>%s</month>" % word(rng) for _ in range(3))
        body += "</monthNames></calendarSymbols><numberSymbols><numberSymbol name=\"decimal\">.</numberSymbol>"
        body += "</numberSymbols></locale>"
    return '<localeSet xmlns="http://www.xfa.org/schema/xfa-locale-set/2.7/">%s</localeSet>' % body


def connection_set(rng):
    return ('<connectionSet xmlns="http://www.xfa.org/schema/xfa-connection-set/2.8/">'
            '<wsdlConnection dataDescription="%s" name="%s"><operation input="in" output="out">'
            '%s</operation><soapAction>%s</soapAction></wsdlConnection></connectionSet>'
            % (word(rng), word(rng), word(rng), word(rng)))


def field(rng, name):
    ui = rng.choice(UI)
    out = '<field name="%s" w="%dmm" h="%dmm">' % (name, rng.randint(10, 90), rng.randint(5, 20))
    out += "<ui><%s/></ui>" % ui
    if rng.random() < 0.6:
        out += '<caption reserve="%din"><value><text>%s</text></value></caption>' % (
            rng.randint(1, 3), text(rng))
    if rng.random() < 0.5:
        out += '<border><edge thickness="%dpt"/><fill><color value="%d,%d,%d"/></fill></border>' % (
            rng.randint(1, 3), rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255))
    if ui == "choiceList":
        out += "<items>%s</items>" % "".join("<text>%s</text>" % word(rng) for _ in range(3))
        out += '<items save="1">%s</items>' % "".join("<text>%d</text>" % i for i in range(3))
    if rng.random() < 0.3:
        out += ('<value><exData contentType="text/html" maxLength="0"><body '
                'xmlns="http://www.w3.org/1999/xhtml"><p>%s<span>%s</span></p></body></exData>'
                '</value>' % (text(rng), word(rng)))
    elif rng.random() < 0.5:
        out += "<value><text>%s</text></value>" % text(rng)
    return out + "</field>"


def subform(rng, name, depth, data):
    out = '<subform name="%s" layout="%s">' % (name, rng.choice(["tb", "position", "lr-tb"]))
    group = []
    for i in range(rng.randint(1, 4)):
        fname = "f%d" % i
        out += field(rng, fname)
        group.append("<%s>%s</%s>" % (fname, text(rng), fname))
    if depth < 3 and rng.random() < 0.7:
        child = "s%d" % depth
        child_data = []
        out += subform(rng, child, depth + 1, child_data)
        for _ in range(rng.randint(1, 3)):
            group.append("<%s>%s</%s>" % (child, "".join(child_data), child))
    if rng.random() < 0.3:
        out += '<draw name="d"><value><text>%s</text></value></draw>' % text(rng)
    data.extend(group)
    return out + "</subform>"


def package(rng):
    data = []
    template = ('<template xmlns="http://www.xfa.org/schema/xfa-template/2.8/">'
                "<?acrobat JavaScript strictScoping?>" + subform(rng, "form1", 0, data) +
                "</template>")
    datasets = ('<xfa:datasets xmlns:xfa="%s"><xfa:data><form1>%s</form1></xfa:data>'
                "</xfa:datasets>" % (DATA_NS, "".join(data)))
    packets = {"config": config(rng), "template": template, "datasets": datasets}
    if rng.random() < 0.7:
        packets["localeSet"] = locale_set(rng)
    if rng.random() < 0.5:
        packets["connectionSet"] = connection_set(rng)
    order = ["config", "template", "localeSet", "connectionSet", "datasets"]
    sep = "\n" if rng.random() < 0.5 else ""
    body = sep.join(packets[name] for name in order if name in packets)
    whole = '<?xml version="1.0" encoding="UTF-8"?>\n<xdp:xdp xmlns:xdp="%s">%s%s%s</xdp:xdp>' % (
        XDP, sep, body, sep)
    return whole, packets


def canonical(markup):
    """The canonical token text of a packet, as the checksum hashes it."""
    out = []
    pending = []
    parser = xml.parsers.expat.ParserCreate()
    parser.ordered_attributes = True
    state = {"empty_candidate": None}

    def flush(rule):
        text = "".join(pending)
        pending.clear()
        if rule and all(ord(c) <= 32 for c in text):
            return
        out.append(text)

    def start(name, attrs):
        flush(True)
        tag = "<" + name
        for i in range(0, len(attrs), 2):
            tag += ' %s="%s"' % (attrs[i], attrs[i + 1])
        pending.append(tag + ">")
        flush(False)

    def end(name):
        pending.append("</%s>" % name)
        flush(False)

    def chars(data):
        pending.append(data)

    def pi(target, data):
        flush(True)
        pending.append("<?%s %s?>" % (target, data))
        flush(False)

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = chars
    parser.ProcessingInstructionHandler = pi
    parser.Parse(markup, True)
    return "".join(out)


def write_pdf(path, packets):
    pdf = pikepdf.new()
    pdf.add_blank_page()
    array = pikepdf.Array()
    items = [("preamble", '<xdp:xdp xmlns:xdp="%s">' % XDP)]
    items += [(name, text) for name, text in packets.items()]
    items.append(("postamble", "</xdp:xdp>"))
    for name, text in items:
        array.append(pikepdf.String(name))
        array.append(pdf.make_indirect(pikepdf.Stream(pdf, text.encode("utf-8"))))
    pdf.Root.AcroForm = pdf.make_indirect(pikepdf.Dictionary(Fields=pikepdf.Array(), XFA=array))
    pdf.save(path, compress_streams=True)


def batch(probe, commands):
    """Runs the commands (lists of words) through one `xfaprobe batch`: per
    command its exit status and standard output, as its own run gives them
    (-1 and nothing for those the run did not reach)."""
    lines = "".join("\t".join(words) + "\n" for words in commands)
    out = subprocess.run([probe, "batch"], input=lines.encode("utf-8"),
                         capture_output=True).stdout
    results = []
    chunk = b""
    for line in out.split(b"\n")[:-1]:
        marker = b"batch %d: " % len(results)
        if line.startswith(marker):
            results.append((int(line[len(marker):]), chunk))
            chunk = b""
        else:
            chunk += line + b"\n"
    return results + [(-1, b"")] * (len(commands) - len(results))


def well_formed(path):
    try:
        lxml.etree.parse(str(path))
    except lxml.etree.XMLSyntaxError:
        return False
    return True


def c14n(path):
    """The file in W3C canonical XML 1.0 with comments, as `xmllint --c14n`
    writes it (libxml2's xmlC14NDocDumpMemory); empty, as xmllint's output,
    when it does not parse."""
    try:
        return lxml.etree.tostring(lxml.etree.parse(str(path)), method="c14n",
                                   exclusive=False, with_comments=True)
    except lxml.etree.XMLSyntaxError:
        return b""


def main():
    probe, outdir = sys.argv[1], pathlib.Path(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    rng = random.Random(20261217)
    # The files and the probe's commands for every package first, then one
    # probe run for all of them (in this order: an export before the tree
    # of what it wrote), then the checks package by package.
    cases = []
    commands = []
    for n in range(count):
        whole, packets = package(rng)
        src = outdir / ("p%d.xdp" % n)
        src.write_text(whole, encoding="utf-8")
        out = outdir / ("p%d.out.xml" % n)
        case = {"src": src, "out": out, "first": len(commands), "packets": []}
        commands.append(["export", str(src), str(out)])
        commands.append(["tree", str(src)])
        commands.append(["tree", str(out)])
        for name in ["config", "localeSet", "connectionSet", "datasets"]:
            if name not in packets:
                continue
            original = outdir / ("p%d.%s.src.xml" % (n, name))
            original.write_text(packets[name], encoding="utf-8")
            exported = outdir / ("p%d.%s.xml" % (n, name))
            case["packets"].append((name, original, exported))
            commands.append(["export", "--packet", name, str(src), str(exported)])
        digest = hashlib.sha1((canonical(packets["template"]) +
                               canonical(packets["datasets"])).encode("utf-8")).digest()
        case["expected"] = base64.b64encode(digest).decode("ascii") + "\n"
        pdf = outdir / ("p%d.pdf" % n)
        write_pdf(pdf, packets)
        commands.append(["checksum", str(pdf)])
        cases.append(case)
    results = batch(probe, commands)
    failures = []
    for case in cases:
        src, out = case["src"], case["out"]
        step = iter(results[case["first"]:])
        if next(step)[0] != 0:
            failures.append("%s: export failed" % src)
            continue
        if not well_formed(out):
            failures.append("%s: libxml2 refuses the export" % src)
        tree_in = next(step)[1]
        tree_out = next(step)[1]
        if not tree_in or tree_in != tree_out:
            failures.append("%s: the export loads into another tree" % src)
        for name, original, exported in case["packets"]:
            if next(step)[0] != 0:
                failures.append("%s: export of %s failed" % (src, name))
            elif c14n(original) != c14n(exported):
                failures.append("%s: %s differs from its source" % (src, name))
        got = next(step)[1].decode("ascii", "replace")
        if got != case["expected"]:
            failures.append("%s: checksum %s, expected %s" % (src, got.strip(),
                                                              case["expected"].strip()))
        if len(failures) > 10:
            break
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
