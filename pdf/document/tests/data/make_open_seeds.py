#!/usr/bin/env python3
"""Writes the seed corpus of the file-parser fuzz target (open_seeds/).

Small text-only PDF files whose offsets are computed here: a classic table,
incremental updates, an object stream listed by an ASCIIHex-coded
cross-reference stream, an update whose section is a cross-reference stream
over a classic table, a hybrid file (a classic table whose trailer's XRefStm
lists the objects held in an object stream), a file without startxref, and a
linearized file made from the first by qpdf (when installed). qpdf also
writes the minimal file with object streams, once plain and once
linearized: there the cross-reference streams are flate-coded with the PNG
predictor, as most writers make them.

When qpdf is installed, a small file with strings, a flate-coded content
stream and a metadata stream is encrypted with each standard revision the
open walk decrypts with the empty user password (RC4 40 and 128 bits, AES
128 bits with and without encrypted metadata, AES 256 bits), plus once with
a user password, which the open refuses. qpdf's testing options fix the file
identifier and the AES vectors, so these come out the same on every run but
for the AES-256 one, whose salts qpdf always draws at random. When openssl
is installed, a file for the certificate handler holds a CMS envelope for a
throw-away certificate: no store has its key, so the open stops in the
handler after parsing the envelope. Run from this folder.
"""
import os
import subprocess
import tempfile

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

    def entries(self, free_entry=True):
        entries = dict(sorted(self.pending.items()))
        self.pending = {}
        if self.last_xref is None and free_entry:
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

    def xref_stream(self, num, extra=b"/Root 1 0 R", finish=True):
        pos = len(self.data)
        self.pending[num] = (1, pos, 0)
        entries = self.entries(finish)
        rows = b"".join(b"%02x%04x%02x" % (k, o, g & 0xFF) for k, o, g in entries.values())
        index = b" ".join(b"%d %d" % (run[0], len(run)) for run in self.runs(entries))
        self.data += (b"%d 0 obj\n<< /Type /XRef /Size %d /W [1 2 1] /Index [%s]%s %s "
                      b"/Filter /ASCIIHexDecode /Length %d >>\nstream\n%s>\nendstream\nendobj\n"
                      % (num, self.size, index, self.prev(), extra, len(rows) + 1, rows))
        if finish:
            self.finish(pos)
        return pos


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


ENCRYPTED = [
    ("encrypted_rc4_40.pdf", ["", "owner", "40"]),
    ("encrypted_rc4_128.pdf", ["", "owner", "128", "--use-aes=n"]),
    ("encrypted_aes_128.pdf", ["", "owner", "128", "--use-aes=y"]),
    ("encrypted_aes_128_clear_metadata.pdf",
     ["", "owner", "128", "--use-aes=y", "--cleartext-metadata"]),
    ("encrypted_aes_256.pdf", ["", "owner", "256"]),
    ("encrypted_user_password.pdf", ["user", "owner", "128", "--use-aes=n"]),
]
METADATA = b"<x:xmpmeta xmlns:x='adobe:ns:meta/'/>"


def encrypted_seeds(tmp):
    w = Writer()
    w.obj(1, b"<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>")
    for num, body in PAGES[1:]:
        w.obj(num, body)
    w.obj(5, b"<< /Type /Metadata /Subtype /XML /Length %d >>\nstream\n%s\nendstream"
          % (len(METADATA), METADATA))
    w.obj(6, b"<< /Title (encrypted seed) /Author <feff0041> >>")
    w.table(b"/Root 1 0 R /Info 6 0 R")
    source = os.path.join(tmp, "plain.pdf")
    with open(source, "wb") as f:
        f.write(w.data)
    for name, args in ENCRYPTED:
        try:
            subprocess.run(["qpdf", "--static-id", "--static-aes-iv", "--allow-weak-crypto",
                            "--encrypt"] + args + ["--", source, os.path.join(OUT, name)],
                           check=True)
        except (OSError, subprocess.CalledProcessError):
            return


def certificate_seed(tmp):
    cert, key = os.path.join(tmp, "seed.crt"), os.path.join(tmp, "seed.key")
    content, envelope = os.path.join(tmp, "content.bin"), os.path.join(tmp, "envelope.der")
    with open(content, "wb") as f:
        f.write(b"0123456789abcdefghij\xff\xff\xf0\xc4")  # seed, then permissions
    try:
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:1024", "-nodes", "-days", "1",
                        "-subj", "/CN=seed", "-keyout", key, "-out", cert],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["openssl", "cms", "-encrypt", "-binary", "-aes128", "-outform", "DER",
                        "-in", content, "-out", envelope, "-recip", cert], check=True)
    except (OSError, subprocess.CalledProcessError):
        return
    recipient = open(envelope, "rb").read().hex().encode()
    w = Writer()
    for num, body in PAGES:
        w.obj(num, body)
    w.obj(5, b"<< /Filter /Adobe.PubSec /SubFilter /adbe.pkcs7.s5 /V 4 /StmF /DefaultCryptFilter "
          b"/StrF /DefaultCryptFilter /CF << /DefaultCryptFilter << /CFM /AESV2 /Length 16 "
          b"/Recipients [<%s>] >> >> >>" % recipient)
    w.table(b"/Root 1 0 R /Encrypt 5 0 R /ID [<0011> <0011>]")
    write("certificate.pdf", w.data)


def damaged_seeds(minimal):
    """Damage the repair makes good: no header or junk before it, a header
    without a version, a lost trailer or Root, a Root naming no catalog, a
    startxref without an offset, and a page tree that gives no page."""
    body = minimal[minimal.index(b"\n") + 1:]
    write("damaged_no_header.pdf", body)
    write("damaged_junk_before_header.pdf", b"#" * 1500 + b"\n" + minimal)
    write("damaged_header_without_version.pdf", b"%PDF-\xff\n" + body)
    write("damaged_no_trailer.pdf", minimal.replace(b"trailer", b"tr#iler"))
    write("damaged_no_root.pdf", minimal.replace(b"/Root 1 0 R", b"           "))
    write("damaged_root_not_catalog.pdf", minimal.replace(b"/Root 1 0 R", b"/Root 3 0 R"))
    write("damaged_startxref_without_offset.pdf",
          minimal[:minimal.rindex(b"startxref")] + b"startxref\n%%EOF\n")
    write("damaged_tree_without_pages.pdf", minimal.replace(b"/Pages 2 0 R", b"/Pages 9 0 R"))


def main():
    os.makedirs(OUT, exist_ok=True)
    w = Writer()
    for num, body in PAGES:
        w.obj(num, body)
    w.table()
    write("minimal.pdf", w.data)
    minimal = bytes(w.data)
    write("no_startxref.pdf", w.data.replace(b"startxref", b"startxreX"))

    w.obj(5, b"<< /Type /Page /Parent 2 0 R >>")
    w.obj(2, b"<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>")
    w.table()
    w.obj(6, b"(third revision)")
    w.table()
    write("incremental.pdf", w.data)

    damaged_seeds(minimal)

    w = Writer()
    w.objstm(10, PAGES[:3])
    w.obj(4, PAGES[3][1])
    w.xref_stream(11)
    write("objstm.pdf", w.data)

    # An update over the minimal file whose section is a cross-reference
    # stream: a second page, and the page tree that lists it.
    w = Writer()
    for num, body in PAGES:
        w.obj(num, body)
    w.table()
    w.obj(5, b"<< /Type /Page /Parent 2 0 R >>")
    w.obj(2, b"<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>")
    w.xref_stream(6)
    write("incremental_xref_stream.pdf", w.data)

    # A hybrid file: the page tree and the page lie in an object stream that
    # only the XRefStm section lists; the classic table gives the rest.
    w = Writer()
    w.obj(1, PAGES[0][1])
    w.obj(4, PAGES[3][1])
    w.objstm(10, PAGES[1:3])
    table_entries = {n: e for n, e in w.pending.items() if e[0] == 1}
    w.pending = {n: e for n, e in w.pending.items() if e[0] == 2}
    stm = w.xref_stream(11, b"", finish=False)
    w.pending = dict(table_entries)
    w.pending[11] = (1, stm, 0)
    w.table(b"/Root 1 0 R /XRefStm %d" % stm)
    write("hybrid.pdf", w.data)

    try:
        subprocess.run(["qpdf", "--linearize", "--object-streams=disable",
                        "--compress-streams=n", "--deterministic-id",
                        os.path.join(OUT, "minimal.pdf"), os.path.join(OUT, "linearized.pdf")],
                       check=False)
        for name, extra in (("objstm_flate.pdf", []), ("linearized_objstm.pdf", ["--linearize"])):
            subprocess.run(["qpdf", "--object-streams=generate", "--deterministic-id"] + extra
                           + [os.path.join(OUT, "incremental.pdf"), os.path.join(OUT, name)],
                           check=False)
    except FileNotFoundError:
        pass
    with tempfile.TemporaryDirectory() as tmp:
        encrypted_seeds(tmp)
        certificate_seed(tmp)


if __name__ == "__main__":
    main()
