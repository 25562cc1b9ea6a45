#include "security/creader_policystore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "base/ckl_xmlelement.h"
#include "base/kl_memory.h"
#include "platform/crypt/crypt_api.h"
#include "platform/system/win_file.h"
#include "security/creader_cryptolibrary.h"
#include "security/creader_recipientset.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitymodule.h"
#include "security/creader_securitysettings.h"
#include "security/creader_securitytool.h"

namespace policy_store {

constexpr char16_t kSection[] = u"Security";
constexpr char16_t kPolicyFilePath[] = u"PolicyFilePath";
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
// All eight bits the permission dialog decides: such a value is "all".
constexpr int32_t kAllPermissionBits = 0xF3C;

// The languages whose dates read with a 12-hour clock and "am"/"pm".
constexpr int32_t kTwelveHourLanguages[] = {49007, 49008, 49019, 49033, 49037};

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

// Text and attribute values escaped so that any name or description reads
// back as it was written. Characters XML cannot hold at all (controls other
// than tab, line feed and carriage return; U+FFFE and U+FFFF) are dropped,
// so the file stays well-formed; a carriage return is written as a
// reference, which the reader does not fold into a line feed.
std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
        (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
      i += 2;
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        if (byte >= 0x20 || c == '\t' || c == '\n') out += c;
    }
  }
  return out;
}

std::string TextElement(const char* tag, const std::string& escaped_text) {
  return std::string("\n<") + tag + ">" + escaped_text + "</" + tag + ">";
}

std::string NumberElement(const char* tag, int32_t value) {
  return TextElement(tag, std::to_string(value));
}

std::string BlockElement(const char* tag, const std::string& inner) {
  return std::string("\n<") + tag + ">\n" + inner + "\n</" + tag + ">\n";
}

std::string PermissionElement(const std::string& issuer, int32_t value) {
  return "\n<Permission issuer=\"" + Escaped(issuer) + "\">" + std::to_string(value) +
         "</Permission>";
}

// The text of an element: its text children joined.
CKL_WideString ElementText(const CKL_XMLElement* element) {
  CKL_WideString text;
  const KL_INT32 count = element->CountChildren();
  for (KL_INT32 i = 0; i < count; ++i) {
    if (element->GetChildType(i) == CKL_XMLElement::Content) text += element->GetContent(i);
  }
  return text;
}

// False when the policy has no element of that tag.
bool ChildText(const CKL_XMLElement* policy, const char* tag, CKL_WideString* text) {
  const CKL_XMLElement* child = policy->GetElement("", tag, 0);
  if (!child) return false;
  *text = ElementText(child);
  return true;
}

bool ChildNumber(const CKL_XMLElement* policy, const char* tag, int32_t* value) {
  CKL_WideString text;
  if (!ChildText(policy, tag, &text)) return false;
  text.TrimLeft();
  *value = text.GetInteger();
  return true;
}

// The password field: the protected store's Base64 of the password's
// system code page bytes; empty for no password, and when protection
// fails (the password is then not kept rather than kept in a weaker form).
std::string ProtectedPassword(const CKL_WideString& password) {
  if (password.IsEmpty()) return {};
  const CKL_ByteString bytes = CKL_ByteString::FromUnicode(password);
  std::string plain(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
  std::string text;
  const bool protected_ok = plat::ProtectToBase64(plain, &text);
  std::fill(plain.begin(), plain.end(), '\0');
  return protected_ok ? text : std::string();
}

// Empty when the field does not unprotect under this user's key.
CKL_WideString UnprotectedPassword(const CKL_WideString& field) {
  CKL_WideString trimmed = field;
  trimmed.TrimLeft();
  trimmed.TrimRight();
  if (trimmed.IsEmpty()) return {};
  std::string plain;
  if (!plat::UnprotectFromBase64(Utf8(trimmed), &plain)) return {};
  CKL_WideString password = CKL_WideString::FromLocal(plain.data(), static_cast<int>(plain.size()));
  std::fill(plain.begin(), plain.end(), '\0');
  return password;
}

CKL_ByteString IssuerKey(PCCERT_CONTEXT certificate) {
  const CERT_NAME_BLOB& issuer = certificate->pCertInfo->Issuer;
  return CReader_SecurityEngine::DigestText(issuer.pbData, static_cast<KL_INT32>(issuer.cbData));
}

// Splits off the text before the first separator; without one the whole
// rest is the part.
CKL_WideString TakeUntil(CKL_WideString* rest, char16_t separator) {
  const int at = rest->Find(separator);
  if (at < 0) {
    CKL_WideString part = *rest;
    *rest = CKL_WideString();
    return part;
  }
  CKL_WideString part = rest->Left(at);
  *rest = rest->Mid(at + 1);
  return part;
}

struct FdCloser {
  void operator()(int* fd) const {
    if (*fd >= 0) ::close(*fd);
    delete fd;
  }
};
using UniqueFd = std::unique_ptr<int, FdCloser>;

}  // namespace policy_store

using namespace policy_store;

std::string CReader_PolicyStore::LocateFile() {
  CReader_SettingsStore* settings = app_ ? app_->GetSettingsStore() : nullptr;
  CKL_WideString folder =
      settings ? settings->ReadString(kSection, kPolicyFilePath, u"") : CKL_WideString();
  if (folder.IsEmpty()) {
    folder = Security_ChoosePolicyFolder(app_, owner_);
    if (!folder.IsEmpty() && settings) settings->WriteString(kSection, kPolicyFilePath, folder);
  }
  if (folder.IsEmpty()) return {};
  const CKL_WideString path = folder + u"\\" + kPolicyFileName;
  return plat::PosixPath(path);
}

void CReader_PolicyStore::Load(CReader_PolicyList* list) {
  if (!list || !CReader_SecurityModule::FromApp(app_)) return;
  const std::string path = LocateFile();
  if (path.empty()) return;
  (void)LoadFile(path, list);
}

bool CReader_PolicyStore::LoadFile(const std::string& path, CReader_PolicyList* list) {
  if (!list || !CReader_SecurityModule::FromApp(app_)) return false;
  std::string bytes;
  if (!ReadFile(path, &bytes)) return false;
  const bool loaded = LoadBytes(bytes, list);
  std::fill(bytes.begin(), bytes.end(), '\0');
  return loaded;
}

bool CReader_PolicyStore::LoadBytes(const std::string& bytes, CReader_PolicyList* list) {
  if (!list || !CReader_SecurityModule::FromApp(app_)) return false;
  // Trailing blanks are part of a text (the day-first date stamp ends in
  // one); white space between elements is dropped either way.
  std::unique_ptr<CKL_XMLElement> root(
      CKL_XMLElement::Parse(bytes.data(), bytes.size(), /*keep_whitespace=*/true));
  if (!root) return false;
  const KL_INT32 count = root->CountChildren();
  for (KL_INT32 i = 0; i < count; ++i) {
    CKL_XMLElement* policy = root->GetElement(i);
    if (!policy) continue;
    int32_t type = 0;
    ChildNumber(policy, "Type", &type);
    std::unique_ptr<CReader_SecuritySettings> record;
    if (type == 1) {
      auto* certificate = new (std::nothrow) CReader_CertificateSettings(app_);
      if (!certificate) continue;
      record.reset(certificate);
      ReadCertificateFields(policy, certificate);
    } else {
      auto* password = new (std::nothrow) CReader_PasswordSettings(app_);
      if (!password) continue;
      record.reset(password);
      ReadPasswordFields(policy, password);
    }
    CKL_WideString text;
    if (ChildText(policy, "PolicyName", &text)) record->name = text;
    if (ChildText(policy, "PolicyDesc", &text)) record->description = text;
    int32_t number = 0;
    if (ChildNumber(policy, "Metadata", &number)) record->dont_encrypt_metadata = number == 0;
    if (ChildNumber(policy, "Cipher", &number)) record->cipher = number;
    if (ChildNumber(policy, "KeyBytes", &number)) record->key_length = number;
    if (ChildText(policy, "ModifyDate", &text))
      record->modification_date = FormatDateForDisplay(text);
    list->Append(record.release());
  }
  return true;
}

void CReader_PolicyStore::ReadPasswordFields(CKL_XMLElement* policy,
                                             CReader_PasswordSettings* record) {
  if (!policy || !record || !Security_GetEngine(app_)) return;
  CKL_WideString text;
  if (ChildText(policy, "UserPwd", &text)) {
    record->SetOpenPassword(UnprotectedPassword(text));
    if (!record->open_password.IsEmpty()) record->open_password_flag = 1;
  }
  if (ChildText(policy, "OwnerPwd", &text)) {
    record->SetPermissionsPassword(UnprotectedPassword(text));
    if (!record->permissions_password.IsEmpty()) record->permissions_password_flag = 1;
  }
  int32_t permissions = 0;
  if (ChildNumber(policy, "Permission", &permissions)) record->permissions = permissions;
}

void CReader_PolicyStore::ReadCertificateFields(CKL_XMLElement* policy,
                                                CReader_CertificateSettings* record) {
  CReader_SecurityEngine* engine = Security_GetEngine(app_);
  CReader_RecipientSet* recipients = record ? record->GetRecipients() : nullptr;
  if (!policy || !recipients || !engine) return;
  CKL_WideString text;
  if (ChildText(policy, "CertStore", &text)) {
    KL_BYTE* bytes = nullptr;
    KL_UINT32 length = 0;
    if (engine->Base64Decode(text.UTF8Encode(), &bytes, &length)) {
      engine->ScrambleBlock(bytes, static_cast<KL_INT32>(length));
      recipients->ImportStore(bytes, length);
      KL_Free(bytes);
    }
  }
  const CKL_XMLElement* permissions = policy->GetElement("", "MultPermission", 0);
  if (!permissions) return;

  // Recipients of one issuer share a key: the n-th element of a key goes to
  // the n-th recipient with that key, in enumeration order (the order the
  // writer wrote them in).
  std::vector<PCCERT_CONTEXT> certificates;
  recipients->GetCertificates(&certificates);
  std::map<std::string, std::vector<PCCERT_CONTEXT>> by_key;
  for (PCCERT_CONTEXT certificate : certificates) {
    const CKL_ByteString key = IssuerKey(certificate);
    by_key[std::string(static_cast<const char*>(key), static_cast<size_t>(key.GetLength()))]
        .push_back(certificate);
  }
  std::map<std::string, size_t> used;
  const KL_INT32 count = permissions->CountChildren();
  for (KL_INT32 i = 0; i < count; ++i) {
    const CKL_XMLElement* element = permissions->GetElement(i);
    if (!element) continue;
    CKL_WideString value = ElementText(element);
    value.TrimLeft();
    const int32_t permission = value.GetInteger();
    const std::string key = Utf8(element->GetAttrString("issuer"));
    auto found = by_key.find(key);
    if (found == by_key.end()) continue;
    size_t& next = used[key];
    if (next >= found->second.size()) continue;
    PCCERT_CONTEXT recipient = found->second[next++];
    recipients->SetPermission(
        recipient, (permission & kAllPermissionBits) == kAllPermissionBits ? -4 : permission);
  }
  for (PCCERT_CONTEXT certificate : certificates) recipients->FreeCertificate(certificate);
}

std::string CReader_PolicyStore::WritePasswordFields(const CReader_PasswordSettings& record) {
  if (!Security_GetEngine(app_)) return {};
  return TextElement("UserPwd", ProtectedPassword(record.GetOpenPassword())) +
         TextElement("OwnerPwd", ProtectedPassword(record.GetPermissionsPassword())) +
         NumberElement("Permission", record.permissions);
}

std::string CReader_PolicyStore::WriteCertificateFields(const CReader_CertificateSettings& record) {
  CReader_SecurityEngine* engine = Security_GetEngine(app_);
  CReader_RecipientSet* recipients = record.GetRecipients();
  if (!engine || !recipients) return {};
  std::string fields;
  CKL_ByteString store;
  if (recipients->ExportStore(&store) && !store.IsEmpty()) {
    char* buffer = store.GetBuffer(store.GetLength());
    if (buffer) {
      engine->ScrambleBlock(reinterpret_cast<KL_BYTE*>(buffer), store.GetLength());
      store.ReleaseBuffer(store.GetLength());
      const CKL_ByteString text = engine->Base64Encode(store);
      fields += TextElement("CertStore", std::string(static_cast<const char*>(text),
                                                     static_cast<size_t>(text.GetLength())));
    }
  }
  std::vector<PCCERT_CONTEXT> certificates;
  recipients->GetCertificates(&certificates);
  std::string elements;
  for (PCCERT_CONTEXT certificate : certificates) {
    const CKL_ByteString key = IssuerKey(certificate);
    elements += PermissionElement(
        std::string(static_cast<const char*>(key), static_cast<size_t>(key.GetLength())),
        recipients->GetPermission(certificate));
    recipients->FreeCertificate(certificate);
  }
  return fields + BlockElement("MultPermission", elements);
}

std::string CReader_PolicyStore::BuildFileText(const CReader_PolicyList& list) {
  if (!CReader_SecurityModule::FromApp(app_)) return {};
  std::string library;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const CReader_SecuritySettings* record = list.At(i);
    std::string inner = TextElement("PolicyName", Escaped(Utf8(record->name))) +
                        TextElement("PolicyDesc", Escaped(Utf8(record->description))) +
                        NumberElement("Type", record->IsCertificate()) +
                        NumberElement("Metadata", record->dont_encrypt_metadata ? 0 : 1) +
                        NumberElement("Cipher", record->cipher) +
                        NumberElement("KeyBytes", record->key_length) +
                        TextElement("ModifyDate", Escaped(Utf8(record->modification_date)));
    if (record->IsCertificate())
      inner += WriteCertificateFields(*static_cast<const CReader_CertificateSettings*>(record));
    else
      inner += WritePasswordFields(*static_cast<const CReader_PasswordSettings*>(record));
    library += BlockElement("Policy", inner);
  }
  return kDeclaration + BlockElement("PolicyLib", library);
}

void CReader_PolicyStore::Save(const CReader_PolicyList& list) {
  if (!CReader_SecurityModule::FromApp(app_)) return;
  const std::string text = BuildFileText(list);
  const std::string path = LocateFile();
  if (path.empty()) return;
  (void)WriteFile(path, text);
}

CKL_WideString CReader_PolicyStore::FormatDateForDisplay(const CKL_WideString& date) {
  if (date.IsEmpty()) return date;
  CKL_WideString rest = date;
  const CKL_WideString year = TakeUntil(&rest, u'-');
  const CKL_WideString month = TakeUntil(&rest, u'-');
  const CKL_WideString day = TakeUntil(&rest, u' ');
  const CKL_WideString hour = TakeUntil(&rest, u':');
  const CKL_WideString minute = TakeUntil(&rest, u':');
  const CKL_WideString second = rest;
  CKL_WideString trimmed = date;
  trimmed.TrimRight(u' ');
  int last_blank = -1;
  for (int i = 0; i < trimmed.GetLength(); ++i) {
    if (trimmed[i] == u' ') last_blank = i;
  }
  const CKL_WideString last_word = trimmed.Mid(last_blank + 1);
  if (year.GetLength() != 4 || last_word.CompareNoCase(u"am") == 0 ||
      last_word.CompareNoCase(u"pm") == 0)
    return date;

  int32_t active = 0;
  int32_t language = 0;
  if (app_) app_->GetUILanguage(&active, &language);
  CKL_WideString text;
  if (!active) {
    text.Format(u"%s-%s-%s %s:%s:%s", static_cast<const char16_t*>(year),
                static_cast<const char16_t*>(month), static_cast<const char16_t*>(day),
                static_cast<const char16_t*>(hour), static_cast<const char16_t*>(minute),
                static_cast<const char16_t*>(second));
  } else if (std::find(std::begin(kTwelveHourLanguages), std::end(kTwelveHourLanguages),
                       language) != std::end(kTwelveHourLanguages)) {
    const int hours = hour.GetInteger();
    if (hours < 12) {
      text.Format(u"%s-%s-%s %s:%s:%s am", static_cast<const char16_t*>(year),
                  static_cast<const char16_t*>(month), static_cast<const char16_t*>(day),
                  static_cast<const char16_t*>(hour), static_cast<const char16_t*>(minute),
                  static_cast<const char16_t*>(second));
    } else {
      text.Format(u"%s-%s-%s %d:%s:%s pm", static_cast<const char16_t*>(year),
                  static_cast<const char16_t*>(month), static_cast<const char16_t*>(day),
                  hours - 12, static_cast<const char16_t*>(minute),
                  static_cast<const char16_t*>(second));
    }
  } else {
    text.Format(u"%s-%s-%s %s:%s:%s", static_cast<const char16_t*>(day),
                static_cast<const char16_t*>(month), static_cast<const char16_t*>(year),
                static_cast<const char16_t*>(hour), static_cast<const char16_t*>(minute),
                static_cast<const char16_t*>(second));
  }
  return text;
}

bool CReader_PolicyStore::ReadFile(const std::string& path, std::string* out) {
  if (!out || path.empty()) return false;
  UniqueFd fd(new int(::open(path.c_str(), O_RDONLY | O_CLOEXEC)));
  if (*fd < 0) return false;
  struct stat info {};
  if (::fstat(*fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      info.st_size > 0x7fffffff)
    return false;
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(*fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      std::fill(bytes.begin(), bytes.end(), '\0');
      return false;
    }
    done += static_cast<size_t>(got);
  }
  *out = std::move(bytes);
  return true;
}

bool CReader_PolicyStore::WriteFile(const std::string& path, const std::string& bytes) {
  if (path.empty()) return false;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  std::string temporary = folder + "/.Orvane_Policies.XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  // mkstemp makes the file 0600 whatever the umask.
  UniqueFd fd(new int(::mkostemp(name.data(), O_CLOEXEC)));
  if (*fd < 0) return false;
  temporary.assign(name.data());
  bool ok = ::fchmod(*fd, S_IRUSR | S_IWUSR) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t wrote = ::write(*fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(wrote);
  }
  ok = ok && ::fsync(*fd) == 0;
  const int fd_value = *fd;
  *fd = -1;
  ok = ::close(fd_value) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}
