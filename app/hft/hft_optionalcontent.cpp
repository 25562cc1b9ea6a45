// Categories 38 to 42: optional content. A context handle is the core's
// visibility context and a properties handle the core's properties with the
// document they were made for; groups and group sets are holders of their
// dictionary or array. Observers of 41 are registered process-wide with the
// core, which tells them in registration order from the thread that
// changes a state.
#include <vector>

#include "app/hft/hft_table_containers.h"
#include "app/hft/hft_table_optionalcontent.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_wrappers.h"
#include "base/ckl_objectarray.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "pdf/interactive/cpdf_ocgrouphandle.h"
#include "pdf/interactive/cpdf_ocproperties.h"

using hft_objects::BytesOut;
using hft_objects::Host;
using hft_objects::ToHandle;
using hft_objects::WideOut;
using hft_pdf::Dict;
using hft_pdf::DictOut;
using hft_wrappers::Held;

namespace hft_optionalcontent {

// The plug-in's callback as a core observer; the group crosses as a holder
// on the stack, valid for the call.
class NotifyObserver final : public IPDF_OCStateObserver {
 public:
  explicit NotifyObserver(HFT_PDFOCNotifyProc callback) : callback_(callback) {}
  ~NotifyObserver() = default;

  void OnOCGStateChanged(CPDF_Document* document, CPDF_Dictionary* group, bool visible) override {
    if (!callback_) return;
    hft_wrappers::Holder holder{group};
    callback_(reinterpret_cast<HFT_PDFDocument>(document), ToHandle<HFT_PDFOCGroup>(&holder),
              visible ? 1 : 0);
  }

 private:
  HFT_PDFOCNotifyProc callback_;
};

struct Properties {
  CPDF_Document* document;
  CPDF_OCProperties properties;
  explicit Properties(CPDF_Document* doc) : document(doc), properties(doc) {}
};

CPDF_OCContext* ContextOf(HFT_PDFOCContext context) { return Host<CPDF_OCContext>(context); }
Properties* PropertiesOf(HFT_PDFOCProperties properties) { return Host<Properties>(properties); }
CPDF_OCGroupHandle GroupOf(HFT_PDFOCGroup group) {
  return CPDF_OCGroupHandle(Held<CPDF_Dictionary>(group));
}
const CPDF_Dictionary* UsageOf(HFT_PDFOCGroup group) {
  const CPDF_Dictionary* dict = Held<CPDF_Dictionary>(group);
  return dict ? dict->GetDict("Usage") : nullptr;
}

// A group set's array; its label (a text string first) shifts the group
// positions by one.
const CPDF_Array* SetArray(HFT_PDFOCGroupSet set) {
  const CPDF_Object* held = Held<CPDF_Object>(set);
  return held ? held->AsArray() : nullptr;
}
KL_INT32 LabelShift(const CPDF_Array* array) {
  const CPDF_Object* first = array && array->GetCount() > 0 ? array->GetValue(0) : nullptr;
  return first && first->IsString() ? 1 : 0;
}

void AppendAll(HFT_PtrArray* out, const std::vector<CPDF_Dictionary*>& found) {
  if (!out || !*out) return;
  for (CPDF_Dictionary* dict : found) HFT_PtrArray_Add(*out, dict);
}

}  // namespace hft_optionalcontent

namespace hoc = hft_optionalcontent;

// Category 38.
HFT_PDFOCContext HFT_PDFOCContext_New(HFT_PDFDocument document, int32_t usage) {
  return ToHandle<HFT_PDFOCContext>(
      hft_objects::New<CPDF_OCContext>(hft_pdf::Doc(document), usage));
}
void HFT_PDFOCContext_Destroy(HFT_PDFOCContext context) {
  hft_objects::Delete(hoc::ContextOf(context));
}
HFT_PDFDocument HFT_PDFOCContext_GetDocument(HFT_PDFOCContext context) {
  return context ? reinterpret_cast<HFT_PDFDocument>(hoc::ContextOf(context)->GetDocument())
                 : nullptr;
}
int32_t HFT_PDFOCContext_GetUsageType(HFT_PDFOCContext context) {
  return context ? hoc::ContextOf(context)->GetUsage() : 0;
}
KL_BOOL HFT_PDFOCContext_CheckOCGVisible(HFT_PDFOCContext context, HFT_PDFDictionary dict) {
  if (!dict) return 1;
  return !context || hoc::ContextOf(context)->CheckOCGVisible(Dict(dict)) ? 1 : 0;
}
void HFT_PDFOCContext_ResetOCContext(HFT_PDFOCContext context) {
  if (context) hoc::ContextOf(context)->ResetOCContext();
}
void HFT_PDFOCContext_SetOCGState(HFT_PDFOCContext context, HFT_PDFDictionary group,
                                  KL_BOOL visible, KL_BOOL notify) {
  if (context) hoc::ContextOf(context)->SetOCGState(Dict(group), visible != 0, notify != 0);
}

// Category 39.
HFT_PDFOCGroup HFT_PDFOCGroup_New(HFT_PDFDictionary dict) {
  return hft_wrappers::Make<HFT_PDFOCGroup>(Dict(dict));
}
void HFT_PDFOCGroup_Destroy(HFT_PDFOCGroup group) { hft_wrappers::Free(group); }
KL_BOOL HFT_PDFOCGroup_GetName(HFT_PDFOCGroup group, HFT_WideString* name) {
  CKL_WideString text;
  if (!hoc::GroupOf(group).GetName(text)) return 0;
  if (name && *name) WideOut(name) = text;
  return 1;
}
void HFT_PDFOCGroup_SetName(HFT_PDFOCGroup group, const char16_t* name) {
  CPDF_Dictionary* dict = Held<CPDF_Dictionary>(group);
  if (dict)
    dict->Put("Name",
              CPDF_String::CreateFromWide(name ? CKL_WideStringView(name) : CKL_WideStringView()));
}
KL_BOOL HFT_PDFOCGroup_HasIntent(HFT_PDFOCGroup group, const char* intent) {
  return hoc::GroupOf(group).HasIntent(hft_pdf::Key(intent)) ? 1 : 0;
}
KL_BOOL HFT_PDFOCGroup_GetCreatorInfo(HFT_PDFOCGroup group, HFT_WideString* creator,
                                      HFT_ByteString* subtype) {
  CKL_WideString who;
  CKL_ByteString kind;
  if (!hoc::GroupOf(group).GetCreatorInfo(who, kind)) return 0;
  if (creator && *creator) WideOut(creator) = who;
  if (subtype && *subtype) BytesOut(subtype) = kind;
  return 1;
}
KL_BOOL HFT_PDFOCGroup_GetLanguageInfo(HFT_PDFOCGroup group, HFT_WideString* language,
                                       KL_BOOL* preferred) {
  CKL_ByteString lang;
  bool is_preferred = false;
  if (!hoc::GroupOf(group).GetLanguageInfo(lang, is_preferred)) return 0;
  if (language && *language) PDF_TextStringToWide(WideOut(language), lang);
  if (preferred) *preferred = is_preferred ? 1 : 0;
  return 1;
}
KL_BOOL HFT_PDFOCGroup_GetExportState(HFT_PDFOCGroup group) {
  return CPDF_OCUsageInfo(hoc::UsageOf(group)).GetExportState() ? 1 : 0;
}
KL_BOOL HFT_PDFOCGroup_GetZoomRange(HFT_PDFOCGroup group, float* min, float* max) {
  KL_FLOAT low = 0, high = 0;
  if (!hoc::GroupOf(group).GetZoomRange(low, high)) return 0;
  if (min) *min = low;
  if (max) *max = high;
  return 1;
}
KL_BOOL HFT_PDFOCGroup_GetPrintInfo(HFT_PDFOCGroup group, HFT_ByteString* subtype,
                                    KL_BOOL* printState) {
  CKL_ByteString kind;
  bool state = false;
  if (!hoc::GroupOf(group).GetPrintInfo(kind, state)) return 0;
  if (subtype && *subtype) BytesOut(subtype) = kind;
  if (printState) *printState = state ? 1 : 0;
  return 1;
}
KL_BOOL HFT_PDFOCGroup_GetViewState(HFT_PDFOCGroup group) {
  return CPDF_OCUsageInfo(hoc::UsageOf(group)).GetViewState() ? 1 : 0;
}
KL_BOOL HFT_PDFOCGroup_GetUserInfo(HFT_PDFOCGroup group, HFT_ByteString* type,
                                   HFT_WideStringArray* names) {
  CKL_ByteString kind;
  std::vector<CKL_WideString> found;
  if (!hoc::GroupOf(group).GetUserInfo(kind, found)) return 0;
  if (type && *type) BytesOut(type) = kind;
  if (names && *names) {
    CKL_WideStringArray& out = *Host<CKL_WideStringArray>(*names);
    for (const CKL_WideString& name : found) out.Add(name);
  }
  return 1;
}
KL_BOOL HFT_PDFOCGroup_GetPageElementType(HFT_PDFOCGroup group, HFT_ByteString* subtype) {
  CKL_ByteString kind;
  if (!hoc::GroupOf(group).GetPageElement(kind)) return 0;
  if (subtype && *subtype) BytesOut(subtype) = kind;
  return 1;
}
HFT_PDFDictionary HFT_PDFOCGroup_GetDict(HFT_PDFOCGroup group) {
  return DictOut(Held<CPDF_Dictionary>(group));
}

// Category 40.
HFT_PDFOCGroupSet HFT_PDFOCGroupSet_New(HFT_PDFObject object) {
  return hft_wrappers::Make<HFT_PDFOCGroupSet>(hft_pdf::Obj(object));
}
void HFT_PDFOCGroupSet_Destroy(HFT_PDFOCGroupSet set) { hft_wrappers::Free(set); }
int32_t HFT_PDFOCGroupSet_CountElements(HFT_PDFOCGroupSet set) {
  const CPDF_Object* held = Held<CPDF_Object>(set);
  if (held && held->IsDictionary()) return 1;
  const CPDF_Array* array = hoc::SetArray(set);
  return array ? array->GetCount() - hoc::LabelShift(array) : 0;
}
KL_BOOL HFT_PDFOCGroupSet_IsSubGroupSet(HFT_PDFOCGroupSet set, int32_t position) {
  const CPDF_Array* array = hoc::SetArray(set);
  return array && array->GetArray(position) ? 1 : 0;
}
void HFT_PDFOCGroupSet_GetGroup(HFT_PDFOCGroupSet set, int32_t index, HFT_PDFOCGroup* group) {
  CPDF_Object* held = Held<CPDF_Object>(set);
  const CPDF_Dictionary* found = nullptr;
  if (const CPDF_Array* array = hoc::SetArray(set)) {
    if (index >= 0) found = array->GetDict(index + hoc::LabelShift(array));
  } else if (held && held->IsDictionary() && index == 0) {
    found = held->AsDictionary();
  }
  hft_wrappers::Put(group, found);
}
void HFT_PDFOCGroupSet_GetSubGroupSet(HFT_PDFOCGroupSet set, int32_t index,
                                      HFT_PDFOCGroupSet* subSet) {
  const CPDF_Array* array = hoc::SetArray(set);
  const CPDF_Array* found =
      array && index >= 0 ? array->GetArray(index + hoc::LabelShift(array)) : nullptr;
  hft_wrappers::Put(subSet, found);
}
int32_t HFT_PDFOCGroupSet_FindGroup(HFT_PDFOCGroupSet set, HFT_PDFDictionary group) {
  const CPDF_Object* held = Held<CPDF_Object>(set);
  const CPDF_Dictionary* wanted = Dict(group);
  if (!held || !wanted) return -1;
  if (held->IsDictionary()) return held == wanted ? 0 : -1;
  const CPDF_Array* array = held->AsArray();
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i) {
    if (array->GetValue(i) == wanted) return i;
  }
  return -1;
}
KL_BOOL HFT_PDFOCGroupSet_GetLabel(HFT_PDFOCGroupSet set, HFT_WideString* label) {
  const CPDF_Array* array = hoc::SetArray(set);
  if (!hoc::LabelShift(array)) return 0;
  if (label && *label) WideOut(label) = array->GetValue(0)->GetWideText();
  return 1;
}

// Category 41.
HFT_PDFOCNotify HFT_PDFOCNotify_New(HFT_PDFOCNotifyProc callback) {
  return ToHandle<HFT_PDFOCNotify>(hft_objects::New<hoc::NotifyObserver>(callback));
}
void HFT_PDFOCNotify_Destroy(HFT_PDFOCNotify notify) {
  hft_objects::Delete(Host<hoc::NotifyObserver>(notify));
}

// Category 42.
HFT_PDFOCProperties HFT_PDFOCProperties_New(HFT_PDFDocument document) {
  return ToHandle<HFT_PDFOCProperties>(hft_objects::New<hoc::Properties>(hft_pdf::Doc(document)));
}
void HFT_PDFOCProperties_Destroy(HFT_PDFOCProperties properties) {
  hft_objects::Delete(hoc::PropertiesOf(properties));
}
HFT_PDFDocument HFT_PDFOCProperties_GetDocument(HFT_PDFOCProperties properties) {
  return properties ? reinterpret_cast<HFT_PDFDocument>(hoc::PropertiesOf(properties)->document)
                    : nullptr;
}
int32_t HFT_PDFOCProperties_GetOCGroups(HFT_PDFOCProperties properties, HFT_PtrArray* groups,
                                        int32_t pageIndex) {
  if (!properties || !groups || !*groups) return 0;
  std::vector<CPDF_Dictionary*> found;
  hoc::PropertiesOf(properties)->properties.GetOCGroups(found, pageIndex);
  hoc::AppendAll(groups, found);
  return HFT_PtrArray_GetSize(*groups);
}
KL_BOOL HFT_PDFOCProperties_IsOCGroup(HFT_PDFOCProperties properties, HFT_PDFDictionary group) {
  if (!properties || !group) return 0;
  return hoc::PropertiesOf(properties)->properties.GetOCGs().FindGroup(Dict(group)) >= 0 ? 1 : 0;
}
int32_t HFT_PDFOCProperties_GetOCGroupPages(HFT_PDFOCProperties properties, HFT_PDFDictionary group,
                                            HFT_PtrArray* pages) {
  if (!properties || !group) return 0;
  std::vector<CPDF_Dictionary*> found;
  const int32_t appended =
      hoc::PropertiesOf(properties)->properties.GetPagesOfOCG(Dict(group), found);
  hoc::AppendAll(pages, found);
  return appended;
}
KL_BOOL HFT_PDFOCProperties_IsOCGInPage(HFT_PDFOCProperties properties, HFT_PDFDictionary page,
                                        HFT_PDFDictionary group) {
  if (!properties || !page || !group) return 0;
  return hoc::PropertiesOf(properties)->properties.IsOCGInPage(Dict(page), Dict(group)) ? 1 : 0;
}
void HFT_PDFOCProperties_GetOrder(HFT_PDFOCProperties properties, HFT_PDFOCGroupSet* order) {
  hft_wrappers::Put(order, properties
                               ? hoc::PropertiesOf(properties)->properties.GetOrder().GetObject()
                               : nullptr);
}
int32_t HFT_PDFOCProperties_CountConfigs(HFT_PDFOCProperties properties) {
  return properties ? hoc::PropertiesOf(properties)->properties.CountConfigs() : 0;
}
HFT_PDFDictionary HFT_PDFOCProperties_GetConfig(HFT_PDFOCProperties properties, int32_t index) {
  if (!properties || index < 0) return nullptr;
  return DictOut(hoc::PropertiesOf(properties)->properties.GetConfig(index));
}
void HFT_PDFOCProperties_AddOCNotify(int32_t, HFT_PDFOCNotify notify) {
  if (notify) PDF_AddOCStateObserver(Host<hoc::NotifyObserver>(notify));
}
void HFT_PDFOCProperties_RemoveOCNotify(int32_t, HFT_PDFOCNotify notify) {
  if (notify) PDF_RemoveOCStateObserver(Host<hoc::NotifyObserver>(notify));
}
