#!/usr/bin/env python3
"""Writes the seed corpus of the variable text fuzz target.

Each seed is a script for fuzz/vartext_fuzzer.cpp: a fixed prefix that sets
up an engine (multi-line or single-line, word wrap, comb cells, rich text,
automatic size) and initialises it, followed by pseudo-random operation
bytes from a fixed generator, so the files are the same on every run.
Run from anywhere; the files go to data/vartext_seeds beside this script.
"""
import pathlib
import random

# Operation codes of the script (the byte modulo 28).
MULTI_LINE, WORD_WRAP, AUTO_SIZE, RICH, INIT, SET_TEXT, LAYOUT_ALL, WALK = 7, 8, 9, 12, 13, 15, 22, 25
COMB = 4

PREFIXES = {
    "multiline": [MULTI_LINE, 1, WORD_WRAP, 1, INIT],
    "singleline": [MULTI_LINE, 0, INIT],
    "comb": [MULTI_LINE, 0, COMB, 8, INIT],
    "rich": [RICH, 1, MULTI_LINE, 1, WORD_WRAP, 1, INIT],
    "autosize": [AUTO_SIZE, 1, MULTI_LINE, 1, WORD_WRAP, 1, INIT],
}


def main():
    out = pathlib.Path(__file__).resolve().parent / "data" / "vartext_seeds"
    out.mkdir(parents=True, exist_ok=True)
    rng = random.Random(61)
    for name, prefix in PREFIXES.items():
        for n in range(3):
            body = [SET_TEXT, rng.randrange(256)] + [rng.randrange(256) for _ in range(64)]
            body += [rng.randrange(256) for _ in range(rng.randrange(100, 400))]
            body += [LAYOUT_ALL, WALK]
            (out / f"{name}_{n}.bin").write_bytes(bytes(prefix + body))


if __name__ == "__main__":
    main()
