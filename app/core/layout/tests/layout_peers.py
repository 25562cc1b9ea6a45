#!/usr/bin/python3
"""Makes the layout tests' PDF with pikepdf, and reads what the peers say
about it.

  layout_peers.py make OUT.pdf   pages with crop boxes, Rotate 90/180/270,
                                 an own and an inherited UserUnit, and a
                                 named destination "chapter" (XYZ on page 3)
  layout_peers.py units FILE     each page's own UserUnit (1 when absent)
"""
import sys

import pikepdf


def make(path):
    pdf = pikepdf.new()
    specs = [
        dict(MediaBox=[0, 0, 612, 792], CropBox=[10, 20, 400, 500]),
        dict(MediaBox=[0, 0, 612, 792], Rotate=90),
        dict(MediaBox=[0, 0, 300, 200], Rotate=180, UserUnit=2),
        dict(MediaBox=[0, 0, 300, 200], Rotate=270),
        dict(MediaBox=[0, 0, 500, 400]),
    ]
    for spec in specs:
        page = pikepdf.Dictionary(Type=pikepdf.Name.Page)
        for key, value in spec.items():
            page[pikepdf.Name('/' + key)] = (pikepdf.Array(value) if isinstance(value, list)
                                             else value)
        pdf.pages.append(pikepdf.Page(page))
    # An inherited UserUnit, which does not count.
    pdf.Root.Pages.UserUnit = 3
    dest = pikepdf.Array([pdf.pages[2].obj, pikepdf.Name.XYZ, 50, 150, None])
    pdf.Root.Dests = pikepdf.Dictionary(chapter=dest)
    pdf.save(path)


def units(path):
    with pikepdf.open(path) as pdf:
        for page in pdf.pages:
            own = page.obj.get('/UserUnit')
            print(float(own) if own is not None else 1.0)


if __name__ == '__main__':
    {'make': make, 'units': units}[sys.argv[1]](sys.argv[2])
