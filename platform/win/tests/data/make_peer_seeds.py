#!/usr/bin/env python3
"""Writes the seed inputs of the instance-protocol fuzz target (peer_seeds/*).

A frame is an 8-byte little-endian payload length, a type byte (1 find,
2 send, 3 post, 4 query, 5 request, 6 broadcast, 7 reply) and the payload.
Strings are a 32-bit unit count and UTF-16LE units. The seeds hold one
well-formed request of each kind, then damaged ones: lengths past the
input, a length of 2**40, counts past the payload, unknown types, windows
that are not this process's.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def frame(kind, payload, length=None):
    return struct.pack("<QB", len(payload) if length is None else length, kind) + payload


def s(text):
    data = text.encode("utf-16-le")
    return struct.pack("<I", len(data) // 2) + data


SEEDS = {
    "find": frame(1, b"\x03" + s("classKelstReader") + s("Kelst Reader")),
    "find_class_only": frame(1, b"\x01" + s("classKelstReader") + s("")),
    "send": frame(2, struct.pack("<QQ", 0x40000001, 1) + "a.pdf|".encode("utf-16-le")),
    "post": frame(3, struct.pack("<QIQQ", 0x40000001, 0x421, 1, 2)),
    "post_pointer": frame(3, struct.pack("<QIQQ", 0x40000001, 0x000C, 0, 0x1234)),
    "query_text": frame(4, struct.pack("<QB", 0x40000001, 4)),
    "request_show": frame(5, struct.pack("<QBQIIIII", 0x40000001, 1, 9, 0, 0, 0, 0, 0)),
    "request_bad_after": frame(5, struct.pack("<QBQIIIII", 0x40000001, 2, 77, 0, 0, 0, 0, 0)),
    "broadcast": frame(6, struct.pack("<QB", 0, 1) + s("Environment")),
    "huge_length": struct.pack("<QB", 1 << 40, 2),
    "length_past_input": frame(2, b"\x00" * 16, length=4096),
    "string_count_past_payload": frame(1, b"\x01" + struct.pack("<I", 0x7FFFFFFF) + b"ab"),
    "unknown_type": frame(42, b"xyz"),
    "reply_as_request": frame(7, b"\x01"),
    "two_frames": frame(4, struct.pack("<QB", 0, 1)) + frame(4, struct.pack("<QB", 5, 9)),
    "empty": b"",
}

if __name__ == "__main__":
    folder = os.path.join(HERE, "peer_seeds")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name + ".bin"), "wb") as f:
            f.write(data)
