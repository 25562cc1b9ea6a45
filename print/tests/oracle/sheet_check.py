#!/usr/bin/python3
"""Checks printed sheets against renders of the source made by other tools.

Argument: one JSON object with
  source, job      the printed PDF and the fake printer's job PDF
  work             a folder for the intermediate pictures
  dpi              the printer's resolution
  paper, margin    the paper's width and height and its margins, in
                   hundredths of a millimetre
  options          the layout options of layout_oracle.py (no subset, no
                   reversal)
  gray             1: the renders are made in gray
  hide_annots      1: the renders leave annotations out
  ink_tolerance    the ink's allowed difference (0.01 unless given)
  region           optional [entry, x0, y0, x1, y1]: a box in the page
                   points of an entry, whose share of dark printed pixels
                   is told as "region: dark F"

With "device" (a file a print queue wrote, PDF or PostScript) in place of
"job", the whole pages are compared instead: the source's by pdftoppm (in
gray with "gray") and the device file's by pdftoppm or Ghostscript's
ppmraw device, both at 150 dpi.

Each source page is rendered by pdftoppm at the size of its placement
rectangle (from the independent layout model), the renders of a sheet are
composed with ImageMagick on a white printable area, and the composition
is compared with the sheet's raster taken from the job with pikepdf: the
ink differs by at most 1 % of the larger, at most 1 % of the pixels differ
by more than 32 levels in a channel, and pixels whose neighbourhood is flat
in the composition differ by at most 8 levels. One line per sheet; exit 0
when every sheet passes, 1 when one does not, 2 when a tool is missing.
"""
import glob
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout_oracle  # noqa: E402


def px(hmm, dpi):
    # Rounds half away from zero, as the printer driver does.
    return int(hmm * dpi / 2540 + 0.5)


def page_boxes(path):
    import pikepdf
    boxes, rotates, units = [], [], []
    with pikepdf.open(path) as pdf:
        for page in pdf.pages:
            box = [float(v) for v in page.obj.MediaBox]
            boxes.append([box[2] - box[0], box[3] - box[1]])
            rotates.append(int(page.obj.get('/Rotate', 0)))
            units.append(float(page.obj.get('/UserUnit', 1.0)))
    return boxes, rotates, units


def compose(spec, rects, cells, area):
    work = spec['work']
    sheets = []
    for i, rect in enumerate(rects):
        if rect is None:
            continue
        sheet = i // cells
        while len(sheets) <= sheet:
            sheets.append([])
        left, top, right, bottom = rect
        out = os.path.join(work, 'src-%d' % i)
        # Netpbm rather than PNG: the same pixels without compressing them
        # (most of pdftoppm's time here), and ImageMagick reads either.
        command = ['pdftoppm', '-f', str(i + 1), '-l', str(i + 1), '-singlefile',
                   '-scale-to-x', str(right - left), '-scale-to-y', str(bottom - top)]
        if spec.get('gray'):
            command.append('-gray')
        if spec.get('hide_annots'):
            command.append('-hide-annotations')
        subprocess.run(command + [spec['source'], out], check=True)
        sheets[sheet].append((out + ('.pgm' if spec.get('gray') else '.ppm'), left, top))
    made = []
    for n, pages in enumerate(sheets):
        target = os.path.join(work, 'expected-%d.png' % n)
        command = ['convert', '-size', '%dx%d' % area, 'xc:white']
        for path, left, top in pages:
            command += [path, '-geometry', '+%d+%d' % (left, top), '-composite']
        subprocess.run(command + ['-type', 'TrueColor', target], check=True)
        made.append(target)
    return made


def job_sheets(spec, area, dpi, off):
    """The job's sheets as pictures of the printable area: each job page's
    image (the box of its ink, none on a blank sheet) put where the page's
    contents place it."""
    import re
    import pikepdf
    from PIL import Image
    made = []
    with pikepdf.open(spec['job']) as pdf:
        for n, page in enumerate(pdf.pages):
            sheet = Image.new('RGB', area, 'white')
            contents = page.obj.Contents.read_bytes().decode('latin-1')
            placed = re.search(r'q ([\d.]+) 0 0 ([\d.]+) ([\d.]+) ([\d.]+) cm /Im0 Do Q', contents)
            if placed:
                _, h, x, y = (float(v) for v in placed.groups())
                media_h = float(page.obj.MediaBox[3]) - float(page.obj.MediaBox[1])
                image = pikepdf.PdfImage(page.obj.Resources.XObject['/Im0']).as_pil_image()
                left = round(x * dpi / 72) - off
                top = round((media_h - y - h) * dpi / 72) - off
                sheet.paste(image.convert('RGB'), (left, top))
            # Uncompressed: only this script reads it back.
            target = os.path.join(spec['work'], 'job-%03d.ppm' % n)
            sheet.save(target)
            made.append(target)
    return made


def dark_share(printed_path, rect, box, size):
    from PIL import Image
    left, top, right, bottom = rect
    width, height = size
    x0 = left + (right - left) * box[0] / width
    x1 = left + (right - left) * box[2] / width
    y0 = top + (bottom - top) * (1 - box[3] / height)
    y1 = top + (bottom - top) * (1 - box[1] / height)
    sheet = Image.open(printed_path).convert('L')
    inner = sheet.crop((int(x0) + 2, int(y0) + 2, int(x1) - 2, int(y1) - 2))
    values = list(inner.getdata())
    return sum(1 for v in values if v < 64) / max(len(values), 1)


def compare(expected_path, printed_path, ink_tolerance):
    from PIL import Image, ImageChops, ImageFilter
    expected = Image.open(expected_path).convert('RGB')
    printed = Image.open(printed_path).convert('RGB')
    if expected.size != printed.size:
        return False, 'size %s, expected %s' % (printed.size, expected.size)
    gray = expected.convert('L')
    # Per pixel, in PIL's own loops (a Python loop over the pixels took most
    # of the printing tests' time): delta is the largest channel difference,
    # and a pixel is flat when its 3 x 3 neighbourhood has one value.
    r, g, b = ImageChops.difference(expected, printed).split()
    delta = ImageChops.lighter(ImageChops.lighter(r, g), b)
    spread = ImageChops.subtract(gray.filter(ImageFilter.MaxFilter(3)),
                                 gray.filter(ImageFilter.MinFilter(3)))
    flat = spread.point(lambda v: 255 if v == 0 else 0)
    differing = sum(delta.histogram()[33:])
    flat_off = sum(ImageChops.darker(delta, flat).histogram()[9:])

    def ink(image):
        counts = image.histogram()
        return sum((255 - v % 256) * n for v, n in enumerate(counts))
    ink_e, ink_p = ink(expected), ink(printed)
    total = expected.size[0] * expected.size[1]
    ink_ok = abs(ink_e - ink_p) <= ink_tolerance * max(ink_e, ink_p, 1)
    ok = ink_ok and differing <= total // 100 and flat_off <= total // 100
    return ok, 'differing %d/%d flat-off %d ink %d %d' % (differing, total, flat_off, ink_e, ink_p)


def compare_device(spec):
    work = spec['work']
    gray = ['-gray'] if spec.get('gray') else []
    # Netpbm pictures throughout, as in compose().
    subprocess.run(['pdftoppm', '-r', '150'] + gray + [spec['source'], os.path.join(work, 'src')],
                   check=True)
    device = spec['device']
    with open(device, 'rb') as f:
        postscript = f.read(4) == b'%!PS'
    out = os.path.join(work, 'dev')
    if postscript:
        # Smoothed like pdftoppm's renders.
        subprocess.run(['gs', '-q', '-dSAFER', '-dBATCH', '-dNOPAUSE', '-sDEVICE=ppmraw', '-r150',
                        '-dTextAlphaBits=4', '-dGraphicsAlphaBits=4',
                        '-sOutputFile=' + out + '-%d.ppm', device], check=True)
    else:
        subprocess.run(['pdftoppm', '-r', '150', device, out], check=True)
    expected = sorted(glob.glob(os.path.join(work, 'src-*.p[gp]m')))
    printed = sorted(glob.glob(out + '-*.ppm'))
    if len(printed) != len(expected) or not expected:
        print('pages %d, expected %d' % (len(printed), len(expected)))
        return 1
    passed = True
    for n, (e, p) in enumerate(zip(expected, printed)):
        ok, text = compare(e, p, spec.get('ink_tolerance', 0.01))
        print('page %d: %s %s' % (n + 1, 'ok' if ok else 'FAILED', text))
        passed = passed and ok
    return 0 if passed else 1


def main():
    spec = json.loads(sys.argv[1])
    tools = ('pdftoppm', 'gs') if 'device' in spec else ('pdftoppm', 'convert')
    for tool in tools:
        if not shutil.which(tool):
            print('missing ' + tool)
            return 2
    try:
        import PIL  # noqa: F401
        import pikepdf  # noqa: F401
    except ImportError as error:
        print('missing %s' % error.name)
        return 2
    if 'device' in spec:
        return compare_device(spec)
    dpi = spec['dpi']
    paper_w, paper_h = spec['paper']
    margin = spec['margin']
    options = dict(spec['options'])
    pw, ph = px(paper_w, dpi), px(paper_h, dpi)
    off = px(margin, dpi)
    options.update(dpi_x=dpi, dpi_y=dpi, pw=pw, ph=ph, off_x=off, off_y=off, subset=0, reverse=0)
    boxes, rotates, units = page_boxes(spec['source'])
    case = {'boxes': boxes, 'rotates': rotates, 'units': units, 'options': options}
    rects = layout_oracle.layout(case)
    cells = options['columns'] * options['rows'] if options['arrange'] else 1
    area = (pw - 2 * off, ph - 2 * off)
    expected = compose(spec, rects, cells, area)
    printed = job_sheets(spec, area, dpi, off)
    if len(printed) != len(expected) or not expected:
        print('sheets %d, expected %d' % (len(printed), len(expected)))
        return 1
    passed = True
    for n, (e, p) in enumerate(zip(expected, printed)):
        ok, text = compare(e, p, spec.get('ink_tolerance', 0.01))
        print('sheet %d: %s %s' % (n + 1, 'ok' if ok else 'FAILED', text))
        passed = passed and ok
    if 'region' in spec:
        entry, box = spec['region'][0], spec['region'][1:]
        printed_sheet = printed[entry // cells]
        share = dark_share(printed_sheet, rects[entry], box, boxes[entry])
        print('region: dark %.2f' % share)
    return 0 if passed else 1


if __name__ == '__main__':
    sys.exit(main())
