// What the rows of the form fields' entries (category 57) name: the field a
// handle is, for the calls of hft_calls::OnObject.
#ifndef APP_HFT_INTERNAL_HFT_FORMFIELDS_H_
#define APP_HFT_INTERNAL_HFT_FORMFIELDS_H_

#include "app/hft/internal/hft_objects.h"
#include "app/hft/reader_plugin_abi.h"
#include "pdf/interactive/cpdf_field.h"

namespace hft_formfields {

inline CPDF_Field* Fld(HFT_PDFFormField field) { return hft_objects::Host<CPDF_Field>(field); }

}  // namespace hft_formfields

#endif  // APP_HFT_INTERNAL_HFT_FORMFIELDS_H_
