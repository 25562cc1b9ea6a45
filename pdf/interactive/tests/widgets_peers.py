#!/usr/bin/python3
"""Generated widget appearances against poppler and qpdf.

widgets_peers.py PDFPROBE WORKDIR

Builds pikepdf forms with NeedAppearances true (text fields: single line,
multiline with 1,000-character texts, comb with MaxLen, password, DA size
0, Q 0/1/2, MK R 0/90/180/270/-90; borders S, D, B, I and U with BC and BG
in gray, RGB and CMYK; combo boxes; list boxes with TI and several
selections), runs `pdfprobe appearances` and checks the result with
qpdf --check, pdftotext -bbox (words in order inside the body, horizontal
alignment, comb cells, multiline line spacing) and pdftoppm (nothing drawn
outside the widgets, the selected list row, border colours). Then fills a
long text and a combo value with `pdfprobe fill` and checks those too.
Prints one line per disagreement and exits 1 when there is any.
"""
import os
import re
import subprocess
import sys

import pikepdf

PROBE, WORK = sys.argv[1], sys.argv[2]
problems = []
PAGE_H = 800.0


def problem(text):
    problems.append(text)


def run(args, check=True):
    r = subprocess.run(args, capture_output=True)
    if check and r.returncode != 0:
        problem('%s failed: %s' % (' '.join(args), r.stderr.decode(errors='replace')[:300]))
    return r


LOREM = ('Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor '
         'incididunt ut labore et dolore magna aliqua. ')
LONG = (LOREM * 10)[:1000].strip()

# name: (kind, rect, entries, expectations)
WIDGETS = []


def widget(name, ft, rect, check=None, **entries):
    WIDGETS.append((name, ft, rect, entries, check or {}))


# Single lines with the three alignments (checked for edges and centring).
widget('left', '/Tx', [40, 740, 240, 760], {'align': 0, 'text': 'Left aligned'},
       V='Left aligned', DA='(/Helv 12 Tf 0 g)')
widget('center', '/Tx', [40, 710, 240, 730], {'align': 1, 'text': 'Centred text'},
       V='Centred text', Q=1, DA='(/Helv 12 Tf 0 g)')
widget('right', '/Tx', [40, 680, 240, 700], {'align': 2, 'text': 'Right side'},
       V='Right side', Q=2, DA='(/Helv 12 Tf 0 g)')
widget('autosize', '/Tx', [40, 650, 240, 672], {'text': 'Automatic size'},
       V='Automatic size', DA='(/Helv 0 Tf 0 g)')
widget('password', '/Tx', [40, 620, 240, 640], {'text': '******'}, V='secret', Ff=8192,
       DA='(/Helv 12 Tf 0 g)')
widget('comb', '/Tx', [300, 740, 500, 760], {'comb': 8, 'text': 'ABCDEFGH'}, V='ABCDEFGH',
       Ff=0x1000000, MaxLen=8, DA='(/Helv 12 Tf 0 g)')
widget('multi', '/Tx', [300, 400, 560, 720], {'multi': True, 'text': LONG}, V=LONG, Ff=4096,
       DA='(/Helv 9 Tf 0 g)')
for i, rot in enumerate([90, 180, 270, -90]):
    widget('rot%d' % i, '/Tx', [40 + 50 * i, 480, 80 + 50 * i, 600], {'rotated': True},
           V='Turned %d' % rot, MK=pikepdf.Dictionary(R=rot), DA='(/Helv 10 Tf 0 g)')
# Borders: style, width, colours; expected border colour as RGB.
BORDERS = [
    ('S', [0.5], (128, 128, 128), 2), ('D', [1, 0, 0], (255, 0, 0), 2),
    ('B', [0, 0, 1], (0, 0, 255), 2), ('I', [0, 1, 0], (0, 255, 0), 2),
    ('U', [0, 0, 0, 1], (35, 31, 32), 8), ('S', [1, 0, 0, 0], (0, 173, 239), 8),
]
for i, (style, bc, rgb, tolerance) in enumerate(BORDERS):
    widget('border%d' % i, '/Tx', [40, 420 - 35 * i, 240, 445 - 35 * i],
           {'text': 'Border %s' % style, 'border': (style, rgb, tolerance)},
           V='Border %s' % style, DA='(/Helv 10 Tf 0 g)',
           BS=pikepdf.Dictionary(W=2, S=pikepdf.Name('/' + style), D=[3, 2]),
           MK=pikepdf.Dictionary(BC=bc, BG=[1]))
widget('combo', '/Ch', [300, 360, 500, 380], {'text': 'Second'}, V='Second', Ff=131072,
       Opt=['First', 'Second'], DA='(/Helv 11 Tf 0 g)')
widget('list', '/Ch', [300, 180, 500, 340], {'list': True, 'text': 'Beta Gamma Delta Epsilon'},
       Opt=['Alpha', 'Beta', 'Gamma', 'Delta', 'Epsilon'], I=[2, 4], TI=1, Ff=2097152,
       DA='(/Helv 12 Tf 0 g)')
widget('fillme', '/Tx', [40, 40, 260, 180], {'multi': True}, Ff=4096, DA='(/Helv 10 Tf 0 g)')
widget('pick', '/Ch', [300, 100, 500, 120], {}, Ff=131072 | 262144,
       Opt=['One', 'Two'], DA='(/Helv 11 Tf 0 g)')


def make_form(path):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(600, PAGE_H))
    page = pdf.pages[0].obj
    page.Annots = pdf.make_indirect(pikepdf.Array())
    helv = pdf.make_indirect(pikepdf.Dictionary(
        Type=pikepdf.Name.Font, Subtype=pikepdf.Name.Type1, BaseFont=pikepdf.Name.Helvetica,
        Encoding=pikepdf.Name.WinAnsiEncoding))
    fields = pikepdf.Array()
    for name, ft, rect, entries, _ in WIDGETS:
        d = pikepdf.Dictionary(Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Widget,
                               FT=pikepdf.Name(ft), T=name, Rect=rect, P=page, F=4)
        for key, value in entries.items():
            if key == 'DA':
                value = pikepdf.String(value[1:-1])
            d['/' + key] = value
        d = pdf.make_indirect(d)
        page.Annots.append(d)
        fields.append(d)
    pdf.Root.AcroForm = pdf.make_indirect(pikepdf.Dictionary(
        Fields=fields, NeedAppearances=True, DA=pikepdf.String('/Helv 0 Tf 0 g'),
        DR=pikepdf.Dictionary(Font=pikepdf.Dictionary(Helv=helv))))
    pdf.save(path)


def without_need_appearances(src, dst):
    # Poppler regenerates appearances itself when NeedAppearances is set.
    with pikepdf.open(src) as pdf:
        del pdf.Root.AcroForm['/NeedAppearances']
        pdf.save(dst)


def body_of(rect, entries):
    inset = 1.0
    bs = entries.get('BS')
    if bs is not None:
        inset = float(bs.get('/W', 1))
        if str(bs.get('/S', '')) in ('/B', '/I'):
            inset *= 2
    l, b, r, t = rect
    return (l + inset, b + inset, r - inset, t - inset)


def words_by_widget(pdf_path):
    plain = pdf_path + '.plain.pdf'
    without_need_appearances(pdf_path, plain)
    out = run(['pdftotext', '-bbox', plain, '-']).stdout.decode('utf-8', 'replace')
    words = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                         r'yMax="([\d.]+)">([^<]*)</word>', out):
        x0, y0, x1, y1 = (float(m.group(i)) for i in range(1, 5))
        words.append((x0, PAGE_H - y1, x1, PAGE_H - y0, m.group(5).replace('&amp;', '&')))
    result = {}
    for name, ft, rect, entries, check in WIDGETS:
        l, b, r, t = rect
        inside = [w for w in words if l - 1 <= (w[0] + w[2]) / 2 <= r + 1 and
                  b - 1 <= (w[1] + w[3]) / 2 <= t + 1]
        result[name] = inside
    return result


def check_words(pdf_path, label, only=None):
    by_widget = words_by_widget(pdf_path)
    for name, ft, rect, entries, check in WIDGETS:
        if only and name not in only:
            continue
        if 'text' not in check or check.get('rotated'):
            continue
        words = by_widget[name]
        if check.get('comb'):
            words = sorted(words, key=lambda w: w[0])
        got = ' '.join(w[4] for w in words)
        want = ' '.join(check['text'].split())
        if check.get('comb'):
            got = got.replace(' ', '')
            want = want.replace(' ', '')
        if got != want:
            problem('%s %s: words %r, expected %r' % (label, name, got[:80], want[:80]))
            continue
        bl, bb, br, bt = body_of(rect, entries)
        for w in words:
            if w[0] < bl - 1 or w[2] > br + 1:
                problem('%s %s: word %r leaves the body horizontally (%s)' % (label, name, w[4], w))
        if not check.get('multi') and not check.get('comb') and words and ft == '/Tx':
            # A single line is centred vertically (poppler's word box runs
            # from the font's descent to its ascent).
            y0 = min(w[1] for w in words)
            y1 = max(w[3] for w in words)
            if abs((y0 + y1) / 2 - (bb + bt) / 2) > 1:
                problem('%s %s: line centre %.2f, body centre %.2f' % (label, name, (y0 + y1) / 2,
                                                                      (bb + bt) / 2))
        if 'align' in check and words:
            x0 = min(w[0] for w in words)
            x1 = max(w[2] for w in words)
            body_centre = (bl + br) / 2
            if check['align'] == 0 and abs(x0 - bl) > 1:
                problem('%s %s: left edge %.2f, body left %.2f' % (label, name, x0, bl))
            if check['align'] == 1 and abs((x0 + x1) / 2 - body_centre) > 1:
                problem('%s %s: centre %.2f, body centre %.2f' % (label, name, (x0 + x1) / 2,
                                                                  body_centre))
            if check['align'] == 2 and abs(x1 - br) > 1:
                problem('%s %s: right edge %.2f, body right %.2f' % (label, name, x1, br))
        if check.get('comb'):
            cells = check['comb']
            width = (br - bl) / cells
            # Each glyph's advance box centred in its cell (pdftotext may
            # join neighbours into one word: then only single ones count).
            if len(words) == cells:
                for i, w in enumerate(sorted(words, key=lambda w: w[0])):
                    centre = (w[0] + w[2]) / 2
                    cell_centre = bl + width * (i + 0.5)
                    if abs(centre - cell_centre) > 0.5:
                        problem('%s comb cell %d: centre %.2f, cell centre %.2f' %
                                (label, i, centre, cell_centre))
        if check.get('multi'):
            lines = sorted({round(w[1], 2) for w in words}, reverse=True)
            gaps = {round(lines[i] - lines[i + 1], 1) for i in range(len(lines) - 1)}
            if len(gaps) > 1:
                problem('%s %s: baselines not evenly spaced: %s' % (label, name, sorted(gaps)))
            if len(lines) < 3:
                problem('%s %s: only %d lines' % (label, name, len(lines)))


def pixels(png_path):
    # Reads a binary PPM written by pdftoppm.
    with open(png_path, 'rb') as f:
        data = f.read()
    parts = data.split(b'\n', 3)
    w, h = (int(v) for v in parts[1].split())
    return w, h, parts[3]


def check_render(pdf_path, blank_path, label):
    plain = os.path.join(WORK, label + '_plain.pdf')
    without_need_appearances(pdf_path, plain)
    run(['pdftoppm', '-r', '72', '-singlefile', plain, os.path.join(WORK, label)])
    w, h, px = pixels(os.path.join(WORK, label + '.ppm'))

    def at(x, y):
        i = (int(y) * w + int(x)) * 3
        return px[i], px[i + 1], px[i + 2]

    rects = [rect for _, _, rect, _, _ in WIDGETS]
    stray = 0
    for y in range(h):
        for x in range(w):
            if at(x, y) == (255, 255, 255):
                continue
            px_x, px_y = x + 0.5, PAGE_H - (y + 0.5)
            if not any(l - 1 <= px_x <= r + 1 and b - 1 <= px_y <= t + 1 for l, b, r, t in rects):
                stray += 1
    if stray:
        problem('%s: %d pixels painted outside the widgets' % (label, stray))
    for name, ft, rect, entries, check in WIDGETS:
        l, b, r, t = rect
        if 'border' in check:
            style, rgb, tolerance = check['border']
            # A pixel on the left edge (bottom edge for underline) of the border.
            x, y = (l + r) / 2, b + 1 if style == 'U' else (t + b) / 2
            if style != 'U':
                x = l + (0.5 if style in ('S', 'D') else 3.5) if style in ('S', 'D') else r - 1.5
                if style in ('B', 'I'):
                    # The outer frame of width 2 in the border colour.
                    x = l + 1
                if style == 'D':
                    x, y = l + 1, (t + b) / 2
            got = at(x - 0.5, PAGE_H - y)
            if any(abs(got[i] - rgb[i]) > tolerance for i in range(3)):
                problem('%s %s: border pixel %s, expected %s' % (label, name, got, rgb))
        if check.get('list'):
            # Rows: TI 1, so Beta first; Gamma (index 2) is the second row.
            found = False
            for y in range(int(PAGE_H - t), int(PAGE_H - b)):
                row = [at(x, y) for x in range(int(l) + 2, int(r) - 2)]
                dark = sum(1 for p in row if all(abs(p[i] - (0, 51, 113)[i]) <= 2 for i in range(3)))
                white = sum(1 for p in row if p[0] > 200 and p[1] > 200 and p[2] > 200)
                if dark > len(row) / 2 and white > 0:
                    found = True
            if not found:
                problem('%s list: no selected row of (0, 51, 113) with white glyphs' % label)


def main():
    os.makedirs(WORK, exist_ok=True)
    form = os.path.join(WORK, 'form.pdf')
    make_form(form)
    out = os.path.join(WORK, 'out.pdf')
    r = run([PROBE, 'appearances', form, out])
    text = r.stdout.decode()
    if text != 'widgets: %d\nbuilt: %d\n' % (len(WIDGETS), len(WIDGETS)):
        problem('appearances printed %r' % text)
    run(['qpdf', '--check', out])
    with pikepdf.open(out) as pdf:
        if not pdf.Root.AcroForm.get('/NeedAppearances'):
            problem('NeedAppearances was changed')
        for annot in pdf.pages[0].obj.Annots:
            if '/AP' not in annot or '/N' not in annot.AP:
                problem('%s: no normal appearance' % annot.T)
    check_words(out, 'appearances')
    check_render(out, form, 'appearances')
    # pdfprobe fill regenerates the appearances of the fields it changes.
    filled = os.path.join(WORK, 'filled.pdf')
    long_text = (LOREM * 4).strip()
    run([PROBE, 'fill', form, 'fillme=' + long_text, 'pick=Two', filled])
    run(['qpdf', '--check', filled])
    by_widget = words_by_widget(filled)
    got = ' '.join(w[4] for w in by_widget['fillme'])
    if got != ' '.join(long_text.split()):
        problem('fill: multiline words %r' % got[:80])
    if ' '.join(w[4] for w in by_widget['pick']) != 'Two':
        problem('fill: combo words %r' % [w[4] for w in by_widget['pick']])
    # Without regeneration the filled fields keep no appearance.
    kept = os.path.join(WORK, 'kept.pdf')
    run([PROBE, 'fill', '--keep-appearances', form, 'fillme=x', kept])
    with pikepdf.open(kept) as pdf:
        for annot in pdf.pages[0].obj.Annots:
            if str(annot.T) == 'fillme' and '/AP' in annot:
                problem('fill --keep-appearances built an appearance')
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
