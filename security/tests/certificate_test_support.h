// Recipients for the certificate security tests: certificates with their
// keys made by openssl, each in a "MY" folder of its own under a settings
// folder (XDG_CONFIG_HOME), and the switch of the in-process store.
#ifndef SECURITY_TESTS_CERTIFICATE_TEST_SUPPORT_H_
#define SECURITY_TESTS_CERTIFICATE_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_securityhandler.h"

#include "pdf/document/cpdf_publickeysecurityhandler.h"
#include "platform/crypt/crypt_api.h"
#include "platform/crypt/tests/cert_test_support.h"

namespace certificate_test {

struct Recipient {
  cert_test::Cert cert;
  std::string cn;
  std::string config;  // XDG_CONFIG_HOME whose store holds the key
  std::string store;   // the store folder itself
};

// A certificate named name (common name cn, e-mail email) with its key in
// folder/name-config/pagory/certificates.
inline Recipient MakeRecipient(const std::string& folder, const std::string& name,
                               const std::string& cn, const std::string& key_usage,
                               int days = 365) {
  Recipient recipient;
  cert_test::Options options;
  options.bits = 1024;
  options.cn = cn;
  options.key_usage = key_usage;
  options.days = days;
  options.extra_ext = "subjectAltName=email:" + name + "@example.org";
  recipient.cert = cert_test::MakeCert(folder, name, options);
  recipient.cn = cn;
  recipient.config = folder + "/" + name + "-config";
  recipient.store = recipient.config + "/pagory/certificates";
  std::filesystem::create_directories(recipient.store);
  if (recipient.cert.ok)
    cert_test::WriteFile(
        recipient.store + "/" + name + ".pem",
        cert_test::ReadFile(recipient.cert.pem) + cert_test::ReadFile(recipient.cert.key_pem));
  return recipient;
}

// The store the core's decoder and the layer's "MY" read; empty for none.
inline void UseStore(const std::string& store) {
  PDF_SetCertificateStorePath(CKL_ByteString(store.c_str()));
  plat::SetCertificateStoreFolder(store);
}

// A certificate valid from 2020 to 2099, so that the test sessions' fixed
// clock falls inside it, stored like MakeRecipient's.
inline Recipient MakeLongRecipient(const std::string& folder, const std::string& name,
                                   const std::string& cn) {
  Recipient recipient;
  recipient.cn = cn;
  const std::string ca = folder + "/ca-" + name;
  std::filesystem::create_directories(ca);
  cert_test::WriteFile(ca + "/ca.cnf",
                       "[ca]\ndefault_ca = d\n[d]\ndatabase = index.txt\nnew_certs_dir = .\n"
                       "serial = serial\ndefault_md = sha256\npolicy = p\ncopy_extensions = copy\n"
                       "unique_subject = no\n[p]\ncommonName = supplied\n[req]\n"
                       "distinguished_name = dn\n[dn]\n");
  cert_test::WriteFile(ca + "/index.txt", "");
  cert_test::WriteFile(ca + "/serial", "1000\n");
  recipient.cert.pem = folder + "/" + name + ".pem";
  recipient.cert.key_pem = folder + "/" + name + ".key.pem";
  const std::string der = folder + "/" + name + ".cer";
  const std::string quoted_cn = "'/CN=" + cn + "'";
  const bool made =
      cert_test::Run("cd '" + ca + "' && openssl req -new -newkey rsa:1024 -nodes -subj " +
                     quoted_cn + " -addext keyUsage=keyEncipherment -addext subjectAltName=email:" +
                     name + "@example.org -keyout '" + recipient.cert.key_pem +
                     "' -out req.csr -config ca.cnf >/dev/null 2>&1 && openssl ca -batch -selfsign "
                     "-config ca.cnf -keyfile '" +
                     recipient.cert.key_pem +
                     "' -in req.csr -startdate 20200101000000Z -enddate 20991231000000Z -notext "
                     "-out '" +
                     recipient.cert.pem + "' >/dev/null 2>&1 && openssl x509 -in '" +
                     recipient.cert.pem + "' -outform DER -out '" + der + "'") == 0;
  recipient.config = folder + "/" + name + "-config";
  recipient.store = recipient.config + "/pagory/certificates";
  std::filesystem::create_directories(recipient.store);
  if (!made) return recipient;
  recipient.cert.der = cert_test::ReadFile(der);
  recipient.cert.ok = !recipient.cert.der.empty();
  cert_test::WriteFile(
      recipient.store + "/" + name + ".pem",
      cert_test::ReadFile(recipient.cert.pem) + cert_test::ReadFile(recipient.cert.key_pem));
  return recipient;
}

inline std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Decrypts the page's content stream of a file outside the program: the
// object key from the file key as the standard computes it, then openssl.
inline constexpr char kDecryptScript[] = R"(import sys, re, zlib, hashlib, subprocess
path, key, method = sys.argv[1], bytes.fromhex(sys.argv[2]), sys.argv[3]
data = open(path, 'rb').read()
num = int(re.search(rb'/Contents\s+(\d+)\s+0\s+R', data).group(1))
m = re.search(rb'(?<!\d)%d 0 obj(.*?)stream\r?\n' % num, data, re.S)
length = int(re.search(rb'/Length\s+(\d+)', m.group(1)).group(1))
raw = data[m.end():m.end() + length]
if method == 'AESV3':
    objkey = key
else:
    salt = b'sAlT' if method == 'AESV2' else b''
    objkey = hashlib.md5(key + num.to_bytes(3, 'little') + (0).to_bytes(2, 'little') + salt).digest()[:min(len(key) + 5, 16)]
if method == 'V2':
    args = ['openssl', 'enc', '-d', '-rc4', '-nopad', '-K', objkey.hex(), '-provider', 'legacy', '-provider', 'default']
    body = raw
else:
    cipher = 'aes-256-cbc' if method == 'AESV3' else 'aes-128-cbc'
    args = ['openssl', 'enc', '-d', '-' + cipher, '-K', objkey.hex(), '-iv', raw[:16].hex()]
    body = raw[16:]
plain = subprocess.run(args, input=body, capture_output=True, check=True).stdout
if b'/FlateDecode' in m.group(1):
    plain = zlib.decompress(plain)
sys.stdout.buffer.write(plain)
)";

// Checks a file encrypted for two recipients (the first with all
// permissions, the second without printing) from outside: openssl shows rc4
// and one group's recipient in each Recipients string and decrypts the
// same seed with each key; the digest openssl computes over seed,
// envelopes (and FF FF FF FF) is the key the file opens with, and with it
// the content stream decrypts to the page's text.
inline void ExpectFileKey(const std::filesystem::path& dir, const std::filesystem::path& out,
                          const std::vector<const Recipient*>& who, int key_length,
                          bool clear_metadata, const std::string& method) {
  ASSERT_EQ(who.size(), 2u);
  UseStore(who[0]->store);
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenFile(CKL_ByteString(out.string().c_str()), false), CPDF_Parser::kSuccess);
  const CPDF_Dictionary* filters = parser.GetEncryptDict()->GetDict("CF");
  const CPDF_Dictionary* filter = filters ? filters->GetDict("DefaultCryptFilter") : nullptr;
  const CPDF_Array* recipients = filter ? filter->GetArray("Recipients") : nullptr;
  ASSERT_TRUE(recipients && recipients->GetCount() == 2);
  std::string digest_input;
  std::string seed_of[2];
  int opened = 0;
  for (int i = 0; i < 2; ++i) {
    const CKL_ByteString bytes = recipients->GetString(i);
    const std::string envelope(static_cast<const char*>(bytes), bytes.GetLength());
    const std::string file = (dir / ("envelope" + std::to_string(i))).string();
    cert_test::WriteFile(file, envelope);
    std::string printed;
    cert_test::Run("openssl cms -cmsout -print -inform DER -in " + file, &printed);
    EXPECT_NE(printed.find("rc4"), std::string::npos);
    EXPECT_EQ(printed.find(who[0]->cn) != std::string::npos,
              printed.find(who[1]->cn) == std::string::npos);
    for (int r = 0; r < 2; ++r) {
      std::string content;
      if (cert_test::Run("openssl cms -decrypt -binary -inform DER -in " + file + " -recip " +
                             who[r]->cert.pem + " -inkey " + who[r]->cert.key_pem +
                             " -provider legacy -provider default 2>/dev/null",
                         &content) != 0)
        continue;
      ++opened;
      ASSERT_EQ(content.size(), 24u);
      seed_of[i] = content.substr(0, 20);
      const auto last = static_cast<unsigned char>(content[23]);
      if (r == 0) {
        EXPECT_EQ(last, 0xFF);
      } else {
        EXPECT_EQ(last & 5, 1);  // no printing, and bit 0 set
      }
    }
    digest_input += envelope;
  }
  EXPECT_EQ(opened, 2);
  ASSERT_EQ(seed_of[0], seed_of[1]);
  digest_input = seed_of[0] + digest_input;
  if (clear_metadata) digest_input += std::string(4, '\xFF');
  const std::string input_file = (dir / "digest-input").string();
  cert_test::WriteFile(input_file, digest_input);
  std::string digest;
  cert_test::Run("openssl dgst -" + std::string(key_length == 32 ? "sha256" : "sha1") + " -r " +
                     input_file + " | cut -d' ' -f1",
                 &digest);
  digest = digest.substr(0, static_cast<size_t>(key_length) * 2);

  KL_INT32 cipher = 0;
  const KL_BYTE* key = nullptr;
  KL_INT32 length = 0;
  ASSERT_TRUE(parser.GetSecurityHandler()->CipherParams(cipher, key, length));
  ASSERT_EQ(length, key_length);
  EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(key), length)), digest);

  const std::filesystem::path script = dir / "decrypt.py";
  std::ofstream(script) << kDecryptScript;
  std::string decrypted;
  ASSERT_EQ(cert_test::Run(PAGORY_PYTHON " " + script.string() + " " + out.string() + " " + digest +
                               " " + method,
                           &decrypted),
            0);
  EXPECT_NE(decrypted.find("Secret words here"), std::string::npos) << decrypted;
  UseStore("");
}

}  // namespace certificate_test

#endif  // SECURITY_TESTS_CERTIFICATE_TEST_SUPPORT_H_
