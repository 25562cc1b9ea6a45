#!/usr/bin/python3
"""Makes the files of the rich media whole-program runs with Debian's
python3-pikepdf; run from this folder, the outputs are committed beside it.

richmedia_run.pdf, one page (612 x 792), each annotation green-filled by
its normal appearance:
  "click"    [100 500 300 650]  click to activate, embedded; assets
             player.swf and media\\clip.flv
  "none"     [100 300 300 400]  nothing to activate (no instances)
  "windowed" [350 500 550 650]  click to activate, windowed 300 x 200
  "site"     [350 300 550 400]  click to activate, embedded, FlashVars
             "src=http://example.org/a&x=1", asset player.swf only
richmedia_pv.pdf, three pages, "pv" [100 500 300 650] on page 3 starts
when its page shows (condition PV).
"""
import pikepdf
from pikepdf import Array, Dictionary, Name, Stream, String

SWF = b"FWS\x0a fixture movie"
FLV = b"FLV\x01 fixture clip"


def appearance(pdf, width, height):
    form = Stream(pdf, b"0 0.6 0 rg 0 0 %d %d re f" % (width, height))
    form.Type = Name.XObject
    form.Subtype = Name.Form
    form.BBox = [0, 0, width, height]
    return Dictionary(N=form)


def filespec(pdf, name, data):
    stream = Stream(pdf, data)
    stream.Type = Name.EmbeddedFile
    return pdf.make_indirect(Dictionary(Type=Name.Filespec, F=String(name), UF=String(name),
                                        EF=Dictionary(F=stream)))


def rich_media(pdf, nm, rect, assets, main, style=None, condition="XA", flash_vars=None,
               instances=True):
    specs = [filespec(pdf, name, data) for name, data in assets]
    names = Array()
    for (name, _), spec in zip(assets, specs):
        names.append(String(name))
        names.append(spec)
    instance = Dictionary(Type=Name.RichMediaInstance, Subtype=Name.Flash,
                          Asset=specs[main])
    if flash_vars is not None:
        instance.Params = Dictionary(Type=Name.RichMediaParams, FlashVars=String(flash_vars))
    configuration = pdf.make_indirect(Dictionary(
        Type=Name.RichMediaConfiguration, Subtype=Name.Flash,
        Instances=Array([pdf.make_indirect(instance)]) if instances else Array()))
    activation = Dictionary(Type=Name.RichMediaActivation, Condition=Name("/" + condition),
                            Configuration=configuration)
    if style:
        activation.Presentation = Dictionary(
            Style=Name("/" + style),
            Window=Dictionary(Width=Dictionary(Default=300), Height=Dictionary(Default=200)))
    width = rect[2] - rect[0]
    height = rect[3] - rect[1]
    return pdf.make_indirect(Dictionary(
        Type=Name.Annot, Subtype=Name.RichMedia, NM=String(nm), Rect=rect, F=4,
        AP=appearance(pdf, width, height),
        RichMediaSettings=Dictionary(Activation=activation,
                                     Deactivation=Dictionary(Condition=Name.XD)),
        RichMediaContent=Dictionary(Assets=Dictionary(Names=names),
                                    Configurations=Array([configuration]))))


def page(pdf, annots):
    pdf.add_blank_page(page_size=(612, 792))
    pdf.pages[-1].Annots = Array(annots)


def main():
    pdf = pikepdf.new()
    both = [("player.swf", SWF), ("media\\clip.flv", FLV)]
    page(pdf, [
        rich_media(pdf, "click", [100, 500, 300, 650], both, 0),
        rich_media(pdf, "none", [100, 300, 300, 400], both, 0, instances=False),
        rich_media(pdf, "windowed", [350, 500, 550, 650], both, 0, style="Windowed"),
        rich_media(pdf, "site", [350, 300, 550, 400], [("player.swf", SWF)], 0,
                   flash_vars="src=http://example.org/a&x=1"),
    ])
    pdf.save("richmedia_run.pdf", static_id=True)

    pdf = pikepdf.new()
    page(pdf, [])
    page(pdf, [])
    page(pdf, [rich_media(pdf, "pv", [100, 500, 300, 650], both, 0, condition="PV")])
    pdf.save("richmedia_pv.pdf", static_id=True)


if __name__ == "__main__":
    main()
