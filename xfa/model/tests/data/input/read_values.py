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


root = ET.parse(sys.argv[1]).getroot()
for data in root:
    for top in data:
        for child in top:
            walk(child, ['data', top.tag])
