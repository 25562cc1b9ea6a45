#!/usr/bin/python3
"""Generates style sheets from the subset the rich-text style engine reads
and describes each one as tinycss2 parses it.

Usage: css_tinycss2_reference.py OUTDIR COUNT SEED

Writes OUTDIR/sheets.txt (the sheets, each followed by the separator 0x1E)
and OUTDIR/expected.txt (one description per line):
  S[selector|selector]{name=value;name=value!}   a style rule ("!": important)
  M[media,media]{rules}                          a media block
Whitespace runs in texts are collapsed to one blank. Exits 77 when tinycss2
is missing.
"""
import os
import random
import re
import sys

try:
    import tinycss2
except ImportError:
    sys.exit(77)

ELEMENTS = ["p", "span", "body", "div", "h1", "li", "B", "Sub"]
NAMES = ["note", "main", "x", "Lead", "a-b", "c_d", "n2"]
PROPERTIES = {
    "color": ["red", "#abc", "#a0b1c2", "rgb(10, 20, 30)", "navy", "Orange"],
    "font-size": ["12pt", "1.5em", "150%", "larger", "medium", "9px"],
    "font-weight": ["bold", "700", "normal", "lighter"],
    "font-style": ["italic", "normal", "oblique"],
    "margin": ["1pt", "1pt 2pt", "0 1em 2pt 3px", "auto"],
    "padding-left": ["4px", "0.5in", "1cm"],
    "text-align": ["center", "justify", "left"],
    "text-decoration": ["underline", "underline line-through", "none"],
    "line-height": ["1.5", "14pt", "normal", "120%"],
    "font-family": ["Arial", '"Times New Roman", serif', "Courier New"],
    "background-image": ["url(a.png)", "none"],
    "border": ["solid 1pt red", "thin dashed #00f"],
    "vertical-align": ["super", "50%", "-2pt"],
    "font": ["bold 12pt/14pt Arial", "italic small-caps 10pt serif"],
}
UNKNOWN = {"x-tone": ["warm", "1 2 3", "a-b c"], "-xfa-spacerun": ["yes"]}
COMMENTS = ["/* note */", "/**/", "/* a { b } */"]


def compound(rng):
    text = ""
    if rng.random() < 0.7:
        text = rng.choice(ELEMENTS)
    for _ in range(rng.choice([0, 0, 1, 2])):
        text += rng.choice([".", "#"]) + rng.choice(NAMES)
    return text or rng.choice(["*", "." + rng.choice(NAMES)])


def selector(rng):
    return " ".join(compound(rng) for _ in range(rng.choice([1, 1, 2, 3])))


def declaration(rng, known):
    table = PROPERTIES if known else UNKNOWN
    name = rng.choice(sorted(table))
    value = rng.choice(table[name])
    if rng.random() < 0.2:
        name = name.upper()
    important = rng.random() < 0.25
    colon = rng.choice([":", " : ", ": "])
    bang = rng.choice([" !important", "!important", " !IMPORTANT"]) if important else ""
    return name + colon + value + bang


def rule(rng):
    selectors = rng.choice([", ", ","]).join(selector(rng) for _ in range(rng.choice([1, 1, 2, 3])))
    parts = [declaration(rng, True)]
    for _ in range(rng.randrange(4)):
        parts.append(declaration(rng, rng.random() < 0.75))
    rng.shuffle(parts)
    body = ""
    for i, part in enumerate(parts):
        if rng.random() < 0.15:
            body += rng.choice(COMMENTS) + " "
        body += part
        if i + 1 < len(parts) or rng.random() < 0.5:
            body += rng.choice([";", "; ", " ;\n  "])
    return selectors + rng.choice(["{", " {", " {\n  "]) + body + rng.choice(["}", " }", "\n}"])


def sheet(rng):
    out = []
    for _ in range(rng.randrange(1, 6)):
        if rng.random() < 0.15:
            out.append(rng.choice(COMMENTS))
        if rng.random() < 0.2:
            media = ", ".join(rng.sample(["print", "screen", "all", "tv"], rng.randrange(1, 3)))
            inner = " ".join(rule(rng) for _ in range(rng.randrange(1, 3)))
            out.append("@media " + media + " { " + inner + " }")
        else:
            out.append(rule(rng))
    return rng.choice(["\n", " ", ""]).join(out)


def norm(text):
    return re.sub(r"\s+", " ", text).strip()


def describe_rules(rules):
    out = ""
    for node in rules:
        if node.type == "qualified-rule":
            selectors = [norm(s) for s in tinycss2.serialize(node.prelude).split(",")]
            declarations = tinycss2.parse_declaration_list(
                node.content, skip_comments=True, skip_whitespace=True)
            body = ";".join(
                "%s=%s%s" % (d.name, norm(tinycss2.serialize(d.value)), "!" if d.important else "")
                for d in declarations if d.type == "declaration")
            out += "S[%s]{%s}" % ("|".join(selectors), body)
        elif node.type == "at-rule" and node.lower_at_keyword == "media":
            media = [norm(m) for m in tinycss2.serialize(node.prelude).split(",")]
            inner = tinycss2.parse_rule_list(node.content, skip_comments=True, skip_whitespace=True)
            out += "M[%s]{%s}" % (",".join(media), describe_rules(inner))
        elif node.type == "error":
            out += "E"
    return out


def main():
    outdir, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(seed)
    with open(os.path.join(outdir, "sheets.txt"), "w", encoding="utf-8", newline="") as sheets, \
            open(os.path.join(outdir, "expected.txt"), "w", encoding="utf-8", newline="") as expected:
        for _ in range(count):
            text = sheet(rng)
            sheets.write(text + "\x1e")
            parsed = tinycss2.parse_stylesheet(text, skip_comments=True, skip_whitespace=True)
            expected.write(describe_rules(parsed) + "\n")


if __name__ == "__main__":
    main()
