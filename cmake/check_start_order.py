#!/usr/bin/env python3
"""Checks that the functions the reader's start list names (LIST, written
by scripts/gen-start-order.py) lie together at the head of its text in the
linked program (FILE). A linker that stops taking the list, or a script
that no longer puts it at the head, would otherwise only show as a slower
start. Names the code no longer has are counted, not failed: the list only
grows stale.

    check_start_order.py NM READELF FILE LIST
"""
import re
import subprocess
import sys


def main():
    nm, readelf, program, order = sys.argv[1:5]
    wanted = []
    with open(order) as f:
        for line in f:
            m = re.match(r"^\*\(\.text\.(?:startup\.)?(\S+)\)$", line.strip())
            if m:
                wanted.append(m.group(1))
    symbols = {}
    listing = subprocess.run([nm, "-S", "--defined-only", program], check=True,
                             capture_output=True, text=True).stdout
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in "tTwW":
            symbols.setdefault(parts[3], (int(parts[0], 16), int(parts[1], 16)))
    sections = subprocess.run([readelf, "-SW", program], check=True, capture_output=True,
                              text=True).stdout
    text = re.search(r"\]\s+\.text\s+PROGBITS\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", sections)
    if not text:
        sys.exit("%s: no .text section" % program)
    start, size = int(text.group(1), 16), int(text.group(2), 16)
    found = [symbols[name] for name in wanted if name in symbols]
    if len(found) < len(wanted) // 2:
        print("%d of the %d listed functions are left: run scripts/gen-start-order.py again"
              % (len(found), len(wanted)))
    if not found:
        sys.exit("no listed function is in %s" % program)
    # Alignment between the functions, and a function the list names
    # twice over its clones, take a little more room than their sizes.
    head = start + 2 * sum(length for _, length in found) + 65536
    outside = [address for address, _ in found if not start <= address < head]
    print("%d listed functions found, %d outside the first %d KB of %d KB of text"
          % (len(found), len(outside), (head - start) // 1024, size // 1024))
    if len(outside) > len(found) // 20:
        sys.exit("the start's functions are not laid out together")


if __name__ == "__main__":
    main()
