# Prints the leaf values of a datasets export as PATH=TEXT lines, PATH the
# element names below the data node joined by "/".
import sys
import xml.etree.ElementTree as ET


def walk(element, prefix):
    children = list(element)
    name = element.tag.split('}')[-1]
    path = prefix + [name]
    if not children:
        print('/'.join(path[2:]) + '=' + (element.text or ''))
    for child in children:
        walk(child, path)


# Of several exports, each one's lines are followed by a NUL character:
# one start of Python for many.
many = len(sys.argv) > 2
for path in sys.argv[1:]:
    root = ET.parse(path).getroot()
    for data in root:
        for top in data:
            for child in top:
                walk(child, ['data', top.tag])
    if many:
        sys.stdout.write('\0')
