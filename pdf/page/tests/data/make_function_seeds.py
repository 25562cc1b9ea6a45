#!/usr/bin/env python3
"""Writes the function fuzz target's seed corpus into function_seeds/.

Each seed is PDF syntax: "n 0 obj ... endobj" pieces, the function first.
Run from anywhere; the files are committed.
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent / "function_seeds"


def stream(num, entries, data):
    return (b"%d 0 obj\n<<%s /Length %d>>\nstream\n" % (num, entries, len(data)) + data +
            b"\nendstream\nendobj\n")


def obj(num, text):
    return b"%d 0 obj\n%s\nendobj\n" % (num, text)


SEEDS = {
    "sampled_8bit": stream(1, b"/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [4]"
                              b" /BitsPerSample 8", bytes(range(0, 240, 20))),
    "sampled_12bit_encode_decode": stream(
        1, b"/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [3] /BitsPerSample 12"
           b" /Encode [2 0] /Decode [1 0]", b"\x12\x34\x56\x78\x9a"),
    "sampled_two_inputs": stream(
        1, b"/FunctionType 0 /Domain [0 1 -1 1] /Range [0 255] /Size [2 3] /BitsPerSample 4",
        b"\x01\x23\x45"),
    # Cells blended multilinearly over their corners: two inputs off the
    # grid, and three inputs of which one sits on a grid point.
    "sampled_two_inputs_rgb": stream(
        1, b"/FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Size [2 2] /BitsPerSample 8",
        b"\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff"),
    "sampled_three_inputs": stream(
        1, b"/FunctionType 0 /Domain [0 1 0 1 0 2] /Range [0 1] /Size [2 2 3] /BitsPerSample 8"
           b" /Encode [0 1 1 0 0 2]", bytes(range(0, 240, 20))),
    "sampled_size_one_32bit": stream(
        1, b"/FunctionType 0 /Domain [0 1] /Range [0 1 0 1] /Size [1] /BitsPerSample 32",
        b"\xff\x00\x00\x01\x80\x00\x00\x00"),
    "exponential": obj(1, b"<< /FunctionType 2 /Domain [0 1] /C0 [0 0.5 1] /C1 [1 0.5 0]"
                          b" /N 2.2 >>"),
    "exponential_range_negative": obj(1, b"<< /FunctionType 2 /Domain [-1 1] /Range [0 1]"
                                         b" /N 0.5 >>"),
    "stitching": obj(1, b"<< /FunctionType 3 /Domain [0 1] /Functions [2 0 R 3 0 R 2 0 R]"
                        b" /Bounds [0.3 0.6] /Encode [0 1 1 0 0 1] >>")
    + obj(2, b"<< /FunctionType 2 /Domain [0 1] /N 1 >>")
    + obj(3, b"<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 3 >>"),
    "stitching_cycle": obj(1, b"<< /FunctionType 3 /Domain [0 1] /Functions [2 0 R]"
                              b" /Bounds [] /Encode [0 1] >>")
    + obj(2, b"<< /FunctionType 3 /Domain [0 1] /Functions [1 0 R] /Bounds [] /Encode [0 1] >>"),
    "stitching_equal_bounds": obj(1, b"<< /FunctionType 3 /Domain [0 0] /Functions [2 0 R 2 0 R]"
                                     b" /Bounds [0] /Encode [0 1 1 0] >>")
    + obj(2, b"<< /FunctionType 2 /Domain [0 1] /N 1 >>"),
    "calculator": stream(1, b"/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]",
                         b"{ 2 copy add 2 div 3 1 roll dup 0.5 gt { sqrt } { 2 exp } ifelse"
                         b" exch -1 ln pop }"),
    "calculator_all_ops": stream(
        1, b"/FunctionType 4 /Domain [0 1] /Range [-100 100]",
        b"{ dup 2 add 3 sub 4 mul 5 div dup 7 idiv exch 3 mod neg abs ceiling floor round"
        b" truncate sqrt sin cos 1 atan 2 exp ln log cvi cvr 1 eq 1 ne 0 gt 0 ge 1 lt 1 le"
        b" 3 and 1 or 2 xor not 2 bitshift true false pop pop 1 exch 2 copy 1 index 3 1 roll"
        b" pop pop pop { 1 } if }"),
    "calculator_nested": stream(1, b"/FunctionType 4 /Domain [0 1] /Range [0 1]",
                                b"{" * 60 + b" 1 " + b"}" * 60 + b" 1 { 0.5 } if }"),
}


def main():
    HERE.mkdir(exist_ok=True)
    for name, data in SEEDS.items():
        (HERE / name).write_bytes(data)


if __name__ == "__main__":
    main()
