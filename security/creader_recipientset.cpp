#include "security/creader_recipientset.h"

#include <cstring>
#include <string>

#include "platform/system/win_kernel.h"
#include "platform/system/win_time.h"
#include "security/creader_cryptolibrary.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitymodule.h"
#include "security/security_strings.h"

namespace recipient_set_detail {

constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
constexpr uint32_t kExclamation = 0x30;

uint64_t FileTimeValue(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Frees a context through the binding when the scope ends.
class HeldCertificate {
 public:
  HeldCertificate(CReader_CryptoLibrary* crypto, PCCERT_CONTEXT context)
      : crypto_(crypto), context_(context) {}
  ~HeldCertificate() {
    if (context_) crypto_->CertFreeCertificateContext(context_);
  }
  HeldCertificate(const HeldCertificate&) = delete;
  HeldCertificate& operator=(const HeldCertificate&) = delete;
  PCCERT_CONTEXT get() const { return context_; }
  PCCERT_CONTEXT release() {
    PCCERT_CONTEXT context = context_;
    context_ = nullptr;
    return context;
  }

 private:
  CReader_CryptoLibrary* crypto_;
  PCCERT_CONTEXT context_;
};

}  // namespace recipient_set_detail

using namespace recipient_set_detail;

CReader_RecipientSet::CReader_RecipientSet(CReader_App* app) : app_(app) {}

CReader_RecipientSet::~CReader_RecipientSet() {
  permissions_.clear();
  if (!store_) return;
  if (CReader_CryptoLibrary* crypto = Crypto())
    crypto->CertCloseStore(store_, CERT_CLOSE_STORE_FORCE_FLAG);
}

CReader_CryptoLibrary* CReader_RecipientSet::Crypto() const {
  return Security_GetCryptoLibrary(app_);
}

void CReader_RecipientSet::FreeCertificate(PCCERT_CONTEXT certificate) const {
  if (!certificate) return;
  if (CReader_CryptoLibrary* crypto = Crypto()) crypto->CertFreeCertificateContext(certificate);
}

void CReader_RecipientSet::Open() {
  if (opened_) return;
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto) return;
  store_ = crypto->CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
  opened_ = store_ != nullptr;
}

void CReader_RecipientSet::Clear() {
  permissions_.clear();
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto || !store_) return;
  while (PCCERT_CONTEXT context = crypto->CertEnumCertificatesInStore(store_, nullptr)) {
    if (!crypto->CertDeleteCertificateFromStore(context)) break;
  }
}

void CReader_RecipientSet::CopyFrom(const CReader_RecipientSet* other) {
  if (!other || other == this) return;
  Clear();
  Open();
  std::vector<PCCERT_CONTEXT> certificates;
  other->GetCertificates(&certificates);
  for (PCCERT_CONTEXT certificate : certificates) {
    PCCERT_CONTEXT copy = AddCertificate(certificate);
    if (copy) {
      SetPermission(copy, other->GetPermission(certificate));
      FreeCertificate(copy);
    }
    other->FreeCertificate(certificate);
  }
}

void CReader_RecipientSet::GetCertificates(std::vector<PCCERT_CONTEXT>* out) const {
  if (!out) return;
  out->clear();
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto || !store_) return;
  for (PCCERT_CONTEXT c = crypto->CertEnumCertificatesInStore(store_, nullptr); c;
       c = crypto->CertEnumCertificatesInStore(store_, c)) {
    if (PCCERT_CONTEXT held = crypto->CertDuplicateCertificateContext(c)) out->push_back(held);
  }
}

int32_t CReader_RecipientSet::Count() const {
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto || !store_) return 0;
  int32_t count = 0;
  for (PCCERT_CONTEXT c = crypto->CertEnumCertificatesInStore(store_, nullptr); c;
       c = crypto->CertEnumCertificatesInStore(store_, c))
    ++count;
  return count;
}

PCCERT_CONTEXT CReader_RecipientSet::FindCopy(CReader_CryptoLibrary* crypto,
                                              PCCERT_CONTEXT certificate) const {
  if (!crypto || !store_ || !certificate) return nullptr;
  return crypto->CertFindCertificateInStore(store_, kEncoding, 0, CERT_FIND_EXISTING, certificate,
                                            nullptr);
}

PCCERT_CONTEXT CReader_RecipientSet::AddCertificate(PCCERT_CONTEXT certificate) {
  Open();
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto || !store_ || !certificate) return nullptr;
  // Add-new: an equal certificate already there stays (the call then fails,
  // and the copy is looked up all the same).
  crypto->CertAddCertificateContextToStore(store_, certificate, CERT_STORE_ADD_NEW, nullptr);
  PCCERT_CONTEXT copy = FindCopy(crypto, certificate);
  if (copy) permissions_[copy] = -4;
  return copy;
}

int32_t CReader_RecipientSet::CheckUsable(PCCERT_CONTEXT certificate) {
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto || !certificate || !certificate->pCertInfo) return kNotACertificate;
  BYTE usage[2] = {};
  const bool stated =
      crypto->CertGetIntendedKeyUsage(kEncoding, certificate->pCertInfo, usage, sizeof(usage));
  // Each envelope carries its content key encrypted to the recipient's key,
  // which is what key encipherment allows; data encipherment is the usage
  // certificates issued for this have had, and none stated allows all.
  const BYTE allowed = CERT_DATA_ENCIPHERMENT_KEY_USAGE | CERT_KEY_ENCIPHERMENT_KEY_USAGE;
  if (stated && usage[0] != 0 && !(usage[0] & allowed)) {
    Security_ShowMessage(app_, kSecurityStringNotForEncrypting, kExclamation);
    return kRefused;
  }
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const uint64_t time = FileTimeValue(now);
  if (time < FileTimeValue(certificate->pCertInfo->NotBefore) ||
      time > FileTimeValue(certificate->pCertInfo->NotAfter)) {
    Security_ShowMessage(app_, kSecurityStringOutOfValidity, kExclamation);
    return kRefused;
  }
  return kAdded;
}

int32_t CReader_RecipientSet::AddEncodedCertificate(const KL_BYTE* bytes, KL_UINT32 length,
                                                    PCCERT_CONTEXT* added) {
  if (added) *added = nullptr;
  Open();
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto || !store_ || !bytes || length == 0) return kNotACertificate;
  HeldCertificate context(crypto, crypto->CertCreateCertificateContext(kEncoding, bytes, length));
  if (!context.get()) return kNotACertificate;
  const int32_t usable = CheckUsable(context.get());
  if (usable != kAdded) return usable;
  if (Contains(context.get())) return kAlreadyPresent;
  PCCERT_CONTEXT copy = AddCertificate(context.get());
  if (!copy) return kNotACertificate;
  if (added)
    *added = copy;
  else
    crypto->CertFreeCertificateContext(copy);
  return kAdded;
}

bool CReader_RecipientSet::Contains(PCCERT_CONTEXT certificate) const {
  CReader_CryptoLibrary* crypto = Crypto();
  PCCERT_CONTEXT copy = FindCopy(crypto, certificate);
  if (!copy) return false;
  crypto->CertFreeCertificateContext(copy);
  return true;
}

void CReader_RecipientSet::Remove(PCCERT_CONTEXT certificate) {
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto || !certificate) return;
  if (PCCERT_CONTEXT copy = FindCopy(crypto, certificate)) {
    permissions_.erase(copy);
    // Deleting releases the found reference too.
    crypto->CertDeleteCertificateFromStore(copy);
  }
  crypto->CertFreeCertificateContext(certificate);
}

void CReader_RecipientSet::SetPermission(PCCERT_CONTEXT certificate, int32_t permission) {
  CReader_CryptoLibrary* crypto = Crypto();
  PCCERT_CONTEXT copy = FindCopy(crypto, certificate);
  if (!copy) return;
  permissions_[copy] = permission;
  crypto->CertFreeCertificateContext(copy);
}

int32_t CReader_RecipientSet::GetPermission(PCCERT_CONTEXT certificate) const {
  CReader_CryptoLibrary* crypto = Crypto();
  PCCERT_CONTEXT copy = FindCopy(crypto, certificate);
  if (!copy) return -4;
  auto it = permissions_.find(copy);
  crypto->CertFreeCertificateContext(copy);
  return it == permissions_.end() ? -4 : it->second;
}

bool CReader_RecipientSet::ExportStore(CKL_ByteString* out) const {
  CReader_CryptoLibrary* crypto = Crypto();
  if (!out || !crypto || !opened_ || !store_) return false;
  CRYPT_DATA_BLOB blob{0, nullptr};
  if (!crypto->CertSaveStore(store_, kEncoding, CERT_STORE_SAVE_AS_STORE, CERT_STORE_SAVE_TO_MEMORY,
                             &blob, 0) ||
      blob.cbData == 0 || blob.cbData > 0x7fffffff)
    return false;
  CKL_ByteString bytes;
  char* buffer = bytes.GetBuffer(static_cast<int>(blob.cbData));
  if (!buffer) return false;
  blob.pbData = reinterpret_cast<BYTE*>(buffer);
  if (!crypto->CertSaveStore(store_, kEncoding, CERT_STORE_SAVE_AS_STORE, CERT_STORE_SAVE_TO_MEMORY,
                             &blob, 0)) {
    bytes.ReleaseBuffer(0);
    return false;
  }
  bytes.ReleaseBuffer(static_cast<int>(blob.cbData));
  *out = bytes;
  return true;
}

void CReader_RecipientSet::ImportStore(const KL_BYTE* bytes, KL_UINT32 length) {
  Open();
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto || !store_ || !bytes || length == 0) return;
  CRYPT_DATA_BLOB blob{length, const_cast<BYTE*>(bytes)};
  HCERTSTORE imported = crypto->CertOpenStore(CERT_STORE_PROV_SERIALIZED, kEncoding, 0, 0, &blob);
  if (!imported) return;
  for (PCCERT_CONTEXT c = crypto->CertEnumCertificatesInStore(imported, nullptr); c;
       c = crypto->CertEnumCertificatesInStore(imported, c)) {
    if (Contains(c)) continue;
    if (PCCERT_CONTEXT copy = AddCertificate(c)) crypto->CertFreeCertificateContext(copy);
  }
  crypto->CertCloseStore(imported, 0);
}

PCCERT_CONTEXT CReader_RecipientSet::FindByIssuerKey(const CKL_ByteString& key) const {
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto || !store_) return nullptr;
  for (PCCERT_CONTEXT c = crypto->CertEnumCertificatesInStore(store_, nullptr); c;
       c = crypto->CertEnumCertificatesInStore(store_, c)) {
    const CERT_NAME_BLOB& issuer = c->pCertInfo->Issuer;
    if (CReader_SecurityEngine::DigestText(issuer.pbData, static_cast<KL_INT32>(issuer.cbData)) ==
        key)
      return c;  // the enumeration's reference passes to the caller
  }
  return nullptr;
}

void CReader_RecipientSet::GroupByPermission(CReader_PermissionGroups* groups) const {
  if (!groups) return;
  groups->clear();
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto || !store_) return;
  for (PCCERT_CONTEXT c = crypto->CertEnumCertificatesInStore(store_, nullptr); c;
       c = crypto->CertEnumCertificatesInStore(store_, c)) {
    auto it = permissions_.find(c);
    const int32_t permission = it == permissions_.end() ? -4 : it->second;
    CReader_PermissionGroup* group = nullptr;
    for (CReader_PermissionGroup& existing : *groups) {
      if (existing.permission == permission) group = &existing;
    }
    if (!group) {
      groups->push_back({permission, {}});
      group = &groups->back();
    }
    group->certificates.push_back(c);
  }
}

bool CReader_RecipientSet::AcquireProvider(CReader_CryptoLibrary* crypto, HCRYPTPROV* provider) {
  *provider = 0;
  if (crypto->CryptAcquireContextA(provider, nullptr, nullptr, PROV_RSA_FULL, 0)) return true;
  if (GetLastError() != NTE_BAD_KEYSET) return false;
  // The default key container is missing: delete what is left of it and
  // make it anew.
  HCRYPTPROV ignored = 0;
  crypto->CryptAcquireContextA(&ignored, nullptr, nullptr, PROV_RSA_FULL, CRYPT_DELETEKEYSET);
  return crypto->CryptAcquireContextA(provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET) !=
         0;
}

bool CReader_RecipientSet::GenerateSeed(KL_BYTE seed[kSeedSize]) {
  std::memset(seed, 0, kSeedSize);
  CReader_CryptoLibrary* crypto = Crypto();
  HCRYPTPROV provider = 0;
  if (!crypto || !AcquireProvider(crypto, &provider)) return false;
  const bool drawn = crypto->CryptGenRandom(provider, kSeedSize, seed) != 0;
  crypto->CryptReleaseContext(provider, 0);
  if (!drawn) std::memset(seed, 0, kSeedSize);
  return drawn;
}

void CReader_RecipientSet::MakeContent(const KL_BYTE seed[kSeedSize], int32_t permission,
                                       KL_BYTE content[kContentSize]) {
  std::memcpy(content, seed, kSeedSize);
  const auto bits = static_cast<uint32_t>(permission);
  content[20] = static_cast<KL_BYTE>(bits >> 24);
  content[21] = static_cast<KL_BYTE>(bits >> 16);
  content[22] = static_cast<KL_BYTE>(bits >> 8);
  content[23] = permission == -4 ? 0xFF : static_cast<KL_BYTE>(bits | 1);
}

CKL_ByteString CReader_RecipientSet::EncodeEnvelope(const PCCERT_CONTEXT* certificates,
                                                    int32_t count, int32_t permission,
                                                    const KL_BYTE seed[kSeedSize]) {
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto || !certificates || count <= 0 || !seed) return {};
  HCRYPTPROV provider = 0;
  if (!AcquireProvider(crypto, &provider)) return {};
  std::vector<PCERT_INFO> recipients;
  for (int32_t i = 0; i < count; ++i) {
    if (certificates[i]) recipients.push_back(certificates[i]->pCertInfo);
  }
  CMSG_ENVELOPED_ENCODE_INFO info{};
  info.cbSize = sizeof(info);
  info.hCryptProv = provider;
  info.ContentEncryptionAlgorithm.pszObjId = const_cast<char*>(szOID_RSA_RC4);
  info.cRecipients = static_cast<DWORD>(recipients.size());
  info.rgpRecipients = recipients.data();
  KL_BYTE content[kContentSize];
  MakeContent(seed, permission, content);
  CKL_ByteString result;
  const DWORD bound = crypto->CryptMsgCalculateEncodedLength(kEncoding, 0, CMSG_ENVELOPED, &info,
                                                             nullptr, kContentSize);
  HCRYPTMSG message =
      bound && !recipients.empty()
          ? crypto->CryptMsgOpenToEncode(kEncoding, 0, CMSG_ENVELOPED, &info, nullptr, nullptr)
          : nullptr;
  if (message && crypto->CryptMsgUpdate(message, content, kContentSize, TRUE)) {
    DWORD size = bound;
    std::vector<BYTE> encoded(bound);
    if (crypto->CryptMsgGetParam(message, CMSG_CONTENT_PARAM, 0, encoded.data(), &size) &&
        size <= bound)
      result = CKL_ByteString(encoded.data(), static_cast<int>(size));
  }
  if (message) crypto->CryptMsgClose(message);
  crypto->CryptReleaseContext(provider, 0);
  std::memset(content, 0, sizeof(content));
  return result;
}

bool CReader_RecipientSet::BuildEnvelopes(std::vector<CKL_ByteString>* out,
                                          KL_BYTE seed[kSeedSize]) {
  if (!out || !seed) return false;
  out->clear();
  CReader_PermissionGroups groups;
  GroupByPermission(&groups);
  if (!GenerateSeed(seed)) return false;
  for (const CReader_PermissionGroup& group : groups) {
    if (group.certificates.empty()) continue;
    out->push_back(EncodeEnvelope(group.certificates.data(),
                                  static_cast<int32_t>(group.certificates.size()), group.permission,
                                  seed));
  }
  return true;
}

void CReader_RecipientSet::AddFromEnvelope(const CKL_ByteString& envelope) {
  CReader_CryptoLibrary* crypto = Crypto();
  if (!crypto || envelope.IsEmpty()) return;
  HCERTSTORE my = crypto->CertOpenSystemStoreA(0, "MY");
  if (!my) return;
  HCRYPTMSG message = crypto->CryptMsgOpenToDecode(kEncoding, 0, 0, 0, nullptr, nullptr);
  DWORD count = 0;
  DWORD size = sizeof(count);
  if (message &&
      crypto->CryptMsgUpdate(message,
                             reinterpret_cast<const BYTE*>(static_cast<const char*>(envelope)),
                             static_cast<DWORD>(envelope.GetLength()), TRUE) &&
      crypto->CryptMsgGetParam(message, CMSG_RECIPIENT_COUNT_PARAM, 0, &count, &size)) {
    for (DWORD index = 0; index < count; ++index) {
      DWORD info_size = 0;
      if (!crypto->CryptMsgGetParam(message, CMSG_RECIPIENT_INFO_PARAM, index, nullptr,
                                    &info_size) ||
          info_size < sizeof(CERT_INFO))
        continue;
      std::vector<BYTE> info(info_size);
      if (!crypto->CryptMsgGetParam(message, CMSG_RECIPIENT_INFO_PARAM, index, info.data(),
                                    &info_size))
        continue;
      HeldCertificate mine(crypto, crypto->CertGetSubjectCertificateFromStore(
                                       my, kEncoding, reinterpret_cast<CERT_INFO*>(info.data())));
      if (!mine.get()) continue;
      HCRYPTPROV_OR_NCRYPT_KEY_HANDLE key = 0;
      DWORD key_spec = 0;
      BOOL caller_free = FALSE;
      if (!crypto->CryptAcquireCertificatePrivateKey(mine.get(), CRYPT_ACQUIRE_SILENT_FLAG, nullptr,
                                                     &key, &key_spec, &caller_free))
        continue;
      CMSG_CTRL_DECRYPT_PARA para{sizeof(para), key, key_spec, index};
      BYTE content[64] = {};
      DWORD content_size = sizeof(content);
      const bool opened =
          crypto->CryptMsgControl(message, 0, CMSG_CTRL_DECRYPT, &para) &&
          crypto->CryptMsgGetParam(message, CMSG_CONTENT_PARAM, 0, content, &content_size);
      if (caller_free) crypto->CryptReleaseContext(key, 0);
      // A content shorter than the seed and permission has no permission
      // to read.
      if (opened && content_size >= kContentSize) {
        const int32_t permission =
            static_cast<int32_t>((static_cast<uint32_t>(content[20]) << 24) |
                                 (static_cast<uint32_t>(content[21]) << 16) |
                                 (static_cast<uint32_t>(content[22]) << 8) | content[23]);
        if (PCCERT_CONTEXT copy = AddCertificate(mine.get())) {
          permissions_[copy] = permission;
          crypto->CertFreeCertificateContext(copy);
        }
      }
      std::memset(content, 0, sizeof(content));
    }
  }
  if (message) crypto->CryptMsgClose(message);
  crypto->CertCloseStore(my, 0);
}
