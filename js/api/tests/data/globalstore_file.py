#!/usr/bin/env python3
"""Reads and writes the global store file independently of the C++ code.

  globalstore_file.py decode PATH KEYHEX   prints one line per record
  globalstore_file.py write-v1 PATH KEYHEX writes a version-1 file holding
                                           the number "big" = FF FF FF FF
"""
import struct
import sys


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(out)


def decode(path, key):
    data = rc4(key, open(path, "rb").read())
    magic, version, count, length = struct.unpack_from("<HHII", data, 0)
    print(f"header {magic:#06x} {version} {count} {length} {len(data)}")
    pos = 12
    for _ in range(count):
        (name_length,) = struct.unpack_from("<I", data, pos)
        name = data[pos + 4:pos + 4 + name_length].decode()
        pos += 4 + name_length
        (kind,) = struct.unpack_from("<H", data, pos)
        pos += 2
        if kind == 0:
            (value,) = struct.unpack_from("<d", data, pos)
            pos += 8
        elif kind == 1:
            (value,) = struct.unpack_from("<H", data, pos)
            pos += 2
        elif kind == 2:
            (text_length,) = struct.unpack_from("<I", data, pos)
            value = data[pos + 4:pos + 4 + text_length].decode()
            pos += 4 + text_length
        else:
            value = "-"
        print(f"{name} {kind} {value}")
    print(f"end {pos == len(data)}")


def write_v1(path, key):
    name = b"big"
    record = struct.pack("<I", len(name)) + name + struct.pack("<H", 0) + b"\xff\xff\xff\xff"
    data = struct.pack("<HHII", 0x4C4B, 1, 1, len(record)) + record
    open(path, "wb").write(rc4(key, data))


if __name__ == "__main__":
    command, path, key = sys.argv[1], sys.argv[2], bytes.fromhex(sys.argv[3])
    {"decode": decode, "write-v1": write_v1}[command](path, key)
