#!/usr/bin/python3
"""Regenerates the XFA foundation's built-in code-page tables.

Run by hand (not by the build), from the repository root:
    /usr/bin/python3 scripts/gen-xfa-codepages.py

Writes xfa/foundation/base/kl_codepage_tables.cpp (the tables) and
xfa/foundation/base/tests/data/codepage_iconv_differences.txt (where glibc's
iconv converts differently from the tables, one line per difference run).

Source: Python's codecs cp874, cp932, cp936, cp949, cp950 and cp1250-cp1258,
which follow the vendor mapping files. Two things are taken out of them:
- user-defined areas: a byte sequence that decodes to a private-use
  character (U+E000..U+F8FF), and those characters themselves, are invalid;
- cp932's byte 0x80, which the codec maps to U+0080 though the vendor
  mapping leaves it undefined.
Byte 0x80 of 936 is U+20AC (the euro sign that Windows added to GBK).
defined_decode() and defined_encode() below are the single statement of that
rule; the tests' reference script imports them.

Table form: a decode table of 256 {count, value} entries (count 0: one-byte
character, 0xFEFF for an invalid byte; count > 0: a lead byte whose trail
ranges start at index value), trail ranges {first byte, kind, pool offset},
and encode ranges {first, last, kind, pool offset} covering 0..0xFFFF.
Kinds: 1 list, 2 run, 3 invalid, 4 base and delta bytes (two deltas per
16-bit pool unit, low byte first).
"""

import ctypes
import ctypes.util
import os
import sys

PAGES = [874, 932, 936, 949, 950] + list(range(1250, 1259))
DOUBLE_BYTE = {932, 936, 949, 950}
INVALID = 0xFEFF

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "xfa/foundation/base/kl_codepage_tables.cpp")
DIFFS = os.path.join(ROOT, "xfa/foundation/base/tests/data/codepage_iconv_differences.txt")


def is_private_use(text):
    return len(text) == 1 and 0xE000 <= ord(text) <= 0xF8FF


def defined_decode(page, data):
    """The character a byte sequence decodes to, or None when undefined."""
    if page == 936 and data == b"\x80":
        return "\u20ac"
    if page == 932 and data == b"\x80":
        return None
    try:
        text = data.decode("cp%d" % page)
    except UnicodeDecodeError:
        return None
    if len(text) != 1 or is_private_use(text):
        return None
    return text


def defined_encode(page, code):
    """The bytes a BMP character encodes to, or None when it has none."""
    if 0xD800 <= code <= 0xDFFF or 0xE000 <= code <= 0xF8FF:
        return None
    if page == 936 and code == 0x20AC:
        return b"\x80"
    try:
        data = chr(code).encode("cp%d" % page)
    except UnicodeEncodeError:
        return None
    if defined_decode(page, data) is None and not (page == 936 and data == b"\x80"):
        return None
    return data


def lead_bytes(page):
    if page not in DOUBLE_BYTE:
        return []
    leads = []
    for b in range(256):
        if defined_decode(page, bytes([b])) is not None:
            continue
        if any(defined_decode(page, bytes([b, t])) is not None for t in range(256)):
            leads.append(b)
    return leads


class Pool:
    def __init__(self):
        self.units = []

    def add(self, units):
        offset = len(self.units)
        self.units.extend(units)
        if len(self.units) > 0x10000:
            sys.exit("pool exceeds 16-bit offsets")
        return offset


def segment(values, pool, signed_delta):
    """Splits a list of 16-bit values (INVALID for none) into ranges.

    Returns [(start index, kind, pool offset)] covering the list."""
    ranges = []
    n = len(values)
    i = 0
    pending = []  # indexes of a list range being collected

    def flush_list():
        if not pending:
            return
        seg = [values[k] for k in pending]
        valid = [v for v in seg if v != INVALID]
        lo = min(valid) if valid else 0
        use_delta = False
        if len(seg) >= 8 and INVALID not in seg:
            if signed_delta:
                base = lo + 128
                use_delta = all(-128 <= v - base <= 127 for v in seg)
            else:
                base = lo
                use_delta = all(0 <= v - base <= 255 for v in seg)
        if use_delta:
            deltas = [(v - base) & 0xFF for v in seg]
            if len(deltas) % 2:
                deltas.append(0)
            units = [base] + [deltas[k] | (deltas[k + 1] << 8) for k in range(0, len(deltas), 2)]
            ranges.append((pending[0], 4, pool.add(units)))
        else:
            ranges.append((pending[0], 1, pool.add(seg)))
        pending.clear()

    while i < n:
        if values[i] == INVALID:
            j = i
            while j < n and values[j] == INVALID:
                j += 1
            if j - i >= 2 or not pending:
                flush_list()
                ranges.append((i, 3, 0))
            else:
                pending.extend(range(i, j))
            i = j
            continue
        j = i + 1
        while j < n and values[j] == values[j - 1] + 1:
            j += 1
        if j - i >= 4:
            flush_list()
            ranges.append((i, 2, pool.add([values[i]])))
        else:
            pending.extend(range(i, j))
        i = j
    flush_list()
    return ranges


def build(page):
    leads = lead_bytes(page)
    decode = []
    trail_ranges = []
    dpool = Pool()
    for b in range(256):
        if b in leads:
            values = []
            for t in range(256):
                ch = defined_decode(page, bytes([b, t]))
                values.append(ord(ch) if ch else INVALID)
            segs = segment(values, dpool, False)
            decode.append((len(segs), len(trail_ranges)))
            trail_ranges.extend(segs)
        else:
            ch = defined_decode(page, bytes([b]))
            decode.append((0, ord(ch) if ch else INVALID))
    evalues = []
    for c in range(0x10000):
        data = defined_encode(page, c)
        if data is None:
            evalues.append(INVALID)
        else:
            evalues.append(data[0] if len(data) == 1 else (data[0] << 8) | data[1])
    epool = Pool()
    esegs = segment(evalues, epool, True)
    encode = []
    for k, (start, kind, offset) in enumerate(esegs):
        last = esegs[k + 1][0] - 1 if k + 1 < len(esegs) else 0xFFFF
        encode.append((start, last, kind, offset))
    encodable = [c for c, v in enumerate(evalues) if v != INVALID]
    return {
        "decode": decode, "trail": trail_ranges, "dpool": dpool.units,
        "encode": encode, "epool": epool.units,
        "min": min(encodable), "max": max(encodable),
        "maxbytes": 2 if leads else 1,
    }


def array(name, ctype, items, per_line=12):
    lines = ["const %s %s[] = {" % (ctype, name)]
    for k in range(0, len(items), per_line):
        lines.append("    " + " ".join(x + "," for x in items[k:k + per_line]))
    lines.append("};")
    return "\n".join(lines)


def emit(tables):
    out = []
    out.append("// Generated by scripts/gen-xfa-codepages.py from Python's code-page codecs.")
    out.append("// Do not edit by hand.")
    out.append('#include "xfa/foundation/base/kl_codepage_imp.h"')
    out.append("")
    out.append("namespace kl_codepage_tables {")
    out.append("")
    for page in PAGES:
        t = tables[page]
        out.append(array("kDecode%d" % page, "KL_CodePageDecodeEntry",
                         ["{%d, 0x%04X}" % e for e in t["decode"]], 8))
        if t["trail"]:
            out.append(array("kTrail%d" % page, "KL_CodePageTrailRange",
                             ["{0x%02X, %d, %d}" % e for e in t["trail"]], 6))
            out.append(array("kDecodePool%d" % page, "KL_UINT16",
                             ["0x%04X" % v for v in t["dpool"]]))
        out.append(array("kEncode%d" % page, "KL_CodePageEncodeRange",
                         ["{0x%04X, 0x%04X, %d, %d}" % e for e in t["encode"]], 4))
        out.append(array("kEncodePool%d" % page, "KL_UINT16",
                         ["0x%04X" % v for v in t["epool"]] or ["0"]))
        out.append("")
    out.append("}  // namespace kl_codepage_tables")
    out.append("")
    out.append("// Sorted by code page for binary search.")
    out.append("const KL_CodePageTable kKL_CodePageTables[] = {")
    for page in PAGES:
        t = tables[page]
        trail = ("kl_codepage_tables::kTrail%d, kl_codepage_tables::kDecodePool%d" % (page, page)
                 if t["trail"] else "nullptr, nullptr")
        out.append("    {%d, 1, %d, 63, %d, %d, 63, kl_codepage_tables::kDecode%d, %s, "
                   "kl_codepage_tables::kEncode%d, %d, kl_codepage_tables::kEncodePool%d},"
                   % (page, t["maxbytes"], t["min"], t["max"], page, trail, page,
                      len(t["encode"]), page))
    out.append("};")
    out.append("const int kKL_CodePageTableCount = %d;" % len(PAGES))
    out.append("")
    return "\n".join(out)


# glibc iconv through ctypes, one sequence at a time.
class Iconv:
    def __init__(self):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.libc.iconv_open.restype = ctypes.c_void_p
        self.libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.libc.iconv.restype = ctypes.c_size_t
        self.libc.iconv.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 4
        self.libc.iconv_close.argtypes = [ctypes.c_void_p]

    def convert(self, to, frm, data):
        cd = self.libc.iconv_open(to.encode(), frm.encode())
        if cd in (None, ctypes.c_void_p(-1).value):
            raise RuntimeError("iconv cannot convert %s to %s" % (frm, to))
        try:
            inbuf = ctypes.create_string_buffer(data, len(data))
            outbuf = ctypes.create_string_buffer(64)
            inptr = ctypes.c_char_p(ctypes.addressof(inbuf))
            outptr = ctypes.c_char_p(ctypes.addressof(outbuf))
            inleft = ctypes.c_size_t(len(data))
            outleft = ctypes.c_size_t(64)
            r = self.libc.iconv(cd, ctypes.byref(inptr), ctypes.byref(inleft),
                                ctypes.byref(outptr), ctypes.byref(outleft))
            if r == ctypes.c_size_t(-1).value or inleft.value:
                return None
            # Flush any pending state.
            self.libc.iconv(cd, None, None, ctypes.byref(outptr), ctypes.byref(outleft))
            return outbuf.raw[:64 - outleft.value]
        finally:
            self.libc.iconv_close(cd)


def iconv_decode(ic, page, data):
    out = ic.convert("UTF-16LE", "CP%d" % page, data)
    if out is None or len(out) != 2:
        return None
    return out.decode("utf-16-le")


def iconv_encode(ic, page, code):
    return ic.convert("CP%d" % page, "UTF-16LE", chr(code).encode("utf-16-le"))


def reason(page, kind, key, ours, theirs):
    """One line saying why iconv differs from the vendor mapping here."""
    if kind == "decode":
        if theirs is not None and is_private_use(theirs):
            return "iconv maps this code to a private-use character"
        if ours is None and theirs is not None and ord(theirs) < 0x100:
            return "iconv passes the undefined byte through as U+%04X" % ord(theirs)
        if ours is None:
            return "iconv defines a code the vendor mapping leaves undefined"
        if theirs is None:
            return "iconv leaves undefined a code the vendor mapping defines"
        return "iconv maps this code to another character"
    code = int(key[2:], 16)
    if 0xE000 <= code <= 0xF8FF:
        return "iconv maps the private-use character into the user-defined area"
    if theirs is not None and ours is not None:
        if defined_decode(page, theirs) == chr(code):
            return "two codes decode to this character; iconv encodes the other one"
        return "iconv encodes this character as another code"
    if theirs is not None and len(theirs) > 2:
        return "iconv writes the character as a base letter and a combining mark"
    if theirs is not None:
        if defined_decode(page, theirs) is None:
            return "iconv encodes into a code the vendor mapping leaves undefined"
        return "iconv's one-way fallback to a similar character"
    return "iconv cannot encode a character the vendor mapping defines"


def differences(tables):
    """Runs of sequences where iconv and the tables disagree."""
    ic = Iconv()
    lines = []
    for page in PAGES:
        leads = set(lead_bytes(page))
        items = []
        for b in range(256):
            seqs = [bytes([b, t]) for t in range(256)] if b in leads else [bytes([b])]
            if b in leads:
                # A lead byte alone is incomplete in both; iconv's view of a
                # byte that is a lead only there is compared as a single byte.
                pass
            for seq in seqs:
                ours = defined_decode(page, seq)
                theirs = iconv_decode(ic, page, seq)
                if ours != theirs:
                    items.append(("decode", seq.hex().upper(), ours, theirs))
        for c in range(0x10000):
            if 0xD800 <= c <= 0xDFFF:
                continue
            ours = defined_encode(page, c)
            theirs = iconv_encode(ic, page, c)
            if ours != theirs:
                items.append(("encode", "U+%04X" % c, ours, theirs))
        for kind, key, ours, theirs in items:
            def show(v):
                if v is None:
                    return "-"
                if isinstance(v, bytes):
                    return v.hex().upper()
                return "U+%04X" % ord(v)
            lines.append("%d %s %s %s %s  # %s" % (page, kind, key, show(ours), show(theirs),
                                                 reason(page, kind, key, ours, theirs)))
    return lines


def main():
    tables = {page: build(page) for page in PAGES}
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(emit(tables))
    lines = differences(tables)
    with open(DIFFS, "w", encoding="utf-8") as f:
        f.write("# code page, direction, input, ours, iconv's (- for undefined)  # reason\n")
        f.write("# Generated by scripts/gen-xfa-codepages.py; the tests compare iconv against it.\n")
        for line in lines:
            f.write(line + "\n")
    print("wrote %s and %d differences" % (OUT, len(lines)), file=sys.stderr)


if __name__ == "__main__":
    main()
