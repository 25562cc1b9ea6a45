// Categories 52 and 53: annotations and the annotation list of a page. Both
// handles are the core's own objects. An annotation made by 52/0 belongs to
// no list until one takes it over; the entries that need the list's
// document answer 0 or null for it.
#include <new>

#include "app/hft/hft_table_annots.h"
#include "app/hft/internal/hft_pdf.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"

using hft_objects::BytesOut;
using hft_objects::Host;
using hft_objects::ToHandle;
using hft_pdf::Dict;
using hft_pdf::MatrixIn;

namespace hft_annots {

CPDF_Annotation* Annot(HFT_PDFAnnotation annot) { return Host<CPDF_Annotation>(annot); }
HFT_PDFAnnotation AnnotOut(CPDF_Annotation* annot) { return ToHandle<HFT_PDFAnnotation>(annot); }
CPDF_AnnotList* List(HFT_PDFAnnotList list) { return Host<CPDF_AnnotList>(list); }
CPDF_Page* Page(HFT_PDFPage page) { return Host<CPDF_Page>(page); }
CKL_RenderDevice* Device(HFT_RenderDevice device) { return Host<CKL_RenderDevice>(device); }
CPDF_RenderLayerList* Context(HFT_RenderContext context) {
  return Host<CPDF_RenderLayerList>(context);
}
const CPDF_RenderSettings* Settings(HFT_RenderOptions options) {
  return Host<CPDF_RenderSettings>(options);
}

// Only an annotation a list holds has a document to make forms in.
bool InList(const CPDF_Annotation* annot) { return annot && annot->GetList(); }

bool ValidIndex(const CPDF_AnnotList* list, int32_t index) {
  return list && index >= 0 && index < list->Count();
}

}  // namespace hft_annots

namespace han = hft_annots;

// Category 52.
HFT_PDFAnnotation HFT_PDFAnnotation_New(HFT_PDFDictionary dict) {
  return han::AnnotOut(new (std::nothrow) CPDF_Annotation(Dict(dict)));
}
void HFT_PDFAnnotation_Destroy(HFT_PDFAnnotation annot) {
  CPDF_Annotation* object = han::Annot(annot);
  // A list's annotation belongs to the list, which destroys it.
  if (!object || object->GetList()) return;
  object->ClearCachedAP();
  delete object;
}
HFT_PDFDictionary HFT_PDFAnnotation_GetDict(HFT_PDFAnnotation annot) {
  CPDF_Annotation* object = han::Annot(annot);
  return hft_pdf::DictOut(object ? object->GetAnnotDict() : nullptr);
}
void HFT_PDFAnnotation_GetSubtype(HFT_PDFAnnotation annot, HFT_ByteString* subtype) {
  if (!subtype || !*subtype) return;
  CPDF_Annotation* object = han::Annot(annot);
  BytesOut(subtype) = object ? object->GetSubtype() : CKL_ByteString();
}
int32_t HFT_PDFAnnotation_GetFlags(HFT_PDFAnnotation annot) {
  CPDF_Annotation* object = han::Annot(annot);
  return object ? object->GetFlags() : 0;
}
HFT_FloatRect HFT_PDFAnnotation_GetRect(HFT_PDFAnnotation annot) {
  CPDF_Annotation* object = han::Annot(annot);
  return hft_pdf::RectOut(object ? object->GetRect() : CKL_FloatRect());
}
KL_BOOL HFT_PDFAnnotation_DrawAppearance(HFT_PDFAnnotation annot, HFT_PDFPage page,
                                         HFT_RenderDevice device, HFT_Matrix matrix, int32_t mode,
                                         HFT_RenderOptions options) {
  CPDF_Annotation* object = han::Annot(annot);
  if (!object || !han::Device(device)) return 0;
  return object->DrawAppearance(han::Page(page), han::Device(device), MatrixIn(matrix), mode,
                                han::Settings(options));
}
KL_BOOL HFT_PDFAnnotation_DrawInContext(HFT_PDFAnnotation annot, HFT_PDFPage page,
                                        HFT_RenderContext context, HFT_Matrix matrix,
                                        int32_t mode) {
  CPDF_Annotation* object = han::Annot(annot);
  if (!han::InList(object) || !han::Context(context)) return 0;
  return object->DrawInContext(han::Page(page), han::Context(context), MatrixIn(matrix), mode);
}
void HFT_PDFAnnotation_ClearCachedAP(HFT_PDFAnnotation annot) {
  if (CPDF_Annotation* object = han::Annot(annot)) object->ClearCachedAP();
}
void HFT_PDFAnnotation_DrawBorder(HFT_PDFAnnotation annot, HFT_RenderDevice device,
                                  HFT_Matrix matrix, HFT_RenderOptions options) {
  CPDF_Annotation* object = han::Annot(annot);
  if (!object) return;
  const CKL_Matrix m = MatrixIn(matrix);
  object->DrawBorder(han::Device(device), &m, han::Settings(options));
}
int32_t HFT_PDFAnnotation_CountIRTNotes(HFT_PDFAnnotation annot) {
  CPDF_Annotation* object = han::Annot(annot);
  return han::InList(object) ? object->CountIRTNotes() : 0;
}
HFT_PDFAnnotation HFT_PDFAnnotation_GetIRTNote(HFT_PDFAnnotation annot, int32_t index) {
  CPDF_Annotation* object = han::Annot(annot);
  return han::InList(object) && index >= 0 ? han::AnnotOut(object->GetIRTNote(index)) : nullptr;
}
HFT_PDFFormXObject HFT_PDFAnnotation_GetAPForm(HFT_PDFAnnotation annot, HFT_PDFPage page,
                                               int32_t mode) {
  CPDF_Annotation* object = han::Annot(annot);
  if (!han::InList(object)) return nullptr;
  return ToHandle<HFT_PDFFormXObject>(object->GetAPForm(han::Page(page), mode));
}

// Category 53.
HFT_PDFAnnotList HFT_PDFAnnotList_New(HFT_PDFPage page) {
  return ToHandle<HFT_PDFAnnotList>(new (std::nothrow) CPDF_AnnotList(han::Page(page)));
}
void HFT_PDFAnnotList_Destroy(HFT_PDFAnnotList list) { delete han::List(list); }
KL_BOOL HFT_PDFAnnotList_DisplayAnnots(HFT_PDFAnnotList list, HFT_PDFPage page,
                                       HFT_RenderDevice device, HFT_Matrix matrix,
                                       KL_BOOL showWidgets, HFT_RenderOptions options) {
  CPDF_AnnotList* annots = han::List(list);
  if (!annots || !han::Device(device)) return 0;
  const CKL_Matrix m = MatrixIn(matrix);
  annots->DisplayAnnots(han::Page(page), han::Device(device), &m, showWidgets != 0,
                        han::Settings(options));
  return 1;
}
KL_BOOL HFT_PDFAnnotList_DisplayAnnotsInContext(HFT_PDFAnnotList list, HFT_PDFPage page,
                                                HFT_RenderContext context, KL_BOOL printing,
                                                HFT_Matrix matrix, KL_BOOL widgetsToo,
                                                HFT_RenderOptions options) {
  CPDF_AnnotList* annots = han::List(list);
  if (!annots || !han::Context(context)) return 0;
  const CKL_Matrix m = MatrixIn(matrix);
  const KL_INT32 mask = CPDF_AnnotList::kNonWidgets | (widgetsToo ? CPDF_AnnotList::kWidgets : 0);
  annots->DisplayAnnotsPass(han::Page(page), nullptr, han::Context(context), printing != 0, &m,
                            mask, han::Settings(options), nullptr);
  return 1;
}
HFT_PDFAnnotation HFT_PDFAnnotList_GetAt(HFT_PDFAnnotList list, int32_t index) {
  CPDF_AnnotList* annots = han::List(list);
  return han::ValidIndex(annots, index) ? han::AnnotOut(annots->GetAt(index)) : nullptr;
}
int32_t HFT_PDFAnnotList_GetCount(HFT_PDFAnnotList list) {
  CPDF_AnnotList* annots = han::List(list);
  return annots ? annots->Count() : 0;
}
int32_t HFT_PDFAnnotList_GetIndex(HFT_PDFAnnotList list, HFT_PDFAnnotation annot) {
  CPDF_AnnotList* annots = han::List(list);
  return annots ? annots->GetIndex(han::Annot(annot)) : -1;
}
void HFT_PDFAnnotList_RemoveAll(HFT_PDFAnnotList list) {
  if (CPDF_AnnotList* annots = han::List(list)) annots->RemoveAll();
}
void HFT_PDFAnnotList_ReplaceAt(HFT_PDFAnnotList list, int32_t index, HFT_PDFAnnotation annot) {
  CPDF_AnnotList* annots = han::List(list);
  if (han::ValidIndex(annots, index)) annots->Replace(index, han::Annot(annot));
}
void HFT_PDFAnnotList_InsertAt(HFT_PDFAnnotList list, int32_t index, HFT_PDFAnnotation annot) {
  CPDF_AnnotList* annots = han::List(list);
  // Index count appends; beyond it the plug-in keeps its annotation.
  if (!annots || !han::Annot(annot) || index < 0 || index > annots->Count()) return;
  annots->Insert(index, han::Annot(annot));
}
void HFT_PDFAnnotList_RemoveAt(HFT_PDFAnnotList list, int32_t index) {
  CPDF_AnnotList* annots = han::List(list);
  if (han::ValidIndex(annots, index)) annots->Remove(index);
}
KL_BOOL HFT_PDFAnnotList_DetachAt(HFT_PDFAnnotList list, int32_t index) {
  CPDF_AnnotList* annots = han::List(list);
  if (!han::ValidIndex(annots, index)) return 0;
  annots->DiscardAt(index);
  return 1;
}
void HFT_PDFAnnotList_MoveToFirst(HFT_PDFAnnotList list, int32_t index) {
  CPDF_AnnotList* annots = han::List(list);
  if (han::ValidIndex(annots, index)) annots->MoveToFirst(index);
}
void HFT_PDFAnnotList_MoveToLast(HFT_PDFAnnotList list, int32_t index) {
  CPDF_AnnotList* annots = han::List(list);
  if (han::ValidIndex(annots, index)) annots->MoveToLast(index);
}
void HFT_PDFAnnotList_MoveTo(HFT_PDFAnnotList list, HFT_PDFAnnotation annot, int32_t index) {
  CPDF_AnnotList* annots = han::List(list);
  const KL_INT32 from = annots ? annots->GetIndex(han::Annot(annot)) : -1;
  if (from < 0 || index < 0 || index >= annots->Count()) return;
  // The core counts the target before the annotation is taken out; the
  // plug-in names the position it ends at.
  annots->MoveTo(han::Annot(annot), index > from ? index + 1 : index);
}
void HFT_PDFAnnotList_Refresh(HFT_PDFAnnotList) {}
HFT_PDFDocument HFT_PDFAnnotList_GetDocument(HFT_PDFAnnotList list) {
  CPDF_AnnotList* annots = han::List(list);
  return ToHandle<HFT_PDFDocument>(annots ? annots->GetDocument() : nullptr);
}
