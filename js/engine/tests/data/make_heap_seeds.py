#!/usr/bin/env python3
"""Writes the heap fuzz target's seeds (heap_seeds beside this script):
programs of heap operations. An operation byte holds the root slot in its
high nibble and the operation in its low three bits; its argument bytes
follow."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def small(slot, eights, no_scan=False):
    return bytes([slot << 4 | 0, eights, int(no_scan)])


def large(slot, hi, lo, no_scan=False):
    return bytes([slot << 4 | 1, hi, lo, int(no_scan)])


def link(slot, other):
    return bytes([slot << 4 | 2, other])


def grow(slot, sixteens):
    return bytes([slot << 4 | 3, sixteens])


def drop(slot):
    return bytes([slot << 4 | 4])


COLLECT = bytes([7])

PROGRAMS = {
    # A chain of three blocks held by one slot survives, its links dropped.
    "chain.heap": small(0, 4) + small(1, 8) + small(2, 1) + link(0, 1) + link(1, 2)
    + drop(1) + drop(2) + COLLECT + drop(0) + COLLECT,
    # Large and pointer-free blocks, one of them replaced while others live.
    "large_noscan.heap": large(3, 1, 0) + large(4, 0, 7, True) + small(5, 30, True)
    + COLLECT + large(3, 2, 2) + COLLECT,
    # Blocks reallocated larger and smaller across collections.
    "realloc.heap": small(6, 2) + grow(6, 40) + COLLECT + grow(6, 3) + small(7, 2)
    + link(7, 6) + COLLECT + drop(6) + COLLECT,
    # A cycle between two slots' blocks, then both slots dropped.
    "cycle.heap": small(8, 2) + small(9, 2) + link(8, 9) + link(9, 8) + COLLECT
    + drop(8) + drop(9) + COLLECT,
}

os.makedirs(os.path.join(HERE, "heap_seeds"), exist_ok=True)
for name, data in PROGRAMS.items():
    with open(os.path.join(HERE, "heap_seeds", name), "wb") as f:
        f.write(data)
