#include <cstring>
#include <memory>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_standardsecurityhandler.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitysettings.h"
#include "security/security_resources.h"

namespace security_password {

constexpr int32_t PwkAllPermissions = -4;
constexpr int32_t PwkAES256KeyLength = 32;
constexpr int PwkPasswordLimit = 32;

// The standard's password padding.
constexpr uint8_t PwkPadding[32] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

bool PwIsAES256(int32_t cipher, int32_t key_length) {
  return cipher == 2 && key_length == PwkAES256KeyLength;
}

CKL_WideString PwWideOf(const CKL_ByteString& bytes) {
  return CKL_WideString::FromLocal(bytes, bytes.GetLength());
}

bool PwStartsWith(const CKL_ByteString& text, const CKL_ByteString& prefix) {
  return text.GetLength() >= prefix.GetLength() &&
         std::memcmp(static_cast<const char*>(text), static_cast<const char*>(prefix),
                     static_cast<size_t>(prefix.GetLength())) == 0;
}

// The standard handler of a "Standard" file, or null.
CPDF_StandardSecurityHandler* PwStandardHandlerOf(CPDF_Parser* parser) {
  if (!parser || !parser->GetEncryptDict()) return nullptr;
  if (parser->GetEncryptDict()->GetString("Filter") != "Standard") return nullptr;
  CPDF_SecurityHandler* handler = parser->GetSecurityHandler();
  return handler ? handler->AsStandardHandler() : nullptr;
}

// The user password recovered from O with owner_password, cut at the
// padding and wiped from the handler's copy.
CKL_ByteString PwRecoverUserPassword(CPDF_StandardSecurityHandler* handler,
                                     const CKL_ByteString& owner_password) {
  CKL_ByteString recovered = handler->GetUserPasswordFromOwner(owner_password);
  return CReader_SecurityEngine::CutPadding(recovered);
}

// The cipher code of V and the crypt filters: 1 RC4, 2 AES; 0 keeps the
// record's default.
int32_t PwCipherFromDictionary(const CPDF_Dictionary* encrypt) {
  const KL_INT32 version = encrypt->GetInteger("V");
  if (version == 1 || version == 2) return 1;
  if (version != 4) return 0;
  CKL_ByteString filter = encrypt->GetString("StrF");
  if (filter == "Identity") filter = encrypt->GetString("StmF");
  if (filter == "Identity") return 2;
  const CPDF_Dictionary* filters = encrypt->GetDict("CF");
  const CPDF_Dictionary* entry = filters ? filters->GetDict(filter) : nullptr;
  if (!entry) return 0;
  const CKL_ByteString method = entry->GetString("CFM");
  if (method == "V2") return 1;
  if (method == "AESV2") return 2;
  return 0;
}

}  // namespace security_password

using namespace security_password;

CKL_ByteString CReader_SecurityEngine::PasswordBytes(const CKL_WideString& password) {
  return password.IsEmpty() ? CKL_ByteString() : CKL_ByteString::FromUnicode(password);
}

CKL_ByteString CReader_SecurityEngine::CutPadding(const CKL_ByteString& password) {
  const int length = password.GetLength();
  if (length < 32) return password;
  const auto* bytes = reinterpret_cast<const uint8_t*>(static_cast<const char*>(password));
  for (int at = 0; at < 32; ++at) {
    if (std::memcmp(bytes + at, PwkPadding, static_cast<size_t>(32 - at)) == 0)
      return password.Left(at);
  }
  return password;
}

bool CReader_SecurityEngine::ApplySettings(CReader_App* app, IReader_Document* document,
                                           CReader_PasswordSettings* record) {
  if (!document || !record) return false;
  if (!ApplyPasswordSecurity(app, document, record)) return false;
  document->SetSecured(1);
  return true;
}

bool CReader_SecurityEngine::ApplyPasswordSecurity(CReader_App* app, IReader_Document* document,
                                                   CReader_PasswordSettings* record) {
  CPDF_FileWriter* writer = document ? document->GetFileWriter() : nullptr;
  if (!writer || !record) return true;
  const bool new_aes256 = PwIsAES256(record->cipher, record->key_length);
  bool old_aes256 = false;
  if (std::unique_ptr<CReader_SecuritySettings> read{ReadSettings(app, document)}) {
    old_aes256 = !read->IsCertificate() && PwIsAES256(read->cipher, read->key_length);
  }
  const CKL_WideString open_text = record->GetOpenPassword();
  const CKL_WideString permissions_text = record->GetPermissionsPassword();
  const CKL_ByteString open = PasswordBytes(open_text);
  const CKL_ByteString permissions = PasswordBytes(permissions_text);
  const bool encrypt_metadata = record->dont_encrypt_metadata == 0;
  const bool kept = (record->open_password_flag == 1 && open_text.IsEmpty()) ||
                    (record->permissions_password_flag == 1 && permissions_text.IsEmpty());
  if (old_aes256 && new_aes256 && kept) {
    writer->RecomputeAES256Entries(true, record->permissions, encrypt_metadata,
                                   record->change_open_password != 0, open,
                                   record->change_permissions_password != 0, permissions);
    document->SetChangeMark();
    return true;
  }
  // The writer keeps its present encryption until the new one is ready, so
  // a refusal leaves the next save as it was.
  if (!writer->SetPasswordEncryption(record->permissions, open, permissions, record->cipher,
                                     record->key_length, encrypt_metadata))
    return false;
  if (CPDF_Parser* parser = document->GetParser()) parser->SetPassword(open);
  document->SetPermissions(static_cast<uint32_t>(record->permissions));
  document->SetChangeMark();
  return true;
}

CReader_SecuritySettings* CReader_SecurityEngine::ReadSettings(CReader_App* app,
                                                               IReader_Document* document) {
  CPDF_Parser* parser = document ? document->GetParser() : nullptr;
  CPDF_Dictionary* encrypt = parser ? parser->GetEncryptDict() : nullptr;
  if (!encrypt) return nullptr;
  const CKL_ByteString filter = encrypt->GetString("Filter");
  if (filter == "Adobe.PubSec") return ReadCertificateSettings(app, document);
  if (filter != "Standard") return nullptr;
  CPDF_StandardSecurityHandler* handler = PwStandardHandlerOf(parser);
  if (!handler) return nullptr;
  auto record = std::make_unique<CReader_PasswordSettings>(app);
  record->made_here = 0;
  KL_INT32 cipher = 0;
  const KL_BYTE* key = nullptr;
  KL_INT32 key_length = 0;
  handler->CipherParams(cipher, key, key_length);
  const CKL_ByteString password = parser->Password();
  if (PwIsAES256(cipher, key_length)) {
    record->owner_access =
        parser->HasOwnerAccess() || handler->CheckPassword(CKL_ByteString(), true, nullptr) ? 1 : 0;
    record->cipher = 2;
    record->key_length = PwkAES256KeyLength;
    if (password.IsEmpty()) {
      record->open_password_flag = 0;
      record->permissions_password_flag = 1;
    } else {
      record->open_password_flag = 1;
      if (parser->HasOwnerAccess())
        document->SetPermissions(static_cast<uint32_t>(PwkAllPermissions));
      const bool as_open = handler->CheckPassword(password, false, nullptr);
      const bool as_owner = handler->CheckPassword(password, true, nullptr);
      if (as_open && as_owner) {
        record->permissions_password_flag = 0;
        record->SetOpenPassword(PwWideOf(password));
      } else if (as_open) {
        record->permissions_password_flag = 1;
        record->SetOpenPassword(PwWideOf(password));
      } else if (as_owner) {
        record->permissions_password_flag = 1;
        record->SetPermissionsPassword(PwWideOf(password));
      }
    }
  } else if (parser->HasOwnerAccess()) {
    record->owner_access = 1;
    const CKL_ByteString typed = password.Left(PwkPasswordLimit);
    if (PwStartsWith(PwRecoverUserPassword(handler, CKL_ByteString()), typed)) {
      record->SetOpenPassword(PwWideOf(typed));
    } else {
      const CKL_ByteString user = PwRecoverUserPassword(handler, typed);
      record->SetOpenPassword(PwWideOf(user));
      if (!(user == typed)) record->SetPermissionsPassword(PwWideOf(typed));
    }
    if (!record->GetPermissionsPassword().IsEmpty())
      document->SetPermissions(static_cast<uint32_t>(PwkAllPermissions));
  } else {
    record->owner_access = handler->CheckPassword(CKL_ByteString(), true, nullptr) ? 1 : 0;
    record->SetOpenPassword(PwWideOf(password));
  }
  if (const int32_t from_dictionary = PwCipherFromDictionary(encrypt))
    record->cipher = from_dictionary;
  record->dont_encrypt_metadata = encrypt->GetBoolean("EncryptMetadata", 1) ? 0 : 1;
  record->permissions = encrypt->GetIntegerBits("P", 0);
  record->key_length = key_length;
  return record.release();
}

int32_t CReader_SecurityEngine::CheckPermissionsPassword(IReader_Document* document,
                                                         const CKL_ByteString& password) {
  CPDF_StandardSecurityHandler* handler =
      PwStandardHandlerOf(document ? document->GetParser() : nullptr);
  return handler && handler->CheckPassword(password, true, nullptr) ? 1 : 0;
}

bool CReader_SecurityEngine::HasPermissionPassword(IReader_Document* document,
                                                   CReader_SecuritySettings* record) {
  if (!record) return false;
  if (record->IsCertificate()) return true;
  auto* password_record = static_cast<CReader_PasswordSettings*>(record);
  if (PwIsAES256(record->cipher, record->key_length))
    return password_record->permissions_password_flag == 1;
  if (!password_record->GetPermissionsPassword().IsEmpty()) return true;
  CPDF_Parser* parser = document ? document->GetParser() : nullptr;
  CPDF_StandardSecurityHandler* handler = PwStandardHandlerOf(parser);
  if (!handler) return false;
  const CKL_ByteString password = parser->Password();
  KL_INT32 cipher = 0;
  const KL_BYTE* key = nullptr;
  KL_INT32 key_length = 0;
  handler->CipherParams(cipher, key, key_length);
  if (PwIsAES256(cipher, key_length)) {
    if (password.IsEmpty()) return true;
    return !(handler->CheckPassword(password, false, nullptr) &&
             handler->CheckPassword(password, true, nullptr));
  }
  const CKL_ByteString typed = password.Left(PwkPasswordLimit);
  if (!typed.IsEmpty() && PwStartsWith(PwRecoverUserPassword(handler, CKL_ByteString()), typed))
    return false;
  return !(PwRecoverUserPassword(handler, typed) == typed);
}

CReader_PermissionTexts CReader_SecurityEngine::PermissionSummary(CReader_App* app,
                                                                  int32_t permissions) {
  auto text = [app](uint32_t id) { return Security_LoadString(app, id); };
  const auto has = [permissions](int32_t bit) { return (permissions & bit) != 0; };
  CReader_PermissionTexts out;
  if (has(0x4))
    out.printing = text(has(0x800) ? kSecTextHighResolution : kSecTextLowResolution);
  else
    out.printing = text(kSecTextNotAllowed);
  out.copying = text(has(0x10) ? kSecTextAllowed : kSecTextNotAllowed);
  out.accessible = text(has(0x10) || has(0x200) ? kSecTextAllowed : kSecTextNotAllowed);
  if (has(0x8)) {
    if (has(0x20)) {
      out.changes = text(kSecTextAllAllowed);
    } else {
      out.changes = text(kSecTextModifyManage);
      out.changes += text(kSecTextSeparator);
      out.changes += text(kSecTextFillForm);
    }
    return out;
  }
  const auto add = [&](uint32_t id) {
    if (!out.changes.IsEmpty()) out.changes += text(kSecTextSeparator);
    out.changes += text(id);
  };
  if (has(0x400)) add(kSecTextManagePages);
  if (has(0x20))
    add(kSecTextCommentFill);
  else if (has(0x100))
    add(kSecTextFillForm);
  if (out.changes.IsEmpty()) out.changes = text(kSecTextNotAllowed);
  return out;
}
