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
    "fields": package(
        '<field name="t" x="10pt" y="10pt" w="150pt" h="40pt"><ui><textEdit multiLine="1">'
        '<comb numberOfCells="0"/></textEdit></ui>' + event("change", "log") + '</field>'
        '<field name="n" x="10pt" y="60pt" w="150pt" h="20pt"><ui><numericEdit/></ui>'
        '<value><decimal/></value>' + event("full", "log") + '</field>'
        '<field name="p" x="10pt" y="90pt" w="150pt" h="20pt"><ui><passwordEdit/></ui></field>'
        '<field name="d" x="10pt" y="120pt" w="150pt" h="20pt"><ui><dateTimeEdit/></ui>'
        '<value><date>2024-03-05</date></value></field>'
        '<field name="c" x="200pt" y="10pt" w="150pt" h="20pt"><ui><choiceList textEntry="1"/>'
        '</ui><items><text>A</text><text>B</text><text>C</text></items>' +
        event("preOpen", "log") + '</field>'
        '<field name="l" x="200pt" y="40pt" w="150pt" h="60pt"><ui><choiceList open="multiSelect"'
        ' commitOn="exit"/></ui><items><text>A</text><text>B</text></items></field>'
        '<field name="i" x="200pt" y="120pt" w="60pt" h="60pt"><ui><imageEdit/></ui>'
        '<value><image contentType="image/png">iVBORw0KGgo=</image></value></field>'
        '<field name="s" x="300pt" y="200pt" w="60pt" h="30pt"><ui><signature/></ui></field>'),
    "instances": package(
        '<subform name="item" layout="tb" w="200pt"><occur min="0" max="4" initial="2"/>' +
        check("c", 0, 0, event("click", "remove $form.form1._item 0") +
              event("mouseUp", "add $form.form1._item")) + '</subform>' +
        '<draw name="d" x="300pt" y="400pt" w="50pt" h="20pt"><value><text>x</text></value>' +
        event("click", "log") + '</draw>'),
    "pickers": package(
        '<field name="d" x="10pt" y="10pt" w="150pt" h="20pt" locale="de_DE"><ui><dateTimeEdit/>'
        '<picture>date{DD.MM.YYYY}</picture></ui><value><date>2024-03-05</date></value>' +
        event("change", "log") + '</field>'
        '<field name="c" x="10pt" y="250pt" w="150pt" h="20pt"><ui><choiceList/></ui>'
        '<items><text>A</text><text>B</text><text>C</text><text>D</text></items>'
        '<items save="1"><text>a</text><text>b</text><text>c</text><text>d</text></items>' +
        event("postOpen", "log") + '</field>'
        '<field name="l" x="200pt" y="250pt" w="150pt" h="40pt"><ui><choiceList '
        'open="multiSelect" commitOn="select"/></ui><items><text>A</text><text>B</text>'
        '<text>C</text></items></field>'
        '<field name="i" x="10pt" y="300pt" w="60pt" h="60pt"><ui><imageEdit/></ui>'
        '<value><image/></value></field>'
        '<field name="t" x="200pt" y="300pt" w="150pt" h="20pt"><ui><textEdit/></ui>'
        '<value><text>abc</text></value></field>'),
}

CALLS = {
    "checks": [5, 0, 0x77, 2, 0, 0x77, 3, 0, 0x77, 10, 1, 0, 13, 1, 9, 16, 0, 2, 14, 1, 0x55,
               2, 2, 0x88, 3, 2, 0x88, 17, 0, 1, 18, 1, 29, 19, 0, 3, 22, 0, 0],
    "group": [2, 1, 0x33, 3, 1, 0x33, 2, 2, 0x33, 3, 2, 0x33, 10, 1, 2, 16, 0, 3, 17, 0, 30],
    "buttons": [0, 0, 0, 5, 0, 0x77, 2, 0, 0x77, 16, 0, 2, 3, 0, 0x77, 1, 0, 0, 2, 1, 0x44,
                3, 1, 0x44, 20, 1, 1],
    "fields": [10, 0, 0, 13, 0, 0x41, 13, 0, 0x42, 11, 0, 0x28, 21, 0, 1, 10, 1, 0, 13, 1, 0x61,
               13, 1, 0x31, 10, 4, 0, 20, 4, 0, 11, 4, 0x28, 11, 4, 0x0D, 13, 4, 0x41,
               10, 5, 0, 2, 5, 0x11, 3, 5, 0x11, 10, 3, 0, 20, 3, 0, 2, 3, 0x99, 3, 3, 0x99,
               2, 6, 0x33, 3, 6, 0x33, 14, 7, 0x20, 16, 0, 1, 16, 4, 1, 10, 0, 3, 22, 0, 0],
    "pickers": [26, 0, 0x35, 26, 0, 0x62, 25, 1, 0x03, 25, 1, 0x41, 28, 1, 0x00, 28, 1, 0x05,
                28, 2, 0x06, 28, 2, 0x0A, 2, 2, 0x33, 24, 3, 0x20, 24, 3 + 8, 0x40, 24, 6, 0x10,
                24, 0x83, 0x10, 10, 4, 0, 27, 4, 0x1F, 27, 4, 0x05, 16, 3, 1, 22, 0, 0],
    "instances": [2, 1, 0x33, 3, 1, 0x33, 2, 0, 0x33, 3, 0, 0x33, 19, 0, 17, 19, 0, 0x81,
                  16, 0, 1, 22, 0, 0, 17, 1, 0],
}

os.makedirs(HERE, exist_ok=True)
for name, xdp in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(xdp.encode() + b"\0" + bytes(CALLS[name]))
