#!/usr/bin/python3
"""Reads what xfaprobe wrote, for xfa_bindings_instances_test.cpp.

  rows XDP                  the c values of the data rows form1/row, "-" for none
  data NAME XDP             the text of the first data element NAME
  attr PACKET TAG ATTR XDP  the ATTR values of every TAG element of the packet
  red PNG                   how many pixels are pure enough red
  differ PNG PNG L T R B    the pixels of a box that differ between two PNGs
  wrap XDP PDF              a one-page PDF carrying the XDP as its XFA stream
"""
import struct
import sys
import xml.etree.ElementTree as ET
import zlib


def local(tag):
    return tag.rsplit('}', 1)[-1]


def packet(root, name):
    for child in root:
        if local(child.tag) == name:
            return child
    return None


def data_root(root):
    datasets = packet(root, 'datasets')
    for child in datasets if datasets is not None else []:
        if local(child.tag) == 'data':
            return child
    return None


def rows(path):
    data = data_root(ET.parse(path).getroot())
    form1 = data.find('form1')
    print(' '.join((row.findtext('c') or '-') for row in form1.findall('row')))


def data_text(name, path):
    data = data_root(ET.parse(path).getroot())
    for element in data.iter():
        if local(element.tag) == name:
            print('[%s]' % (element.text or ''))
            return
    print('none')


def attributes(packet_name, tag, attribute, path):
    part = packet(ET.parse(path).getroot(), packet_name)
    values = [e.get(attribute, '-') for e in part.iter() if local(e.tag) == tag]
    print(' '.join(values))


def pixels(path):
    """The PNG's (width, rows), each row a bytearray of RGBA bytes."""
    raw = open(path, 'rb').read()
    assert raw[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat, width, height = 8, b'', 0, 0
    while pos < len(raw):
        length, kind = struct.unpack('>I4s', raw[pos:pos + 8])
        body = raw[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour == 6, 'RGBA expected'
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    packed = zlib.decompress(idat)
    stride = width * 4
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        kind = packed[start]
        line = bytearray(packed[start + 1:start + 1 + stride])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = previous[x]
            c = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, rows


def red(path):
    width, rows = pixels(path)
    count = 0
    for line in rows:
        for x in range(0, width * 4, 4):
            if line[x] > 200 and line[x + 1] < 60 and line[x + 2] < 60 and line[x + 3] > 200:
                count += 1
    print(count)


def differ(first, second, left, top, right, bottom):
    """How many pixels of the box (pixels, right and bottom excluded) differ
    by more than 32 in a channel between the two PNGs, and how many of the
    first's are dark: "differ N dark M"."""
    _, a = pixels(first)
    _, b = pixels(second)
    changed = dark = 0
    for y in range(int(top), int(bottom)):
        for x in range(int(left) * 4, int(right) * 4, 4):
            p, q = a[y][x:x + 4], b[y][x:x + 4]
            changed += any(abs(p[i] - q[i]) > 32 for i in range(4))
            dark += all(p[i] < 100 for i in range(3))
    print('differ %d dark %d' % (changed, dark))


def wrap(source, target):
    import pikepdf
    pdf = pikepdf.new()
    pdf.add_blank_page()
    stream = pdf.make_stream(open(source, 'rb').read())
    pdf.Root.AcroForm = pdf.make_indirect(pikepdf.Dictionary(Fields=pikepdf.Array(), XFA=stream))
    pdf.save(target)


if __name__ == '__main__':
    command, args = sys.argv[1], sys.argv[2:]
    {'rows': rows, 'data': data_text, 'attr': attributes, 'red': red, 'differ': differ,
     'wrap': wrap}[command](*args)
