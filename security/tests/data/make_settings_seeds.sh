#!/bin/sh
# Makes the seed corpus of security_settings_fuzzer: the Encrypt
# dictionaries qpdf writes for each revision (user password "u", owner
# password "o", a fixed file identifier), each after the byte that picks the
# password the fuzzer opens the file with: 0 none, 1 "u", 2 "o". Run from
# this folder; the seeds are committed.
set -e
out=settings_seeds
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The fuzzer's page, written by qpdf so that the identifier is the fuzzer's.
printf '%s\n' '%PDF-1.7' \
  '1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj' \
  '2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj' \
  '3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 10 10]>> endobj' \
  'trailer <</Root 1 0 R/Size 4>>' '%%EOF' > "$work/raw.pdf"
qpdf --static-id "$work/raw.pdf" "$work/page.pdf" 2>/dev/null || true
make() {
  name=$1; shift
  qpdf --static-id --allow-weak-crypto --encrypt u o "$@" -- "$work/page.pdf" "$work/$name.pdf"
  id=$(qpdf --show-object=trailer --password=u "$work/$name.pdf" | sed 's/.*\/ID \[ <\([0-9a-f]*\)>.*/\1/')
  [ "$id" = "31415926535897932384626433832795" ] || echo "identifier $id differs from the fuzzer's" >&2
  number=$(qpdf --show-object=trailer --password=u "$work/$name.pdf" | sed 's/.*\/Encrypt \([0-9]*\) 0 R.*/\1/')
  dict=$(qpdf --show-object="$number" --password=u "$work/$name.pdf")
  for selector in 0 1 2; do
    printf "\\$(printf '%03o' $selector)%s" "$dict" > "$out/$name-$selector"
  done
}
make r2 40
make r3 128 --use-aes=n
make r4-aes 128 --use-aes=y
make r4-rc4-clear 128 --use-aes=n --cleartext-metadata
make r5 256 --force-R5
make r6 256
make r6-restricted 256 --print=none --modify=none

# Public-key dictionaries whose Recipients are the envelope seeds for the
# certificate of envelope_my (the fuzzer's "MY"): the crypt filter forms of
# V 4 and 5, two strings, and the older form with Recipients in the
# dictionary itself. Names ending in 0 need not open.
hex() { od -An -v -tx1 "envelope_seeds/$1" | tr -d ' \n'; }
rc4=$(hex rc4)
two=$(hex two)
aes=$(hex aes)
pubsec() {
  printf '\001%s' "$2" > "$out/$1"
}
filters() {
  printf '/CF<</DefaultCryptFilter<</CFM/%s/Recipients[%s]/EncryptMetadata %s>>>>/StmF/DefaultCryptFilter/StrF/DefaultCryptFilter' "$1" "$2" "$3"
}
pubsec pubsec-v4-aes-1 "<</Filter/Adobe.PubSec/SubFilter/adbe.pkcs7.s5/V 4/R 131102$(filters AESV2 "<$rc4>" true)>>"
pubsec pubsec-v4-rc4-two-1 "<</Filter/Adobe.PubSec/SubFilter/adbe.pkcs7.s5/V 4/R 131102$(filters V2 "<$two><$aes>" false)>>"
pubsec pubsec-v5-aes256-1 "<</Filter/Adobe.PubSec/SubFilter/adbe.pkcs7.s5/V 5/R 131103$(filters AESV3 "<$rc4>" true)>>"
pubsec pubsec-v5-identity-0 "<</Filter/Adobe.PubSec/SubFilter/adbe.pkcs7.s5/V 5/R 131103/CF<</DefaultCryptFilter<</CFM/AESV3/Recipients[<$rc4>]>>>>/StmF/Identity/StrF/Identity>>"
pubsec pubsec-s4-0 "<</Filter/Adobe.PubSec/SubFilter/adbe.pkcs7.s4/V 2/Length 128/Recipients[<$rc4>]>>"
