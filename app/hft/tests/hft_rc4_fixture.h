// A file for plug-in security handlers: object 4's content stream
// encrypted with RC4 under the per-object key of the 40-bit file key
// 11 22 33 44 55, the Encrypt dictionary naming Filter /X. The script writes
// it as x.pdf, the same document unencrypted as plain.pdf and the content
// stream's text as plain.txt.
#ifndef APP_HFT_TESTS_HFT_RC4_FIXTURE_H_
#define APP_HFT_TESTS_HFT_RC4_FIXTURE_H_

namespace hft_test {

inline constexpr char kRC4FilterXScript[] = R"PY(
import hashlib
def rc4(key, data):
    s = list(range(256)); j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256; s[i], s[j] = s[j], s[i]
    i = j = 0; out = bytearray()
    for c in data:
        i = (i + 1) % 256; j = (j + s[i]) % 256; s[i], s[j] = s[j], s[i]
        out.append(c ^ s[(s[i] + s[j]) % 256])
    return bytes(out)
key = bytes([0x11, 0x22, 0x33, 0x44, 0x55])
content = b"BT /F1 24 Tf 20 40 Td (Secret words) Tj ET"
obj_key = hashlib.md5(key + (4).to_bytes(3, "little") + (0).to_bytes(2, "little")).digest()[:10]
def write(name, body, encrypt):
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(body) + body + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    if encrypt:
        objects.append(b"<< /Filter /X /V 1 /Length 40 >>")
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for n, o in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % n + o + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    out += (b"trailer\n<< /Size %d /Root 1 0 R %s/ID [<00112233445566778899aabbccddeeff>"
            b" <00112233445566778899aabbccddeeff>] >>\nstartxref\n%d\n%%%%EOF\n") % (
                len(objects) + 1, b"/Encrypt 6 0 R " if encrypt else b"", xref)
    open(name, "wb").write(out)
write("x.pdf", rc4(obj_key, content), True)
write("plain.pdf", content, False)
open("plain.txt", "wb").write(content)
)PY";

}  // namespace hft_test

#endif  // APP_HFT_TESTS_HFT_RC4_FIXTURE_H_
