#!/bin/sh
# Regenerates the encryption dictionaries the standard security handler
# tests read: one file per configuration, each a PDF dictionary holding the
# Encrypt dictionary and the trailer's ID of a file encrypted by qpdf, the
# two passwords, the file key qpdf reports and the P value it shows.
# Usage: make_fixtures.sh [output folder] (default: this script's folder).
set -eu
out=${1:-$(dirname "$0")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
qpdf --empty "$work/empty.pdf"

make() {
  name=$1 user=$2 owner=$3 mode=${MODE:-}
  shift 3
  qpdf $mode "$work/empty.pdf" --allow-weak-crypto --encrypt "$user" "$owner" "$@" -- "$work/$name.pdf"
  trailer=$(qpdf --password="$owner" --show-object=trailer "$work/$name.pdf")
  encrypt_num=$(printf '%s\n' "$trailer" | sed -n 's/.*\/Encrypt \([0-9]*\) 0 R.*/\1/p')
  id=$(printf '%s\n' "$trailer" | sed -n 's/.*\/ID \(\[[^]]*\]\).*/\1/p')
  encrypt=$(qpdf --password="$owner" --show-object="$encrypt_num" "$work/$name.pdf")
  info=$(qpdf --password="$owner" --show-encryption --show-encryption-key "$work/$name.pdf")
  key=$(printf '%s\n' "$info" | sed -n 's/^Encryption key = //p')
  p=$(printf '%s\n' "$info" | sed -n 's/^P = //p')
  printf '<< /Encrypt %s\n   /ID %s\n   /User (%s) /Owner (%s)\n   /Key <%s> /P %s >>\n' \
    "$encrypt" "$id" "$user" "$owner" "$key" "$p" > "$out/$name.txt"
}

make r2_rc4_40 user owner 40
make r2_long_password 0123456789abcdefghijklmnopqrstuvwxyzABCD owner 40
make r3_rc4_128 user owner 128 --use-aes=n
make r3_restricted user owner 128 --use-aes=n --print=low --extract=n
make r3_empty_user "" owner 128 --use-aes=n
make r4_rc4_128 user owner 128 --use-aes=n --force-V4
make r4_aes_128 user owner 128 --use-aes=y
make r4_aes_128_clear_metadata user owner 128 --use-aes=y --cleartext-metadata
make r4_same_passwords same same 128 --use-aes=y
make r5_aes_256 user owner 256 --force-R5
make r6_aes_256 user owner 256
make r6_aes_256_clear_metadata user owner 256 --cleartext-metadata
make r6_restricted user owner 256 --print=none --modify=none --extract=n --annotate=n
make r6_long_password 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ owner 256
make r6_empty_user "" owner 256
make r4_both_empty "" "" 128 --use-aes=y
make r6_both_empty "" "" 256
# Non-ASCII passwords: qpdf hashes the PDFDocEncoding bytes for revisions 2
# to 4 ("€" is 0xA0 there); with --password-mode=bytes the UTF-8 bytes as
# given, the form the reader's own dialog writes.
make r2_non_ascii "grüße" "öwner€" 40
make r3_non_ascii "grüße" "öwner€" 128 --use-aes=n
MODE=--password-mode=bytes make r4_non_ascii_utf8_bytes "grüße" "öwner€" 128 --use-aes=y
