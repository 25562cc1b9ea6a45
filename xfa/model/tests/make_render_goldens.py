#!/usr/bin/python3
"""Writes the field-drawing fixture (check buttons of every shape, mark and
state, push buttons of every highlight, captions in every placement) and,
given the path of an xfaprobe, draws its golden picture:

    make_render_goldens.py [build/bin/xfaprobe]

The golden picture is reviewed by eye once when it changes."""
import os
import subprocess
import sys

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "render")
FONT = '<font typeface="Liberation Sans" size="9pt"/>'

def field(name, x, y, w, h, inside, attrs=""):
    return ('<field name="%s" x="%gpt" y="%gpt" w="%gpt" h="%gpt"%s>%s%s</field>'
            % (name, x, y, w, h, attrs, FONT, inside))

def check_buttons():
    out = []
    marks = ["check", "circle", "cross", "diamond", "square", "star", "default"]
    values = [("on", "1"), ("off", "0"), ("neutral", "2")]
    row = 0
    for shape in ["square", "round"]:
        for mark in marks:
            for col, (state, value) in enumerate(values):
                ui = ('<ui><checkButton shape="%s" mark="%s" size="14pt" allowNeutral="1">'
                      '<border><edge/></border></checkButton></ui>' % (shape, mark))
                items = ('<items><integer>1</integer><integer>0</integer><integer>2</integer>'
                         '</items><value><integer>%s</integer></value>' % value)
                out.append(field("c_%s_%s_%s" % (shape, mark, state), 20 + col * 40,
                                 20 + row * 22, 20, 18, ui + items))
            row += 1
    return "".join(out)

def push_buttons():
    out = []
    for i, highlight in enumerate(["push", "inverted", "outline", "none"]):
        inside = ('<ui><button highlight="%s"/></ui><caption><value><text>%s</text></value>%s'
                  '<para hAlign="center" vAlign="middle"/></caption><border><edge '
                  'stroke="raised" thickness="2pt"/><fill><color value="212,208,200"/></fill>'
                  '</border><items><text name="rollover">Over</text><text name="down">Down'
                  '</text></items>' % (highlight, highlight.capitalize(), FONT))
        out.append(field("b_" + highlight, 200, 20 + i * 40, 100, 30, inside))
    return "".join(out)

def captions():
    out = []
    for i, placement in enumerate(["left", "right", "top", "bottom", "inline"]):
        inside = ('<ui><checkButton size="10pt"/></ui><items><integer>1</integer></items>'
                  '<value><integer>1</integer></value><caption placement="%s" reserve="%s">'
                  '<value><text>%s</text></value>%s</caption><border><edge/></border>'
                  % (placement, "12pt" if placement in ("top", "bottom") else "40pt",
                     placement.capitalize(), FONT))
        out.append(field("cap_" + placement, 340, 20 + i * 50, 100, 40, inside))
    return "".join(out)

XDP = ('<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/"><template><subform name="form1" '
       'layout="position"><pageSet><pageArea name="P"><contentArea x="0pt" y="0pt" w="460pt" '
       'h="340pt"/><medium short="460pt" long="340pt"/></pageArea></pageSet>' +
       check_buttons() + push_buttons() + captions() + '</subform></template></xdp:xdp>\n')

os.makedirs(HERE, exist_ok=True)
xdp_path = os.path.join(HERE, "buttons.xdp")
with open(xdp_path, "w") as out:
    out.write(XDP)
if len(sys.argv) > 1:
    subprocess.run([sys.argv[1], "render", xdp_path, os.path.join(HERE, "buttons.png")],
                   check=True)
