#include "pdf/interactive/cpdf_ocgrouphandle.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_ocproperties.h"

bool PDF_OCUsageStateIsOn(const CPDF_Dictionary* dict, const CKL_ByteStringView& key) {
  return dict && dict->HasKey(key) && dict->GetString(key) == "ON";
}

const CPDF_Dictionary* CPDF_OCUsageInfo::Entry(const CKL_ByteStringView& key) const {
  return usage_ ? usage_->GetDict(key) : nullptr;
}

bool CPDF_OCUsageInfo::GetCreatorInfo(CKL_WideString& creator, CKL_ByteString& subtype) const {
  const CPDF_Dictionary* entry = Entry("CreatorInfo");
  if (!entry) return false;
  creator = entry->GetWideText("Creator");
  subtype = entry->GetString("Subtype");
  return true;
}

bool CPDF_OCUsageInfo::GetLanguageInfo(CKL_ByteString& language, bool& preferred) const {
  const CPDF_Dictionary* entry = Entry("Language");
  if (!entry) return false;
  language = entry->GetString("Lang");
  preferred = PDF_OCUsageStateIsOn(entry, "Preferred");
  return true;
}

bool CPDF_OCUsageInfo::GetExportState() const {
  return PDF_OCUsageStateIsOn(Entry("Export"), "ExportState");
}

bool CPDF_OCUsageInfo::GetZoomRange(KL_FLOAT& min, KL_FLOAT& max) const {
  const CPDF_Dictionary* entry = Entry("Zoom");
  if (!entry) return false;
  min = entry->GetNumber("min");
  max = entry->GetNumber("max");
  return true;
}

bool CPDF_OCUsageInfo::GetPrintInfo(CKL_ByteString& subtype, bool& print_state) const {
  const CPDF_Dictionary* entry = Entry("Print");
  if (!entry) return false;
  subtype = entry->GetString("Subtype");
  print_state = PDF_OCUsageStateIsOn(entry, "PrintState");
  return true;
}

bool CPDF_OCUsageInfo::GetViewState() const {
  return PDF_OCUsageStateIsOn(Entry("View"), "ViewState");
}

bool CPDF_OCUsageInfo::GetUserInfo(CKL_ByteString& type, std::vector<CKL_WideString>& names) const {
  const CPDF_Dictionary* entry = Entry("User");
  if (!entry) return false;
  type = entry->GetString("Type");
  const CPDF_Object* name = entry->GetValue("Name");
  if (const CPDF_Array* array = name ? name->AsArray() : nullptr) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      const CPDF_Object* element = array->GetValue(i);
      CKL_WideString text = element ? element->GetWideText() : CKL_WideString();
      if (!text.IsEmpty()) names.push_back(text);
    }
  } else if (name) {
    CKL_WideString text = name->GetWideText();
    if (!text.IsEmpty()) names.push_back(text);
  }
  return true;
}

bool CPDF_OCUsageInfo::GetPageElement(CKL_ByteString& subtype) const {
  const CPDF_Dictionary* entry = Entry("PageElement");
  if (!entry) return false;
  subtype = entry->GetString("Subtype");
  return true;
}

bool CPDF_OCGroupHandle::GetName(CKL_WideString& name) const {
  if (!group_ || !group_->HasKey("Name")) return false;
  name = group_->GetWideText("Name");
  return true;
}

void CPDF_OCGroupHandle::SetName(const CKL_WideString& name) {
  if (!group_) return;
  if (name.IsEmpty()) {
    group_->Remove("Name");
    return;
  }
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, static_cast<const char16_t*>(name), name.GetLength());
  group_->PutString("Name", bytes);
}

bool CPDF_OCGroupHandle::HasIntent(const CKL_ByteStringView& intent) const {
  return group_ && PDF_OCHasIntent(group_, intent, "View");
}

CPDF_OCUsageInfo CPDF_OCGroupHandle::Usage() const {
  return CPDF_OCUsageInfo(group_->GetDict("Usage"));
}

bool CPDF_OCGroupHandle::GetCreatorInfo(CKL_WideString& creator, CKL_ByteString& subtype) const {
  return group_ && Usage().GetCreatorInfo(creator, subtype);
}

bool CPDF_OCGroupHandle::GetLanguageInfo(CKL_ByteString& language, bool& preferred) const {
  return group_ && Usage().GetLanguageInfo(language, preferred);
}

bool CPDF_OCGroupHandle::GetZoomRange(KL_FLOAT& min, KL_FLOAT& max) const {
  return group_ && Usage().GetZoomRange(min, max);
}

bool CPDF_OCGroupHandle::GetPrintInfo(CKL_ByteString& subtype, bool& print_state) const {
  return group_ && Usage().GetPrintInfo(subtype, print_state);
}

bool CPDF_OCGroupHandle::GetUserInfo(CKL_ByteString& type,
                                     std::vector<CKL_WideString>& names) const {
  return group_ && Usage().GetUserInfo(type, names);
}

bool CPDF_OCGroupHandle::GetPageElement(CKL_ByteString& subtype) const {
  return group_ && Usage().GetPageElement(subtype);
}
