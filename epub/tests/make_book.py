# Writes a small EPUB book: make_book.py OUT [CHAPTERS [TOC]]. Each chapter
# has a heading and twelve paragraphs; the table of contents names every
# chapter. TOC "nested" gives chapter 2 a child entry "Scene 2.1" and adds an
# untitled entry whose child "Hidden" points at chapter 1; "none" gives an
# empty table of contents.
import sys, zipfile
out = sys.argv[1]; chapters = int(sys.argv[2]) if len(sys.argv) > 2 else 3
toc = sys.argv[3] if len(sys.argv) > 3 else 'flat'


def nav_point(i, children=''):
    return '<navPoint id="n%d" playOrder="%d"><navLabel><text>Chapter %d</text></navLabel><content src="c%d.xhtml"/>%s</navPoint>' % (i, i+1, i+1, i, children)


if toc == 'none':
    nav = ''
else:
    nav = ''.join(nav_point(i, '<navPoint id="p%d"><navLabel><text>Scene %d.1</text></navLabel><content src="c%d.xhtml"/></navPoint>' % (i, i+1, i) if toc == 'nested' and i == 1 else '') for i in range(chapters))
    if toc == 'nested':
        nav += '<navPoint id="e"><navLabel><text></text></navLabel><content src="c0.xhtml"/><navPoint id="h"><navLabel><text>Hidden</text></navLabel><content src="c0.xhtml"/></navPoint></navPoint>'
z = zipfile.ZipFile(out, 'w')
z.writestr(zipfile.ZipInfo('mimetype'), 'application/epub+zip')
z.writestr('META-INF/container.xml', '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>')
items = ''.join('<item id="c%d" href="c%d.xhtml" media-type="application/xhtml+xml"/>' % (i, i) for i in range(chapters))
spine = ''.join('<itemref idref="c%d"/>' % i for i in range(chapters))
z.writestr('OEBPS/content.opf', '<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="2.0" unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Probe Book</dc:title><dc:identifier id="id">x</dc:identifier><dc:language>en</dc:language></metadata><manifest>%s<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/></manifest><spine toc="ncx">%s</spine></package>' % (items, spine))
z.writestr('OEBPS/toc.ncx', '<?xml version="1.0"?><ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"><head/><docTitle><text>Probe Book</text></docTitle><navMap>%s</navMap></ncx>' % nav)
for i in range(chapters):
    body = ''.join('<p>Paragraph %d of chapter %d, long enough to wrap across the page width.</p>' % (p, i+1) for p in range(12))
    z.writestr('OEBPS/c%d.xhtml' % i, '<?xml version="1.0" encoding="utf-8"?><html xmlns="http://www.w3.org/1999/xhtml"><head><title>C%d</title></head><body><h1>Chapter %d</h1>%s</body></html>' % (i, i+1, body))
z.close()
