// The host objects handles are, for the rows of hft_entries.txt whose calls
// (hft_calls::OnObject, OnObjectHandle, GetField, SetField) name a lookup:
// the form's fields, controls and the interactive form (categories 55, 57
// and 59), pages, form XObjects and page objects (73, 75), the render
// options (92), and the patterns, with the tiling or shading pattern a
// handle is when it is of that kind, else null (110 and 111).
#ifndef APP_HFT_INTERNAL_HFT_LOOKUPS_H_
#define APP_HFT_INTERNAL_HFT_LOOKUPS_H_

#include "app/hft/internal/hft_objects.h"
#include "app/hft/reader_plugin_abi.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pageobject.h"
#include "pdf/page/render/cpdf_pattern.h"
#include "pdf/page/render/cpdf_rendersettings.h"

namespace hft_lookups {

inline CPDF_Field* Fld(HFT_PDFFormField field) { return hft_objects::Host<CPDF_Field>(field); }
inline CPDF_FormControl* Ctl(HFT_PDFFormControl control) {
  return hft_objects::Host<CPDF_FormControl>(control);
}
inline CPDF_InteractiveForm* FormPtr(HFT_PDFInteractiveForm form) {
  return hft_objects::Host<CPDF_InteractiveForm>(form);
}
inline CPDF_Page* PageOf(HFT_PDFPage page) { return hft_objects::Host<CPDF_Page>(page); }
inline CPDF_FormXObject* FormOf(HFT_PDFFormXObject form) {
  return hft_objects::Host<CPDF_FormXObject>(form);
}
inline CPDF_PageObject* PageObj(HFT_PDFPageObject object) {
  return hft_objects::Host<CPDF_PageObject>(object);
}
inline HFT_PDFPageObject PageObjOut(CPDF_PageObject* object) {
  return hft_objects::ToHandle<HFT_PDFPageObject>(object);
}
inline CPDF_RenderSettings* Options(HFT_RenderOptions options) {
  return hft_objects::Host<CPDF_RenderSettings>(options);
}
inline CPDF_Pattern* PatternOf(HFT_PDFPattern pattern) {
  return hft_objects::Host<CPDF_Pattern>(pattern);
}
inline CPDF_TilingPattern* Tiling(HFT_PDFPattern pattern) {
  CPDF_Pattern* p = PatternOf(pattern);
  return p && p->GetPatternType() == CPDF_Pattern::kTiling ? static_cast<CPDF_TilingPattern*>(p)
                                                           : nullptr;
}
inline CPDF_ShadingPattern* Shading(HFT_PDFPattern pattern) {
  CPDF_Pattern* p = PatternOf(pattern);
  return p && p->GetPatternType() == CPDF_Pattern::kShading ? static_cast<CPDF_ShadingPattern*>(p)
                                                            : nullptr;
}

}  // namespace hft_lookups

#endif  // APP_HFT_INTERNAL_HFT_LOOKUPS_H_
