#!/usr/bin/python3
# Prints the keys of the annotation named NM in FILE as qpdf --json shows
# them, one "key json" line each, sorted; direct values as they stand.
# Usage: qpdf --json=2 --json-key=qpdf FILE | annot_keys.py NM
import json
import sys

objects = json.load(sys.stdin)["qpdf"][1]
for key, entry in objects.items():
    value = entry.get("value")
    if isinstance(value, dict) and value.get("/NM") in ("u:" + sys.argv[1], sys.argv[1]):
        for name in sorted(value):
            print(name, json.dumps(value[name], sort_keys=True))
        break
