#!/usr/bin/python3
"""Generates well-formed XML documents for the XML tests and reports what
Python's expat reads from them.

    xml_reference.py OUTDIR COUNT

Writes OUTDIR/doc-N.xml (UTF-8) for N below COUNT and, on standard output,
for each document a line "#N" followed by its events, one per line:
S:name (element start), A:name=value (attributes in order), E:name (element
end), T:text (joined character data inside elements), C:text (CDATA
content), P:target data (instructions), with "\\n" for line feeds and "\\\\"
for backslashes. The documents hold attributes, character and entity
references, CDATA with quotes, brackets and "<", instructions with
pseudo-attributes, whitespace and characters beyond the BMP; no comments
and no DTD.
"""
import os
import random
import sys
import xml.parsers.expat

NAMES = ["a", "b", "item", "x:y", "field", "_n", "data-1", "\u00e9l\u00e9ment", "\u4e2d"]
TEXTS = ["hello", " ", "\n  ", "a<b", "x & y", "'q'", "\"d\"", "]]", "\u00e9\u4e2d",
         "\U0001F600", "\U00020000", ">", "tab\there"]


def escape_text(t, rng):
    out = []
    for c in t:
        if c == "&":
            out.append("&amp;")
        elif c == "<":
            out.append("&lt;")
        elif c == ">":
            out.append("&gt;")  # a raw one could follow "]]" of the text before
        elif rng.random() < 0.05:
            out.append("&#x%X;" % ord(c) if rng.random() < 0.5 else "&#%d;" % ord(c))
        else:
            out.append(c)
    return "".join(out)


def escape_attr(t, rng, quote):
    out = []
    for c in t:
        if c == "&":
            out.append("&amp;")
        elif c == "<":
            out.append("&lt;")
        elif c == quote:
            out.append("&quot;" if c == '"' else "&apos;")
        elif c in "\t\n":
            out.append("&#%d;" % ord(c))
        elif rng.random() < 0.05:
            out.append("&#x%X;" % ord(c))
        else:
            out.append(c)
    return "".join(out)


def element(rng, depth):
    name = rng.choice(NAMES)
    parts = ["<" + name]
    if depth == 0:
        parts.append(' xmlns:x="urn:x"')
    used = set()
    for _ in range(rng.randint(0, 3)):
        attr = rng.choice(["k", "v", "x:z", "id", "w\u00e9"])
        if attr in used:
            continue
        used.add(attr)
        quote = rng.choice(['"', "'"])
        parts.append(" %s=%s%s%s" % (attr, quote, escape_attr(rng.choice(TEXTS), rng, quote), quote))
    if depth > 4 or rng.random() < 0.2:
        parts.append("/>" if rng.random() < 0.5 else "></%s>" % name)
        return "".join(parts)
    parts.append(">")
    for _ in range(rng.randint(0, 5)):
        r = rng.random()
        if r < 0.35:
            parts.append(escape_text(rng.choice(TEXTS), rng))
        elif r < 0.5:
            body = rng.choice(["if (a < b) s = 'x';", "[x]", "\"q\" (p) <t>", "", "]] ]"])
            parts.append("<![CDATA[%s]]>" % body)
        elif r < 0.6:
            parts.append('<?pi%d k="v%d"?>' % (rng.randint(0, 3), rng.randint(0, 9)))
        else:
            parts.append(element(rng, depth + 1))
    parts.append("</%s>" % name)
    return "".join(parts)


def document(rng):
    head = '<?xml version="1.0" encoding="UTF-8"?>\n' if rng.random() < 0.7 else ""
    if rng.random() < 0.3:
        head += '<?style k="a"?>\n'
    return head + element(rng, 0) + ("\n" if rng.random() < 0.5 else "")


def show(t):
    return t.replace("\\", "\\\\").replace("\n", "\\n")


def events(data):
    out = []
    text = []
    depth = [0]
    in_cdata = [False]

    def flush():
        if text:
            if depth[0] > 0:
                out.append("T:" + show("".join(text)))
            text.clear()

    def start(name, attrs):
        flush()
        out.append("S:" + name)
        for i in range(0, len(attrs), 2):
            out.append("A:%s=%s" % (attrs[i], show(attrs[i + 1])))
        depth[0] += 1

    def end(name):
        flush()
        out.append("E:" + name)
        depth[0] -= 1

    def chars(d):
        text.append(d)

    def cdata_start():
        flush()
        in_cdata[0] = True

    def cdata_end():
        out.append("C:" + show("".join(text)))
        text.clear()
        in_cdata[0] = False

    def pi(target, d):
        flush()
        out.append("P:%s %s" % (target, show(d)))

    p = xml.parsers.expat.ParserCreate()
    p.ordered_attributes = True
    p.StartElementHandler = start
    p.EndElementHandler = end
    p.CharacterDataHandler = chars
    p.StartCdataSectionHandler = cdata_start
    p.EndCdataSectionHandler = cdata_end
    p.ProcessingInstructionHandler = pi
    p.Parse(data, True)
    flush()
    return out


def main():
    outdir, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(1789)
    for n in range(count):
        doc = document(rng)
        data = doc.encode("utf-8")
        with open(os.path.join(outdir, "doc-%d.xml" % n), "wb") as f:
            f.write(data)
        print("#%d" % n)
        for e in events(data):
            print(e)


if __name__ == "__main__":
    main()
