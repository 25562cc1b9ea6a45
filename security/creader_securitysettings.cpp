#include "security/creader_securitysettings.h"

#include <algorithm>
#include <new>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/system/win_time.h"
#include "security/creader_recipientset.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitymodule.h"

namespace security_settings_detail {

// The languages whose dates read with a 12-hour clock and "am"/"pm":
// Chinese (Simplified, Traditional, Hong Kong), Korean and Japanese.
constexpr int32_t kTwelveHourLanguages[] = {49007, 49008, 49019, 49033, 49037};

}  // namespace security_settings_detail

CReader_SecuritySettings::~CReader_SecuritySettings() = default;

void CReader_SecuritySettings::CopyFrom(const CReader_SecuritySettings& other) {
  if (&other == this) return;
  name = other.name;
  description = other.description;
  dont_encrypt_metadata = other.dont_encrypt_metadata;
  cipher = other.cipher;
  key_length = other.key_length;
  modification_date = other.modification_date;
  made_here = other.made_here;
}

void CReader_SecuritySettings::StampDate(CReader_App* app) {
  using namespace security_settings_detail;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  int32_t active = 0;
  int32_t language = 0;
  if (app) app->GetUILanguage(&active, &language);
  CKL_WideString text;
  if (!active) {
    text.Format(u"%04d-%02d-%02d %02d:%02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  } else if (std::find(std::begin(kTwelveHourLanguages), std::end(kTwelveHourLanguages),
                       language) != std::end(kTwelveHourLanguages)) {
    // Noon prints as 00 pm.
    const int hour = now.wHour < 12 ? now.wHour : now.wHour - 12;
    text.Format(u"%04d-%02d-%02d %02d:%02d:%02d %s", now.wYear, now.wMonth, now.wDay, hour,
                now.wMinute, now.wSecond, now.wHour < 12 ? u"am" : u"pm");
  } else {
    text.Format(u"%02d-%02d-%04d %02d:%02d:%02d ", now.wDay, now.wMonth, now.wYear, now.wHour,
                now.wMinute, now.wSecond);
  }
  modification_date = text;
}

// ---- Password records ----

CReader_SecuritySettings* CReader_PasswordSettings::Clone() const {
  auto* copy = new (std::nothrow) CReader_PasswordSettings(app_);
  if (copy) copy->CopyFrom(*this);
  return copy;
}

void CReader_PasswordSettings::CopyFrom(const CReader_SecuritySettings& other) {
  CReader_SecuritySettings::CopyFrom(other);
  const auto* source = dynamic_cast<const CReader_PasswordSettings*>(&other);
  if (!source || source == this) return;
  permissions = source->permissions;
  open_password = source->open_password;
  permissions_password = source->permissions_password;
  permissions_password_flag = source->permissions_password_flag;
  open_password_flag = source->open_password_flag;
  owner_access = source->owner_access;
}

int32_t CReader_PasswordSettings::HasOwnerAccess(IReader_Document* /*document*/) {
  return made_here ? 1 : owner_access;
}

int32_t CReader_PasswordSettings::HasContent() {
  return !open_password.IsEmpty() || !permissions_password.IsEmpty();
}

CKL_ByteString CReader_PasswordSettings::Encode(const CKL_WideString& password) const {
  CReader_SecurityEngine* engine = Security_GetEngine(app_);
  return engine ? engine->EncodePassword(CKL_ByteString::FromUnicode(password)) : CKL_ByteString();
}

CKL_WideString CReader_PasswordSettings::Decode(const CKL_ByteString& stored) const {
  CReader_SecurityEngine* engine = Security_GetEngine(app_);
  if (!engine) return {};
  const CKL_ByteString bytes = engine->DecodePassword(stored);
  return CKL_WideString::FromLocal(bytes, bytes.GetLength());
}

void CReader_PasswordSettings::SetOpenPassword(const CKL_WideString& password) {
  if (Security_GetEngine(app_)) open_password = Encode(password);
}

void CReader_PasswordSettings::SetPermissionsPassword(const CKL_WideString& password) {
  if (Security_GetEngine(app_)) permissions_password = Encode(password);
}

CKL_WideString CReader_PasswordSettings::GetOpenPassword() const { return Decode(open_password); }

CKL_WideString CReader_PasswordSettings::GetPermissionsPassword() const {
  return Decode(permissions_password);
}

// ---- Certificate records ----

CReader_CertificateSettings::CReader_CertificateSettings(CReader_App* app)
    : recipients_(new (std::nothrow) CReader_RecipientSet(app)), app_(app) {}

CReader_CertificateSettings::~CReader_CertificateSettings() = default;

CReader_SecuritySettings* CReader_CertificateSettings::Clone() const {
  auto* copy = new (std::nothrow) CReader_CertificateSettings(app_);
  if (copy) copy->CopyFrom(*this);
  return copy;
}

void CReader_CertificateSettings::CopyFrom(const CReader_SecuritySettings& other) {
  CReader_SecuritySettings::CopyFrom(other);
  const auto* source = dynamic_cast<const CReader_CertificateSettings*>(&other);
  if (!source || source == this || !recipients_) return;
  recipients_->CopyFrom(source->recipients_.get());
}

int32_t CReader_CertificateSettings::HasOwnerAccess(IReader_Document* document) {
  if (made_here) return 1;
  CPDF_Parser* parser = document ? document->GetParser() : nullptr;
  if (!parser) return 0;
  // Bit 2 of the public-key handler's permissions allows changing the
  // security.
  return (parser->PermissionBits() & 2) ? 1 : 0;
}

int32_t CReader_CertificateSettings::HasContent() {
  return recipients_ && recipients_->Count() > 0;
}

CPDF_StandardObjectCipher* CReader_CertificateSettings::NewObjectCipher() {
  cipher_object_.reset();
  cipher_object_.reset(new CPDF_StandardObjectCipher());  // null when out of memory
  return cipher_object_.get();
}

// ---- The map and the policy list ----

CReader_SecuritySettingsMap::~CReader_SecuritySettingsMap() {
  for (auto& [document, record] : records_) delete record;
}

CReader_SecuritySettings* CReader_SecuritySettingsMap::Lookup(IReader_Document* document) const {
  auto it = records_.find(document);
  return it == records_.end() ? nullptr : it->second;
}

void CReader_SecuritySettingsMap::SetAt(IReader_Document* document,
                                        CReader_SecuritySettings* record) {
  auto it = records_.find(document);
  if (it != records_.end()) {
    if (it->second == record) return;
    delete it->second;
    records_.erase(it);
  }
  if (record) records_[document] = record;
}

CReader_PolicyList::~CReader_PolicyList() {
  for (CReader_SecuritySettings* record : records_) delete record;
}

void CReader_PolicyList::Append(CReader_SecuritySettings* record) {
  if (record) records_.push_back(record);
}

CReader_SecuritySettings* CReader_PolicyList::At(int32_t index) const {
  return index >= 0 && index < Count() ? records_[static_cast<size_t>(index)] : nullptr;
}

void CReader_PolicyList::ReplaceAt(int32_t index, CReader_SecuritySettings* record) {
  if (index >= 0 && index < Count() && record) records_[static_cast<size_t>(index)] = record;
}

void CReader_PolicyList::RemoveAt(int32_t index) {
  if (index >= 0 && index < Count()) records_.erase(records_.begin() + index);
}

CKL_WideString CReader_PolicyList::MakeUniqueName(const CKL_WideString& base) const {
  for (int number = 1;; ++number) {
    CKL_WideString candidate;
    candidate.Format(u"%s%d", static_cast<const char16_t*>(base), number);
    const bool taken = std::any_of(
        records_.begin(), records_.end(),
        [&](const CReader_SecuritySettings* record) { return record->name == candidate; });
    if (!taken) return candidate;
  }
}
