#!/usr/bin/env python3
"""Writes reference values of the financial built-ins (seeded).

Lines: <function> <tolerance> <expected> <arguments...>, blank separated.
Closed forms for whole periods; apr's monthly rate by bisection; ipmt and
ppmt by walking the loan month by month.
"""
import math
import random
import sys


def pmt(P, r, n):
    a = (1 + r) ** n
    return a * r * P / (a - 1)


def apr(P, p, n):
    d = p / P
    lo, hi = 1e-12, 1.0
    f = lambda b: b * (1 + b) ** n / ((1 + b) ** n - 1) - d
    for _ in range(200):
        mid = (lo + hi) / 2
        if f(mid) > 0:
            hi = mid
        else:
            lo = mid
    return 12 * (lo + hi) / 2


def loan(P, R, p, first, count, interest):
    b = R / 12
    m = math.trunc((math.log10(p / P) - math.log10(p / P - b)) / math.log10(1 + b))
    k = min(math.trunc(first + count - 1), m)
    balance = P
    stepped = min(math.ceil(first - 1) if first > 1 else 0, k)
    for _ in range(stepped):
        balance -= p - balance * b
    total = 0.0
    for _ in range(stepped, k):
        total += balance * b if interest else p - balance * b
        balance -= p - balance * b
    return total


def main():
    rng = random.Random(144)
    out = open(sys.argv[1], 'w')
    for _ in range(1000):
        P = rng.uniform(100, 1e6); r = rng.uniform(0.001, 0.2); n = rng.randrange(1, 400)
        p = rng.uniform(1, 1e4)
        out.write('pmt 1e-9 %r %r %r %r\n' % (pmt(P, r, n), P, r, n))
        out.write('pv 1e-9 %r %r %r %r\n' % (p * (1 - (1 + r) ** -n) / r, p, r, n))
        out.write('fv 1e-9 %r %r %r %r\n' % (p * ((1 + r) ** n - 1) / r, p, r, n))
        fvv = rng.uniform(1, 1e6); pvv = rng.uniform(1, 1e6)
        out.write('cterm 1e-9 %r %r %r %r\n' % (math.log(fvv / pvv) / math.log(1 + r), r, fvv, pvv))
        out.write('term 1e-9 %r %r %r %r\n' % (math.log(r * fvv / p + 1) / math.log(1 + r), p, r, fvv))
        out.write('rate 1e-9 %r %r %r %r\n' % ((fvv / pvv) ** (1 / n) - 1, fvv, pvv, n))
        flows = [rng.uniform(-1e5, 1e5) for _ in range(rng.randrange(1, 8))]
        value = sum(c / (1 + r) ** (i + 1) for i, c in enumerate(flows))
        out.write('npv 1e-9 %r %r %s\n' % (value, r, ' '.join(repr(c) for c in flows)))
        months = rng.randrange(12, 360)
        payment = pmt(P, r / 12, months) * rng.uniform(1.0, 1.5)
        out.write('apr 1e-6 %r %r %r %r\n' % (apr(P, payment, months), P, payment, months))
        first = rng.randrange(1, months); count = rng.randrange(1, 24)
        out.write('ipmt 1e-9 %r %r %r %r %r %r\n' % (loan(P, r, payment, first, count, True), P, r, payment, first, count))
        out.write('ppmt 1e-9 %r %r %r %r %r %r\n' % (loan(P, r, payment, first, count, False), P, r, payment, first, count))


if __name__ == '__main__':
    main()
