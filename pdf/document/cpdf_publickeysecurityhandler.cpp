#include "pdf/document/cpdf_publickeysecurityhandler.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/kl_cryptolibrary.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/kl_sha1.h"
#include "pdf/document/kl_sha2.h"

PDF_RecipientDecoder PDF_DecodeRecipient = PDF_DecodeRecipientOpenSSL;

namespace pubsec_detail {

CKL_ByteString g_store_path;
PDF_CertificatePassphraseCallback g_passphrase_callback = nullptr;

// Files of the store larger than this are not certificates or keys.
constexpr std::uintmax_t kMaxStoreFileSize = 1 << 20;

struct BioFree {
  void operator()(BIO* bio) const { KL_Crypto().BIO_free(bio); }
};
struct X509Free {
  void operator()(X509* cert) const { KL_Crypto().X509_free(cert); }
};
struct PKeyFree {
  void operator()(EVP_PKEY* key) const { KL_Crypto().EVP_PKEY_free(key); }
};
struct CmsFree {
  void operator()(CMS_ContentInfo* cms) const { KL_Crypto().CMS_ContentInfo_free(cms); }
};
struct Pkcs12Free {
  void operator()(PKCS12* p12) const { KL_Crypto().PKCS12_free(p12); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using PKeyPtr = std::unique_ptr<EVP_PKEY, PKeyFree>;

// The certificates and private keys of the store, paired later.
struct StoreContents {
  std::vector<X509Ptr> certs;
  std::vector<PKeyPtr> keys;
};

struct PassphraseContext {
  const std::string* file;
};

// PEM's passphrase callback: asks the user's callback, if any.
int PemPassphrase(char* buffer, int size, int /*rwflag*/, void* user) {
  PDF_CertificatePassphraseCallback callback = g_passphrase_callback;
  if (!callback || size <= 0) return -1;
  const auto* context = static_cast<const PassphraseContext*>(user);
  KL_INT32 length = callback(context->file->c_str(), buffer, size);
  return length < 0 || length > size ? -1 : length;
}

bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes) {
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size > kMaxStoreFileSize) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !bytes.empty();
}

BioPtr MemoryBio(const std::string& bytes) {
  return BioPtr(KL_Crypto().BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

void ReadPem(const std::string& bytes, const std::string& file, StoreContents& store) {
  PassphraseContext context{&file};
  if (BioPtr bio = MemoryBio(bytes)) {
    while (X509* cert = KL_Crypto().PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
      store.certs.emplace_back(cert);
  }
  if (BioPtr bio = MemoryBio(bytes)) {
    while (EVP_PKEY* key =
               KL_Crypto().PEM_read_bio_PrivateKey(bio.get(), nullptr, PemPassphrase, &context))
      store.keys.emplace_back(key);
  }
}

bool ParsePkcs12(PKCS12* p12, const char* passphrase, StoreContents& store) {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  if (!KL_Crypto().PKCS12_parse(p12, passphrase, &key, &cert, nullptr)) return false;
  if (cert) store.certs.emplace_back(cert);
  if (key) store.keys.emplace_back(key);
  return true;
}

void ReadPkcs12(const std::string& bytes, const std::string& file, StoreContents& store) {
  const unsigned char* cursor = reinterpret_cast<const unsigned char*>(bytes.data());
  std::unique_ptr<PKCS12, Pkcs12Free> p12(
      KL_Crypto().d2i_PKCS12(nullptr, &cursor, static_cast<long>(bytes.size())));
  if (!p12) return;
  if (ParsePkcs12(p12.get(), "", store) || ParsePkcs12(p12.get(), nullptr, store)) return;
  PDF_CertificatePassphraseCallback callback = g_passphrase_callback;
  if (!callback) return;
  char passphrase[1024];
  KL_INT32 length = callback(file.c_str(), passphrase, sizeof(passphrase) - 1);
  if (length >= 0 && length < static_cast<KL_INT32>(sizeof(passphrase))) {
    passphrase[length] = 0;
    ParsePkcs12(p12.get(), passphrase, store);
  }
  PDF_WipeSecret(passphrase, sizeof(passphrase));
}

StoreContents ReadStore() {
  StoreContents store;
  CKL_ByteString store_path = PDF_GetCertificateStorePath();
  std::filesystem::path folder(
      std::string(static_cast<const char*>(store_path), store_path.GetLength()));
  if (folder.empty()) return store;
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& path : files) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) continue;
    if (bytes.find("-----BEGIN ") != std::string::npos)
      ReadPem(bytes, path.string(), store);
    else
      ReadPkcs12(bytes, path.string(), store);
  }
  KL_Crypto().ERR_clear_error();
  return store;
}

// One reading of the store shared by the recipient objects of one file:
// the store holds the same keys for each of them, and a file may carry
// thousands of envelopes for other keys. Read when the first envelope asks.
class SharedStore {
 public:
  SharedStore() : outer_(current_) { current_ = this; }
  ~SharedStore() { current_ = outer_; }
  SharedStore(const SharedStore&) = delete;
  SharedStore& operator=(const SharedStore&) = delete;

  // The reading in effect on this thread, or null.
  static SharedStore* Current() { return current_; }
  const StoreContents& Contents() {
    if (!read_) {
      contents_ = ReadStore();
      read_ = true;
    }
    return contents_;
  }

 private:
  static thread_local SharedStore* current_;
  SharedStore* outer_;
  StoreContents contents_;
  bool read_ = false;
};

thread_local SharedStore* SharedStore::current_ = nullptr;

// Decrypts the content with the first certificate and key of the store
// that the data names as a recipient.
bool DecryptWithStore(CMS_ContentInfo* cms, KL_BYTE* out, KL_UINT32* out_size) {
  StoreContents own;
  SharedStore* shared = SharedStore::Current();
  if (!shared) own = ReadStore();
  const StoreContents& store = shared ? shared->Contents() : own;
  STACK_OF(CMS_RecipientInfo)* infos = KL_Crypto().CMS_get0_RecipientInfos(cms);
  if (!infos) return false;
  for (const X509Ptr& cert : store.certs) {
    bool named = false;
    for (int i = 0;
         i < KL_Crypto().OPENSSL_sk_num(ossl_check_const_CMS_RecipientInfo_sk_type(infos)) &&
         !named;
         ++i) {
      CMS_RecipientInfo* info = static_cast<CMS_RecipientInfo*>(
          KL_Crypto().OPENSSL_sk_value(ossl_check_const_CMS_RecipientInfo_sk_type(infos), i));
      named = KL_Crypto().CMS_RecipientInfo_type(info) == CMS_RECIPINFO_TRANS &&
              KL_Crypto().CMS_RecipientInfo_ktri_cert_cmp(info, cert.get()) == 0;
    }
    if (!named) continue;
    for (const PKeyPtr& key : store.keys) {
      if (KL_Crypto().X509_check_private_key(cert.get(), key.get()) != 1) continue;
      // The secure-heap memory BIO clears the decrypted seed when freed.
      BioPtr content(KL_Crypto().BIO_new(KL_Crypto().BIO_s_secmem()));
      if (!content) return false;
      if (KL_Crypto().CMS_decrypt(cms, key.get(), cert.get(), nullptr, content.get(), CMS_BINARY) !=
          1)
        continue;
      char* data = nullptr;
      long length =
          KL_Crypto().BIO_ctrl(content.get(), BIO_CTRL_INFO, 0, reinterpret_cast<char*>(&data));
      if (length < 0 || static_cast<unsigned long>(length) > *out_size) continue;
      if (length) memcpy(out, data, static_cast<size_t>(length));
      *out_size = static_cast<KL_UINT32>(length);
      KL_Crypto().ERR_clear_error();
      return true;
    }
  }
  KL_Crypto().ERR_clear_error();
  return false;
}

// RC4 content ciphers (the ones certificate security writes) live in
// OpenSSL's legacy provider. Loading it switches off the implicit default
// provider, so both are loaded, once per process; without the legacy one
// such envelopes simply do not decrypt.
// The legacy provider's own library context is freed only when it is
// unloaded, which OpenSSL's clean-up at exit does not do.
OSSL_PROVIDER* g_default_provider = nullptr;
OSSL_PROVIDER* g_legacy_provider = nullptr;

void UnloadCipherProviders() {
  if (g_legacy_provider) KL_Crypto().OSSL_PROVIDER_unload(g_legacy_provider);
  if (g_default_provider) KL_Crypto().OSSL_PROVIDER_unload(g_default_provider);
  g_legacy_provider = g_default_provider = nullptr;
}

void LoadCipherProviders() {
  static const bool loaded = [] {
    g_default_provider = KL_Crypto().OSSL_PROVIDER_load(nullptr, "default");
    g_legacy_provider = KL_Crypto().OSSL_PROVIDER_load(nullptr, "legacy");
    KL_Crypto().ERR_clear_error();
    atexit(UnloadCipherProviders);
    return true;
  }();
  (void)loaded;
}

}  // namespace pubsec_detail

bool PDF_DecodeRecipientOpenSSL(const KL_BYTE* data, KL_UINT32 size, KL_BYTE* out,
                                KL_UINT32* out_size) {
  using namespace pubsec_detail;
  LoadCipherProviders();
  if (!data || !out || !out_size || size == 0 || size > 0x7FFFFFFF) return false;
  const unsigned char* cursor = data;
  std::unique_ptr<CMS_ContentInfo, CmsFree> cms(
      KL_Crypto().d2i_CMS_ContentInfo(nullptr, &cursor, static_cast<long>(size)));
  if (!cms ||
      KL_Crypto().OBJ_obj2nid(KL_Crypto().CMS_get0_type(cms.get())) != NID_pkcs7_enveloped) {
    KL_Crypto().ERR_clear_error();
    return false;
  }
  try {
    return DecryptWithStore(cms.get(), out, out_size);
  } catch (const std::bad_alloc&) {
    KL_Crypto().ERR_clear_error();
    return false;
  }
}

void PDF_SetCertificateStorePath(const CKL_ByteString& path) { pubsec_detail::g_store_path = path; }

CKL_ByteString PDF_GetCertificateStorePath() {
  if (!pubsec_detail::g_store_path.IsEmpty()) return pubsec_detail::g_store_path;
  // An XDG variable that is relative is to be ignored (XDG Base Directory).
  const char* config = getenv("XDG_CONFIG_HOME");
  CKL_ByteString base;
  if (config && config[0] == '/') {
    base = config;
  } else {
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') return CKL_ByteString();
    base = CKL_ByteString(home) + "/.config";
  }
  return base + "/pagory/certificates";
}

void PDF_SetCertificatePassphraseCallback(PDF_CertificatePassphraseCallback callback) {
  pubsec_detail::g_passphrase_callback = callback;
}

CPDF_PublicKeySecurityHandler::~CPDF_PublicKeySecurityHandler() {
  PDF_WipeSecret(file_key_, sizeof(file_key_));
}

bool CPDF_PublicKeySecurityHandler::Setup(CPDF_Parser* /*parser*/, CPDF_Dictionary* encrypt_dict) {
  permissions_ = -1;
  owner_access_ = 0;
  if (!encrypt_dict || !PDF_GetCryptFilterParams(encrypt_dict, cipher_, key_length_)) return false;
  if (cipher_ == PDF_CIPHER_NONE) return true;
  // A SHA-1 digest gives 20 bytes, SHA-256 32: lengths in between have no
  // key to take.
  if (key_length_ > 20 && key_length_ < 32) return false;

  CPDF_Dictionary* recipient_dict = encrypt_dict;
  if (encrypt_dict->GetInteger("V") >= 4) {
    CPDF_Dictionary* filters = encrypt_dict->GetDict("CF");
    recipient_dict = filters ? filters->GetDict(encrypt_dict->GetString("StrF")) : nullptr;
    if (!recipient_dict) return false;
  }
  encrypt_metadata_ = recipient_dict->GetBoolean("EncryptMetadata", 1) ? 1 : 0;
  CPDF_Array* recipients = recipient_dict->GetArray("Recipients");
  if (!recipients || recipients->GetCount() < 1) return false;

  KL_BYTE content[PDF_RECIPIENT_CONTENT_SIZE];
  bool decoded = false;
  PDF_RecipientDecoder decode = PDF_DecodeRecipient;
  pubsec_detail::SharedStore store;
  for (KL_INT32 i = 0; i < recipients->GetCount() && !decoded && decode; ++i) {
    CKL_ByteString bytes = recipients->GetString(i);
    KL_UINT32 size = sizeof(content);
    decoded = decode(reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(bytes)),
                     static_cast<KL_UINT32>(bytes.GetLength()), content, &size) &&
              size >= PDF_RECIPIENT_CONTENT_SIZE;
  }
  if (!decoded) {
    PDF_WipeSecret(content, sizeof(content));
    return false;
  }
  permissions_ = static_cast<KL_INT32>(static_cast<KL_UINT32>(content[20]) << 24 |
                                       static_cast<KL_UINT32>(content[21]) << 16 |
                                       static_cast<KL_UINT32>(content[22]) << 8 | content[23]);

  static const KL_BYTE kNoMetadata[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  if (key_length_ >= 32) {
    PDF_SHA256Context sha;
    PDF_SHA256Start(&sha);
    PDF_SHA256Update(&sha, content, PDF_RECIPIENT_SEED_SIZE);
    for (KL_INT32 i = 0; i < recipients->GetCount(); ++i) {
      CKL_ByteString bytes = recipients->GetString(i);
      PDF_SHA256Update(&sha, static_cast<const char*>(bytes), bytes.GetLength());
    }
    if (!encrypt_metadata_) PDF_SHA256Update(&sha, kNoMetadata, 4);
    PDF_SHA256Finish(&sha, file_key_);
    PDF_WipeSecret(&sha, sizeof(sha));
  } else {
    PDF_SHA1Context sha;
    PDF_SHA1Start(&sha);
    PDF_SHA1Update(&sha, content, PDF_RECIPIENT_SEED_SIZE);
    for (KL_INT32 i = 0; i < recipients->GetCount(); ++i) {
      CKL_ByteString bytes = recipients->GetString(i);
      PDF_SHA1Update(&sha, static_cast<const char*>(bytes), bytes.GetLength());
    }
    if (!encrypt_metadata_) PDF_SHA1Update(&sha, kNoMetadata, 4);
    PDF_SHA1Finish(&sha, file_key_);
    PDF_WipeSecret(&sha, sizeof(sha));
  }
  PDF_WipeSecret(content, sizeof(content));
  return true;
}

bool CPDF_PublicKeySecurityHandler::CipherParams(KL_INT32& cipher, const KL_BYTE*& key,
                                                 KL_INT32& key_length) const {
  cipher = cipher_;
  key = file_key_;
  key_length = key_length_;
  return true;
}

CPDF_ObjectCipher* CPDF_PublicKeySecurityHandler::NewObjectCipher() {
  return new CPDF_StandardObjectCipher;
}
