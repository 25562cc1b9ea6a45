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
