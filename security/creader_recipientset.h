// CReader_RecipientSet: the recipients of certificate security, each an
// X.509 certificate with its own permission value, kept in an in-memory
// certificate store of the platform's certificate library; the PKCS#7
// envelopes of the recipients and the reverse step that finds which of the
// user's own certificates opens an envelope.
//
// Every platform call goes through the security module's crypto binding,
// fetched each time; without the module every operation does nothing and
// answers its empty result. Used on the UI thread only.
//
// Certificates handed out (GetCertificates, AddCertificate,
// AddEncodedCertificate, FindByIssuerKey) are owned references of the
// store's copies: release each with FreeCertificate. A removed certificate
// stays readable for whoever still holds it.
#ifndef SECURITY_CREADER_RECIPIENTSET_H_
#define SECURITY_CREADER_RECIPIENTSET_H_

#include <cstdint>
#include <map>
#include <vector>

#include "base/ckl_bytestring.h"
#include "platform/crypt/crypt_api.h"

class CReader_App;
class CReader_CryptoLibrary;

// The certificates of one permission value, in the order they were met.
// Borrowed contexts: valid while the set is not changed.
struct CReader_PermissionGroup {
  int32_t permission = -4;
  std::vector<PCCERT_CONTEXT> certificates;
};
using CReader_PermissionGroups = std::vector<CReader_PermissionGroup>;

class CReader_RecipientSet {
 public:
  static constexpr int kSeedSize = 20;
  static constexpr int kContentSize = 24;

  // Results of AddEncodedCertificate.
  enum AddResult { kAdded = 0, kNotACertificate = 1, kAlreadyPresent = 2, kRefused = 3 };

  // Borrowed: app outlives the set.
  explicit CReader_RecipientSet(CReader_App* app);
  // Closes the store with force.
  ~CReader_RecipientSet();
  CReader_RecipientSet(const CReader_RecipientSet&) = delete;
  CReader_RecipientSet& operator=(const CReader_RecipientSet&) = delete;

  // Opens the memory store the first time; later calls do nothing.
  void Open();
  // Empties the permissions and deletes every certificate of the store.
  void Clear();
  // Clear, Open, then each certificate of other with other's permission.
  // Null does nothing.
  void CopyFrom(const CReader_RecipientSet* other);
  // Replaces out's contents by owned references of the store's
  // certificates in enumeration order.
  void GetCertificates(std::vector<PCCERT_CONTEXT>* out) const;
  int32_t Count() const;
  // Adds a copy (an equal certificate already there is kept) and sets its
  // permission to -4. Returns an owned reference of the store's copy, or
  // null.
  PCCERT_CONTEXT AddCertificate(PCCERT_CONTEXT certificate);
  // Validates DER bytes and adds them (see AddResult); *added (when not
  // null) receives an owned reference of the store's copy for kAdded, null
  // otherwise. kRefused comes after message 27807 or 27808.
  int32_t AddEncodedCertificate(const KL_BYTE* bytes, KL_UINT32 length, PCCERT_CONTEXT* added);
  // The rules a recipient certificate must meet, shared with the
  // certificate dialog's Import: a key usage that allows encipherment of
  // data or keys (or none stated), and the layer's clock between NotBefore
  // and NotAfter, both included. Returns kAdded when usable; otherwise
  // shows 27807 or 27808 and returns kRefused.
  int32_t CheckUsable(PCCERT_CONTEXT certificate);
  bool Contains(PCCERT_CONTEXT certificate) const;
  // Deletes the store's copy, drops its permission and releases the given
  // reference.
  void Remove(PCCERT_CONTEXT certificate);
  void SetPermission(PCCERT_CONTEXT certificate, int32_t permission);
  // -4 for a certificate not in the set or without an entry.
  int32_t GetPermission(PCCERT_CONTEXT certificate) const;
  // The whole store in the layer's serialized form (an empty store too).
  // False, with out unchanged, when the store was never opened or saving
  // fails.
  bool ExportStore(CKL_ByteString* out) const;
  // Adds each certificate of a serialized store that is not yet in the set
  // (permission -4).
  void ImportStore(const KL_BYTE* bytes, KL_UINT32 length);
  // The first certificate whose issuer key (DigestText of its DER issuer
  // name) is key, as an owned reference; null when none.
  PCCERT_CONTEXT FindByIssuerKey(const CKL_ByteString& key) const;
  void GroupByPermission(CReader_PermissionGroups* groups) const;
  // 20 random bytes from the platform; false (seed wiped) when the draw
  // fails.
  bool GenerateSeed(KL_BYTE seed[kSeedSize]);
  // The 24 bytes of an envelope: the seed, the permission's bits 31-8, then
  // 0xFF for -4 or bits 7-0 with bit 0 set.
  static void MakeContent(const KL_BYTE seed[kSeedSize], int32_t permission,
                          KL_BYTE content[kContentSize]);
  // One PKCS#7 enveloped message (RC4, 128-bit key) of the content for the
  // certificates; empty on any failure.
  CKL_ByteString EncodeEnvelope(const PCCERT_CONTEXT* certificates, int32_t count,
                                int32_t permission, const KL_BYTE seed[kSeedSize]);
  // One envelope per permission group, all with one fresh seed. False, with
  // out empty and seed wiped, when the seed cannot be drawn: no envelope is
  // ever made from bytes nobody drew.
  bool BuildEnvelopes(std::vector<CKL_ByteString>* out, KL_BYTE seed[kSeedSize]);
  // Decrypts an envelope with the user's own certificates ("MY") and adds
  // each that opens it with the permission inside. Recipients without a
  // certificate or key, whose decryption fails or whose content is shorter
  // than 24 bytes, are skipped.
  void AddFromEnvelope(const CKL_ByteString& envelope);

  // Releases a reference handed out by the set.
  void FreeCertificate(PCCERT_CONTEXT certificate) const;

 private:
  CReader_CryptoLibrary* Crypto() const;
  // An owned reference of the store's copy of certificate, or null.
  PCCERT_CONTEXT FindCopy(CReader_CryptoLibrary* crypto, PCCERT_CONTEXT certificate) const;
  bool AcquireProvider(CReader_CryptoLibrary* crypto, HCRYPTPROV* provider);

  CReader_App* app_;
  bool opened_ = false;
  HCERTSTORE store_ = nullptr;
  std::map<PCCERT_CONTEXT, int32_t> permissions_;  // keyed by the store's copy
};

#endif  // SECURITY_CREADER_RECIPIENTSET_H_
