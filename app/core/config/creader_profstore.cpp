#include "app/core/config/creader_profstore.h"

#include <cstring>

#include "app/core/config/reader_version.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_xmlelement.h"
#include "platform/resources/resource_api.h"
#include "platform/settings/reg_api.h"
#include "platform/system/win_constants.h"

namespace profstore_detail {

constexpr int kDeploymentDocument = 1131;

CKL_WideString Trimmed(CKL_WideString text) {
  text.TrimLeft();
  text.TrimRight();
  return text;
}

bool SameNoCase(const CKL_WideString& a, const char16_t* b) { return a.CompareNoCase(b) == 0; }

// The first child element whose tag equals tag without case.
CKL_XMLElement* ChildByTag(const CKL_XMLElement* parent, const char16_t* tag) {
  for (KL_INT32 i = 0; i < parent->CountChildren(); ++i) {
    CKL_XMLElement* child = parent->GetElement(i);
    if (!child) continue;
    const CKL_ByteString name = child->GetTagName();
    const CKL_WideString wide = CKL_WideString::FromUTF8(name, name.GetLength());
    if (SameNoCase(wide, tag)) return child;
  }
  return nullptr;
}

// The first child element whose trimmed "Text" equals text without case.
CKL_XMLElement* ChildByText(const CKL_XMLElement* parent, const CKL_WideString& text) {
  for (KL_INT32 i = 0; i < parent->CountChildren(); ++i) {
    CKL_XMLElement* child = parent->GetElement(i);
    CKL_WideString value;
    if (child && child->GetAttrValue("Text", value) && SameNoCase(Trimmed(value), text)) {
      return child;
    }
  }
  return nullptr;
}

// The decimal number at the start of a trimmed text, as wtoi reads it.
int32_t LeadingInteger(const CKL_WideString& text) {
  const char16_t* p = text;
  bool negative = false;
  if (*p == u'-' || *p == u'+') negative = *p++ == u'-';
  int64_t value = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    value = value * 10 + (*p - u'0');
    if (value > 0x80000000LL) value = 0x80000000LL;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

// One text for the five parts of a lookup, each marked null or given.
std::u16string LookupKey(const char16_t* policy_sub_key, const char16_t* policy_value,
                         const char16_t* path, const char16_t* item, const char* attribute) {
  std::u16string key;
  for (const char16_t* part : {policy_sub_key, policy_value, path, item}) {
    key += part ? u'+' : u'-';
    if (part) key += part;
    key += u'\0';
  }
  key += attribute ? u'+' : u'-';
  for (const char* c = attribute; c && *c; ++c)
    key += static_cast<char16_t>(static_cast<uint8_t>(*c));
  return key;
}

}  // namespace profstore_detail

using namespace profstore_detail;

CReader_ProfStore::CReader_ProfStore(HMODULE resources) : resources_(resources) {}

CReader_ProfStore::~CReader_ProfStore() = default;

CKL_XMLElement* CReader_ProfStore::Document() {
  if (loaded_) return document_;
  loaded_ = true;
  HRSRC found = FindResourceW(resources_, MAKEINTRESOURCEW(kDeploymentDocument), u"XML");
  if (!found) return nullptr;
  HGLOBAL data = LoadResource(resources_, found);
  const auto* bytes = static_cast<const uint8_t*>(LockResource(data));
  size_t size = SizeofResource(resources_, found);
  if (!bytes) return nullptr;
  if (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
    bytes += 3;
    size -= 3;
  }
  std::unique_ptr<CKL_XMLElement> root(CKL_XMLElement::Parse(bytes, size));
  if (!root) return nullptr;

  // The document belongs to one program version: "1.0.6" for "1.0.6.1016".
  CKL_WideString program = Reader_GetModuleVersionString(resources_);
  int dot = program.GetLength() - 1;
  while (dot >= 0 && program[dot] != u'.') --dot;
  program = dot < 0 ? CKL_WideString() : program.Left(dot);
  CKL_WideString version;
  if (program.IsEmpty() || !root->GetAttrValue("version", version) ||
      version.CompareNoCase(program) != 0) {
    return nullptr;
  }
  // The switches sit in the "Profstore" element where there is one; it is
  // read in place, inside the parsed document that keeps it.
  CKL_XMLElement* store = ChildByTag(root.get(), u"Profstore");
  parsed_ = std::move(root);
  document_ = store ? store : parsed_.get();
  return document_;
}

bool CReader_ProfStore::LookupDocument(const char16_t* path, const char16_t* item,
                                       const char* attribute, CKL_WideString* value) {
  CKL_XMLElement* document = Document();
  if (!document || !path || !item || !*item || !attribute) return false;
  const CKL_WideString full(path);
  const int slash = full.Find(u'\\');
  const CKL_WideString section = slash < 0 ? full : full.Left(slash);
  const CKL_WideString menu = slash < 0 ? CKL_WideString() : full.Mid(slash + 1);
  if (section.IsEmpty()) return false;
  const CKL_XMLElement* parent = ChildByTag(document, section);
  if (!parent) return false;
  if (!menu.IsEmpty()) {
    parent = ChildByText(parent, menu);
    if (!parent) return false;
  }
  const CKL_XMLElement* element = ChildByText(parent, CKL_WideString(item));
  CKL_WideString text;
  if (!element || !element->GetAttrValue(attribute, text) || text.IsEmpty()) return false;
  *value = text;
  return true;
}

int CReader_ProfStore::GetString(const char16_t* policy_sub_key, const char16_t* policy_value,
                                 const char16_t* path, const char16_t* item, const char* attribute,
                                 CKL_WideString* text, int) {
  // The frame's title asks at every change mark: a kept answer spares the
  // document walk and the key opens of both roots.
  const uint64_t count = plat::RegistryChangeCount();
  if (count != kept_count_) {
    kept_strings_.clear();
    kept_count_ = count;
  }
  const std::u16string key = LookupKey(policy_sub_key, policy_value, path, item, attribute);
  auto kept = kept_strings_.find(key);
  if (kept == kept_strings_.end()) {
    CKL_WideString found;
    const bool any =
        LookupDocument(path, item, attribute, &found) ||
        policy_.ReadString(policy_sub_key, policy_value, &found, CReader_PolicyKey::kMachine) ==
            0 ||
        policy_.ReadString(policy_sub_key, policy_value, &found, CReader_PolicyKey::kUser) == 0;
    std::optional<CKL_WideString> answer;
    if (any) answer = found;
    kept = kept_strings_.emplace(key, std::move(answer)).first;
  }
  if (!kept->second) return 0;
  if (text) *text = *kept->second;
  return 1;
}

int CReader_ProfStore::GetInteger(const char16_t* policy_sub_key, const char16_t* policy_value,
                                  const char16_t* path, const char16_t* item, const char* attribute,
                                  int32_t* value, int) {
  CKL_WideString found;
  if (LookupDocument(path, item, attribute, &found)) {
    found = Trimmed(found);
    if (found.IsEmpty()) return 0;
    if (value) *value = LeadingInteger(found);
    return 1;
  }
  int32_t read = 0;
  if (policy_.ReadDword(policy_sub_key, policy_value, &read, CReader_PolicyKey::kMachine) != 0 &&
      policy_.ReadDword(policy_sub_key, policy_value, &read, CReader_PolicyKey::kUser) != 0) {
    return 0;
  }
  if (value) *value = read;
  return 1;
}

int CReader_ProfStore::GetBool(const char16_t* policy_sub_key, const char16_t* policy_value,
                               const char16_t* path, const char16_t* item, const char* attribute,
                               bool* value, int flag) {
  int32_t number = -1;
  if (!GetInteger(policy_sub_key, policy_value, path, item, attribute, &number, flag)) return 0;
  if (value) *value = number != 0;
  return 1;
}

int CReader_ProfStore::EnumPolicyValues(const char16_t* policy_sub_key,
                                        CKL_WideStringArray* texts) {
  return policy_.EnumValues(policy_sub_key, texts) ? 1 : 0;
}
