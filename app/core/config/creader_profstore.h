// The deployment switches: administrators and distributors lock or preset
// parts of the program. A switch is looked up in the deployment document
// built into the program's resources ("XML" 1131), then in the machine's
// policy key, then in the user's (CReader_PolicyKey).
//
// Each lookup names the policy sub-key and value, and the document path
// ("Preferences" or "Menus\<menu>"), item (its "Text") and attribute.
// The operations keep their order (modules call them by position); the
// trailing flag is 0 at every caller and asks for nothing more.
#ifndef APP_CORE_CONFIG_CREADER_PROFSTORE_H_
#define APP_CORE_CONFIG_CREADER_PROFSTORE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/core/config/creader_policykey.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_XMLElement;

class CReader_ProfStore {
 public:
  // The document comes from the module's resources (null: the program) and
  // must name that module's version.
  explicit CReader_ProfStore(HMODULE resources = nullptr);
  CReader_ProfStore(const CReader_ProfStore&) = delete;
  CReader_ProfStore& operator=(const CReader_ProfStore&) = delete;
  virtual ~CReader_ProfStore();

  // 1 with *text when found, else 0. An answer is kept while the registry's
  // change count stays the same (the document never changes once loaded),
  // so a policy set while the program runs, by it or another process, is
  // seen at the next call.
  virtual int GetString(const char16_t* policy_sub_key, const char16_t* policy_value,
                        const char16_t* path, const char16_t* item, const char* attribute,
                        CKL_WideString* text, int flag = 0);
  // 1 with *value when found. A document value of white space answers 0
  // without asking the policy key.
  virtual int GetInteger(const char16_t* policy_sub_key, const char16_t* policy_value,
                         const char16_t* path, const char16_t* item, const char* attribute,
                         int32_t* value, int flag = 0);
  // 1 with *value = (integer != 0) when found; 0 leaves *value untouched.
  virtual int GetBool(const char16_t* policy_sub_key, const char16_t* policy_value,
                      const char16_t* path, const char16_t* item, const char* attribute,
                      bool* value, int flag = 0);
  // The texts of the policy sub-key's values (CReader_PolicyKey::EnumValues).
  virtual int EnumPolicyValues(const char16_t* policy_sub_key, CKL_WideStringArray* texts);

 private:
  // Borrowed: the document, loaded on first need; null without one.
  CKL_XMLElement* Document();
  bool LookupDocument(const char16_t* path, const char16_t* item, const char* attribute,
                      CKL_WideString* value);

  HMODULE resources_;
  // GetString's answers (nullopt: not found) by their lookup, valid while
  // the registry's change count is kept_count_.
  std::unordered_map<std::u16string, std::optional<CKL_WideString>> kept_strings_;
  uint64_t kept_count_ = 0;
  bool loaded_ = false;
  // The parsed document, and the element of it the lookups start from.
  std::unique_ptr<CKL_XMLElement> parsed_;
  CKL_XMLElement* document_ = nullptr;
  CReader_PolicyKey policy_;
};

#endif  // APP_CORE_CONFIG_CREADER_PROFSTORE_H_
