#!/usr/bin/env python3
"""Writes the seeds of richmedia_assets_fuzzer into richmedia_seeds/.

Each seed is a one-page file whose RichMedia annotations exercise the
readers and the asset names: a well-formed Flash activation, a Video
configuration, hostile asset names, and entries of the wrong kinds.
"""
import os

import pikepdf
from pikepdf import Array, Dictionary, Name, String

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "richmedia_seeds")


def filespec(pdf, name, data=b"x"):
    stream = pikepdf.Stream(pdf, data)
    stream.Type = Name.EmbeddedFile
    return pdf.make_indirect(
        Dictionary(Type=Name.Filespec, F=String(name), UF=String(name), EF=Dictionary(F=stream)))


def write(name, make_annots):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(612, 792))
    pdf.pages[0].Annots = pdf.make_indirect(Array(make_annots(pdf)))
    pdf.save(os.path.join(OUT, name), static_id=True)


def annot(settings, content):
    return Dictionary(Type=Name.Annot, Subtype=Name.RichMedia, Rect=[100, 100, 300, 250],
                      RichMediaSettings=settings, RichMediaContent=content)


def flash(pdf):
    swf = filespec(pdf, "player.swf", b"FWS\x0a")
    clip = filespec(pdf, "media\\clip.flv", b"FLV\x01")
    instance = Dictionary(Subtype=Name.Flash, Asset=swf,
                          Params=Dictionary(FlashVars=String("src=http://example.org/a&x=1")))
    configuration = pdf.make_indirect(Dictionary(Subtype=Name.Flash, Instances=[instance]))
    width = pdf.make_indirect(Dictionary(Default=320))
    window = Dictionary(Width=width, Height=Dictionary(Default=240))
    settings = Dictionary(
        Activation=Dictionary(Condition=Name.PV, Configuration=configuration,
                              Presentation=Dictionary(Style=Name.Windowed, Window=window)),
        Deactivation=Dictionary(Condition=Name.PI))
    content = Dictionary(Assets=Dictionary(Names=[String("player.swf"), swf,
                                                  String("media\\clip.flv"), clip]),
                         Configurations=[configuration])
    return [annot(settings, content)]


def video(pdf):
    clip = filespec(pdf, "clip.mp4")
    instance = Dictionary(Asset=clip, Params=Dictionary(FlashVars=String("source=clip.mp4")))
    configuration = Dictionary(Subtype=Name.Video, Instances=[instance, instance])
    settings = Dictionary(Activation=Dictionary(Condition=Name.XA, Configuration=configuration))
    content = Dictionary(Assets=Dictionary(Names=[String("clip.mp4"), clip]),
                         Configurations=[Dictionary(Instances=[instance])])
    return [annot(settings, content)]


def hostile(pdf):
    names = ["..\\x", "../../x", "/abs/x", "C:\\x", "a/../../b", "a//b", "\\\\server\\x", ""]
    entries = []
    for name in names:
        entries += [String(name), filespec(pdf, name)]
    settings = Dictionary(Activation=Dictionary(Condition=Name.PO))
    content = Dictionary(Assets=Dictionary(Names=entries),
                         Configurations=[Dictionary(Instances=[Dictionary(Asset=entries[1])])])
    return [annot(settings, content)]


def wrong_kinds(pdf):
    return [
        annot(Dictionary(Activation=Name.XA, Deactivation=5), Dictionary(Assets=Array([1]))),
        annot(Dictionary(Activation=Dictionary(Condition=String("PV"), Configuration=Array([]),
                                               Presentation=Dictionary(Window=Array([1, 2])))),
              Dictionary(Assets=Dictionary(Names=Dictionary(Kids=[])), Configurations=[7])),
        annot(Dictionary(Activation=Dictionary(Configuration=Dictionary(Instances=Dictionary()))),
              Dictionary(Assets=Dictionary(Names=[Dictionary(Type=Name.Filespec), 3, Name.X]),
                         Configurations=Dictionary())),
    ]


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("flash.pdf", flash)
    write("video.pdf", video)
    write("hostile.pdf", hostile)
    write("wrong_kinds.pdf", wrong_kinds)
