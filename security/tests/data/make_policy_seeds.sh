#!/bin/sh
# Makes the seed corpus of policy_file_fuzzer: the byte that picks the
# input's form (0 whole file, 1 password fields, 2 certificate store,
# 3 every element), then the rest. The stores are the serialized stores of
# the certificate layer's own seeds. Run from this folder; the seeds are
# committed.
set -e
stores=../../../platform/crypt/tests/data/serialized_store_seeds
/usr/bin/python3 - "$stores" <<'PY'
import base64, os, sys
out = 'policy_seeds'
os.makedirs(out, exist_ok=True)
decl = b'<?xml version="1.0" encoding="ISO-8859-1"?>\n'
def put(name, form, rest):
    open(os.path.join(out, name), 'wb').write(bytes([form]) + rest)
put('file-empty', 0, decl + b'\n<PolicyLib>\n\n</PolicyLib>\n')
put('file-unescaped', 0, decl + b'\n<PolicyLib>\n\n<Policy>\n'
    b'\n<PolicyName>Tom & Jerry\'s "plan"</PolicyName>\n<PolicyDesc>caf\xc3\xa9</PolicyDesc>'
    b'\n<Type>0</Type>\n<Metadata>0</Metadata>\n<Cipher>1</Cipher>\n<KeyBytes>16</KeyBytes>'
    b'\n<ModifyDate>2011-03-04 15:07:09</ModifyDate>\n<UserPwd>3F1A2B</UserPwd>'
    b'\n<OwnerPwd></OwnerPwd>\n<Permission>3900</Permission>\n</Policy>\n'
    b'\n<Policy>\n\n<PolicyName>c</PolicyName>\n<Type>1</Type>\n<MultPermission>\n'
    b'\n<Permission issuer="5a0b1c">-1</Permission>\n</MultPermission>\n\n</Policy>\n'
    b'\n</PolicyLib>\n')
put('file-escaped', 0, decl + b'\n<PolicyLib>\n\n<Policy>\n'
    b'\n<PolicyName>&lt;A&amp;B&gt; &quot;q&quot; &apos;s&apos; &#13;&#x4e2d;</PolicyName>'
    b'\n<Type>2</Type>\n<ModifyDate>04-03-2011 15:07:09 </ModifyDate>\n</Policy>\n'
    b'\n</PolicyLib>\n')
put('password-text', 1, b'open sesame')
put('password-empty', 1, b'')
for name in ('empty', 'one', 'three'):
    raw = base64.b64decode(open(os.path.join(sys.argv[1], name + '.b64'), 'rb').read())
    put('store-' + name, 2, raw)
put('every-number', 3, b'-1')
put('every-text', 3, b'<x a="1">&amp;</x>')
PY
