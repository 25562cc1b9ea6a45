#!/usr/bin/env python3
"""Writes the seed corpus of rsablob_fuzzer into this folder: key blobs of
fixed 256- and 512-bit keys (primes found from a fixed random seed) with
data, and damaged blobs. Run it from anywhere; the output is deterministic.
"""
import math
import os
import random

rng = random.Random(143)
here = os.path.dirname(os.path.abspath(__file__))


def is_prime(n):
    if n < 4:
        return n in (2, 3)
    d, s = n - 1, 0
    while d % 2 == 0:
        d //= 2
        s += 1
    for a in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37):
        x = pow(a, d, n)
        if x in (1, n - 1):
            continue
        for _ in range(s - 1):
            x = pow(x, 2, n)
            if x == n - 1:
                break
        else:
            return False
    return True


def prime(bits):
    while True:
        n = rng.getrandbits(bits) | (3 << (bits - 2)) | 1
        if is_prime(n):
            return n


def field(value, width=0):
    raw = value.to_bytes(max(width, (value.bit_length() + 7) // 8), "big")
    return len(raw).to_bytes(4, "big") + raw


def key(bits):
    p, q = prime(bits // 2), prime(bits // 2)
    lcm = (p - 1) * (q - 1) // math.gcd(p - 1, q - 1)
    e = 17
    while math.gcd(e, lcm) != 1:
        e += 2
    d = pow(e, -1, lcm)
    h = bits // 16
    public = field(p * q) + field(e)
    private = b"".join(field(v, h) for v in (p, q, d % (p - 1), d % (q - 1), pow(q, -1, p)))
    return public, private


def seed(name, bits, is_public, blob, data):
    header = (bits & 0xFFFF).to_bytes(2, "big") + bytes([is_public]) + len(blob).to_bytes(2, "big")
    with open(os.path.join(here, name), "wb") as f:
        f.write(header + blob + data)


for bits in (256, 512):
    public, private = key(bits)
    seed("public%d" % bits, bits, 1, public, b"message")
    seed("private%d" % bits, bits, 0, private, b"\x00\x01ciphertext")
    seed("private%d_long_data" % bits, bits, 0, private, bytes(range(256)) * (bits // 1024 + 1))
    seed("public%d_short" % bits, bits, 1, public[:-3], b"x")
    seed("private%d_wrong_size" % bits, bits * 2, 0, private, b"y")
seed("empty_blob", 512, 1, b"", b"data")
seed("length_past_end", 512, 0, b"\xff\xff\xff\xf0" + bytes(8), b"z")
seed("zero_primes", 0, 0, field(0) * 5, b"\x05")
seed("negative_bits", -16, 1, field(3) + field(3), b"")
