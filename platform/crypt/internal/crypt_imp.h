// Private to platform/crypt: the records behind store, context, key and
// message handles, and the OpenSSL helpers the files share.
#ifndef PLATFORM_CRYPT_INTERNAL_CRYPT_IMP_H_
#define PLATFORM_CRYPT_INTERNAL_CRYPT_IMP_H_

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/kl_cryptolibrary.h"
#include "platform/crypt/crypt_api.h"

namespace crypt_imp {

struct X509Free {
  void operator()(X509* cert) const { KL_Crypto().X509_free(cert); }
};
struct PKeyFree {
  void operator()(EVP_PKEY* key) const { KL_Crypto().EVP_PKEY_free(key); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;
using PKeyPtr = std::unique_ptr<EVP_PKEY, PKeyFree>;

struct Store;

// One certificate context. The public record comes first, so a
// PCCERT_CONTEXT is the entry's address.
struct CertEntry {
  CERT_CONTEXT context{};
  CERT_INFO info{};
  int refs = 1;  // under Lock()
  std::vector<BYTE> der;
  std::vector<BYTE> serial;  // little-endian
  std::vector<BYTE> issuer;
  std::vector<BYTE> subject;
  std::vector<BYTE> public_key;
  std::string signature_oid;
  std::string key_oid;
  std::vector<std::string> extension_oids;
  std::vector<std::vector<BYTE>> extension_values;
  std::vector<CERT_EXTENSION> extensions;
  X509Ptr x509;
  PKeyPtr key;             // the private key found beside it in "MY"
  Store* store = nullptr;  // a reference while set
  std::string location;    // the file it was read from ("MY")
};

struct Store {
  int refs = 1;  // the opener's, plus one per entry that names it
  bool open = true;
  bool read_only = false;
  std::vector<CertEntry*> entries;  // each holds a reference of its own
};

// The one lock over stores, contexts and their counts. Recursive: the
// release paths nest.
std::recursive_mutex& Lock();

// Live-handle checks (under Lock()).
CertEntry* FindEntry(PCCERT_CONTEXT context);
Store* FindStore(HCERTSTORE store);
// The live entry whose CERT_INFO record is info (the record a context's
// pCertInfo points to), or null.
CertEntry* FindEntryByInfo(const CERT_INFO* info);

// A new entry for the certificate (not in a store), or null when it cannot
// be decoded into a CERT_INFO.
CertEntry* NewEntry(X509Ptr cert);

// The private key handle of CryptAcquireCertificatePrivateKey, which the
// message decryption takes: returns an owned reference (release with
// EVP_PKEY_free), null for a handle that is not a key.
EVP_PKEY* KeyFromHandle(HCRYPTPROV_OR_NCRYPT_KEY_HANDLE handle);
// A new key handle holding a reference of key; 0 when it cannot be made.
HCRYPTPROV NewKeyHandle(EVP_PKEY* key);

// Loads OpenSSL's default and legacy providers once; false when the legacy
// one (RC4) is missing.
bool LoadProviders();

// Win32 FILETIME of an ASN.1 time; false when it cannot be read.
bool AsnTimeToFileTime(const ASN1_TIME* time, FILETIME* out);

// The X509 of a context, borrowed while the context is held.
X509* ContextCert(PCCERT_CONTEXT context);

// Reads the serialized store format into certificates; false when any
// length or entry is wrong.
bool ParseSerialized(const BYTE* data, size_t size, std::vector<X509Ptr>* certs);

}  // namespace crypt_imp

#endif  // PLATFORM_CRYPT_INTERNAL_CRYPT_IMP_H_
