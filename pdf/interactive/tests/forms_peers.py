#!/usr/bin/python3
"""Form fields against qpdf and pikepdf.

forms_peers.py PDFPROBE WORKDIR

Builds fixtures (reportlab's acroform fields; pikepdf hierarchies with
Parent and Kids, merged widgets, inherited FT, Ff, V, DA and MaxLen,
UTF-16BE partial names, a chain 33 dictionaries long and widgets on two
pages; copies of both with text values in PDFDocEncoding and UTF-16BE;
radio groups with and without "Opt" and in unison, check boxes, choices
with "Opt" pairs and "I"), renders filled buttons with pdftoppm against a
reference pikepdf sets up,
compares `pdfprobe fields` with `qpdf --json=2 --json-key=acroform` (names,
types, flags, values, options, widgets' pages and states; on states with
pikepdf) and checks `pdfprobe fill` of text, check box, radio, combo and
list fields with qpdf --check, qpdf and pikepdf. Prints
one line per disagreement and exits 1 when there is any.
"""
import json
import os
import subprocess
import sys

import pikepdf
from reportlab.pdfgen import canvas

PROBE, WORK = sys.argv[1], sys.argv[2]
problems = []


def problem(text):
    problems.append(text)


def make_reportlab(path):
    c = canvas.Canvas(path)
    f = c.acroForm
    f.textfield(name='name', x=50, y=700, width=200, height=20, value='Alice', maxlen=40)
    f.textfield(name='notes', x=50, y=600, width=200, height=60, fieldFlags='multiline',
                value='line one')
    f.textfield(name='empty', x=300, y=600, width=100, height=20)
    f.checkbox(name='agree', x=50, y=550, checked=True)
    f.checkbox(name='spam', x=80, y=550, checked=False)
    f.radio(name='color', value='red', selected=True, x=50, y=500)
    f.radio(name='color', value='blue', selected=False, x=100, y=500)
    f.choice(name='pick', options=['one', 'two', 'three'], value='two', x=50, y=450,
             width=100, height=20)
    f.listbox(name='lst', options=['a', 'b', 'c'], value='b', x=50, y=350, width=100,
              height=60, fieldFlags='multiSelect')
    c.showPage()
    f = c.acroForm
    f.textfield(name='second', x=50, y=700, width=200, height=20, value='page two')
    c.showPage()
    c.save()


def utf16(text):
    return pikepdf.String(b'\xfe\xff' + text.encode('utf-16-be'))


def make_hierarchy(path):
    pdf = pikepdf.new()
    pages = []
    for _ in range(2):
        pdf.add_blank_page(page_size=(300, 300))
    for page in pdf.pages:
        page.obj.Annots = pdf.make_indirect(pikepdf.Array())
        pages.append(page.obj)
    fields = pikepdf.Array()

    def widget(page, rect, extra=None):
        d = pikepdf.Dictionary(Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Widget,
                               Rect=pikepdf.Array(rect), P=page)
        for k, v in (extra or {}).items():
            d[k] = v
        d = pdf.make_indirect(d)
        page.Annots.append(d)
        return d

    # person: FT, Ff, DA and MaxLen inherited by first and last.
    person = pdf.make_indirect(pikepdf.Dictionary(
        T=pikepdf.String('person'), FT=pikepdf.Name.Tx, Ff=4096, MaxLen=20,
        DA=pikepdf.String('/Helv 10 Tf 0 g'), Kids=pikepdf.Array()))
    first = widget(pages[0], [10, 10, 100, 30],
                   {'/T': pikepdf.String('first'), '/Parent': person, '/V': pikepdf.String('Ann')})
    last = widget(pages[1], [10, 10, 100, 30],
                  {'/T': pikepdf.String('last'), '/Parent': person, '/MaxLen': 5})
    person.Kids.append(first)
    person.Kids.append(last)
    person.V = pikepdf.String('inherited')
    fields.append(person)

    # addr: one field, two widgets on two pages.
    addr = pdf.make_indirect(pikepdf.Dictionary(T=pikepdf.String('addr'), FT=pikepdf.Name.Tx,
                                                V=pikepdf.String('street'), Kids=pikepdf.Array()))
    for i in range(2):
        addr.Kids.append(widget(pages[i], [10, 50, 100, 70], {'/Parent': addr}))
    fields.append(addr)

    # UTF-16BE partial names.
    greek = pdf.make_indirect(pikepdf.Dictionary(T=utf16('Καλη'), Kids=pikepdf.Array()))
    jp = widget(pages[0], [10, 100, 100, 120],
                {'/T': utf16('日本'), '/Parent': greek, '/FT': pikepdf.Name.Tx,
                 '/V': utf16('値')})
    greek.Kids.append(jp)
    fields.append(greek)

    # A chain of 33 dictionaries: the leaf inherits FT from 32 levels up.
    # One link has no name, so the full name has 32 parts: the deepest the
    # form's field list counts and enumerates.
    top = pdf.make_indirect(pikepdf.Dictionary(T=pikepdf.String('c0'), FT=pikepdf.Name.Tx))
    fields.append(top)
    parent = top
    for level in range(1, 33):
        d = pikepdf.Dictionary(Parent=parent)
        if level != 16:
            d.T = pikepdf.String('c%d' % level)
        if level == 32:
            d = widget(pages[1], [10, 150, 100, 170], dict(d.items()))
            d.V = pikepdf.String('deep')
        else:
            d = pdf.make_indirect(d)
        parent.Kids = pikepdf.Array([d])
        parent = d

    # A check box merged with its widget, inherited flags from a parent
    # without a name.
    group = pdf.make_indirect(pikepdf.Dictionary(Ff=2, FT=pikepdf.Name.Btn, Kids=pikepdf.Array()))
    box = widget(pages[1], [10, 200, 30, 220],
                 {'/T': pikepdf.String('box'), '/Parent': group, '/AS': pikepdf.Name.Off,
                  '/V': pikepdf.Name.Off})
    group.Kids.append(box)
    fields.append(group)

    pdf.Root.AcroForm = pdf.make_indirect(pikepdf.Dictionary(
        Fields=fields, DA=pikepdf.String('/Helv 0 Tf 0 g')))
    pdf.save(path)


def make_buttons(path):
    """Radio groups with and without "Opt", in unison and not, a check box
    with a UTF-16 export value, and choices with "Opt" pairs and "I"."""
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(300, 300))
    page = pdf.pages[0].obj
    page.Annots = pdf.make_indirect(pikepdf.Array())
    fields = pikepdf.Array()

    def stream(content):
        return pdf.make_stream(content.encode(), Type=pikepdf.Name.XObject,
                               Subtype=pikepdf.Name.Form, BBox=[0, 0, 20, 20])

    def group(name, ff, states, extra=None):
        field = pdf.make_indirect(pikepdf.Dictionary(T=pikepdf.String(name), FT=pikepdf.Name.Btn,
                                                     Ff=ff, Kids=pikepdf.Array()))
        for k, v in (extra or {}).items():
            field[k] = v
        y = 260 - 40 * len(fields)
        for i, (on, checked) in enumerate(states):
            widget = pdf.make_indirect(pikepdf.Dictionary(
                Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Widget, Parent=field, P=page,
                Rect=[20 + 30 * i, y, 40 + 30 * i, y + 20], F=4,
                AS=pikepdf.Name('/' + on) if checked else pikepdf.Name.Off,
                AP=pikepdf.Dictionary(N=pikepdf.Dictionary({
                    '/' + on: stream('0 0 1 rg 2 2 16 16 re f'),
                    '/Off': stream('0 g 1 1 18 18 re S')}))))
            field.Kids.append(widget)
            page.Annots.append(widget)
        fields.append(field)

    group('plain', 0x8000, [('a', True), ('b', False), ('c', False)], {'/V': pikepdf.Name.a})
    group('unison', 0x2008000, [('a', False), ('a', False), ('c', True)], {'/V': pikepdf.Name.c})
    group('withopt', 0x8000, [('0', False), ('1', True)],
          {'/V': pikepdf.Name('/1'), '/Opt': pikepdf.Array([pikepdf.String('one'),
                                                            pikepdf.String('two')])})
    group('box', 0, [('0', False)], {'/Opt': pikepdf.Array([utf16('日本')])})
    group('boxes', 0, [('Yes', True), ('Yes', True)], {'/V': pikepdf.Name.Yes})

    def choice(name, ff, opt, extra):
        d = pikepdf.Dictionary(Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Widget, P=page,
                               T=pikepdf.String(name), FT=pikepdf.Name.Ch, Ff=ff, Opt=opt,
                               DA=pikepdf.String('/Helv 9 Tf 0 g'),
                               Rect=[150, 20 + 30 * len(fields), 250, 40 + 30 * len(fields)])
        for k, v in extra.items():
            d[k] = v
        d = pdf.make_indirect(d)
        page.Annots.append(d)
        fields.append(d)

    pair = lambda e, l: pikepdf.Array([pikepdf.String(e), pikepdf.String(l)])
    choice('pairs', 0x60000, pikepdf.Array([pair('e1', 'Label 1'), pair('e2', 'Label 2')]),
           {'/V': pikepdf.String('e2')})
    choice('multi', 0x200000, pikepdf.Array([pikepdf.String(x) for x in 'xyz']),
           {'/V': pikepdf.Array([pikepdf.String('x'), pikepdf.String('z')]), '/I': [0, 2]})
    pdf.Root.AcroForm = pdf.make_indirect(pikepdf.Dictionary(Fields=fields))
    pdf.save(path)


def qpdf_fields(path):
    out = subprocess.run(['qpdf', '--json=2', '--json-key=acroform', path],
                         capture_output=True, check=True).stdout
    return json.loads(out)['acroform']['fields']


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == '\\' and i + 1 < len(text):
            out.append({'\\': '\\', 'n': '\n', 'r': '\r', 't': '\t'}[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def probe_fields(path):
    out = subprocess.run([PROBE, 'fields', path], capture_output=True, check=True).stdout
    blocks, block = [], None
    for line in out.decode('utf-8').split('\n'):
        if not line:
            if block:
                blocks.append(block)
            block = None
            continue
        key, _, rest = line.partition(': ')
        if block is None:
            block = {'controls': []}
        if key == 'control':
            block['controls'].append(rest.split(' '))
        elif key == 'option':
            block.setdefault('options', []).append(rest.split(' ', 1)[1])
        else:
            block[key] = rest
    return blocks


def qpdf_text(value):
    if value is None:
        return None
    if value.startswith('u:'):
        return value[2:]
    if value.startswith('b:'):
        # Bytes qpdf does not show as UTF-8: PDFDocEncoding text.
        return bytes.fromhex(value[2:]).decode('pdfdoc')
    return value


def pike_maxlen(pdf, objref):
    num = int(objref.split()[0])
    d = pdf.get_object((num, 0))
    while d is not None:
        if '/MaxLen' in d:
            return int(d.MaxLen)
        d = d.get('/Parent')
    return 0


def field_dict(pdf, objref):
    d = pdf.get_object((int(objref.split()[0]), 0))
    while d is not None and '/T' not in d:
        d = d.get('/Parent')
    return d


def compare(path, label):
    ours = probe_fields(path)
    theirs = qpdf_fields(path)
    pdf = pikepdf.open(path)
    by_name = {}
    for entry in theirs:
        by_name.setdefault(entry['fullname'], []).append(entry)
    names = [b['field'] for b in ours]
    if sorted(set(names)) != sorted(by_name):
        problem('%s: names %s vs qpdf %s' % (label, names, sorted(by_name)))
    for block in ours:
        name = unescape(block['field'])
        entries = by_name.get(name)
        if not entries:
            continue
        e = entries[0]
        num, word = block['type'].split(' ')
        want = {'/Tx': 'text', '/Sig': 'signature'}.get(e['fieldtype'])
        if e['fieldtype'] == '/Btn':
            want = 'radio' if e['isradiobutton'] else 'check' if e['ischeckbox'] else 'button'
        if e['fieldtype'] == '/Ch':
            want = 'combo' if e['fieldflags'] & 0x20000 else 'list'
        if word != want:
            problem('%s %s: type %s, qpdf %s' % (label, name, word, want))
        if int(block['flags']) != e['fieldflags']:
            problem('%s %s: flags %s, qpdf %s' % (label, name, block['flags'], e['fieldflags']))
        want_value = e['value']
        if word in ('check', 'radio') and '/Opt' in field_dict(pdf, e['object']):
            want_value = None  # qpdf shows the index name, we the export value
        if isinstance(want_value, str):
            want_value = want_value[1:] if want_value.startswith('/') else qpdf_text(want_value)
            if unescape(block['value']) != want_value:
                problem('%s %s: value %r, qpdf %r' % (label, name, block['value'], want_value))
        if word in ('combo', 'list') and e['choices']:
            ours_options = [unescape(o.split('\t', 1)[1]) for o in block.get('options', [])]
            if ours_options != e['choices']:
                problem('%s %s: options %r, qpdf %r' % (label, name, ours_options, e['choices']))
        if word == 'text':
            if int(block['maxlen']) != pike_maxlen(pdf, e['object']):
                problem('%s %s: maxlen %s, pikepdf %s' % (label, name, block['maxlen'],
                                                          pike_maxlen(pdf, e['object'])))
        if len(block['controls']) != len(entries):
            problem('%s %s: %d controls, qpdf %d' % (label, name, len(block['controls']),
                                                    len(entries)))
            continue
        for control, entry in zip(block['controls'], entries):
            state = entry['annotation'].get('appearancestate') or '-'
            state = state[1:] if state.startswith('/') else state
            if int(control[0]) != entry['pageposfrom1'] or control[1] != state:
                problem('%s %s: control %s, qpdf page %s state %s' % (
                    label, name, control, entry['pageposfrom1'], state))
            if word in ('check', 'radio'):
                widget = pdf.get_object((int(entry['annotation']['object'].split()[0]), 0))
                keys = [k[1:] for k in widget.AP.N.keys() if k != '/Off'] if '/AP' in widget else []
                if control[2] != (keys[0] if keys else '-'):
                    problem('%s %s: on state %s, pikepdf %s' % (label, name, control[2], keys))


def with_values(src, dst, make):
    pdf = pikepdf.open(src)
    for i, e in enumerate(qpdf_fields(src)):
        if e['fieldtype'] != '/Tx':
            continue
        d = field_dict(pdf, e['object'])
        d.V = make(i)
    pdf.save(dst)


def check_fill(src, label, values):
    out = os.path.join(WORK, label + '-filled.pdf')
    args = [PROBE, 'fill', src] + ['%s=%s' % kv for kv in values.items()] + [out]
    r = subprocess.run(args, capture_output=True)
    if r.returncode != 0:
        problem('%s: fill exit %d %s' % (label, r.returncode, r.stderr))
        return
    r = subprocess.run(['qpdf', '--check', out], capture_output=True)
    if r.returncode != 0:
        problem('%s: qpdf --check: %s' % (label, r.stdout[-300:]))
    got = {}
    for e in qpdf_fields(out):
        got[e['fullname']] = qpdf_text(e['value'])
    pdf = pikepdf.open(out)
    for e in qpdf_fields(out):
        if e['fullname'] in values:
            v = field_dict(pdf, e['object']).get('/V')
            if v is None or str(v) != values[e['fullname']]:
                problem('%s %s: pikepdf V %r' % (label, e['fullname'], v))
    for name, value in values.items():
        if got.get(name) != value:
            problem('%s %s: qpdf value %r, wanted %r' % (label, name, got.get(name), value))


rl = os.path.join(WORK, 'reportlab.pdf')
make_reportlab(rl)
hier = os.path.join(WORK, 'hierarchy.pdf')
make_hierarchy(hier)
buttons = os.path.join(WORK, 'buttons.pdf')
make_buttons(buttons)
fixtures = [(rl, 'reportlab'), (hier, 'hierarchy'), (buttons, 'buttons')]
for src, label in list(fixtures[:2]):
    doc = os.path.join(WORK, label + '-pdfdoc.pdf')
    with_values(src, doc, lambda i: pikepdf.String('Caf\u00e9 \u2022 %d' % i))
    wide = os.path.join(WORK, label + '-utf16.pdf')
    with_values(src, wide, lambda i: utf16('\u0395\u03bb\u03bb\u03ac\u03b4\u03b1 \u65e5\u672c %d \U0001F600' % i))
    fixtures += [(doc, label + '-pdfdoc'), (wide, label + '-utf16')]
for path, label in fixtures:
    compare(path, label)

check_fill(rl, 'reportlab', {'name': 'plain ASCII', 'notes': 'line\nbreak',
                             'empty': 'Fran\u00e7ais \u00e0 \u00e9t\u00e9',
                             'second': '\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac'})
check_fill(hier, 'hierarchy', {'person.first': '\u65e5\u672c\u8a9e', 'addr': 'x\\y',
                               'Καλη.日本': 'Unicode name'})


def check_fill_buttons(src, label, values):
    """Check boxes, radio groups and choices: qpdf's value and every
    widget's appearance state follow the value."""
    out = os.path.join(WORK, label + '-buttons.pdf')
    args = [PROBE, 'fill', src] + ['%s=%s' % kv for kv in values.items()] + [out]
    r = subprocess.run(args, capture_output=True)
    if r.returncode != 0:
        problem('%s: fill exit %d %s' % (label, r.returncode, r.stderr))
        return
    if subprocess.run(['qpdf', '--check', out], capture_output=True).returncode != 0:
        problem('%s: qpdf --check fails' % label)
    pdf = pikepdf.open(out)
    for e in qpdf_fields(out):
        name = e['fullname']
        if name not in values:
            continue
        value = e['value']
        if isinstance(value, list):  # a multiple-selection list box
            value = ','.join(qpdf_text(v) for v in value)
        elif value.startswith('/'):
            value = value[1:]
        else:
            value = qpdf_text(value)
        if value != values[name]:
            problem('%s %s: qpdf value %r' % (label, name, e['value']))
        if e['fieldtype'] == '/Btn':
            widget = pdf.get_object((int(e['annotation']['object'].split()[0]), 0))
            on = [k[1:] for k in widget.AP.N.keys() if k != '/Off'][0]
            want = '/' + on if on == values[name] else '/Off'
            if e['annotation'].get('appearancestate') != want:
                problem('%s %s: state %s, wanted %s' % (
                    label, name, e['annotation'].get('appearancestate'), want))


check_fill_buttons(rl, 'reportlab', {'agree': 'Off', 'spam': 'Yes', 'color': 'blue',
                                     'pick': 'three', 'lst': 'c'})
check_fill_buttons(buttons, 'buttons', {'plain': 'c', 'unison': 'a', 'pairs': 'typed'})


def render(path):
    subprocess.run(['pdftoppm', '-r', '72', '-png', '-singlefile', path, path[:-4]], check=True)
    with open(path[:-4] + '.png', 'rb') as f:
        return f.read()


def check_rendered(src, label, values):
    """Our filled file draws as a reference whose "V" and "AS" pikepdf set."""
    out = os.path.join(WORK, label + '-drawn.pdf')
    args = [PROBE, 'fill', src] + ['%s=%s' % kv for kv in values.items()] + [out]
    if subprocess.run(args, capture_output=True).returncode != 0:
        problem('%s: fill failed' % label)
        return
    ref = os.path.join(WORK, label + '-reference.pdf')
    pdf = pikepdf.open(src)
    for field in pdf.Root.AcroForm.Fields:
        name = str(field.T)
        if name not in values:
            continue
        opt = [str(o) for o in field.Opt] if '/Opt' in field else None
        field.V = pikepdf.Name('/' + (str(opt.index(values[name])) if opt else values[name]))
        for i, kid in enumerate(field.Kids):
            on = [k for k in kid.AP.N.keys() if k != '/Off'][0]
            export = opt[i] if opt else on[1:]
            kid.AS = pikepdf.Name(on) if export == values[name] else pikepdf.Name.Off
    pdf.save(ref)
    if render(out) != render(ref):
        problem('%s: rendering differs from the reference' % label)


check_rendered(buttons, 'buttons', {'plain': 'b', 'unison': 'a', 'withopt': 'one',
                                    'boxes': 'Off'})
r = subprocess.run([PROBE, 'fill', rl, 'nosuch=1', os.path.join(WORK, 'x.pdf')],
                   capture_output=True)
if r.returncode != 6 or os.path.exists(os.path.join(WORK, 'x.pdf')):
    problem('unknown field: exit %d' % r.returncode)
r = subprocess.run([PROBE, 'fill', rl, 'name=1', os.path.join(WORK, 'no', 'dir', 'x.pdf')],
                   capture_output=True)
if r.returncode != 7:
    problem('unwritable output: exit %d' % r.returncode)

for p in problems:
    print(p)
print('%d fixtures, %d problems' % (len(fixtures), len(problems)))
sys.exit(1 if problems else 0)
