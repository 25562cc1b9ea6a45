// Category 59: form controls. A control handle is the form's own
// CPDF_FormControl; action, additional-action and icon-fit results are
// written into the plug-in's holders, and default-appearance texts into its
// byte-string handles. The entries that only call a member of the control
// are rows of hft_entries.txt calling hft_calls::OnObject.
#include "app/hft/internal/hft_formcontrols.h"
#include "app/hft/hft_table_formcontrols.h"
#include "app/hft/internal/hft_lookups.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_wrappers.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_iconfit.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"

using hft_objects::BytesOut;
using hft_objects::Host;
using hft_objects::ToHandle;
using hft_objects::WideOut;
using hft_wrappers::Held;

namespace hft_formcontrols {

using hft_lookups::Ctl;

using hft_pdf::ByteText;
using hft_pdf::WideText;

uint32_t Color(HFT_PDFFormControl control, int32_t* type, const char* key) {
  int color_type = 0;
  CPDF_FormControl* c = Ctl(control);
  const KL_DWORD argb = c ? c->GetColor(color_type, key) : 0;
  if (type) *type = color_type;
  return argb;
}
float Component(HFT_PDFFormControl control, int32_t index, const char* key) {
  CPDF_FormControl* c = Ctl(control);
  return c ? c->GetOriginalColorComponent(index, key) : 0.0f;
}
void OriginalColor(HFT_PDFFormControl control, int32_t* type, float* components, const char* key) {
  int color_type = 0;
  KL_FLOAT values[4] = {0, 0, 0, 0};
  if (CPDF_FormControl* c = Ctl(control)) c->GetOriginalColor(color_type, values, key);
  if (type) *type = color_type;
  if (components) {
    for (int i = 0; i < 4; ++i) components[i] = values[i];
  }
}
void SetColor(HFT_PDFFormControl control, int32_t type, uint32_t argb, const char* key) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetColor(type, argb, key);
}

void Caption(HFT_PDFFormControl control, HFT_WideString* out, const char* key) {
  if (!out || !*out) return;
  CPDF_FormControl* c = Ctl(control);
  WideOut(out) = c ? c->GetCaption(key) : CKL_WideString();
}
void CaptionBytes(HFT_PDFFormControl control, const char* bytes, const char* key) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetCaption(ByteText(bytes), key);
}
void CaptionText(HFT_PDFFormControl control, const char16_t* text, const char* key) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetCaption(WideText(text), key);
}

HFT_PDFStream Icon(HFT_PDFFormControl control, const char* key) {
  CPDF_FormControl* c = Ctl(control);
  return hft_pdf::StrmOut(c ? c->GetIcon(key) : nullptr);
}
void SetIcon(HFT_PDFFormControl control, HFT_PDFStream icon, const char* key) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetIcon(hft_pdf::Strm(icon), key);
}

// The on state of a check box or radio button: the appearance's name, a
// radio button of an option list its own index, and "Yes" otherwise.
CKL_ByteString OnState(const CPDF_FormControl& control) {
  CKL_ByteString name = control.GetOnStateName();
  const CPDF_Field* field = control.GetField();
  if (name.IsEmpty() && field && field->GetType() == CPDF_Field::kRadioButton) {
    const CPDF_Dictionary* dict = field->GetFieldDict();
    if (dict && dict->GetArray("Opt")) {
      const KL_INT32 index = field->GetControlIndex(&control);
      if (index >= 0) name = CKL_ByteString(std::to_string(index).c_str());
    }
  }
  return name.IsEmpty() ? CKL_ByteString("Yes") : name;
}

}  // namespace hft_formcontrols

namespace hfc = hft_formcontrols;
using hfc::Ctl;

int32_t HFT_PDFFormControl_GetType(HFT_PDFFormControl control) {
  CPDF_FormControl* c = Ctl(control);
  return c && c->GetField() ? c->GetField()->GetType() : 0;
}
void HFT_PDFFormControl_GetRect(HFT_PDFFormControl control, float* rect) {
  CPDF_FormControl* c = Ctl(control);
  if (!c || !rect) return;
  // The core's order: left, right, bottom, top.
  const CKL_FloatRect r = c->GetRect();
  rect[0] = r.left;
  rect[1] = r.right;
  rect[2] = r.bottom;
  rect[3] = r.top;
}
void HFT_PDFFormControl_DrawControl(HFT_PDFFormControl control, HFT_RenderDevice device,
                                    HFT_Matrix matrix, HFT_PDFPage page, int32_t mode) {
  CPDF_FormControl* c = Ctl(control);
  if (!c || !device) return;
  const CKL_Matrix m = hft_pdf::MatrixIn(matrix);
  c->DrawControl(Host<CKL_RenderDevice>(device), &m, Host<CPDF_Page>(page), mode);
}
void HFT_PDFFormControl_GetOnStateName(HFT_PDFFormControl control, HFT_ByteString* name) {
  if (!name || !*name) return;
  CPDF_FormControl* c = Ctl(control);
  BytesOut(name) = c ? hfc::OnState(*c) : CKL_ByteString();
}
void HFT_PDFFormControl_GetExportValue(HFT_PDFFormControl control, HFT_WideString* value) {
  if (!value || !*value) return;
  CPDF_FormControl* c = Ctl(control);
  WideOut(value) = c ? c->GetExportValue() : CKL_WideString();
}
void HFT_PDFFormControl_SetExportValue(HFT_PDFFormControl control, const char16_t* value,
                                       KL_BOOL notify) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetExportValue(hfc::WideText(value), notify != 0);
}
void HFT_PDFFormControl_SetHighlightingMode(HFT_PDFFormControl control, int32_t mode) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetHighlightingMode(mode);
}
KL_BOOL HFT_PDFFormControl_HasMKEntry(HFT_PDFFormControl control, const char* key) {
  CPDF_FormControl* c = Ctl(control);
  return c && c->HasMKEntry(hfc::ByteText(key)) ? 1 : 0;
}
void HFT_PDFFormControl_RemoveMKEntry(HFT_PDFFormControl control, const char* key) {
  if (CPDF_FormControl* c = Ctl(control)) c->RemoveMKEntry(hfc::ByteText(key));
}
void HFT_PDFFormControl_SetRotation(HFT_PDFFormControl control, int32_t degrees) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetRotation(degrees);
}
void HFT_PDFFormControl_GetIconFit(HFT_PDFFormControl control, HFT_PDFIconFit* fit) {
  CPDF_FormControl* c = Ctl(control);
  hft_wrappers::Put(fit, c ? c->GetIconFit().GetDict() : nullptr);
}
void HFT_PDFFormControl_SetIconFit(HFT_PDFFormControl control, HFT_PDFIconFit fit) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetIconFit(CPDF_IconFit(Held<CPDF_Dictionary>(fit)));
}
void HFT_PDFFormControl_SetTextPosition(HFT_PDFFormControl control, int32_t position) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetTextPosition(position);
}
void HFT_PDFFormControl_GetAction(HFT_PDFFormControl control, HFT_PDFAction* action) {
  CPDF_FormControl* c = Ctl(control);
  hft_wrappers::Put(action, c ? c->GetAction() : nullptr);
}
void HFT_PDFFormControl_SetAction(HFT_PDFFormControl control, HFT_PDFAction action) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetAction(Held<CPDF_Dictionary>(action));
}
void HFT_PDFFormControl_GetAdditionalAction(HFT_PDFFormControl control,
                                            HFT_PDFAdditionalAction* actions) {
  CPDF_FormControl* c = Ctl(control);
  hft_wrappers::Put(actions, c ? c->GetAdditionalAction() : nullptr);
}
void HFT_PDFFormControl_SetAdditionalAction(HFT_PDFFormControl control,
                                            HFT_PDFAdditionalAction actions) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetAdditionalAction(Held<CPDF_Dictionary>(actions));
}
void HFT_PDFFormControl_GetDefaultAppearance(HFT_PDFFormControl control, HFT_ByteString* da) {
  if (!da || !*da) return;
  CPDF_FormControl* c = Ctl(control);
  BytesOut(da) = c ? c->GetDefaultAppearance().GetString() : CKL_ByteString();
}
void HFT_PDFFormControl_SetDefaultAppearance(HFT_PDFFormControl control,
                                             HFT_PDFDefaultAppearance da) {
  CPDF_FormControl* c = Ctl(control);
  const CKL_ByteString* text = Host<CKL_ByteString>(da);
  if (c) c->SetDefaultAppearance(text ? *text : CKL_ByteString());
}
void HFT_PDFFormControl_SetDefaultControlFont(HFT_PDFFormControl control, HFT_PDFFont font) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetDefaultControlFont(Host<CPDF_Font>(font));
}
void HFT_PDFFormControl_SetControlAlignment(HFT_PDFFormControl control, int32_t alignment) {
  if (CPDF_FormControl* c = Ctl(control)) c->SetControlAlignment(alignment);
}
