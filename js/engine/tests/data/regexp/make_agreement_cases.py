#!/usr/bin/env python3
"""Writes agreement_cases.jsonl: regular-expression cases over the pattern
subset on which the engine and node are meant to agree. Each line is a JSON
array [pattern, flags, subject, start]. Seeded: running it again gives the
same file. The worked examples at the end are written out by hand."""
import json
import random

rng = random.Random(20261217)

LETTERS = "abc"
SUBJECT_UNITS = "aaaabbbbccccxx-- 12AB"


def literal():
    return rng.choice(LETTERS + "x")


def char_class():
    kind = rng.randrange(6)
    if kind == 0:
        return "[" + "".join(rng.sample("abcx", rng.randrange(1, 4))) + "]"
    if kind == 1:
        lo = rng.choice("ab")
        hi = chr(ord(lo) + rng.randrange(0, 3))
        return "[" + lo + "-" + hi + "]"
    if kind == 2:
        return "[^" + "".join(rng.sample("abc ", rng.randrange(1, 3))) + "]"
    if kind == 3:
        return "\\" + rng.choice("dwsDWS")
    if kind == 4:
        return "[0-9" + rng.choice("ab") + "]"
    return "."


def quantifier():
    q = rng.choice(["*", "+", "?", "{1,2}", "{2}", "{0,3}", "{1,}"])
    if rng.random() < 0.3:
        q += "?"
    return q


def atom(depth, groups):
    r = rng.random()
    if r < 0.35:
        return literal()
    if r < 0.6:
        return char_class()
    if r < 0.8 and depth < 2:
        groups[0] += 1
        return "(" + disjunction(depth + 1, groups) + ")"
    if r < 0.85 and groups[1] > 0:
        return "\\" + str(rng.randrange(1, groups[1] + 1))
    return literal() + literal()


def term(depth, groups):
    a = atom(depth, groups)
    if a.startswith("("):
        groups[1] = groups[0]  # closed groups can be referred to
    if rng.random() < 0.4 and not a.startswith("\\") or a == ".":
        if a == "." and rng.random() < 0.5:
            return a
        if not a[0].isalnum() or len(a) == 1 or a.startswith("[") or a.startswith("("):
            return a + quantifier()
    return a


def alternative(depth, groups):
    return "".join(term(depth, groups) for _ in range(rng.randrange(1, 3)))


def disjunction(depth, groups):
    parts = [alternative(depth, groups)]
    while rng.random() < 0.25 and len(parts) < 3:
        parts.append(alternative(depth, groups))
    return "|".join(parts)


def pattern():
    groups = [0, 0]
    p = disjunction(0, groups)
    if rng.random() < 0.15:
        p = "^" + p
    if rng.random() < 0.15:
        p = p + "$"
    return p


def subject(multiline):
    units = SUBJECT_UNITS + ("\n" if multiline else "")
    return "".join(rng.choice(units) for _ in range(rng.randrange(0, 20)))


def flags():
    f = ""
    for letter in "gim":
        if rng.random() < 0.3:
            f += letter
    return f


# Random cases on which the engine answers differently on purpose; they live
# in pinned_cases.jsonl with the rule that causes each.
MOVED = {
    "^.*x",
    "(ba.{0,3}?|x)*x|((\\1\\1)[b-b])ab|(cx[^ ])??",
    "^xbx|(b??){1,}",
    "([a-b]+|b){2}|(([^bc]|b*))a",
    "((x)b+)|x",
    "((c+){1,})\\2",
}

cases = []
while len(cases) < 400:
    f = flags()
    p = pattern()
    if "m" in f and "$" in p:
        f = f.replace("m", "")  # "$" consumes the line feed under m here
    s = subject("m" in f)
    start = rng.randrange(0, 3) if rng.random() < 0.2 else 0
    start = min(start, len(s))
    if p not in MOVED:
        cases.append([p, f, s, start])

# Worked examples of the pattern semantics in ECMA-262 3rd edition,
# section 15.10.2 (those that meet no deliberate difference; the others are
# pinned).
cases += [
    ["a|ab", "", "abc", 0],
    ["((a)|(ab))((c)|(bc))", "", "abc", 0],
    ["a[a-z]{2,4}", "", "abcdefghi", 0],
    ["a[a-z]{2,4}?", "", "abcdefghi", 0],
    ["(aa|aabaac|ba|b|c)*", "", "aabaac", 0],
    ["(a*)b\\1+", "", "baaaac", 0],
]

with open("agreement_cases.jsonl", "w") as out:
    for case in cases:
        out.write(json.dumps(case) + "\n")
