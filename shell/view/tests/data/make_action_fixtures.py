#!/usr/bin/env python3
"""Writes the files of the whole-program action checks into the folder named
on the command line:
  openaction.pdf five pages opening at [2 /FitH 700] (page 3)
  lastpage.pdf   five pages whose open action is Named /LastPage
  scriptnext.pdf five pages whose open action is a script followed (Next)
                 by a GoTo to page 2
  layer.pdf      one page with a black square drawn in a layer, and an open
                 action that switches the layer off; the square spans the
                 page points (100, 500)-(300, 700)
  layershown.pdf the same without the open action
  layerlater.pdf two pages with that square in one layer; page 2's open
                 action (/AA /O) switches the layer off
  pageopen.pdf   four pages; page 3's open action (/AA /O) goes to page 1
  launch.pdf     one page whose open action launches a file that is not there
"""
import os
import sys

import pikepdf


def blank(count, size=(612, 792)):
    pdf = pikepdf.new()
    for _ in range(count):
        pdf.add_blank_page(page_size=size)
    return pdf


def action(pdf, **entries):
    return pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.Action, **entries))


def open_action(path):
    pdf = blank(5)
    pdf.Root.OpenAction = pikepdf.Array([2, pikepdf.Name.FitH, 700])
    pdf.save(path)


def last_page(path):
    pdf = blank(5)
    pdf.Root.OpenAction = action(pdf, S=pikepdf.Name.Named, N=pikepdf.Name.LastPage)
    pdf.save(path)


def script_next(path):
    pdf = blank(5)
    go_to = action(pdf, S=pikepdf.Name.GoTo,
                   D=pikepdf.Array([pdf.pages[1].obj, pikepdf.Name.Fit]))
    pdf.Root.OpenAction = action(pdf, S=pikepdf.Name.JavaScript,
                                 JS=pikepdf.String('app.alert("opened");'), Next=go_to)
    pdf.save(path)


def layer(path, switch_off=True):
    pdf = blank(1)
    group = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.OCG,
                                                 Name=pikepdf.String('Square')))
    pdf.Root.OCProperties = pikepdf.Dictionary(
        OCGs=pikepdf.Array([group]),
        D=pikepdf.Dictionary(ON=pikepdf.Array([group]), Order=pikepdf.Array([group])))
    page = pdf.pages[0]
    page.obj.Resources = pikepdf.Dictionary(Properties=pikepdf.Dictionary(L=group))
    page.obj.Contents = pdf.make_stream(b'/OC /L BDC 0 g 100 500 200 200 re f EMC\n')
    if switch_off:
        pdf.Root.OpenAction = action(pdf, S=pikepdf.Name.SetOCGState,
                                     State=pikepdf.Array([pikepdf.Name.OFF, group]))
    pdf.save(path)


def layer_later(path):
    pdf = blank(2)
    group = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.OCG,
                                                 Name=pikepdf.String('Square')))
    pdf.Root.OCProperties = pikepdf.Dictionary(
        OCGs=pikepdf.Array([group]),
        D=pikepdf.Dictionary(ON=pikepdf.Array([group]), Order=pikepdf.Array([group])))
    for page in pdf.pages:
        page.obj.Resources = pikepdf.Dictionary(Properties=pikepdf.Dictionary(L=group))
        page.obj.Contents = pdf.make_stream(b'/OC /L BDC 0 g 100 500 200 200 re f EMC\n')
    pdf.pages[1].obj.AA = pikepdf.Dictionary(
        O=action(pdf, S=pikepdf.Name.SetOCGState,
                 State=pikepdf.Array([pikepdf.Name.OFF, group])))
    pdf.save(path)


def page_open(path):
    pdf = blank(4)
    go_to = action(pdf, S=pikepdf.Name.GoTo,
                   D=pikepdf.Array([pdf.pages[0].obj, pikepdf.Name.Fit]))
    pdf.pages[2].obj.AA = pikepdf.Dictionary(O=go_to)
    pdf.save(path)


def launch(path):
    pdf = blank(1)
    pdf.Root.OpenAction = action(pdf, S=pikepdf.Name.Launch,
                                 F=pikepdf.String('not-there.pdf'))
    pdf.save(path)


def main():
    out = sys.argv[1]
    open_action(os.path.join(out, 'openaction.pdf'))
    last_page(os.path.join(out, 'lastpage.pdf'))
    script_next(os.path.join(out, 'scriptnext.pdf'))
    layer(os.path.join(out, 'layer.pdf'))
    layer(os.path.join(out, 'layershown.pdf'), switch_off=False)
    layer_later(os.path.join(out, 'layerlater.pdf'))
    page_open(os.path.join(out, 'pageopen.pdf'))
    launch(os.path.join(out, 'launch.pdf'))


if __name__ == '__main__':
    main()
