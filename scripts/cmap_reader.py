"""Reads the Adobe CMap files of Debian's poppler-data for the font-data
generators (gen-cjk-package.py, gen-gb1-builtin.py).

Only what maps codes to CIDs is read: "begincidrange" and "begincidchar"
blocks and the "usecmap" parent. "beginnotdefrange" blocks (the CIDs to show
for codes without a glyph) are not mappings and are skipped.
"""

import os
import re
import subprocess

ORDERINGS = ("GB1", "CNS1", "Japan1", "Korea1")

_TOKEN = re.compile(rb"<[0-9A-Fa-f]*>|/[^\s/<>\[\]()]+|\S+")


def poppler_data_folder():
    """The folder that holds cMap/ and cidToUnicode/, from dpkg's file list of
    poppler-data (falls back to /usr/share/poppler)."""
    try:
        files = subprocess.run(["dpkg", "-L", "poppler-data"], check=True,
                               capture_output=True, text=True).stdout.split()
        for path in files:
            if path.endswith("/cMap/Adobe-GB1/GB-EUC-H"):
                return path[: -len("/cMap/Adobe-GB1/GB-EUC-H")]
    except (OSError, subprocess.CalledProcessError):
        pass
    if os.path.isfile("/usr/share/poppler/cMap/Adobe-GB1/GB-EUC-H"):
        return "/usr/share/poppler"
    raise SystemExit("poppler-data is not installed (apt-get install poppler-data)")


def find_cmap(folder, name):
    """Path of the CMap file of a name, or None."""
    for ordering in ORDERINGS:
        path = os.path.join(folder, "cMap", "Adobe-" + ordering, name)
        if os.path.isfile(path):
            return path
    return None


class CMap:
    def __init__(self, name, parent, mapping):
        self.name = name
        self.parent = parent      # the "usecmap" name, or None
        self.mapping = mapping    # code -> CID, this file's own lines only


def read_cmap(path):
    data = open(path, "rb").read()
    # Comments run from "%" to the end of the line.
    data = re.sub(rb"%[^\r\n]*", b"", data)
    tokens = _TOKEN.findall(data)
    mapping, parent = {}, None
    i = 0
    while i < len(tokens):
        token = tokens[i]
        if token == b"usecmap" and i > 0 and tokens[i - 1].startswith(b"/"):
            parent = tokens[i - 1][1:].decode("ascii")
        elif token in (b"begincidrange", b"begincidchar", b"beginnotdefrange"):
            end = {b"begincidrange": b"endcidrange", b"begincidchar": b"endcidchar",
                   b"beginnotdefrange": b"endnotdefrange"}[token]
            j = tokens.index(end, i)
            body = tokens[i + 1:j]
            if token == b"begincidrange":
                for k in range(0, len(body), 3):
                    low, high, cid = int(body[k][1:-1], 16), int(body[k + 1][1:-1], 16), int(body[k + 2])
                    for code in range(low, high + 1):
                        mapping[code] = cid + code - low
            elif token == b"begincidchar":
                for k in range(0, len(body), 2):
                    mapping[int(body[k][1:-1], 16)] = int(body[k + 1])
            i = j
        i += 1
    return CMap(os.path.basename(path), parent, mapping)


def runs(mapping, max_count=0xFFFF):
    """The mapping as (first code, last code, first CID) runs of consecutive
    codes with consecutive CIDs, sorted by code."""
    result = []
    for code in sorted(mapping):
        cid = mapping[code]
        if result:
            first, last, first_cid = result[-1]
            if code == last + 1 and cid == first_cid + code - first and code - first < max_count:
                result[-1] = (first, code, first_cid)
                continue
        result.append((code, code, cid))
    return result


def read_cid_to_unicode(folder, ordering):
    """The Unicode values of the collection's CIDs (one line of hex per CID;
    a line of several values keeps the first)."""
    path = os.path.join(folder, "cidToUnicode", "Adobe-" + ordering)
    values = []
    for line in open(path, encoding="ascii"):
        words = line.split()
        values.append(int(words[0], 16) if words else 0)
    return values
