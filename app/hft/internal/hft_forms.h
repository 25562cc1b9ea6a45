// The objects the handles of the form entries are (categories 55, 57 and
// 59), for the rows of hft_entries.txt that call one member of them through
// hft_calls::OnObject.
#ifndef APP_HFT_INTERNAL_HFT_FORMS_H_
#define APP_HFT_INTERNAL_HFT_FORMS_H_

#include "app/hft/internal/hft_objects.h"
#include "app/hft/reader_plugin_abi.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace hft_formfields {
inline CPDF_Field* Fld(HFT_PDFFormField field) { return hft_objects::Host<CPDF_Field>(field); }
}  // namespace hft_formfields

namespace hft_interform {
inline CPDF_InteractiveForm* FormPtr(HFT_PDFInteractiveForm form) {
  return hft_objects::Host<CPDF_InteractiveForm>(form);
}
}  // namespace hft_interform

namespace hft_formcontrols {
inline CPDF_FormControl* Ctl(HFT_PDFFormControl control) {
  return hft_objects::Host<CPDF_FormControl>(control);
}
}  // namespace hft_formcontrols

#endif  // APP_HFT_INTERNAL_HFT_FORMS_H_
