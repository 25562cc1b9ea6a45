// Throwaway certificates and keys made with the openssl command in a
// temporary folder, for the tests of the certificate layer and the security
// module. Nothing made here is committed.
#ifndef PLATFORM_CRYPT_TESTS_CERT_TEST_SUPPORT_H_
#define PLATFORM_CRYPT_TESTS_CERT_TEST_SUPPORT_H_

#include <string>
#include <vector>

namespace cert_test {

// True when the openssl command runs.
bool HaveOpenssl();

// Runs a shell command; output (when not null) receives its standard output.
// Returns its exit status (-1 when it cannot run).
int Run(const std::string& command, std::string* output = nullptr);

std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& bytes);

// A fresh folder under the test's temporary folder.
std::string MakeTempFolder(const std::string& name);

struct Options {
  std::string cn = "Test Recipient";
  std::string subject;    // a whole subject ("/CN=a/O=b"); overrides cn
  std::string key_usage;  // e.g. "dataEncipherment"; empty: no extension
  std::string extra_ext;  // another -addext value, e.g. "subjectAltName=email:a@b.c"
  std::string serial;     // e.g. "0x1234"; empty: openssl picks one
  int days = 365;
  std::string key;  // an existing key file to reuse; empty: a new key
  int bits = 2048;
};

struct Cert {
  std::string pem;      // certificate, PEM file
  std::string key_pem;  // private key, PEM file
  std::string der;      // certificate bytes, DER
  bool ok = false;
};

// Makes a self-signed certificate named name in folder.
Cert MakeCert(const std::string& folder, const std::string& name, const Options& options);

// Writes a PKCS#12 file of the certificate and its key with the passphrase.
bool MakePkcs12(const Cert& cert, const std::string& out, const std::string& passphrase);

}  // namespace cert_test

#endif  // PLATFORM_CRYPT_TESTS_CERT_TEST_SUPPORT_H_
