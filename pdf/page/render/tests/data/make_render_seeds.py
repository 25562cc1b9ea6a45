#!/usr/bin/env python3
"""Writes the render fuzz target's seed corpus into render_seeds/.

Small one-page files: paths, clips, forms, transparency groups, blend modes,
soft masks with BC and TR, transfer functions, rotated and cropped pages, and
hostile ones (a soft mask whose group uses itself, a 32-deep chain of soft
masks each used ten times, forms nested 33 deep).
Run from this folder: python3 make_render_seeds.py
"""
import os


def pdf(content, extra=(), resources="<< >>", box="0 0 200 200", page_extra=""):
    bodies = ["<< /Type /Catalog /Pages 2 0 R >>",
              "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              "<< /Type /Page /Parent 2 0 R /MediaBox [%s] /Contents 4 0 R /Resources %s %s >>"
              % (box, resources, page_extra),
              stream("", content)] + list(extra)
    out = b"%PDF-1.4\n"
    offsets = []
    for i, body in enumerate(bodies):
        offsets.append(len(out))
        out += ("%d 0 obj\n%s\nendobj\n" % (i + 1, body)).encode()
    xref = len(out)
    out += ("xref\n0 %d\n0000000000 65535 f \n" % (len(bodies) + 1)).encode()
    for offset in offsets:
        out += ("%010d 00000 n \n" % offset).encode()
    out += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n"
            % (len(bodies) + 1, xref)).encode()
    return out


def stream(d, data):
    return "<< %s /Length %d >>\nstream\n%s\nendstream" % (d, len(data), data)


def group(g, content, resources=""):
    return stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency "
                  "%s >>%s" % (g, " /Resources " + resources if resources else ""), content)


BAND = "0 1 0 rg 0 90 200 20 re f "
INVERT = "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>"
SEEDS = {
    "paths": pdf("1 0 0 rg 20 20 100 80 re f 0 0 1 RG 5 w 1 J 150 30 m 280 170 l S "
                 "[10 5] 0 d 0 0.6 0 RG 3 w 160 150 m 210 150 l 210 190 l h S "
                 "q 50 120 m 90 120 l 70 160 l h W n 0.5 g 10 80 100 100 re f Q "
                 "0 w 0 0 m 200 200 l S 0.2 0.3 0.9 rg 20 20 m 90 60 l 30 100 l h f*"),
    "alpha": pdf("1 0 0 rg 20 20 120 120 re f /G1 gs 0 0 1 rg 60 60 120 120 re f",
                 resources="<< /ExtGState << /G1 << /ca 0.5 /CA 0.3 >> >> >>"),
    "blend": pdf("1 0.5 0 rg 10 10 180 180 re f /M gs 0 0 1 rg 20 20 60 60 re f /S gs 0 1 0 rg "
                 "100 20 60 60 re f /D gs 1 0 1 rg 20 100 60 60 re f",
                 resources="<< /ExtGState << /M << /BM /Multiply >> /S << /BM /Screen >> "
                           "/D << /BM /Difference >> >> >>"),
    "groups": pdf(BAND + "/G1 gs /X1 Do /X2 Do",
                  [group("/I true", "1 0 0 rg 30 30 100 100 re f 0 0 1 rg 70 70 100 100 re f"),
                   group("/K true", "/A gs 1 0 0 rg 30 30 100 100 re f",
                         "<< /ExtGState << /A << /ca 0.5 /BM /Multiply >> >> >>")],
                  resources="<< /ExtGState << /G1 << /ca 0.5 >> >> "
                            "/XObject << /X1 5 0 R /X2 6 0 R >> >>"),
    "masks": pdf(BAND + "/L gs 1 0 0 rg 10 10 180 80 re f /A gs 0 0 1 rg 10 110 180 80 re f",
                 [group("/CS /DeviceRGB", "1 1 1 rg 50 50 100 100 re f 0.5 g 0 0 50 200 re f"),
                  group("", "0 g 50 50 100 100 re f")],
                 resources="<< /ExtGState << /L << /SMask << /S /Luminosity /G 5 0 R "
                           "/BC [0.2 0.2 0.2] /TR " + INVERT + " >> >> /A << /SMask << "
                           "/S /Alpha /G 6 0 R >> >> >> >>"),
    "transfer": pdf("/G1 gs 0.2 0.5 0.8 rg 10 10 180 180 re f",
                    resources="<< /ExtGState << /G1 << /TR [%s %s %s] >> >> >>"
                              % (INVERT, INVERT, INVERT)),
    "rotated": pdf("1 0 0 rg 10 10 50 30 re f 0 0 1 rg 100 150 80 40 re f", box="0 0 200 300",
                   page_extra="/Rotate 90 /CropBox [5 5 190 280]"),
}

ten = "/M gs 1 0 0 rg 0 0 50 50 re f " * 10
SEEDS["self_mask"] = pdf(ten, ["<< /G 6 0 R >>",
                               group("", ten, "<< /ExtGState << /M << /SMask 5 0 R >> >> >>")],
                         resources="<< /ExtGState << /M << /SMask 5 0 R >> >> >>")
chain = []
for i in range(32):
    mask = 5 + 2 * i
    body = ("1 g 0 0 50 50 re f " if i == 31 else "/M gs 1 g 0 0 50 50 re f ") * 10
    chain.append("<< /G %d 0 R >>" % (mask + 1))
    chain.append(group("", body, "<< /ExtGState << /M << /SMask %d 0 R >> >> >>" % (mask + 2)))
SEEDS["mask_chain"] = pdf(ten, chain, resources="<< /ExtGState << /M << /SMask 5 0 R >> >> >>")
forms = []
for i in range(33):
    inner = "/F Do" if i < 32 else "1 0 0 rg 0 0 50 50 re f"
    forms.append(stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] "
                        "/Resources << /XObject << /F %d 0 R >> >>" % (6 + i), inner))
SEEDS["form_nest"] = pdf("/F Do", forms, resources="<< /XObject << /F 5 0 R >> >>")

# Fine dashes along a line of 10^57 units: dashing it would never end.
SEEDS["long_dashes"] = pdf("[10 5] 0 d 3 w 0 0 m 888888888888888888888888888888888888888888888888888888"
                           "888200 200 l S 0 0 1 RG [0.001] 0 d 10 10 m 1e30 10 l S")

os.makedirs("render_seeds", exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join("render_seeds", name + ".pdf"), "wb") as f:
        f.write(data)
