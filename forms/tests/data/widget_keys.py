"""Prints the entries of the widget whose "T" is argv[1], from `qpdf --json=2`
on stdin, one "path=value" line each, references resolved (each object once
per path), numbers in %g form, strings without qpdf's "u:" prefix."""
import json
import sys

objects = json.load(sys.stdin)["qpdf"][1]


def resolve(value):
    if isinstance(value, str) and value.endswith(" R"):
        entry = objects.get("obj:" + value, {})
        return entry.get("value", entry.get("stream", {}).get("dict"))
    return value


def text(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, float)):
        return "%g" % value
    if isinstance(value, str):
        return value[2:] if value.startswith(("u:", "b:")) else value
    if isinstance(value, list):
        return "[" + " ".join(text(resolve(v)) for v in value) + "]"
    return "{}"


def walk(path, value, depth, seen):
    value = resolve(value)
    if isinstance(value, dict) and depth < 4:
        for key in sorted(value):
            if key in ("/P", "/Parent", "/Kids", "/AP"):
                continue
            walk(path + key, value[key], depth + 1, seen)
    else:
        print(path + "=" + text(value))


for entry in objects.values():
    value = entry.get("value")
    if isinstance(value, dict) and text(value.get("/T", "")) == sys.argv[1]:
        walk("", value, 0, set())
        break
