#!/usr/bin/env python3
"""Writes the seed corpus of the file-parser fuzz target (open_seeds/).

Small text-only PDF files whose offsets are computed here: a classic table,
incremental updates, an object stream listed by an ASCIIHex-coded
cross-reference stream, a file without startxref, and a linearized file
made from the first by qpdf (when installed). Run from this folder.
"""
import os
import subprocess

OUT = "open_seeds"
HEADER = b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"
PAGES = [
    (1, b"<< /Type /Catalog /Pages 2 0 R >>"),
    (2, b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
    (3, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>"),
    (4, b"<< /Length 34 >>\nstream\nBT /F1 12 Tf 10 10 Td (Hi) Tj ET\n\nendstream"),
]


class Writer:
    def __init__(self):
        self.data = bytearray(HEADER)
        self.pending = {}
        self.last_xref = None
        self.size = 0

    def obj(self, num, body):
        self.pending[num] = (1, len(self.data), 0)
        self.data += b"%d 0 obj\n%s\nendobj\n" % (num, body)

    def entries(self):
        entries = dict(sorted(self.pending.items()))
        self.pending = {}
        if self.last_xref is None:
            entries[0] = (0, 0, 65535)
        self.size = max([self.size] + [n + 1 for n in entries])
        return dict(sorted(entries.items()))

    def runs(self, entries):
        nums = list(entries)
        start = 0
        while start < len(nums):
            end = start
            while end + 1 < len(nums) and nums[end + 1] == nums[end] + 1:
                end += 1
            yield nums[start : end + 1]
            start = end + 1

    def prev(self):
        return b"" if self.last_xref is None else b" /Prev %d" % self.last_xref

    def finish(self, pos):
        self.data += b"startxref\n%d\n%%%%EOF\n" % pos
        self.last_xref = pos

    def table(self, extra=b"/Root 1 0 R"):
        pos = len(self.data)
        entries = self.entries()
        self.data += b"xref\n"
        for run in self.runs(entries):
            self.data += b"%d %d\n" % (run[0], len(run))
            for n in run:
                kind, offset, gen = entries[n]
                self.data += b"%010d %05d %s\r\n" % (offset, gen, b"n" if kind else b"f")
        self.data += b"trailer\n<< /Size %d%s %s >>\n" % (self.size, self.prev(), extra)
        self.finish(pos)

    def objstm(self, num, objects):
        pairs = b"".join(b"%d %d " % (n, sum(len(b) + 1 for _, b in objects[:i]))
                         for i, (n, _) in enumerate(objects))
        body = pairs + b"".join(b + b"\n" for _, b in objects)
        self.obj(num, b"<< /Type /ObjStm /N %d /First %d /Length %d >>\nstream\n%s\nendstream"
                 % (len(objects), len(pairs), len(body), body))
        for i, (n, _) in enumerate(objects):
            self.pending[n] = (2, num, i)

    def xref_stream(self, num, extra=b"/Root 1 0 R"):
        pos = len(self.data)
        self.pending[num] = (1, pos, 0)
        entries = self.entries()
        rows = b"".join(b"%02x%04x%02x" % (k, o, g & 0xFF) for k, o, g in entries.values())
        index = b" ".join(b"%d %d" % (run[0], len(run)) for run in self.runs(entries))
        self.data += (b"%d 0 obj\n<< /Type /XRef /Size %d /W [1 2 1] /Index [%s]%s %s "
                      b"/Filter /ASCIIHexDecode /Length %d >>\nstream\n%s>\nendstream\nendobj\n"
                      % (num, self.size, index, self.prev(), extra, len(rows) + 1, rows))
        self.finish(pos)


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    w = Writer()
    for num, body in PAGES:
        w.obj(num, body)
    w.table()
    write("minimal.pdf", w.data)
    write("no_startxref.pdf", w.data.replace(b"startxref", b"startxreX"))

    w.obj(5, b"<< /Type /Page /Parent 2 0 R >>")
    w.obj(2, b"<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>")
    w.table()
    w.obj(6, b"(third revision)")
    w.table()
    write("incremental.pdf", w.data)

    w = Writer()
    w.objstm(10, PAGES[:3])
    w.obj(4, PAGES[3][1])
    w.xref_stream(11)
    write("objstm.pdf", w.data)

    try:
        subprocess.run(["qpdf", "--linearize", "--object-streams=disable",
                        "--compress-streams=n", "--deterministic-id",
                        os.path.join(OUT, "minimal.pdf"), os.path.join(OUT, "linearized.pdf")],
                       check=False)
    except FileNotFoundError:
        pass


if __name__ == "__main__":
    main()
