#!/bin/sh
# Writes envelope_my/recipient.pem (a throwaway 1024-bit certificate with its
# key, the "MY" folder of envelope_fuzzer) and envelope_seeds/: enveloped
# data for it with RC4 and AES contents of 24 bytes, one of 20 bytes, and
# one for it and a second certificate whose key is thrown away.
# Needs openssl.
set -e
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p envelope_my envelope_seeds
if [ ! -f envelope_my/recipient.pem ]; then
  openssl req -x509 -newkey rsa:1024 -nodes -days 36500 -subj /CN=Fuzz\ Recipient \
    -addext keyUsage=keyEncipherment -set_serial 0x4242 \
    -keyout "$tmp/key.pem" -out "$tmp/cert.pem" 2>/dev/null
  cat "$tmp/cert.pem" "$tmp/key.pem" > envelope_my/recipient.pem
fi
openssl x509 -in envelope_my/recipient.pem -out "$tmp/recipient.crt"
openssl req -x509 -newkey rsa:1024 -nodes -days 36500 -subj /CN=Other -keyout "$tmp/other.key" \
  -out "$tmp/other.crt" 2>/dev/null
legacy="-provider legacy -provider default"
printf 'abcdefghijklmnopqrst\000\000\007\375' > "$tmp/content"
printf 'abcdefghijklmnopqrst' > "$tmp/short"
openssl cms -encrypt -binary -rc4 $legacy -outform DER -in "$tmp/content" -out envelope_seeds/rc4 "$tmp/recipient.crt"
openssl cms -encrypt -binary -aes128 -outform DER -in "$tmp/content" -out envelope_seeds/aes "$tmp/recipient.crt"
openssl cms -encrypt -binary -rc4 $legacy -outform DER -in "$tmp/short" -out envelope_seeds/short "$tmp/recipient.crt"
openssl cms -encrypt -binary -rc4 $legacy -outform DER -in "$tmp/content" -out envelope_seeds/two "$tmp/other.crt" "$tmp/recipient.crt"
