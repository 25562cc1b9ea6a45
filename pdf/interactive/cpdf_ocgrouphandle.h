// Optional content groups (layers, ISO 32000-1 8.11.2): a handle over one
// group dictionary and one over its "Usage" dictionary, which says how the
// group is meant for viewing, printing, export, zoom levels, languages and
// users. Both hold a borrowed pointer and own nothing.
#ifndef PDF_INTERACTIVE_CPDF_OCGROUPHANDLE_H_
#define PDF_INTERACTIVE_CPDF_OCGROUPHANDLE_H_

#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

// True when the stored state equals "ON" exactly; a missing entry or any
// other value is off.
bool PDF_OCUsageStateIsOn(const CPDF_Dictionary* dict, const CKL_ByteStringView& key);

class CPDF_OCUsageInfo {
 public:
  explicit CPDF_OCUsageInfo(const CPDF_Dictionary* usage) : usage_(usage) {}

  // Each is false when the usage dictionary or the entry is missing.
  bool GetCreatorInfo(CKL_WideString& creator, CKL_ByteString& subtype) const;
  bool GetLanguageInfo(CKL_ByteString& language, bool& preferred) const;
  // True only when the state is "ON".
  bool GetExportState() const;
  // 0 for an absent bound.
  bool GetZoomRange(KL_FLOAT& min, KL_FLOAT& max) const;
  bool GetPrintInfo(CKL_ByteString& subtype, bool& print_state) const;
  bool GetViewState() const;
  // Appends the non-empty names of "Name" (an array or a single text).
  bool GetUserInfo(CKL_ByteString& type, std::vector<CKL_WideString>& names) const;
  bool GetPageElement(CKL_ByteString& subtype) const;

 private:
  const CPDF_Dictionary* Entry(const CKL_ByteStringView& key) const;

  const CPDF_Dictionary* usage_;
};

class CPDF_OCGroupHandle {
 public:
  explicit CPDF_OCGroupHandle(CPDF_Dictionary* group) : group_(group) {}

  CPDF_Dictionary* GetDict() const { return group_; }

  bool GetName(CKL_WideString& name) const;
  // An empty name removes "Name".
  void SetName(const CKL_WideString& name);
  // PDF_OCHasIntent with the default "View".
  bool HasIntent(const CKL_ByteStringView& intent) const;

  // The usage operations on the group's "Usage"; false without a group.
  bool GetCreatorInfo(CKL_WideString& creator, CKL_ByteString& subtype) const;
  bool GetLanguageInfo(CKL_ByteString& language, bool& preferred) const;
  bool GetZoomRange(KL_FLOAT& min, KL_FLOAT& max) const;
  bool GetPrintInfo(CKL_ByteString& subtype, bool& print_state) const;
  bool GetUserInfo(CKL_ByteString& type, std::vector<CKL_WideString>& names) const;
  bool GetPageElement(CKL_ByteString& subtype) const;

 private:
  CPDF_OCUsageInfo Usage() const;

  CPDF_Dictionary* group_;
};

#endif  // PDF_INTERACTIVE_CPDF_OCGROUPHANDLE_H_
