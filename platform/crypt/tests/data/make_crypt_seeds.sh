#!/bin/sh
# Writes the seed corpora of the certificate layer's fuzz targets:
#   cert_context_seeds/     DER certificates (key usages, names, e-mail)
#   serialized_store_seeds/ serialized stores of 0, 1 and 3 of them, as the
#                           Base64 text the target reads first
#   protected_blob_seeds/   blobs of the protected store's shape (version,
#                           nonce, body, tag) under no key anyone has
# Needs openssl and python3. The keys made here are thrown away.
set -e
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p cert_context_seeds serialized_store_seeds protected_blob_seeds
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:512 -out "$tmp/k.pem" 2>/dev/null
make_cert() {
  name=$1; subject=$2; shift 2
  openssl req -x509 -new -key "$tmp/k.pem" -subj "$subject" -days 3650 -set_serial 0x1234 \
    -out "$tmp/$name.pem" "$@" 2>/dev/null
  openssl x509 -in "$tmp/$name.pem" -outform DER -out "cert_context_seeds/$name.der"
}
make_cert data "/CN=Data/O=Org" -addext keyUsage=dataEncipherment
make_cert key "/O=Only Org/C=DE" -addext keyUsage=keyEncipherment -addext subjectAltName=email:a@example.org
make_cert sign "/C=DE/L=Town" -addext keyUsage=digitalSignature
make_cert mail "/CN=Mail/emailAddress=m@example.com"
python3 - <<'PY'
import base64, os
def store(names):
    out = b'KRCS' + (1).to_bytes(4, 'little')
    for n in names:
        der = open('cert_context_seeds/%s.der' % n, 'rb').read()
        out += len(der).to_bytes(4, 'little') + der
    return out
for name, members in [('empty', []), ('one', ['data']), ('three', ['data', 'key', 'mail'])]:
    text = base64.encodebytes(store(members)).replace(b'\n', b'\r\n')
    open('serialized_store_seeds/%s.b64' % name, 'wb').write(text)
rnd = lambda n: bytes((i * 37 + 11) & 0xFF for i in range(n))
open('protected_blob_seeds/short', 'wb').write(b'\x01' + rnd(20))
open('protected_blob_seeds/empty_body', 'wb').write(b'\x01' + rnd(28))
open('protected_blob_seeds/body', 'wb').write(b'\x01' + rnd(60))
open('protected_blob_seeds/version2', 'wb').write(b'\x02' + rnd(60))
PY
