#!/usr/bin/env python3
"""Writes playback.pdf and clip.wav beside this script.

Page 1 (612 x 792) holds:
  obj 10 a Screen annotation at [100 400 300 600] with a 2-point border whose
         "A" (obj 11) is a Rendition action playing rendition obj 12: an
         embedded "audio/wav" clip (obj 13 file spec, obj 14 stream).
  obj 20..22 Link annotations whose Rendition actions (OP 1, 2, 3) stop,
         pause and resume obj 10's media; obj 26 a Link whose Sound action
         (obj 27) plays obj 31.
  obj 30 a Sound annotation at [400 700 430 730] with a signed 16-bit stereo
         stream (obj 31), 8000 Hz.
  obj 40 a Screen annotation at [100 100 200 200] whose rendition names a
         missing external file "missing.wav".
  obj 50 a Screen annotation at [300 100 400 200] with an embedded
         "application/x-shockwave-flash" clip.
  obj 60 a Screen annotation at [400 400 550 550] whose floating rendition
         (position 4, relative to the document window) plays clip.wav.
"""
import io
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))


def samples(rate, seconds, channels):
    frames = []
    for i in range(int(rate * seconds)):
        v = int(12000 * math.sin(2 * math.pi * 440 * i / rate))
        frames.append(struct.pack("<" + "h" * channels, *([v] * channels)))
    return b"".join(frames)


def wav_bytes():
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(8000)
        w.writeframes(samples(8000, 0.25, 1))
    return out.getvalue()


clip = wav_bytes()
with open(os.path.join(HERE, "clip.wav"), "wb") as f:
    f.write(clip)
# A PDF sound stream holds big-endian signed samples.
stereo = samples(8000, 0.25, 2)
sound = b"".join(stereo[i + 1:i + 2] + stereo[i:i + 1] for i in range(0, len(stereo), 2))
swf = b"FWS\x06" + b"\x00" * 20


def stream(dict_body, data):
    return b"<< " + dict_body + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"


def rendition_action(rendition, op=None, annot=10):
    body = b"<< /Type /Action /S /Rendition /AN %d 0 R /R %d 0 R" % (annot, rendition)
    if op is not None:
        body += b" /OP %d" % op
    return body + b" >>"


objects = {
    1: b"<< /Type /Catalog /Pages 2 0 R >>",
    2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
       b"/Annots [10 0 R 20 0 R 21 0 R 22 0 R 26 0 R 30 0 R 40 0 R 50 0 R 60 0 R] >>",
    10: b"<< /Type /Annot /Subtype /Screen /Rect [100 400 300 600] /P 3 0 R /T (Clip) "
        b"/BS << /W 2 >> /A 11 0 R >>",
    11: rendition_action(12),
    12: b"<< /Type /Rendition /S /MR /N (r1) /C << /Type /MediaClip /S /MCD "
        b"/CT (audio/wav) /D 13 0 R >> >>",
    13: b"<< /Type /Filespec /F (clip.wav) /UF (clip.wav) /EF << /F 14 0 R >> >>",
    14: stream(b"/Type /EmbeddedFile", clip),
    20: b"<< /Type /Annot /Subtype /Link /Rect [20 20 60 40] /Border [0 0 0] /A 23 0 R >>",
    21: b"<< /Type /Annot /Subtype /Link /Rect [70 20 110 40] /Border [0 0 0] /A 24 0 R >>",
    22: b"<< /Type /Annot /Subtype /Link /Rect [120 20 160 40] /Border [0 0 0] /A 25 0 R >>",
    23: rendition_action(12, 1),
    24: rendition_action(12, 2),
    25: rendition_action(12, 3),
    26: b"<< /Type /Annot /Subtype /Link /Rect [170 20 210 40] /Border [0 0 0] /A 27 0 R >>",
    27: b"<< /Type /Action /S /Sound /Sound 31 0 R >>",
    30: b"<< /Type /Annot /Subtype /Sound /Rect [400 700 430 730] /P 3 0 R /Sound 31 0 R >>",
    31: stream(b"/Type /Sound /R 8000 /C 2 /B 16 /E /Signed", sound),
    40: b"<< /Type /Annot /Subtype /Screen /Rect [100 100 200 200] /P 3 0 R /A 41 0 R >>",
    41: rendition_action(42, annot=40),
    42: b"<< /Type /Rendition /S /MR /C << /Type /MediaClip /S /MCD /CT (audio/wav) "
        b"/D << /Type /Filespec /F (missing.wav) >> >> >>",
    50: b"<< /Type /Annot /Subtype /Screen /Rect [300 100 400 200] /P 3 0 R /A 51 0 R >>",
    51: rendition_action(52, annot=50),
    52: b"<< /Type /Rendition /S /MR /C << /Type /MediaClip /S /MCD "
        b"/CT (application/x-shockwave-flash) /D << /Type /Filespec /F (movie.swf) "
        b"/EF << /F 53 0 R >> >> >> >>",
    53: stream(b"/Type /EmbeddedFile", swf),
    60: b"<< /Type /Annot /Subtype /Screen /Rect [400 400 550 550] /P 3 0 R /A 61 0 R >>",
    61: rendition_action(62, annot=60),
    62: b"<< /Type /Rendition /S /MR /C << /Type /MediaClip /S /MCD /CT (audio/wav) "
        b"/D << /Type /Filespec /F (clip.wav) >> >> "
        b"/SP << /MH << /W 0 /F << /D [160 120] /RT 0 /P 4 >> >> >> >>",
}


def write(name, objects):
    count = max(objects) + 1
    out = bytearray(b"%PDF-1.6\n")
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        out += b"%d 0 obj\n" % number + objects[number] + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n" % count
    for number in range(count):
        if number in offsets:
            out += b"%010d 00000 n \n" % offsets[number]
        else:
            out += b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (count, xref)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(out)


write("playback.pdf", objects)
# script.pdf, meant for a folder beside "media": the rendition "r1" of the
# Renditions name tree names "../media/clip.wav"; the screen titled "Clip"
# shows it; "r2" is a clip of a type no player takes.
write("script.pdf", {
    1: b"<< /Type /Catalog /Pages 2 0 R /Names << /Renditions << /Names [(r1) 5 0 R (r2) 6 0 R] >> >> >>",
    2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
    4: b"<< /Type /Annot /Subtype /Screen /Rect [100 400 300 600] /P 3 0 R /T (Clip) >>",
    5: b"<< /Type /Rendition /S /MR /N (r1) /C << /Type /MediaClip /S /MCD /CT (audio/wav) "
       b"/D << /Type /Filespec /F (../media/clip.wav) >> >> >>",
    6: b"<< /Type /Rendition /S /MR /N (r2) /C << /Type /MediaClip /S /MCD "
       b"/CT (application/x-unknown) /D << /Type /Filespec /F (../media/clip.wav) >> >> >>",
})
