#!/usr/bin/env python3
"""Writes the seeds of xfapackets_fuzzer: small PDFs whose AcroForm "XFA"
array is well formed, empty, or malformed in the ways files are."""
import pathlib
import sys

ARRAYS = {
    "pairs.pdf": "[(preamble) 4 0 R (template) 5 0 R (postamble) 6 0 R]",
    "with_datasets.pdf": "[(preamble) 4 0 R (datasets) 5 0 R (postamble) 6 0 R]",
    "empty.pdf": "[]",
    "name_last.pdf": "[(datasets)]",
    "number_after.pdf": "[(datasets) 5]",
    "odd.pdf": "[(template) 5 0 R (form)]",
    "not_array.pdf": "5 0 R",
}


def pdf(array):
    objects = [
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] /XFA %s >> >>" % array,
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
        "<< /Length 11 >>\nstream\n<preamble/>\nendstream",
        "<< /Length 25 >>\nstream\n<template><a/></template>\nendstream",
        "<< /Length 12 >>\nstream\n<postamble/>\nendstream",
    ]
    out = b"%PDF-1.7\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body.encode())
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return out


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    folder.mkdir(parents=True, exist_ok=True)
    for name, array in ARRAYS.items():
        (folder / name).write_bytes(pdf(array))


if __name__ == "__main__":
    main()
