#!/usr/bin/python3
"""The description page's peer check.

    docinfo_peer.py make DIR      writes the test documents into DIR (pikepdf)
    docinfo_peer.py expect FILE.. prints what the page must show: the six
                                  texts, then the two dates as
                                  "YYYY-MM-DD HH:MM:SS" as written, in the
                                  document's own offset, one a line,
                                  read with pdfinfo -isodates (Info) and
                                  pdfinfo -meta (XMP); the newer source by
                                  Info ModDate against XMP MetadataDate wins,
                                  the other fills its empty values; eight
                                  lines per file, in the order given.
"""
import datetime
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

import pikepdf

KEYS = ["Title", "Subject", "Author", "Creator", "Producer", "Keywords",
        "CreationDate", "ModDate"]
NS = {"rdf": "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
      "dc": "http://purl.org/dc/elements/1.1/",
      "xmp": "http://ns.adobe.com/xap/1.0/",
      "pdf": "http://ns.adobe.com/pdf/1.3/"}
XMP = {"Title": "dc:title", "Subject": "dc:description", "Author": "dc:creator",
       "Creator": "xmp:CreatorTool", "Producer": "pdf:Producer", "Keywords": "pdf:Keywords",
       "CreationDate": "xmp:CreateDate", "ModDate": "xmp:MetadataDate"}

INFO_ALL = {"/Title": "Info Title", "/Subject": "Info Subject", "/Author": "Info Author",
            "/Creator": "Info Creator", "/Producer": "Info Producer",
            "/Keywords": "alpha, beta", "/CreationDate": "D:20200102030405+02'00'",
            "/ModDate": "D:20210304050607Z"}
XMP_ALL = {"dc:title": "Xmp Title", "dc:description": "Xmp Subject", "dc:creator": ["Xmp Author"],
           "xmp:CreatorTool": "Xmp Creator", "pdf:Producer": "Xmp Producer",
           "pdf:Keywords": "gamma", "xmp:CreateDate": "2019-05-06T07:08:09+01:00"}


def packet(xmp):
    """An XMP packet with every property as an element (the attribute form
    is not what the reader takes)."""
    body = []
    for key, value in xmp.items():
        prefix, local = key.split(":")
        if key in ("dc:title", "dc:description"):
            inner = '<rdf:Alt><rdf:li xml:lang="x-default">%s</rdf:li></rdf:Alt>' % value
        elif key == "dc:creator":
            inner = "<rdf:Seq>%s</rdf:Seq>" % "".join("<rdf:li>%s</rdf:li>" % v for v in value)
        else:
            inner = value
        body.append("<%s:%s>%s</%s:%s>" % (prefix, local, inner, prefix, local))
    return ('<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>'
            '<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="%s">'
            '<rdf:Description rdf:about="" xmlns:dc="%s" xmlns:xmp="%s" xmlns:pdf="%s">%s'
            '</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="w"?>'
            % (NS["rdf"], NS["dc"], NS["xmp"], NS["pdf"], "".join(body))).encode()


def make(folder):
    def write(name, info, xmp):
        pdf = pikepdf.new()
        pdf.add_blank_page(page_size=(595, 842))
        for key, value in info.items():
            pdf.docinfo[key] = value
        if xmp:
            pdf.Root.Metadata = pdf.make_stream(packet(xmp), Type=pikepdf.Name.Metadata,
                                                Subtype=pikepdf.Name.XML)
        pdf.save(os.path.join(folder, name))
    write("info_only.pdf", INFO_ALL, {})
    write("xmp_only.pdf", {}, dict(XMP_ALL, **{"xmp:MetadataDate": "2022-02-02T02:02:02Z"}))
    write("xmp_newer.pdf", {"/Title": "Old", "/Author": "Info Author",
                            "/ModDate": "D:20200101000000Z"},
          dict(XMP_ALL, **{"dc:creator": [], "xmp:MetadataDate": "2024-01-01T00:00:00+01:00"}))
    write("info_newer.pdf", dict(INFO_ALL, **{"/Subject": ""}),
          dict(XMP_ALL, **{"xmp:MetadataDate": "2019-06-02T00:00:00Z"}))
    write("control_chars.pdf", {"/Title": "A\tB\x1fC", "/Author": "x\x01y",
                                "/CreationDate": "D:20230506070809-03'30'",
                                "/ModDate": "D:20230506070809"}, {})


def run(*args):
    env = dict(os.environ, TZ="UTC")
    return subprocess.run(args, capture_output=True, env=env, check=False).stdout.decode(
        "utf-8", "replace")


def info_values(path):
    values = {}
    for line in run("pdfinfo", "-isodates", path).splitlines():
        match = re.match(r"^(\w+):\s(.*)$", line)
        if match and match.group(1) in KEYS:
            values[match.group(1)] = match.group(2).strip(" ")
    return values


def xmp_values(path):
    text = run("pdfinfo", "-meta", path)
    start = text.find("<x:xmpmeta")
    end = text.find("</x:xmpmeta>")
    if start < 0 or end < 0:
        return {}
    root = ET.fromstring(text[start:end + len("</x:xmpmeta>")])
    values = {}
    for key, name in XMP.items():
        prefix, local = name.split(":")
        tag = "{%s}%s" % (NS[prefix], local)
        for description in root.iter("{%s}Description" % NS["rdf"]):
            if tag in description.attrib:
                values[key] = description.attrib[tag]
            element = description.find(tag)
            if element is not None:
                items = element.findall(".//{%s}li" % NS["rdf"])
                values[key] = (items[0].text or "") if items else (element.text or "").strip()
    return values


def utc(text):
    """pdfinfo's ISO dates ("+02", "Z" or none) and XMP's, as UTC text."""
    match = re.match(r"(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)(Z|[+-]\d\d(?::?\d\d)?)?$", text)
    if not match:
        return ""
    when = datetime.datetime(*(int(match.group(i)) for i in range(1, 7)))
    zone = match.group(7) or "Z"
    if zone != "Z":
        sign = 1 if zone[0] == "+" else -1
        digits = zone[1:].replace(":", "")
        offset = datetime.timedelta(hours=int(digits[:2]),
                                    minutes=int(digits[2:4]) if len(digits) > 2 else 0)
        when -= sign * offset
    return when.strftime("%Y-%m-%d %H:%M:%S")


def written(text):
    """pdfinfo's ISO dates and XMP's as written, their offset dropped."""
    match = re.match(r"(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)", text)
    return "%s-%s-%s %s:%s:%s" % match.groups() if match else ""


def expect(path):
    info = info_values(path)
    xmp = xmp_values(path)
    first, second = info, xmp
    if not info:
        first, second = xmp, info
    elif xmp and info.get("ModDate") and xmp.get("ModDate") and \
            utc(xmp["ModDate"]) > utc(info["ModDate"]):
        first, second = xmp, info
    for key in KEYS:
        value = first.get(key) or second.get(key) or ""
        if key in ("CreationDate", "ModDate"):
            value = written(value)
        print("".join(" " if ord(c) < 32 else c for c in value))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        for name in sys.argv[2:]:
            expect(name)
