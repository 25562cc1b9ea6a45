"""The one-page PDF the render seed generators write seeds into.

Shared so that every seed written by make_font_seeds.py and
make_text_seeds.py has the same page, object numbering and
cross-reference table, and the replay test can rely on them alike.
"""


def stream(d, data):
    if isinstance(data, str):
        data = data.encode("latin-1")
    return b"<< " + d.encode() + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"


def pdf(content, extra=(), resources="<< >>"):
    """A 200 x 200 page showing content; extra objects are numbered from 5."""
    bodies = [b"<< /Type /Catalog /Pages 2 0 R >>",
              b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
               "/Resources %s >>" % resources).encode(),
              stream("", content)] + [b if isinstance(b, bytes) else b.encode() for b in extra]
    out = b"%PDF-1.4\n"
    offsets = []
    for i, body in enumerate(bodies):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % (i + 1) + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(bodies) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(bodies) + 1, xref)
    return out
