#!/usr/bin/python3
"""Writes the widget handler fuzzer's seeds: small forms of check buttons,
exclusion groups, push buttons and repeated subforms whose scripts (in the
test runtime's command language) change the form, each followed by a NUL
byte and a sequence of handler calls (call, widget pick, argument)."""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "handler_seeds")

def package(content):
    return ('<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/"><template><subform name="form1" '
            'layout="position"><pageSet><pageArea name="P"><contentArea name="body" x="0pt" '
            'y="0pt" w="612pt" h="792pt"/><medium stock="letter" short="8.5in" long="11in"/>'
            '</pageArea></pageSet>' + content + '</subform></template></xdp:xdp>')

def event(activity, script):
    return '<event activity="%s"><script>%s</script></event>' % (activity, script)

def check(name, x, y, inside="", attrs="", ui=""):
    return ('<field name="%s" x="%dpt" y="%dpt" w="100pt" h="20pt"%s><ui><checkButton%s/></ui>'
            '<items><integer>1</integer><integer>0</integer></items>%s</field>'
            % (name, x, y, attrs, ui, inside))

CAPTION = ('<caption reserve="40pt"><value><text>Label</text></value>'
           '<font typeface="Liberation Sans" size="9pt"/></caption>')

SEEDS = {
    "checks": package(
        check("a", 10, 10, CAPTION + event("click", "log")) +
        check("b", 10, 40, event("change", "log"), ' rotate="90"', ' shape="round"') +
        check("c", 10, 200, "", ' access="readOnly"', ' allowNeutral="1" mark="star"')),
    "group": package(
        '<exclGroup name="g" x="200pt" y="10pt" w="120pt" h="60pt">' + event("change", "log") +
        check("r1", 0, 0, event("click", "log"), "", ' shape="round"') +
        check("r2", 0, 30, event("mouseUp", "log")) + '</exclGroup>'),
    "buttons": package(
        '<field name="push" x="10pt" y="300pt" w="100pt" h="30pt"><ui><button highlight="push"/>'
        '</ui><caption><value><text>Go</text></value></caption><items><text name="rollover">'
        'Over</text><text name="down">Down</text></items><border><edge thickness="2pt"/>'
        '</border>' + event("click", "reset") + '</field>'
        '<field name="inv" x="150pt" y="300pt" w="100pt" h="30pt"><ui><button/></ui>'
        '<calculate override="warning"><script>log</script></calculate></field>'),
    "instances": package(
        '<subform name="item" layout="tb" w="200pt"><occur min="0" max="4" initial="2"/>' +
        check("c", 0, 0, event("click", "remove $form.form1._item 0") +
              event("mouseUp", "add $form.form1._item")) + '</subform>' +
        '<draw name="d" x="300pt" y="400pt" w="50pt" h="20pt"><value><text>x</text></value>' +
        event("click", "log") + '</draw>'),
}

CALLS = {
    "checks": [5, 0, 0x77, 2, 0, 0x77, 3, 0, 0x77, 10, 1, 0, 13, 1, 9, 16, 0, 2, 14, 1, 0x55,
               2, 2, 0x88, 3, 2, 0x88, 17, 0, 1, 18, 1, 29, 19, 0, 3, 22, 0, 0],
    "group": [2, 1, 0x33, 3, 1, 0x33, 2, 2, 0x33, 3, 2, 0x33, 10, 1, 2, 16, 0, 3, 17, 0, 30],
    "buttons": [0, 0, 0, 5, 0, 0x77, 2, 0, 0x77, 16, 0, 2, 3, 0, 0x77, 1, 0, 0, 2, 1, 0x44,
                3, 1, 0x44, 20, 1, 1],
    "instances": [2, 1, 0x33, 3, 1, 0x33, 2, 0, 0x33, 3, 0, 0x33, 19, 0, 17, 19, 0, 0x81,
                  16, 0, 1, 22, 0, 0, 17, 1, 0],
}

os.makedirs(HERE, exist_ok=True)
for name, xdp in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(xdp.encode() + b"\0" + bytes(CALLS[name]))
