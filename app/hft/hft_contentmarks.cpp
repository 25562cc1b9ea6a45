// Categories 89 and 90: marked content. An item handle is the core's mark
// item; a content mark handle is the core's counted holder, on the heap from
// 90/0 or a page object's own. Removing from a mark that has nothing to
// remove leaves its data alone, shared or empty.
#include "app/hft/hft_table_contentmarks.h"
#include "app/hft/internal/hft_pdf.h"
#include "pdf/page/cpdf_contentmark.h"

using hft_objects::Host;
using hft_objects::ToHandle;
using hft_pdf::Key;

namespace hft_contentmarks {

CPDF_ContentMarkItem& MarkItemOf(HFT_PDFContentMarkItem item) {
  return *Host<CPDF_ContentMarkItem>(item);
}
CPDF_ContentMark& MarkOf(HFT_PDFContentMark mark) { return *Host<CPDF_ContentMark>(mark); }

}  // namespace hft_contentmarks

namespace hcm = hft_contentmarks;
using hcm::MarkItemOf;
using hcm::MarkOf;

// Category 89.
HFT_PDFContentMarkItem HFT_ContentMarkItem_New(void) {
  return ToHandle<HFT_PDFContentMarkItem>(hft_objects::New<CPDF_ContentMarkItem>());
}
void HFT_ContentMarkItem_Destroy(HFT_PDFContentMarkItem item) {
  hft_objects::Delete(Host<CPDF_ContentMarkItem>(item));
}
const char* HFT_ContentMarkItem_GetName(HFT_PDFContentMarkItem item) {
  return MarkItemOf(item).name_;
}
int32_t HFT_ContentMarkItem_GetParamType(HFT_PDFContentMarkItem item) {
  return MarkItemOf(item).kind_;
}
HFT_PDFDictionary HFT_ContentMarkItem_GetParam(HFT_PDFContentMarkItem item) {
  return hft_pdf::DictOut(MarkItemOf(item).GetDict());
}
void HFT_ContentMarkItem_SetName(HFT_PDFContentMarkItem item, const char* name) {
  MarkItemOf(item).name_ = CKL_ByteString(Key(name));
}
void HFT_ContentMarkItem_SetParam(HFT_PDFContentMarkItem item, int32_t type,
                                  HFT_PDFDictionary param) {
  CPDF_ContentMarkItem& target = MarkItemOf(item);
  CPDF_Dictionary* dict = hft_pdf::Dict(param);
  // An owned dictionary the item drops would be lost.
  if (target.kind_ == CPDF_ContentMarkItem::kDirectDict && target.dict_ && target.dict_ != dict)
    target.dict_->Release();
  target.kind_ = type;
  target.dict_ = dict;
}

// Category 90.
HFT_PDFContentMark HFT_ContentMark_New(void) {
  CPDF_ContentMark* mark = hft_objects::New<CPDF_ContentMark>();
  if (mark && !mark->New()) {
    hft_objects::Delete(mark);
    mark = nullptr;
  }
  return ToHandle<HFT_PDFContentMark>(mark);
}
void HFT_ContentMark_Destroy(HFT_PDFContentMark mark) {
  hft_objects::Delete(Host<CPDF_ContentMark>(mark));
}
int32_t HFT_ContentMark_GetMCID(HFT_PDFContentMark mark) {
  const CPDF_ContentMarkData* data = MarkOf(mark).GetObject();
  return data ? data->GetMCID() : -1;
}
KL_BOOL HFT_ContentMark_HasMark(HFT_PDFContentMark mark, const char* name) {
  const CPDF_ContentMarkData* data = MarkOf(mark).GetObject();
  return data && data->HasMark(Key(name)) ? 1 : 0;
}
KL_BOOL HFT_ContentMark_LookupMark(HFT_PDFContentMark mark, const char* name,
                                   HFT_PDFDictionary* param) {
  const CPDF_ContentMarkData* data = MarkOf(mark).GetObject();
  CPDF_Dictionary* dict = nullptr;
  if (!data || !data->LookupMark(Key(name), dict)) return 0;
  if (param) *param = hft_pdf::DictOut(dict);
  return 1;
}
int32_t HFT_ContentMark_CountItems(HFT_PDFContentMark mark) {
  const CPDF_ContentMarkData* data = MarkOf(mark).GetObject();
  return data ? data->CountItems() : 0;
}
HFT_PDFContentMarkItem HFT_ContentMark_GetItem(HFT_PDFContentMark mark, int32_t index) {
  const CPDF_ContentMarkData* data = MarkOf(mark).GetObject();
  if (!data || index < 0 || index >= data->CountItems()) return nullptr;
  return ToHandle<HFT_PDFContentMarkItem>(const_cast<CPDF_ContentMarkItem*>(&data->GetItem(index)));
}
void HFT_ContentMark_AddItem(HFT_PDFContentMark mark, const char* name, HFT_PDFDictionary param,
                             KL_BOOL copy) {
  if (CPDF_ContentMarkData* data = MarkOf(mark).GetModify())
    data->AddMark(CKL_ByteString(Key(name)), hft_pdf::Dict(param), copy != 0);
}
void HFT_ContentMark_DeleteItem(HFT_PDFContentMark mark, const char* name) {
  if (!HFT_ContentMark_HasMark(mark, name)) return;
  if (CPDF_ContentMarkData* data = MarkOf(mark).GetModify()) data->DeleteMark(Key(name));
}
void HFT_ContentMark_DeleteLastItem(HFT_PDFContentMark mark) {
  if (HFT_ContentMark_CountItems(mark) == 0) return;
  if (CPDF_ContentMarkData* data = MarkOf(mark).GetModify()) data->DeleteLastMark();
}
KL_BOOL HFT_ContentMark_IsNull(HFT_PDFContentMark mark) { return MarkOf(mark).IsNull() ? 1 : 0; }
