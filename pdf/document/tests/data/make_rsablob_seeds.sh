#!/bin/sh
# Writes the seeds of rsablob_glue_fuzzer into rsablob_seeds/: a throwaway
# 512-bit key's private blob followed by a PKCS#1 v1.5 block it opens, the
# same with a cut blob, and with a changed block. Needs openssl and python3.
set -e
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:512 -out "$tmp/k.pem" 2>/dev/null
printf 'seed message' > "$tmp/m"
openssl pkeyutl -encrypt -inkey "$tmp/k.pem" -pkeyopt rsa_padding_mode:pkcs1 -in "$tmp/m" -out "$tmp/c"
openssl rsa -text -noout -in "$tmp/k.pem" > "$tmp/k.txt"
python3 - "$tmp" <<'PY'
import re, sys
tmp = sys.argv[1]
text = open(tmp + '/k.txt').read()
blob = b''
for name in ['modulus', 'publicExponent', 'privateExponent', 'prime1', 'prime2',
             'exponent1', 'exponent2', 'coefficient']:
    m = re.search(r'^' + name + r':(.*?)\n((?:    .*\n)*)', text, re.M)
    inline = re.search(r'\(0x([0-9a-f]+)\)', m.group(1))
    digits = inline.group(1) if inline else re.sub(r'[^0-9a-f]', '', m.group(2))
    if len(digits) % 2: digits = '0' + digits
    value = bytes.fromhex(digits)
    blob += len(value).to_bytes(4, 'big') + value
block = open(tmp + '/c', 'rb').read()
def seed(name, b, c):
    open('rsablob_seeds/' + name, 'wb').write(len(b).to_bytes(2, 'big') + b + c)
seed('valid', blob, block)
seed('cut_blob', blob[:len(blob) // 2], block)
seed('changed_block', blob, block[:10] + bytes([block[10] ^ 1]) + block[11:])
seed('short_block', blob, block[:-1])
PY
