#!/usr/bin/python3
"""Writes a large XDP package: a repeating subform of FIELDS fields and
RECORDS data records (default 10,000 of 20, about 20 MB).

Usage: xfa_records.py OUT [RECORDS] [FIELDS]
"""
import sys


def main():
    out = sys.argv[1]
    records = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    fields = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    value = "value text of a record field, long enough for a twenty megabyte package: "
    with open(out, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">')
        f.write('<template xmlns="http://www.xfa.org/schema/xfa-template/2.8/">'
                '<subform name="form1" layout="tb"><subform name="rec" layout="tb">'
                '<occur min="0" max="-1"/>')
        for i in range(fields):
            f.write('<field name="f%d" w="40mm" h="6mm"><ui><textEdit/></ui>'
                    '<caption><value><text>Field %d</text></value></caption></field>' % (i, i))
        f.write("</subform></subform></template>")
        f.write('<xfa:datasets xmlns:xfa="http://www.xfa.org/schema/xfa-data/1.0/"><xfa:data>'
                "<form1>")
        for r in range(records):
            f.write("<rec>")
            for i in range(fields):
                f.write("<f%d>%s%d</f%d>" % (i, value, r, i))
            f.write("</rec>\n")
        f.write("</form1></xfa:data></xfa:datasets></xdp:xdp>\n")


if __name__ == "__main__":
    main()
