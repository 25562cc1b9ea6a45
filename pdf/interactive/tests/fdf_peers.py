#!/usr/bin/python3
"""FDF export and import against pdftk.

fdf_peers.py PDFPROBE WORKDIR

Builds a pikepdf form (text, multiline, check box, radio groups with and
without "Opt", combo box, multiple-selection list box, UTF-16 values,
required, no-export and push-button fields, a nested hierarchy) and checks:
our export filled into the form by pdftk gives back the values; pdftk's
generate_fdf imported by us into a cleared copy gives back the values; our
export and pdftk's carry the same values once both are imported. Every
saved file passes qpdf --check. Prints one line per disagreement and exits 1
when there is any.
"""
import os
import subprocess
import sys

import pikepdf

PROBE, WORK = sys.argv[1], sys.argv[2]
problems = []


def problem(text):
    problems.append(text)


def run(args):
    r = subprocess.run(args, capture_output=True)
    if r.returncode != 0:
        problem('%s failed: %s' % (' '.join(args), r.stderr.decode(errors='replace')[:300]))
    return r.stdout.decode('utf-8', 'replace')


def utf16(text):
    return pikepdf.String(b'\xfe\xff' + text.encode('utf-16-be'))


def make_form(path, values=True):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(400, 400))
    page = pdf.pages[0].obj
    page.Annots = pdf.make_indirect(pikepdf.Array())
    on = pdf.make_stream(b'0 0 10 10 re f')
    off = pdf.make_stream(b'')
    fields = pikepdf.Array()
    y = [380]

    def rect():
        y[0] -= 22
        return [20, y[0], 200, y[0] + 18]

    def widget(parent=None, **entries):
        d = pikepdf.Dictionary(Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Widget,
                               Rect=rect(), P=page)
        for k, v in entries.items():
            d['/' + k] = v
        if parent is not None:
            d.Parent = parent
        d = pdf.make_indirect(d)
        page.Annots.append(d)
        return d

    def top(d):
        fields.append(d)
        return d

    da = pikepdf.String('/Helv 10 Tf 0 g')
    top(widget(FT=pikepdf.Name.Tx, T='name', DA=da, **({'V': 'Alice'} if values else {})))
    top(widget(FT=pikepdf.Name.Tx, T='notes', Ff=4096, DA=da,
               **({'V': 'line one\rline two'} if values else {})))
    top(widget(FT=pikepdf.Name.Tx, T='unicode', DA=da,
               **({'V': utf16('Grüße 日本')} if values else {})))
    top(widget(FT=pikepdf.Name.Tx, T='required', Ff=2, DA=da, **({'V': 'needed'} if values else {})))
    top(widget(FT=pikepdf.Name.Tx, T='secret', Ff=4, DA=da, **({'V': 'hidden'} if values else {})))
    top(widget(FT=pikepdf.Name.Btn, T='push', Ff=65536))
    state = pikepdf.Name.Yes if values else pikepdf.Name.Off
    top(widget(FT=pikepdf.Name.Btn, T='agree', AS=state,
               AP=pikepdf.Dictionary(N=pikepdf.Dictionary(Yes=on, Off=off)),
               **({'V': pikepdf.Name.Yes} if values else {})))
    for name, with_opt in (('color', False), ('size', True)):
        group = pdf.make_indirect(pikepdf.Dictionary(FT=pikepdf.Name.Btn, T=name, Ff=49152,
                                                     Kids=pikepdf.Array()))
        states = ['0', '1'] if with_opt else ['red', 'blue']
        for i, s in enumerate(states):
            as_state = pikepdf.Name('/' + s) if values and i == 1 else pikepdf.Name.Off
            kid = widget(parent=group, AS=as_state,
                         AP=pikepdf.Dictionary(N=pikepdf.Dictionary({'/' + s: on, '/Off': off})))
            group.Kids.append(kid)
        if with_opt:
            group.Opt = pikepdf.Array(['small', 'large'])
        if values:
            group.V = pikepdf.Name('/' + states[1])
        top(group)
    top(widget(FT=pikepdf.Name.Ch, T='pick', Ff=131072, DA=da,
               Opt=pikepdf.Array(['one', 'two', 'three']), **({'V': 'two'} if values else {})))
    top(widget(FT=pikepdf.Name.Ch, T='many', Ff=2097152, DA=da,
               Opt=pikepdf.Array(['a', 'b', 'c']),
               **({'V': pikepdf.Array(['a', 'c']), 'I': pikepdf.Array([0, 2])} if values else {})))
    person = pdf.make_indirect(pikepdf.Dictionary(T='person', Kids=pikepdf.Array()))
    for part in ('first', 'last'):
        kid = widget(parent=person, FT=pikepdf.Name.Tx, T=part, DA=da,
                     **({'V': part.upper()} if values else {}))
        person.Kids.append(kid)
    top(person)
    helv = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.Font,
                                                Subtype=pikepdf.Name.Type1,
                                                BaseFont=pikepdf.Name.Helvetica))
    pdf.Root.AcroForm = pdf.make_indirect(pikepdf.Dictionary(
        Fields=fields, DA=da, DR=pikepdf.Dictionary(Font=pikepdf.Dictionary(Helv=helv))))
    pdf.save(path)


def pdftk_values(path):
    values = {}
    name = None
    for line in run(['pdftk', path, 'dump_data_fields_utf8']).splitlines():
        if line.startswith('FieldName: '):
            name = line[len('FieldName: '):]
            values.setdefault(name, [])
        elif line.startswith('FieldValue: ') and name is not None:
            values[name].append(line[len('FieldValue: '):])
    return values


def probe_values(path):
    values = {}
    name = None
    for line in run([PROBE, 'fields', path]).splitlines():
        if line.startswith('field: '):
            name = line[len('field: '):]
        elif line.startswith('value: ') and name is not None:
            values[name] = line[len('value: '):]
    return values


EXPORTED = ['name', 'notes', 'unicode', 'required', 'agree', 'color', 'size', 'pick',
            'person.first', 'person.last']


def main():
    os.makedirs(WORK, exist_ok=True)
    full = os.path.join(WORK, 'full.pdf')
    cleared = os.path.join(WORK, 'cleared.pdf')
    make_form(full, True)
    make_form(cleared, False)
    original = probe_values(full)
    # Our export filled in by pdftk.
    ours = os.path.join(WORK, 'ours.fdf')
    run([PROBE, 'export-fdf', full, ours])
    filled = os.path.join(WORK, 'filled_by_pdftk.pdf')
    run(['pdftk', cleared, 'fill_form', ours, 'output', filled])
    run(['qpdf', '--check', filled])
    reference = pdftk_values(full)
    got = pdftk_values(filled)
    for name in EXPORTED:
        if got.get(name) != reference.get(name):
            problem('pdftk fill from our FDF: %s is %r, expected %r' %
                    (name, got.get(name), reference.get(name)))
    # pdftk's FDF imported by us.
    theirs = os.path.join(WORK, 'theirs.fdf')
    run(['pdftk', full, 'generate_fdf', 'output', theirs])
    imported = os.path.join(WORK, 'imported_theirs.pdf')
    run([PROBE, 'import-fdf', cleared, theirs, imported])
    run(['qpdf', '--check', imported])
    got = probe_values(imported)
    # pdftk writes no multiple selection into its FDF ("V" ()).
    for name in EXPORTED:
        if got.get(name) != original.get(name):
            problem('import of pdftk FDF: %s is %r, expected %r' %
                    (name, got.get(name), original.get(name)))
    # Both exports carry the same values once imported.
    imported_ours = os.path.join(WORK, 'imported_ours.pdf')
    run([PROBE, 'import-fdf', cleared, ours, imported_ours])
    run(['qpdf', '--check', imported_ours])
    mine = probe_values(imported_ours)
    for name in EXPORTED:
        if mine.get(name) != got.get(name):
            problem('our export and pdftk differ at %s: %r and %r' %
                    (name, mine.get(name), got.get(name)))
    # Our own multiple selection comes back whole.
    selected = [l for l in run([PROBE, 'fields', imported_ours]).splitlines()
                if l.startswith('selected:')]
    if 'selected: 0 2' not in selected:
        problem('multiple selection after our round trip: %s' % selected)
    # The omissions: push buttons and no-export fields are not in our FDF.
    text = open(ours, 'rb').read()
    for omitted in (b'(push)', b'(secret)'):
        if omitted in text:
            problem('export holds %s' % omitted.decode())
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
