// The read-only policy key "Software\Policies\Kelst\Reader" under the
// machine (root index 0) and the user (root index 1). Administrators set
// switches there; the program never writes them.
#ifndef APP_CORE_CONFIG_CREADER_POLICYKEY_H_
#define APP_CORE_CONFIG_CREADER_POLICYKEY_H_

#include <cstdint>

#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_PolicyKey {
 public:
  enum Root : int { kMachine = 0, kUser = 1 };

  CReader_PolicyKey();
  CReader_PolicyKey(const CReader_PolicyKey&) = delete;
  CReader_PolicyKey& operator=(const CReader_PolicyKey&) = delete;
  // Closes the policy key of both roots.
  virtual ~CReader_PolicyKey();

  // The value's first four bytes, whatever its declared type. The
  // registry's result: 0 when found, -1 when the key cannot be opened,
  // another error code otherwise (*value untouched). An empty sub-key is
  // the policy key itself, an empty name its default value.
  virtual LONG ReadDword(const char16_t* sub_key, const char16_t* name, int32_t* value, int root);
  // The value's bytes as text up to its first zero; results as ReadDword.
  virtual LONG ReadString(const char16_t* sub_key, const char16_t* name, CKL_WideString* text,
                          int root);
  // Appends the text of every value of the sub-key, from the machine when
  // it has values there, else from the user; one empty text when none was
  // appended. False when reading the last value failed.
  bool EnumValues(const char16_t* sub_key, CKL_WideStringArray* texts);

 private:
  // Reopens the root's policy key (closing the earlier handle) and opens
  // the sub-key below it. Returns an owned key (RegCloseKey) or null.
  HKEY OpenSubKey(const char16_t* sub_key, int root);

  HKEY policy_[2] = {nullptr, nullptr};
  // The registry's change count when a root was last found without
  // "Software\Policies" (most machines have none): while it stands, the
  // key is still missing and the opens are spared.
  bool policies_absent_[2] = {false, false};
  uint64_t absent_count_[2] = {0, 0};
};

#endif  // APP_CORE_CONFIG_CREADER_POLICYKEY_H_
