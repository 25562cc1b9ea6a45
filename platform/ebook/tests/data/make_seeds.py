#!/usr/bin/env python3
"""Writes the fuzz targets' seeds beside this script (run it from anywhere):
small books and their parts, content documents, style sheets and texts in
the code pages the engine reads. The seeds are committed; rerun after
changing this file."""
import io
import pathlib
import zipfile

HERE = pathlib.Path(__file__).resolve().parent

CONTAINER = ('<?xml version="1.0"?><container version="1.0" '
             'xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles>'
             '<rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>'
             '</rootfiles></container>')
OPF = ('<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0" '
       'unique-identifier="u"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/">'
       '<dc:identifier id="u">x</dc:identifier><dc:title>Seed Book</dc:title>'
       '<dc:creator>Seeder</dc:creator><dc:language>en</dc:language></metadata><manifest>'
       '<item id="c1" href="text/c1.xhtml" media-type="application/xhtml+xml"/>'
       '<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>'
       '<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>'
       '</manifest><spine toc="ncx"><itemref idref="c1"/></spine></package>')
NCX = ('<?xml version="1.0"?><ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1">'
       '<navMap><navPoint id="a" playOrder="1"><navLabel><text>One</text></navLabel>'
       '<content src="text/c1.xhtml"/><navPoint id="b" playOrder="2"><navLabel><text>Two'
       '</text></navLabel><content src="text/c1.xhtml#s2"/></navPoint></navPoint></navMap></ncx>')
NAV = ('<?xml version="1.0"?><html xmlns="http://www.w3.org/1999/xhtml" '
       'xmlns:epub="http://www.idpf.org/2007/ops"><body><nav epub:type="toc"><ol><li>'
       '<a href="text/c1.xhtml">One</a><ol><li><a href="text/c1.xhtml#s2">Two</a></li></ol>'
       '</li></ol></nav></body></html>')
CHAPTER = ('<?xml version="1.0" encoding="utf-8"?><html xmlns="http://www.w3.org/1999/xhtml">'
           '<head><style>p { text-indent: 1em } .c { text-align: center; color: #336 }</style>'
           '</head><body><h1>One</h1><p>The river ran past old stone houses where lamps burned '
           'late.</p><p class="c">Centred <b>bold</b> and <i>italic</i> words.</p><h2 id="s2">'
           'Two</h2><ul><li>first</li><li>second</li></ul><p>河水流过古老的石头房子，灯光一直亮到深夜。'
           '</p><pre>  kept   spaces\n  and lines</pre><hr/><table><tr><td>a</td><td>b</td>'
           '</tr></table></body></html>')
CSS = ['@import url("more.css"); p { margin: 1em 2em 0 } h1, h2.x #y { font-size: 150%; '
       'font-weight: bold } /* note */ @media print { p { display: none } }',
       'div p em { font-style: italic !important; color: rgb(10, 20, 30) } .a.b { display: '
       'none } * { text-align: justify } li { page-break-before: always; break-after: page }',
       '@font-face { src: url(x.ttf) } p { font-size: larger; text-indent: -2em; margin-left: '
       '10px; white-space: pre } "unclosed string\n \\41 { color: red }']
TEXT = ('The morning ferry left the harbour a little after six.\r\n\r\n\tThe captain knew '
        'every rock.\n清晨的渡船六点刚过就离开了港口。\n')


def epub(version3=True, stored=False):
    out = io.BytesIO()
    method = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(out, 'w', method) as z:
        z.writestr(zipfile.ZipInfo('mimetype'), 'application/epub+zip')
        z.writestr('META-INF/container.xml', CONTAINER)
        z.writestr('OEBPS/content.opf', OPF if version3 else OPF.replace(
            '<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" '
            'properties="nav"/>', ''))
        z.writestr('OEBPS/toc.ncx', NCX)
        if version3:
            z.writestr('OEBPS/nav.xhtml', NAV)
        z.writestr('OEBPS/text/c1.xhtml', CHAPTER)
    return out.getvalue()


def write(folder, name, data):
    path = HERE / folder
    path.mkdir(exist_ok=True)
    (path / name).write_bytes(data if isinstance(data, bytes) else data.encode('utf-8'))


write('zip_seeds', 'epub3.epub', epub(True))
write('zip_seeds', 'epub2.epub', epub(False))
write('zip_seeds', 'stored.epub', epub(True, stored=True))
write('package_seeds', 'epub3.txt', '\n--\n'.join([CONTAINER, OPF, NCX, NAV, CHAPTER]))
write('package_seeds', 'ncx_only.txt', '\n--\n'.join([CONTAINER, OPF.replace('properties="nav"', ''),
                                                     NCX, '', CHAPTER]))
write('xhtml_seeds', 'chapter.xhtml', CHAPTER)
write('xhtml_seeds', 'styled.html', '<body><p class="a b">not well formed<p>second &amp; &nbsp;'
      '<div id="y"><p>deep</div><img src="x.png" alt="alt text"><br>end</body>\n@@\n' + CSS[1])
# One paragraph longer than the layout measures whole again, over pages that
# start inside it: styles, kerned pairs, soft hyphens, a word wider than the
# line, forced breaks and CJK.
LONG = ''.join('%d <b>bold AVAWAY</b> <i>To Ty.</i> <span style="font-size:150%%">Wa</span> '
               'extra&#xAD;ordinary co&#x200B;operate 河水流过。%s%s ' %
               (k, '<br/>' if k % 9 == 8 else '', ' ' + 'AV' * 60 if k % 11 == 10 else '')
               for k in range(40))
write('xhtml_seeds', 'long_paragraph.xhtml',
      '<html xmlns="http://www.w3.org/1999/xhtml"><body><p style="text-align: justify">' + LONG +
      '</p></body></html>')
for i, sheet in enumerate(CSS):
    write('css_seeds', 'sheet%d.css' % i, sheet)
for name, codec in [('utf8', 'utf-8'), ('utf8_bom', 'utf-8-sig'), ('utf16le', 'utf-16-le'),
                    ('utf16be', 'utf-16-be'), ('gbk', 'gbk'), ('big5', None),
                    ('shift_jis', None), ('euc_kr', None)]:
    text = TEXT if codec in ('utf-8', 'utf-8-sig', 'utf-16-le', 'utf-16-be', 'gbk') else \
        TEXT.split('\n清')[0] + '\n'
    if name == 'big5':
        text += '清晨的渡船六點剛過就離開了港口。\n'
    if name == 'shift_jis':
        text += '朝の渡し船は六時を少し過ぎたころに港を出た。\n'
    if name == 'euc_kr':
        text += '아침 배는 여섯 시가 조금 지나서 항구를 떠났다.\n'
    write('txt_seeds', name + '.txt', text.encode(codec or name.replace('_', '-')))
