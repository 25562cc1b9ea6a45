// The one record of security settings: the choices of the encrypt dialogs,
// the security an opened file has, the settings a document holds until it
// is saved, and the saved policies. The map holds one record per open
// document; the policy list holds the policies.
#ifndef SECURITY_CREADER_SECURITYSETTINGS_H_
#define SECURITY_CREADER_SECURITYSETTINGS_H_

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CPDF_StandardObjectCipher;
class CReader_App;
class CReader_RecipientSet;
class IReader_Document;

class CReader_SecuritySettings {
 public:
  virtual ~CReader_SecuritySettings();
  // 0 a password record, 1 a certificate record.
  virtual int32_t IsCertificate() const = 0;
  // Returns an owned record of the same kind with the same contents.
  virtual CReader_SecuritySettings* Clone() const = 0;
  // Copies the base fields; the kinds add their own from a record of the
  // same kind.
  virtual void CopyFrom(const CReader_SecuritySettings& other);
  virtual int32_t HasOwnerAccess(IReader_Document* document) = 0;
  virtual int32_t HasContent() = 0;

  // Sets the modification date from the local time, in the form of the
  // interface language.
  void StampDate(CReader_App* app);

  CKL_WideString name;
  CKL_WideString description;
  int32_t dont_encrypt_metadata = 0;
  int32_t cipher = 2;  // 1 RC4, 2 AES, 0 none
  int32_t key_length = 16;
  CKL_WideString modification_date;
  int32_t made_here = 1;
};

class CReader_PasswordSettings final : public CReader_SecuritySettings {
 public:
  // Borrowed: app outlives the record.
  explicit CReader_PasswordSettings(CReader_App* app) : app_(app) {}

  int32_t IsCertificate() const override { return 0; }
  CReader_SecuritySettings* Clone() const override;
  // Also P, both encoded passwords, both password flags and owner access;
  // the change flags stay as they are.
  void CopyFrom(const CReader_SecuritySettings& other) override;
  // Made here, else the owner-access flag; the document is not consulted.
  int32_t HasOwnerAccess(IReader_Document* document) override;
  int32_t HasContent() override;

  // Stored in the engine's in-memory encoding; nothing is stored without
  // the security module.
  void SetOpenPassword(const CKL_WideString& password);
  void SetPermissionsPassword(const CKL_WideString& password);
  // Empty without the security module.
  CKL_WideString GetOpenPassword() const;
  CKL_WideString GetPermissionsPassword() const;

  int32_t permissions = -4;
  int32_t permissions_password_flag = -1;
  int32_t open_password_flag = -1;
  int32_t change_open_password = 0;
  int32_t change_permissions_password = 0;
  int32_t owner_access = 0;
  CKL_ByteString open_password;         // encoded
  CKL_ByteString permissions_password;  // encoded

 private:
  CKL_ByteString Encode(const CKL_WideString& password) const;
  CKL_WideString Decode(const CKL_ByteString& stored) const;

  CReader_App* app_;
};

class CReader_CertificateSettings final : public CReader_SecuritySettings {
 public:
  // Borrowed: app outlives the record.
  explicit CReader_CertificateSettings(CReader_App* app);
  ~CReader_CertificateSettings() override;

  int32_t IsCertificate() const override { return 1; }
  CReader_SecuritySettings* Clone() const override;
  // Also the recipients and their permissions.
  void CopyFrom(const CReader_SecuritySettings& other) override;
  // Made here, else bit 2 (value 2) of the document parser's permissions;
  // 0 without a parser.
  int32_t HasOwnerAccess(IReader_Document* document) override;
  // At least one recipient.
  int32_t HasContent() override;

  // Replaces the record's object cipher by a new one. Borrowed: valid until
  // the next call or the record's end; null when out of memory.
  CPDF_StandardObjectCipher* NewObjectCipher();
  CPDF_StandardObjectCipher* GetObjectCipher() const { return cipher_object_.get(); }
  // Borrowed: owned by the record.
  CReader_RecipientSet* GetRecipients() const { return recipients_.get(); }

 private:
  std::unique_ptr<CReader_RecipientSet> recipients_;
  std::unique_ptr<CPDF_StandardObjectCipher> cipher_object_;
  CReader_App* app_;
};

// One record per document; owns its records.
class CReader_SecuritySettingsMap {
 public:
  CReader_SecuritySettingsMap() = default;
  ~CReader_SecuritySettingsMap();
  CReader_SecuritySettingsMap(const CReader_SecuritySettingsMap&) = delete;
  CReader_SecuritySettingsMap& operator=(const CReader_SecuritySettingsMap&) = delete;

  // Borrowed: valid until the document's record is replaced or removed.
  CReader_SecuritySettings* Lookup(IReader_Document* document) const;
  // Takes ownership of record. A different record stored for the document
  // is deleted first; null leaves the document without a record.
  void SetAt(IReader_Document* document, CReader_SecuritySettings* record);
  int32_t GetCount() const { return static_cast<int32_t>(records_.size()); }

 private:
  std::unordered_map<IReader_Document*, CReader_SecuritySettings*> records_;
};

// The saved policies in order; owns its records.
class CReader_PolicyList {
 public:
  CReader_PolicyList() = default;
  ~CReader_PolicyList();
  CReader_PolicyList(const CReader_PolicyList&) = delete;
  CReader_PolicyList& operator=(const CReader_PolicyList&) = delete;

  // Takes ownership.
  void Append(CReader_SecuritySettings* record);
  int32_t Count() const { return static_cast<int32_t>(records_.size()); }
  // Borrowed; null outside 0 .. Count() - 1.
  CReader_SecuritySettings* At(int32_t index) const;
  // Takes ownership of record; the caller deletes the old one. Ignored
  // outside the range (record is then not taken).
  void ReplaceAt(int32_t index, CReader_SecuritySettings* record);
  // The caller deletes the record first. Ignored outside the range.
  void RemoveAt(int32_t index);
  // The first of base + "1", base + "2" ... that no record has as its name.
  CKL_WideString MakeUniqueName(const CKL_WideString& base) const;

 private:
  std::vector<CReader_SecuritySettings*> records_;
};

#endif  // SECURITY_CREADER_SECURITYSETTINGS_H_
