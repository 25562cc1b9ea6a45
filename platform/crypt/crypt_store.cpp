// Certificate stores and contexts: memory stores, the read-only "MY" folder,
// the serialized form, lookups, names and key usage.
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509v3.h>
#include <strings.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "base/kl_cryptolibrary.h"
#include "platform/crypt/crypt_api.h"
#include "platform/crypt/internal/crypt_imp.h"
#include "platform/system/win_kernel.h"

namespace crypt_imp {

namespace {

std::set<CertEntry*>& LiveEntries() {
  static auto* entries = new std::set<CertEntry*>;
  return *entries;
}
std::set<Store*>& LiveStores() {
  static auto* stores = new std::set<Store*>;
  return *stores;
}

struct StoreSettings {
  std::mutex mutex;
  plat::CertificatePassphraseCallback passphrase = nullptr;
};
StoreSettings& Settings() {
  static auto* settings = new StoreSettings;
  return *settings;
}

// Files of the folder larger than this are neither certificates nor keys.
constexpr std::uintmax_t kMaxStoreFile = 1 << 20;
constexpr BYTE kSerialMagic[4] = {'K', 'R', 'C', 'S'};
constexpr uint32_t kSerialVersion = 1;

void ReleaseStoreLocked(Store* store);

void ReleaseEntryLocked(CertEntry* entry) {
  if (--entry->refs > 0) return;
  LiveEntries().erase(entry);
  if (Store* store = entry->store) {
    entry->store = nullptr;
    ReleaseStoreLocked(store);
  }
  delete entry;
}

void ReleaseStoreLocked(Store* store) {
  if (--store->refs > 0) return;
  LiveStores().erase(store);
  delete store;
}

Store* NewStore(bool read_only) {
  auto* store = new Store;
  store->read_only = read_only;
  LiveStores().insert(store);
  return store;
}

// Puts a new entry into the store; the store takes the entry's first
// reference and the entry one of the store's.
void AdoptLocked(Store* store, CertEntry* entry) {
  entry->store = store;
  entry->context.hCertStore = store;
  ++store->refs;
  store->entries.push_back(entry);
}

CertEntry* CopyInto(Store* store, const CertEntry* source) {
  X509Ptr copy(KL_Crypto().X509_dup(source->x509.get()));
  if (!copy) return nullptr;
  CertEntry* entry = NewEntry(std::move(copy));
  if (!entry) return nullptr;
  AdoptLocked(store, entry);
  return entry;
}

bool SameCertificate(const CertEntry* a, const CertEntry* b) { return a->der == b->der; }

std::vector<BYTE> ToBytes(const unsigned char* data, int size) {
  return size > 0 ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>();
}

template <typename T>
bool EncodeDer(int (*encode)(const T*, unsigned char**), const T* value, std::vector<BYTE>* out) {
  unsigned char* buffer = nullptr;
  int size = encode(value, &buffer);
  if (size < 0) return false;
  *out = ToBytes(buffer, size);
  KL_Crypto().CRYPTO_free(buffer, OPENSSL_FILE, OPENSSL_LINE);
  return true;
}

std::string ObjectText(const ASN1_OBJECT* object) {
  char text[128];
  int size = KL_Crypto().OBJ_obj2txt(text, sizeof(text), object, 1);
  return size > 0 && size < static_cast<int>(sizeof(text)) ? std::string(text) : std::string();
}

// ---- The "MY" folder ----

struct FolderContents {
  std::vector<std::pair<X509Ptr, std::string>> certs;
  std::vector<PKeyPtr> keys;
};

bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes) {
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size > kMaxStoreFile) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !bytes->empty();
}

int NoPassphrase(char*, int, int, void*) { return -1; }

void ReadPemFile(const std::string& bytes, const std::string& file, FolderContents* out) {
  if (BIO* bio = KL_Crypto().BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()))) {
    while (X509* cert = KL_Crypto().PEM_read_bio_X509(bio, nullptr, NoPassphrase, nullptr))
      out->certs.emplace_back(X509Ptr(cert), file);
    KL_Crypto().BIO_free(bio);
  }
  if (BIO* bio = KL_Crypto().BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()))) {
    while (EVP_PKEY* key = KL_Crypto().PEM_read_bio_PrivateKey(bio, nullptr, NoPassphrase, nullptr))
      out->keys.emplace_back(key);
    KL_Crypto().BIO_free(bio);
  }
}

bool ParsePkcs12(PKCS12* p12, const char* passphrase, const std::string& file,
                 FolderContents* out) {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  if (!KL_Crypto().PKCS12_parse(p12, passphrase, &key, &cert, nullptr)) return false;
  if (cert) out->certs.emplace_back(X509Ptr(cert), file);
  if (key) out->keys.emplace_back(key);
  return true;
}

void ReadPkcs12File(const std::string& bytes, const std::string& file, FolderContents* out) {
  const unsigned char* cursor = reinterpret_cast<const unsigned char*>(bytes.data());
  PKCS12* p12 = KL_Crypto().d2i_PKCS12(nullptr, &cursor, static_cast<long>(bytes.size()));
  if (!p12) return;
  if (!ParsePkcs12(p12, "", file, out) && !ParsePkcs12(p12, nullptr, file, out)) {
    plat::CertificatePassphraseCallback callback;
    {
      std::lock_guard<std::mutex> lock(Settings().mutex);
      callback = Settings().passphrase;
    }
    if (callback) {
      char passphrase[1024];
      int length = callback(file.c_str(), passphrase, sizeof(passphrase) - 1);
      if (length >= 0 && length < static_cast<int>(sizeof(passphrase))) {
        passphrase[length] = 0;
        ParsePkcs12(p12, passphrase, file, out);
      }
      KL_Crypto().OPENSSL_cleanse(passphrase, sizeof(passphrase));
    }
  }
  KL_Crypto().PKCS12_free(p12);
}

// The system store "MY": a new read-only memory store of the folder's
// certificates, each with the private key that matches it, if any.
Store* OpenFolderStoreLocked() {
  std::string folder = plat::GetCertificateStoreFolder();
  if (folder.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  if (error && files.empty() && !std::filesystem::is_directory(folder)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::sort(files.begin(), files.end());
  FolderContents contents;
  for (const std::filesystem::path& path : files) {
    std::string bytes;
    if (!ReadWholeFile(path, &bytes)) continue;
    if (bytes.find("-----BEGIN ") != std::string::npos)
      ReadPemFile(bytes, path.string(), &contents);
    else
      ReadPkcs12File(bytes, path.string(), &contents);
  }
  KL_Crypto().ERR_clear_error();
  Store* store = NewStore(true);
  for (auto& [cert, file] : contents.certs) {
    CertEntry* entry = NewEntry(std::move(cert));
    if (!entry) continue;
    entry->location = file;
    for (const PKeyPtr& key : contents.keys) {
      if (KL_Crypto().X509_check_private_key(entry->x509.get(), key.get()) == 1) {
        KL_Crypto().EVP_PKEY_up_ref(key.get());
        entry->key.reset(key.get());
        break;
      }
    }
    AdoptLocked(store, entry);
  }
  KL_Crypto().ERR_clear_error();
  return store;
}

bool IsProvider(LPCSTR provider, uintptr_t number, const char* name) {
  if (reinterpret_cast<uintptr_t>(provider) == number) return true;
  return reinterpret_cast<uintptr_t>(provider) > 0xFFFF && strcasecmp(provider, name) == 0;
}

Store* OpenSerializedLocked(const void* para) {
  const auto* blob = static_cast<const CRYPT_DATA_BLOB*>(para);
  std::vector<X509Ptr> certs;
  if (!blob || (!blob->pbData && blob->cbData) ||
      !ParseSerialized(blob->pbData, blob->cbData, &certs)) {
    SetLastError(CRYPT_E_FILE_ERROR);
    return nullptr;
  }
  Store* store = NewStore(false);
  for (X509Ptr& cert : certs) {
    if (CertEntry* entry = NewEntry(std::move(cert))) AdoptLocked(store, entry);
  }
  return store;
}

void PutLE32(std::vector<BYTE>* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<BYTE>(value >> (8 * i)));
}

uint32_t GetLE32(const BYTE* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The name of the certificate (subject or issuer) in the simple display
// form: the common name, else the organisation, else the first attribute.
std::string SimpleDisplayName(const X509_NAME* name) {
  if (!name) return {};
  const X509_NAME_ENTRY* found = nullptr;
  for (int nid : {NID_commonName, NID_organizationName}) {
    int index = KL_Crypto().X509_NAME_get_index_by_NID(name, nid, -1);
    if (index >= 0) {
      found = KL_Crypto().X509_NAME_get_entry(name, index);
      break;
    }
  }
  if (!found && KL_Crypto().X509_NAME_entry_count(name) > 0)
    found = KL_Crypto().X509_NAME_get_entry(name, 0);
  if (!found) return {};
  unsigned char* utf8 = nullptr;
  int size = KL_Crypto().ASN1_STRING_to_UTF8(&utf8, KL_Crypto().X509_NAME_ENTRY_get_data(found));
  if (size < 0) return {};
  std::string text(reinterpret_cast<char*>(utf8), static_cast<size_t>(size));
  KL_Crypto().CRYPTO_free(utf8, OPENSSL_FILE, OPENSSL_LINE);
  return text;
}

std::string EmailName(X509* cert, bool issuer) {
  GENERAL_NAMES* names = static_cast<GENERAL_NAMES*>(KL_Crypto().X509_get_ext_d2i(
      cert, issuer ? NID_issuer_alt_name : NID_subject_alt_name, nullptr, nullptr));
  std::string text;
  for (int i = 0;
       names && i < KL_Crypto().OPENSSL_sk_num(ossl_check_const_GENERAL_NAME_sk_type(names)) &&
       text.empty();
       ++i) {
    const GENERAL_NAME* name = static_cast<GENERAL_NAME*>(
        KL_Crypto().OPENSSL_sk_value(ossl_check_const_GENERAL_NAME_sk_type(names), i));
    if (name->type == GEN_EMAIL) {
      const ASN1_IA5STRING* mail = name->d.rfc822Name;
      text.assign(reinterpret_cast<const char*>(KL_Crypto().ASN1_STRING_get0_data(mail)),
                  static_cast<size_t>(KL_Crypto().ASN1_STRING_length(mail)));
    }
  }
  KL_Crypto().GENERAL_NAMES_free(names);
  if (!text.empty()) return text;
  const X509_NAME* name =
      issuer ? KL_Crypto().X509_get_issuer_name(cert) : KL_Crypto().X509_get_subject_name(cert);
  int index = KL_Crypto().X509_NAME_get_index_by_NID(name, NID_pkcs9_emailAddress, -1);
  if (index < 0) return {};
  unsigned char* utf8 = nullptr;
  int size = KL_Crypto().ASN1_STRING_to_UTF8(
      &utf8, KL_Crypto().X509_NAME_ENTRY_get_data(KL_Crypto().X509_NAME_get_entry(name, index)));
  if (size < 0) return {};
  text.assign(reinterpret_cast<char*>(utf8), static_cast<size_t>(size));
  KL_Crypto().CRYPTO_free(utf8, OPENSSL_FILE, OPENSSL_LINE);
  return text;
}

bool SameBlob(const CRYPT_INTEGER_BLOB& a, const CRYPT_INTEGER_BLOB& b) {
  if (a.cbData != b.cbData) return false;
  return a.cbData == 0 || (a.pbData && b.pbData && std::memcmp(a.pbData, b.pbData, a.cbData) == 0);
}

// Serial numbers compare as integers: trailing zero bytes of the
// little-endian form (leading zeros of the DER) change nothing.
bool SameSerial(const CRYPT_INTEGER_BLOB& a, const CRYPT_INTEGER_BLOB& b) {
  auto trimmed = [](const CRYPT_INTEGER_BLOB& blob) {
    DWORD size = blob.pbData ? blob.cbData : 0;
    while (size > 1 && blob.pbData[size - 1] == 0) --size;
    return size;
  };
  DWORD size = trimmed(a);
  return size == trimmed(b) && (size == 0 || std::memcmp(a.pbData, b.pbData, size) == 0);
}

bool MatchesSubject(const CertEntry* entry, const CERT_INFO* info) {
  return info && SameBlob(entry->info.Issuer, info->Issuer) &&
         SameSerial(entry->info.SerialNumber, info->SerialNumber);
}

}  // namespace

std::recursive_mutex& Lock() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

CertEntry* FindEntry(PCCERT_CONTEXT context) {
  auto* entry = reinterpret_cast<CertEntry*>(const_cast<CERT_CONTEXT*>(context));
  return context && LiveEntries().count(entry) ? entry : nullptr;
}

CertEntry* FindEntryByInfo(const CERT_INFO* info) {
  for (CertEntry* entry : LiveEntries()) {
    if (&entry->info == info) return entry;
  }
  return nullptr;
}

Store* FindStore(HCERTSTORE handle) {
  auto* store = static_cast<Store*>(handle);
  return handle && LiveStores().count(store) && store->open ? store : nullptr;
}

X509* ContextCert(PCCERT_CONTEXT context) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  CertEntry* entry = FindEntry(context);
  return entry ? entry->x509.get() : nullptr;
}

bool AsnTimeToFileTime(const ASN1_TIME* time, FILETIME* out) {
  struct tm parts {};
  if (!time || KL_Crypto().ASN1_TIME_to_tm(time, &parts) != 1) return false;
  const int64_t seconds = timegm(&parts);
  // FILETIME counts 100 ns from 1601-01-01.
  const int64_t ticks = (seconds + 11644473600LL) * 10000000LL;
  if (ticks < 0) return false;
  out->dwLowDateTime = static_cast<DWORD>(ticks);
  out->dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
  return true;
}

CertEntry* NewEntry(X509Ptr cert) {
  if (!cert) return nullptr;
  auto entry = std::make_unique<CertEntry>();
  X509* x = cert.get();
  if (!EncodeDer(KL_Crypto().i2d_X509, x, &entry->der) || entry->der.empty()) return nullptr;
  if (!EncodeDer(KL_Crypto().i2d_X509_NAME, KL_Crypto().X509_get_issuer_name(x), &entry->issuer) ||
      !EncodeDer(KL_Crypto().i2d_X509_NAME, KL_Crypto().X509_get_subject_name(x), &entry->subject))
    return nullptr;
  const ASN1_INTEGER* serial = KL_Crypto().X509_get0_serialNumber(x);
  if (!serial) return nullptr;
  const unsigned char* serial_bytes = KL_Crypto().ASN1_STRING_get0_data(serial);
  entry->serial.assign(serial_bytes, serial_bytes + KL_Crypto().ASN1_STRING_length(serial));
  std::reverse(entry->serial.begin(), entry->serial.end());
  if (entry->serial.empty()) entry->serial.push_back(0);
  CERT_INFO& info = entry->info;
  if (!AsnTimeToFileTime(KL_Crypto().X509_get0_notBefore(x), &info.NotBefore) ||
      !AsnTimeToFileTime(KL_Crypto().X509_get0_notAfter(x), &info.NotAfter))
    return nullptr;
  const X509_ALGOR* signature = nullptr;
  KL_Crypto().X509_get0_signature(nullptr, &signature, x);
  if (signature) {
    const ASN1_OBJECT* oid = nullptr;
    KL_Crypto().X509_ALGOR_get0(&oid, nullptr, nullptr, signature);
    entry->signature_oid = ObjectText(oid);
  }
  if (X509_PUBKEY* key = KL_Crypto().X509_get_X509_PUBKEY(x)) {
    ASN1_OBJECT* oid = nullptr;
    const unsigned char* bits = nullptr;
    int size = 0;
    if (KL_Crypto().X509_PUBKEY_get0_param(&oid, &bits, &size, nullptr, key) == 1) {
      entry->key_oid = ObjectText(oid);
      entry->public_key = ToBytes(bits, size);
    }
  }
  const int count = KL_Crypto().X509_get_ext_count(x);
  for (int i = 0; i < count; ++i) {
    X509_EXTENSION* extension = KL_Crypto().X509_get_ext(x, i);
    const ASN1_OCTET_STRING* value = KL_Crypto().X509_EXTENSION_get_data(extension);
    entry->extension_oids.push_back(ObjectText(KL_Crypto().X509_EXTENSION_get_object(extension)));
    entry->extension_values.push_back(
        ToBytes(KL_Crypto().ASN1_STRING_get0_data(value), KL_Crypto().ASN1_STRING_length(value)));
  }
  for (int i = 0; i < count; ++i) {
    X509_EXTENSION* extension = KL_Crypto().X509_get_ext(x, i);
    entry->extensions.push_back({entry->extension_oids[i].data(),
                                 KL_Crypto().X509_EXTENSION_get_critical(extension) ? TRUE : FALSE,
                                 {static_cast<DWORD>(entry->extension_values[i].size()),
                                  entry->extension_values[i].data()}});
  }
  info.dwVersion = static_cast<DWORD>(KL_Crypto().X509_get_version(x));
  info.SerialNumber = {static_cast<DWORD>(entry->serial.size()), entry->serial.data()};
  info.SignatureAlgorithm = {entry->signature_oid.data(), {0, nullptr}};
  info.Issuer = {static_cast<DWORD>(entry->issuer.size()), entry->issuer.data()};
  info.Subject = {static_cast<DWORD>(entry->subject.size()), entry->subject.data()};
  info.SubjectPublicKeyInfo = {
      {entry->key_oid.data(), {0, nullptr}},
      {static_cast<DWORD>(entry->public_key.size()), entry->public_key.data(), 0}};
  info.cExtension = static_cast<DWORD>(entry->extensions.size());
  info.rgExtension = entry->extensions.empty() ? nullptr : entry->extensions.data();
  entry->context.dwCertEncodingType = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
  entry->context.pbCertEncoded = entry->der.data();
  entry->context.cbCertEncoded = static_cast<DWORD>(entry->der.size());
  entry->context.pCertInfo = &entry->info;
  entry->x509 = std::move(cert);
  CertEntry* raw = entry.release();
  LiveEntries().insert(raw);
  return raw;
}

bool ParseSerialized(const BYTE* data, size_t size, std::vector<X509Ptr>* certs) {
  if (!data || size < 8 || std::memcmp(data, kSerialMagic, 4) != 0 ||
      GetLE32(data + 4) != kSerialVersion)
    return false;
  size_t offset = 8;
  while (offset < size) {
    if (size - offset < 4) return false;
    const uint32_t length = GetLE32(data + offset);
    offset += 4;
    if (length == 0 || length > size - offset || length > 0x7FFFFFFF) return false;
    const unsigned char* cursor = data + offset;
    X509Ptr cert(KL_Crypto().d2i_X509(nullptr, &cursor, static_cast<long>(length)));
    if (!cert || cursor != data + offset + length) {
      KL_Crypto().ERR_clear_error();
      return false;
    }
    certs->push_back(std::move(cert));
    offset += length;
  }
  return true;
}

}  // namespace crypt_imp

using namespace crypt_imp;

void plat::SetCertificatePassphraseCallback(CertificatePassphraseCallback callback) {
  std::lock_guard<std::mutex> lock(Settings().mutex);
  Settings().passphrase = callback;
}

HCERTSTORE CertOpenStore(LPCSTR provider, DWORD encoding, HCRYPTPROV_LEGACY prov, DWORD flags,
                         const void* para) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (!provider) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (IsProvider(provider, 2, "Memory")) return NewStore(false);
  if (IsProvider(provider, 6, "Serialized")) return OpenSerializedLocked(para);
  if (IsProvider(provider, 9, "System")) {
    const char* name = static_cast<const char*>(para);
    if (name && strcasecmp(name, "MY") == 0) return OpenFolderStoreLocked();
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

HCERTSTORE CertOpenSystemStoreA(HCRYPTPROV_LEGACY prov, LPCSTR name) {
  return CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, prov, 0, name);
}

BOOL CertCloseStore(HCERTSTORE handle, DWORD flags) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (!handle) return TRUE;
  Store* store = FindStore(handle);
  if (!store) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The store's entries go now; contexts still held by callers keep
  // their entries (and the store's record) alive until released.
  store->open = false;
  std::vector<CertEntry*> entries;
  entries.swap(store->entries);
  ++store->refs;
  for (CertEntry* entry : entries) ReleaseEntryLocked(entry);
  const bool pending = store->refs > 2;
  ReleaseStoreLocked(store);
  ReleaseStoreLocked(store);
  if (pending && (flags & CERT_CLOSE_STORE_CHECK_FLAG)) {
    SetLastError(0x80092012);  // CRYPT_E_PENDING_CLOSE
    return FALSE;
  }
  return TRUE;
}

PCCERT_CONTEXT CertEnumCertificatesInStore(HCERTSTORE handle, PCCERT_CONTEXT previous) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  Store* store = FindStore(handle);
  CertEntry* prev = previous ? FindEntry(previous) : nullptr;
  size_t next = 0;
  if (prev) {
    auto it = std::find(store ? store->entries.begin() : std::vector<CertEntry*>::iterator(),
                        store ? store->entries.end() : std::vector<CertEntry*>::iterator(), prev);
    next = store && it != store->entries.end()
               ? static_cast<size_t>(it - store->entries.begin()) + 1
               : SIZE_MAX;
    ReleaseEntryLocked(prev);
  }
  if (!store || next == SIZE_MAX || next >= store->entries.size()) {
    SetLastError(store ? CRYPT_E_NOT_FOUND : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  CertEntry* entry = store->entries[next];
  ++entry->refs;
  return &entry->context;
}

BOOL CertAddCertificateContextToStore(HCERTSTORE handle, PCCERT_CONTEXT context, DWORD disposition,
                                      PCCERT_CONTEXT* added) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (added) *added = nullptr;
  Store* store = FindStore(handle);
  CertEntry* source = FindEntry(context);
  if (!store || !source) {
    SetLastError(store ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (store->read_only) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  CertEntry* existing = nullptr;
  for (CertEntry* entry : store->entries) {
    if (SameCertificate(entry, source)) existing = entry;
  }
  CertEntry* result = existing;
  if (existing && disposition == CERT_STORE_ADD_NEW) {
    SetLastError(CRYPT_E_EXISTS);
    return FALSE;
  }
  if (!existing || disposition == CERT_STORE_ADD_ALWAYS ||
      disposition == CERT_STORE_ADD_REPLACE_EXISTING) {
    if (existing && disposition == CERT_STORE_ADD_REPLACE_EXISTING) {
      store->entries.erase(std::find(store->entries.begin(), store->entries.end(), existing));
      ReleaseEntryLocked(existing);
    }
    result = CopyInto(store, source);
    if (!result) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
  }
  if (added) {
    ++result->refs;
    *added = &result->context;
  }
  return TRUE;
}

PCCERT_CONTEXT CertFindCertificateInStore(HCERTSTORE handle, DWORD encoding, DWORD find_flags,
                                          DWORD find_type, const void* para,
                                          PCCERT_CONTEXT previous) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  Store* store = FindStore(handle);
  if (!store) {
    if (CertEntry* prev = FindEntry(previous)) ReleaseEntryLocked(prev);
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (find_type != CERT_FIND_ANY && find_type != CERT_FIND_EXISTING &&
      find_type != CERT_FIND_SUBJECT_CERT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  size_t start = 0;
  if (CertEntry* prev = previous ? FindEntry(previous) : nullptr) {
    auto it = std::find(store->entries.begin(), store->entries.end(), prev);
    start = it == store->entries.end() ? store->entries.size()
                                       : static_cast<size_t>(it - store->entries.begin()) + 1;
    ReleaseEntryLocked(prev);
  }
  CertEntry* wanted = nullptr;
  if (find_type == CERT_FIND_EXISTING) {
    wanted = FindEntry(static_cast<PCCERT_CONTEXT>(para));
    if (!wanted) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  for (size_t i = start; i < store->entries.size(); ++i) {
    CertEntry* entry = store->entries[i];
    bool match = find_type == CERT_FIND_ANY ||
                 (find_type == CERT_FIND_EXISTING && SameCertificate(entry, wanted)) ||
                 (find_type == CERT_FIND_SUBJECT_CERT &&
                  MatchesSubject(entry, static_cast<const CERT_INFO*>(para)));
    if (match) {
      ++entry->refs;
      return &entry->context;
    }
  }
  SetLastError(CRYPT_E_NOT_FOUND);
  return nullptr;
}

BOOL CertDeleteCertificateFromStore(PCCERT_CONTEXT context) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  CertEntry* entry = FindEntry(context);
  if (!entry) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Store* store = entry->store && entry->store->open ? entry->store : nullptr;
  if (store && store->read_only) {
    ReleaseEntryLocked(entry);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (store) {
    auto it = std::find(store->entries.begin(), store->entries.end(), entry);
    if (it != store->entries.end()) {
      store->entries.erase(it);
      ReleaseEntryLocked(entry);  // the store's reference
    }
  }
  ReleaseEntryLocked(entry);  // the caller's
  return TRUE;
}

PCCERT_CONTEXT CertCreateCertificateContext(DWORD encoding, const BYTE* encoded, DWORD size) {
  if (!encoded || size == 0 || size > 0x7FFFFFFF) {
    SetLastError(CRYPT_E_ASN1_BADTAG);
    return nullptr;
  }
  const unsigned char* cursor = encoded;
  X509Ptr cert(KL_Crypto().d2i_X509(nullptr, &cursor, static_cast<long>(size)));
  if (!cert || cursor != encoded + size) {
    KL_Crypto().ERR_clear_error();
    SetLastError(CRYPT_E_ASN1_BADTAG);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> lock(Lock());
  CertEntry* entry = NewEntry(std::move(cert));
  KL_Crypto().ERR_clear_error();
  if (!entry) {
    SetLastError(CRYPT_E_ASN1_BADTAG);
    return nullptr;
  }
  return &entry->context;
}

PCCERT_CONTEXT CertDuplicateCertificateContext(PCCERT_CONTEXT context) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  CertEntry* entry = FindEntry(context);
  if (!entry) return nullptr;
  ++entry->refs;
  return context;
}

BOOL CertFreeCertificateContext(PCCERT_CONTEXT context) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (!context) return TRUE;
  CertEntry* entry = FindEntry(context);
  if (!entry) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ReleaseEntryLocked(entry);
  return TRUE;
}

BOOL CertCompareCertificate(DWORD encoding, PCERT_INFO first, PCERT_INFO second) {
  if (!first || !second) return FALSE;
  return SameBlob(first->Issuer, second->Issuer) &&
                 SameSerial(first->SerialNumber, second->SerialNumber)
             ? TRUE
             : FALSE;
}

PCCERT_CONTEXT CertGetSubjectCertificateFromStore(HCERTSTORE store, DWORD encoding,
                                                  PCERT_INFO info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CertFindCertificateInStore(store, encoding, 0, CERT_FIND_SUBJECT_CERT, info, nullptr);
}

DWORD CertGetNameStringA(PCCERT_CONTEXT context, DWORD type, DWORD flags, void* type_para,
                         LPSTR name, DWORD capacity) {
  std::string text;
  {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (CertEntry* entry = FindEntry(context)) {
      X509* cert = entry->x509.get();
      const bool issuer = (flags & CERT_NAME_ISSUER_FLAG) != 0;
      if (type == CERT_NAME_SIMPLE_DISPLAY_TYPE)
        text = SimpleDisplayName(issuer ? KL_Crypto().X509_get_issuer_name(cert)
                                        : KL_Crypto().X509_get_subject_name(cert));
      else if (type == CERT_NAME_EMAIL_TYPE)
        text = EmailName(cert, issuer);
      KL_Crypto().ERR_clear_error();
    }
  }
  // An embedded null would end the text early for every reader.
  text = text.substr(0, text.find('\0'));
  const DWORD needed = static_cast<DWORD>(text.size()) + 1;
  if (!name || capacity == 0) return needed;
  const DWORD copied = std::min<DWORD>(capacity - 1, static_cast<DWORD>(text.size()));
  std::memcpy(name, text.data(), copied);
  name[copied] = 0;
  return copied + 1;
}

BOOL CertGetIntendedKeyUsage(DWORD encoding, PCERT_INFO info, BYTE* usage, DWORD size) {
  if (usage && size) std::memset(usage, 0, size);
  if (!info || (info->cExtension && !info->rgExtension)) {
    SetLastError(0);
    return FALSE;
  }
  for (DWORD i = 0; i < info->cExtension; ++i) {
    const CERT_EXTENSION& extension = info->rgExtension[i];
    if (!extension.pszObjId || std::strcmp(extension.pszObjId, szOID_KEY_USAGE) != 0) continue;
    const unsigned char* cursor = extension.Value.pbData;
    if (!cursor || extension.Value.cbData > 0x7FFFFFFF) break;
    ASN1_BIT_STRING* bits = KL_Crypto().d2i_ASN1_BIT_STRING(
        nullptr, &cursor, static_cast<long>(extension.Value.cbData));
    if (!bits) {
      KL_Crypto().ERR_clear_error();
      break;
    }
    const int length = KL_Crypto().ASN1_STRING_length(bits);
    const unsigned char* data = KL_Crypto().ASN1_STRING_get0_data(bits);
    for (DWORD j = 0; usage && j < size && static_cast<int>(j) < length; ++j) usage[j] = data[j];
    KL_Crypto().ASN1_BIT_STRING_free(bits);
    return TRUE;
  }
  SetLastError(0);
  return FALSE;
}

BOOL CertSaveStore(HCERTSTORE handle, DWORD encoding, DWORD save_as, DWORD save_to, void* para,
                   DWORD flags) {
  std::vector<BYTE> bytes(kSerialMagic, kSerialMagic + 4);
  {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Store* store = FindStore(handle);
    if (!store) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (save_as != CERT_STORE_SAVE_AS_STORE || save_to != CERT_STORE_SAVE_TO_MEMORY || !para) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    PutLE32(&bytes, kSerialVersion);
    for (const CertEntry* entry : store->entries) {
      PutLE32(&bytes, static_cast<uint32_t>(entry->der.size()));
      bytes.insert(bytes.end(), entry->der.begin(), entry->der.end());
    }
  }
  auto* blob = static_cast<CRYPT_DATA_BLOB*>(para);
  if (bytes.size() > 0xFFFFFFFFu) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  const DWORD needed = static_cast<DWORD>(bytes.size());
  if (!blob->pbData) {
    blob->cbData = needed;
    return TRUE;
  }
  if (blob->cbData < needed) {
    blob->cbData = needed;
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  std::memcpy(blob->pbData, bytes.data(), needed);
  blob->cbData = needed;
  return TRUE;
}
