// The widget object's facade over the core field and control: identity,
// values, options, selection, check state, field flags, the control's MK
// entries and default appearance, and the field's trigger actions.
#include "forms/creader_widget.h"

#include <algorithm>
#include <set>

#include "app/objects/document/creader_page.h"
#include "forms/creader_fieldaccessible.h"
#include "forms/creader_interform.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_iconfit.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/page/cpdf_font.h"
#include "xfa/model/cxfa_widgetdata.h"

namespace creader_widget_detail {

// A "Parent" chain longer than this is taken for a cycle.
constexpr int kMaxParentDepth = 32;

// The core's colours are 0xAARRGGBB; the widget's interface speaks
// 0x00BBGGRR.
uint32_t ArgbToBgr(uint32_t argb) {
  return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

uint32_t BgrToArgb(uint32_t bgr) {
  return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

bool IsFieldTrigger(int32_t trigger) {
  return trigger >= CPDF_AAction::kKeyStroke && trigger <= CPDF_AAction::kCalculate;
}

}  // namespace creader_widget_detail

using namespace creader_widget_detail;

CPDF_Dictionary* Reader_FindFieldDictionary(CPDF_Dictionary* dict, const char* key) {
  std::set<const CPDF_Dictionary*> seen;
  for (int depth = 0; dict && depth <= kMaxParentDepth; ++depth) {
    if (!seen.insert(dict).second) return nullptr;
    if (dict->HasKey(key)) return dict;
    dict = dict->GetDict("Parent");
  }
  return nullptr;
}

CPDF_FormControl* Reader_FindFormControl(CPDF_InteractiveForm* form, CPDF_Dictionary* widget) {
  if (!form || !widget) return nullptr;
  if (CPDF_FormControl* control = form->GetControlByDict(widget)) return control;
  CPDF_Dictionary* field = Reader_FindFieldDictionary(widget, "FT");
  if (!field) return nullptr;
  form->LoadField(field);
  return form->GetControlByDict(widget);
}

CReader_Widget::CReader_Widget(CPDF_Annotation* core_annot, CReader_Page* owner,
                               CReader_InterForm* form, IReader_FormsService* forms_service)
    : CReader_BaseAnnot(core_annot, owner),
      forms_service_(forms_service),
      form_(form),
      document_(owner ? owner->GetDocument() : nullptr) {}

CReader_Widget::~CReader_Widget() {
  HideTooltip();
  // Clients may still hold the objects: they learn first that the widget
  // is gone.
  for (auto& [page_view, object] : accessible_objects_) {
    auto* field = static_cast<forms::CReader_FieldAccessible*>(static_cast<IAccessible*>(object));
    field->Disconnect();
    field->Release();
  }
  accessible_objects_.clear();
}

CPDF_FormControl* CReader_Widget::GetFormControl() const {
  CPDF_InteractiveForm* core = form_ ? form_->GetCoreForm() : nullptr;
  return Reader_FindFormControl(core, GetAnnotDict());
}

CPDF_Field* CReader_Widget::GetFormField() const {
  CPDF_FormControl* control = GetFormControl();
  return control ? control->GetField() : nullptr;
}

int32_t CReader_Widget::GetFieldType() const {
  CPDF_Field* field = GetFormField();
  return field ? field->GetFieldType() : kWidgetTypeUnknown;
}

CKL_ByteString CReader_Widget::GetTypeName() const {
  switch (GetFieldType()) {
    case kWidgetTypePushButton:
      return "PushButton";
    case kWidgetTypeCheckBox:
      return "CheckBox";
    case kWidgetTypeRadioButton:
      return "RadioButton";
    case kWidgetTypeComboBox:
      return "ComboBox";
    case kWidgetTypeListBox:
      return "ListBox";
    case kWidgetTypeTextField:
      return "TextField";
    case kWidgetTypeSignature:
      return "Signature";
    default:
      return CKL_ByteString();
  }
}

int32_t CReader_Widget::GetFieldFlags() const {
  CPDF_Field* field = GetFormField();
  return field ? field->GetFieldFlags() : 0;
}

CKL_WideString CReader_Widget::GetFullName() const {
  CPDF_Field* field = GetFormField();
  return field ? field->GetFullName() : CKL_WideString();
}

CKL_WideString CReader_Widget::GetAlternateName() const {
  CPDF_Field* field = GetFormField();
  return field ? field->GetAlternateName() : CKL_WideString();
}

void CReader_Widget::SetAlternateName(const CKL_WideString& text) {
  if (CPDF_Field* field = GetFormField()) field->SetAlternateName(text);
}

void CReader_Widget::SetFieldName(const CKL_WideString& full_name) {
  CPDF_InteractiveForm* core = form_ ? form_->GetCoreForm() : nullptr;
  if (!core) return;
  // A signature's name is taken: renaming onto it would merge this widget
  // into the signed field.
  const int32_t count = core->CountFields();
  for (int32_t i = 0; i < count; ++i) {
    CPDF_Field* field = core->GetField(i);
    if (field && field->GetFieldType() == kWidgetTypeSignature && field->GetFullName() == full_name)
      return;
  }
  CPDF_FormControl* control = GetFormControl();
  if (control) form_->RenameControlField(control, full_name);
}

bool CReader_Widget::IsSameRadioGroup(CReader_Annot* other) const {
  if (!other || GetFieldType() != kWidgetTypeRadioButton) return false;
  if (other->GetSubtype() != "Widget") return false;
  // Another handler's object over a widget dictionary is no widget object.
  auto* widget = dynamic_cast<CReader_Widget*>(other);
  return widget && widget->GetFieldType() == kWidgetTypeRadioButton &&
         widget->GetFormField() == GetFormField();
}

// Values.

CKL_WideString CReader_Widget::GetValue(bool display) const {
  if (CXFA_WidgetData* data = GetXFAWidgetData()) {
    CKL_WideString text;
    data->GetFormattedValue(text, display ? kXFAValueDisplay : kXFAValueEdit);
    return text;
  }
  CPDF_Field* field = GetFormField();
  return field ? field->GetValue() : CKL_WideString();
}

void CReader_Widget::SetValue(const CKL_WideString& text, bool notify) {
  CPDF_Field* field = GetFormField();
  if (!field) return;
  field->SetValue(text, notify);
  if (IsRichText()) field->SetRichTextValue(text);
  if (!notify) SyncToXFA(true);
}

CKL_WideString CReader_Widget::GetDefaultValue() const {
  CPDF_Field* field = GetFormField();
  return field ? field->GetDefaultValue() : CKL_WideString();
}

void CReader_Widget::SetDefaultValue(const CKL_WideString& text) {
  if (CPDF_Field* field = GetFormField()) field->SetDefaultValue(text);
}

int32_t CReader_Widget::GetMaxLen() const {
  CPDF_Field* field = GetFormField();
  return field ? field->GetMaxLen() : 0;
}

void CReader_Widget::SetMaxLen(int32_t max_len) {
  if (CPDF_Field* field = GetFormField()) field->SetMaxLen(max_len);
}

// Options and selection.

int32_t CReader_Widget::CountOptions() const {
  CPDF_Field* field = GetFormField();
  return field ? field->CountOptions() : 0;
}

CKL_WideString CReader_Widget::GetOptionLabel(int32_t index) const {
  CPDF_Field* field = GetFormField();
  return field ? field->GetOptionLabel(index) : CKL_WideString();
}

CKL_WideString CReader_Widget::GetOptionValue(int32_t index) const {
  CPDF_Field* field = GetFormField();
  return field ? field->GetOptionValue(index) : CKL_WideString();
}

int32_t CReader_Widget::InsertOption(const CKL_WideString& label, int32_t index, bool notify) {
  CPDF_Field* field = GetFormField();
  return field ? field->InsertOption(label, index, notify) : -1;
}

bool CReader_Widget::SetOptionLabel(int32_t index, const CKL_WideString& text, bool notify) {
  CPDF_Field* field = GetFormField();
  return field && field->SetOptionLabel(index, text, notify);
}

bool CReader_Widget::DeleteOption(int32_t index, bool notify) {
  CPDF_Field* field = GetFormField();
  if (!field) return false;
  if (field->DeleteOption(index, notify)) return true;
  // A listener that refuses the change does not keep the option.
  return notify && field->DeleteOption(index, false);
}

bool CReader_Widget::ClearOptions(bool notify) {
  CPDF_Field* field = GetFormField();
  return field && field->ClearOptions(notify);
}

int32_t CReader_Widget::CountSelectedItems() const {
  if (CXFA_WidgetData* data = GetXFAWidgetData()) return data->CountSelectedItems();
  CPDF_Field* field = GetFormField();
  return field ? field->CountSelectedItems() : 0;
}

int32_t CReader_Widget::GetSelectedIndex(int32_t n) const {
  CXFA_WidgetData* data = GetXFAWidgetData();
  if (data && n < data->CountSelectedItems()) return data->GetSelectedItem(n);
  CPDF_Field* field = GetFormField();
  return field ? field->GetSelectedIndex(n) : -1;
}

bool CReader_Widget::IsOptionSelected(int32_t index) const {
  if (CXFA_WidgetData* data = GetXFAWidgetData()) {
    if (index < 0 || index >= data->CountChoiceListItems()) return false;
    return data->GetItemState(index);
  }
  CPDF_Field* field = GetFormField();
  return field && field->IsItemSelected(index);
}

std::vector<bool> CReader_Widget::GetOptionSelections() const {
  std::vector<bool> selections;
  CPDF_Field* field = GetXFAWidgetData() ? nullptr : GetFormField();
  if (field) selections = field->GetItemSelections();
  const int32_t count = CountOptions();
  if (selections.size() == static_cast<size_t>(std::max(count, 0))) return selections;
  selections.assign(static_cast<size_t>(std::max(count, 0)), false);
  for (int32_t i = 0; i < count; ++i) selections[static_cast<size_t>(i)] = IsOptionSelected(i);
  return selections;
}

bool CReader_Widget::IsOptionDefaultSelected(int32_t index) const {
  CPDF_Field* field = GetFormField();
  return field && field->IsItemDefaultSelected(index);
}

void CReader_Widget::SetOptionSelection(int32_t index, bool selected, bool notify) {
  CPDF_Field* field = GetFormField();
  if (!field) return;
  field->SetItemSelection(index, selected, notify);
  if (!notify) SyncToXFA(true);
}

void CReader_Widget::SetOptionSelectionsInTurn(const std::vector<int32_t>& ascending) {
  CPDF_Field* field = GetFormField();
  if (!field) return;
  if (!GetXFAWidgetData()) {
    const std::vector<KL_INT32> indices(ascending.begin(), ascending.end());
    if (field->SelectItemsInTurn(indices)) return;
  }
  for (const int32_t index : ascending) SetOptionSelection(index, true, false);
}

void CReader_Widget::SetOptionDefaultSelection(int32_t index, bool selected) {
  if (CPDF_Field* field = GetFormField()) field->SetItemDefaultSelection(index, selected);
}

void CReader_Widget::ClearSelection(bool notify) {
  CPDF_Field* field = GetFormField();
  if (!field) return;
  field->ClearSelection(notify);
  if (!notify) SyncToXFA(true);
}

int32_t CReader_Widget::GetTopVisibleIndex() const {
  CPDF_Field* field = GetFormField();
  return field ? field->GetTopVisibleIndex() : 0;
}

void CReader_Widget::SetTopVisibleIndex(int32_t index) {
  if (CPDF_Field* field = GetFormField()) field->SetTopVisibleIndex(index);
}

// Check boxes and radio buttons.

bool CReader_Widget::IsChecked() const {
  if (CXFA_WidgetData* data = GetXFAWidgetData()) return data->GetCheckState() == 0;
  CPDF_FormControl* control = GetFormControl();
  return control && control->IsChecked();
}

bool CReader_Widget::IsDefaultChecked() const {
  CPDF_FormControl* control = GetFormControl();
  return control && control->IsDefaultChecked();
}

CKL_WideString CReader_Widget::GetExportValue() const {
  CPDF_FormControl* control = GetFormControl();
  return control ? control->GetExportValue() : CKL_WideString();
}

void CReader_Widget::SetExportValue(const CKL_WideString& value) {
  CPDF_FormControl* control = GetFormControl();
  CPDF_Field* field = control ? control->GetField() : nullptr;
  if (!field) return;
  field->UpdateCheckExportValues(field->GetControlIndex(control), &value, false);
}

void CReader_Widget::SetCheck(bool on, bool notify) {
  CPDF_FormControl* control = GetFormControl();
  CPDF_Field* field = control ? control->GetField() : nullptr;
  if (!field) return;
  field->CheckControl(field->GetControlIndex(control), on, notify);
  if (!IsAppearanceValid(kAppearanceNormal)) ResetAppearanceFromValue();
  if (!notify) SyncToXFA(true);
}

void CReader_Widget::SetDefaultCheck(bool on) {
  CPDF_FormControl* control = GetFormControl();
  CPDF_Field* field = control ? control->GetField() : nullptr;
  if (field) field->DefaultCheckControl(field->GetControlIndex(control), on);
}

// Field flags.

bool CReader_Widget::GetFlag(uint32_t bit) const {
  return (static_cast<uint32_t>(GetFieldFlags()) & bit) != 0;
}

void CReader_Widget::SetFlag(uint32_t bit, bool on) {
  CPDF_Field* field = GetFormField();
  if (!field) return;
  uint32_t flags = static_cast<uint32_t>(field->GetFieldFlags());
  flags = on ? flags | bit : flags & ~bit;
  field->SetFieldFlags(static_cast<int32_t>(flags));
}

bool CReader_Widget::IsReadOnly() const { return GetFlag(0x1); }
void CReader_Widget::SetReadOnly(bool on) { SetFlag(0x1, on); }
bool CReader_Widget::IsRequired() const { return GetFlag(0x2); }
void CReader_Widget::SetRequired(bool on) { SetFlag(0x2, on); }
bool CReader_Widget::IsMultiLine() const { return GetFlag(0x1000); }
void CReader_Widget::SetMultiLine(bool on) { SetFlag(0x1000, on); }
bool CReader_Widget::IsPassword() const { return GetFlag(0x2000); }
void CReader_Widget::SetPassword(bool on) { SetFlag(0x2000, on); }
bool CReader_Widget::IsEditable() const { return GetFlag(0x40000); }
void CReader_Widget::SetEditable(bool on) { SetFlag(0x40000, on); }
bool CReader_Widget::IsSorted() const { return GetFlag(0x80000); }
void CReader_Widget::SetSorted(bool on) { SetFlag(0x80000, on); }
bool CReader_Widget::IsFileSelect() const { return GetFlag(0x100000); }
void CReader_Widget::SetFileSelect(bool on) { SetFlag(0x100000, on); }
bool CReader_Widget::IsMultiSelect() const { return GetFlag(0x200000); }
void CReader_Widget::SetMultiSelect(bool on) { SetFlag(0x200000, on); }
bool CReader_Widget::IsDoNotSpellCheck() const { return GetFlag(0x400000); }
void CReader_Widget::SetDoNotSpellCheck(bool on) { SetFlag(0x400000, on); }
bool CReader_Widget::IsDoNotScroll() const { return GetFlag(0x800000); }
void CReader_Widget::SetDoNotScroll(bool on) { SetFlag(0x800000, on); }
bool CReader_Widget::IsComb() const { return GetFlag(0x1000000); }
void CReader_Widget::SetComb(bool on) { SetFlag(0x1000000, on); }
bool CReader_Widget::IsRichText() const { return GetFlag(0x2000000); }
void CReader_Widget::SetRichText(bool on) { SetFlag(0x2000000, on); }
bool CReader_Widget::IsRadiosInUnison() const { return GetFlag(0x2000000); }

void CReader_Widget::SetRadiosInUnison(bool on) {
  SetFlag(0x2000000, on);
  if (CPDF_Field* field = GetFormField()) field->RefreshCheckExportValues(false);
}

bool CReader_Widget::IsCommitOnSelChange() const { return GetFlag(0x4000000); }
void CReader_Widget::SetCommitOnSelChange(bool on) { SetFlag(0x4000000, on); }

// Control entries.

bool CReader_Widget::GetBackgroundColor(uint32_t& color) const {
  color = 0;
  CPDF_FormControl* control = GetFormControl();
  if (!control) return false;
  int type = 0;
  const uint32_t argb = control->GetColor(type, "BG");
  if (type == 0) return false;
  color = ArgbToBgr(argb);
  return true;
}

bool CReader_Widget::GetBorderColor(uint32_t& color) const {
  color = 0;
  CPDF_FormControl* control = GetFormControl();
  if (!control) return false;
  int type = 0;
  const uint32_t argb = control->GetColor(type, "BC");
  if (type == 0) return false;
  color = ArgbToBgr(argb);
  return true;
}

void CReader_Widget::SetBackgroundColor(uint32_t color) {
  if (CPDF_FormControl* control = GetFormControl())
    control->SetColor(CPDF_DefaultAppearance::kColorRGB, BgrToArgb(color), "BG");
}

void CReader_Widget::SetBorderColor(uint32_t color) {
  if (CPDF_FormControl* control = GetFormControl())
    control->SetColor(CPDF_DefaultAppearance::kColorRGB, BgrToArgb(color), "BC");
}

void CReader_Widget::RemoveBackgroundColor() {
  if (CPDF_FormControl* control = GetFormControl()) control->RemoveMKEntry("BG");
}

void CReader_Widget::RemoveBorderColor() {
  if (CPDF_FormControl* control = GetFormControl()) control->RemoveMKEntry("BC");
}

bool CReader_Widget::HasBackgroundColor() const {
  CPDF_FormControl* control = GetFormControl();
  return control && control->HasMKEntry("BG");
}

bool CReader_Widget::HasBorderColor() const {
  CPDF_FormControl* control = GetFormControl();
  return control && control->HasMKEntry("BC");
}

CKL_WideString CReader_Widget::GetNormalCaption() const {
  CPDF_FormControl* control = GetFormControl();
  return control ? control->GetCaption("CA") : CKL_WideString();
}

void CReader_Widget::SetNormalCaption(const CKL_WideString& text) {
  if (CPDF_FormControl* control = GetFormControl()) control->SetCaption(text, "CA");
}

CKL_WideString CReader_Widget::GetRolloverCaption() const {
  CPDF_FormControl* control = GetFormControl();
  return control ? control->GetCaption("RC") : CKL_WideString();
}

void CReader_Widget::SetRolloverCaption(const CKL_WideString& text) {
  if (CPDF_FormControl* control = GetFormControl()) control->SetCaption(text, "RC");
}

CKL_WideString CReader_Widget::GetDownCaption() const {
  CPDF_FormControl* control = GetFormControl();
  return control ? control->GetCaption("AC") : CKL_WideString();
}

void CReader_Widget::SetDownCaption(const CKL_WideString& text) {
  if (CPDF_FormControl* control = GetFormControl()) control->SetCaption(text, "AC");
}

CPDF_Stream* CReader_Widget::GetNormalIcon() const {
  CPDF_FormControl* control = GetFormControl();
  return control ? control->GetIcon("I") : nullptr;
}

void CReader_Widget::SetNormalIcon(CPDF_Stream* icon) {
  if (CPDF_FormControl* control = GetFormControl()) control->SetIcon(icon, "I");
}

CPDF_Stream* CReader_Widget::GetRolloverIcon() const {
  CPDF_FormControl* control = GetFormControl();
  return control ? control->GetIcon("RI") : nullptr;
}

void CReader_Widget::SetRolloverIcon(CPDF_Stream* icon) {
  if (CPDF_FormControl* control = GetFormControl()) control->SetIcon(icon, "RI");
}

CPDF_Stream* CReader_Widget::GetDownIcon() const {
  CPDF_FormControl* control = GetFormControl();
  return control ? control->GetIcon("IX") : nullptr;
}

void CReader_Widget::SetDownIcon(CPDF_Stream* icon) {
  if (CPDF_FormControl* control = GetFormControl()) control->SetIcon(icon, "IX");
}

void CReader_Widget::GetIconFit(bool& proportional, bool& fit_bounds, int32_t& scale_method,
                                float& x, float& y) const {
  proportional = true;
  fit_bounds = false;
  scale_method = CPDF_IconFit::kAlways;
  x = 0.5f;
  y = 0.5f;
  CPDF_FormControl* control = GetFormControl();
  if (!control) return;
  const CPDF_IconFit fit = control->GetIconFit();
  proportional = fit.IsProportionalScale();
  fit_bounds = fit.GetFittingBounds();
  scale_method = fit.GetScaleMethod();
  fit.GetIconPosition(x, y);
}

void CReader_Widget::SetIconFit(bool proportional, bool fit_bounds, int32_t scale_method, float x,
                                float y) {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return;
  CPDF_IconFit fit;
  fit.SetProportionalScale(proportional);
  fit.SetFittingBounds(fit_bounds);
  fit.SetScaleMethod(scale_method);
  fit.SetIconPosition(x, y);
  control->SetIconFit(fit);
}

int32_t CReader_Widget::GetTextPosition() const {
  CPDF_FormControl* control = GetFormControl();
  return control ? control->GetTextPosition() : 0;
}

void CReader_Widget::SetTextPosition(int32_t position) {
  if (CPDF_FormControl* control = GetFormControl()) control->SetTextPosition(position);
}

int32_t CReader_Widget::GetRotate() const {
  CPDF_FormControl* control = GetFormControl();
  return control ? control->GetRotation() % 360 : 0;
}

void CReader_Widget::SetRotate(int32_t degrees) {
  if (CPDF_FormControl* control = GetFormControl()) control->SetRotation(degrees);
}

int32_t CReader_Widget::GetHighlightMode() const {
  CPDF_FormControl* control = GetFormControl();
  return control ? control->GetHighlightingMode() : 1;
}

void CReader_Widget::SetHighlightMode(int32_t mode) {
  if (CPDF_FormControl* control = GetFormControl()) control->SetHighlightingMode(mode);
}

int32_t CReader_Widget::GetAlignment() const {
  CPDF_FormControl* control = GetFormControl();
  return control ? control->GetControlAlignment() : 0;
}

void CReader_Widget::SetAlignment(int32_t alignment) {
  if (CPDF_FormControl* control = GetFormControl()) control->SetControlAlignment(alignment);
}

// Default appearance.

bool CReader_Widget::GetTextColor(uint32_t& color) const {
  color = 0;
  CPDF_FormControl* control = GetFormControl();
  if (!control) return false;
  const CPDF_DefaultAppearance da = control->GetDefaultAppearance();
  if (!da.HasColor()) return false;
  KL_DWORD argb = 0;
  int type = 0;
  da.GetColor(argb, type);
  color = ArgbToBgr(argb);
  return true;
}

void CReader_Widget::SetTextColor(uint32_t color) {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return;
  CPDF_DefaultAppearance da = control->GetDefaultAppearance();
  da.SetColor(BgrToArgb(color), CPDF_DefaultAppearance::kColorRGB);
  control->SetDefaultAppearance(da.GetString());
}

CKL_ByteString CReader_Widget::GetFontResourceName() const {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return CKL_ByteString();
  CKL_ByteString name;
  KL_FLOAT size = 0;
  control->GetDefaultAppearance().GetFont(name, size);
  return name;
}

CKL_ByteString CReader_Widget::GetFontName() const {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return CKL_ByteString();
  if (CPDF_Font* font = control->GetDefaultControlFont()) return font->GetBaseFont();
  return GetFontResourceName();
}

float CReader_Widget::GetFontSize() const {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return 0;
  CKL_ByteString name;
  KL_FLOAT size = 0;
  control->GetDefaultAppearance().GetFont(name, size);
  return size;
}

void CReader_Widget::SetFontName(const CKL_ByteString& name) {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return;
  CPDF_DefaultAppearance da = control->GetDefaultAppearance();
  CKL_ByteString old_name;
  KL_FLOAT size = 0;
  da.GetFont(old_name, size);
  da.SetFont(name, size);
  control->SetDefaultAppearance(da.GetString());
}

void CReader_Widget::SetFontSize(float size) {
  CPDF_FormControl* control = GetFormControl();
  if (!control) return;
  CPDF_DefaultAppearance da = control->GetDefaultAppearance();
  CKL_ByteString name;
  KL_FLOAT old_size = 0;
  da.GetFont(name, old_size);
  da.SetFont(name, size);
  control->SetDefaultAppearance(da.GetString());
}

// Trigger actions.

CPDF_Action CReader_Widget::GetAAction(int32_t trigger) {
  if (trigger >= 0 && trigger <= CPDF_AAction::kPageInvisible)
    return CReader_BaseAnnot::GetTriggerAction(trigger);
  if (!IsFieldTrigger(trigger)) return CPDF_Action();
  CPDF_Field* field = GetFormField();
  CPDF_Dictionary* actions = field ? field->GetAdditionalAction() : nullptr;
  if (actions) return CPDF_AAction(actions).GetAction(trigger);
  return CReader_BaseAnnot::GetTriggerAction(trigger);
}

bool CReader_Widget::HasAActionEntry(int32_t trigger) { return GetAAction(trigger).GetDict(); }

CKL_WideString CReader_Widget::GetAActionScript(int32_t trigger) {
  const CPDF_Action action = GetAAction(trigger);
  if (!action.GetDict() || action.GetType() != CPDF_Action::kJavaScript) return CKL_WideString();
  return action.GetJavaScript();
}

void CReader_Widget::SetAActionScript(int32_t trigger, const CKL_WideString& script) {
  CPDF_Field* field = GetFormField();
  CPDF_Document* document = GetPDFDocument();
  if (!field || !document) return;
  CPDF_Dictionary* actions = field->GetAdditionalAction();
  CPDF_AAction aa(actions);
  aa.RemoveAction(trigger);
  if (script.IsEmpty()) return;
  CPDF_Dictionary* action = CPDF_Action::Create(document, CPDF_Action::kJavaScript);
  if (!action) return;
  CPDF_Action(action).SetJavaScript(document, script);
  aa.SetAction(document, trigger, action);
  if (!actions && aa.GetDict()) field->SetAdditionalAction(aa.GetDict());
}

void CReader_Widget::RemoveAAction(int32_t trigger) {
  CPDF_Dictionary* actions = nullptr;
  if (IsFieldTrigger(trigger)) {
    CPDF_Field* field = GetFormField();
    actions = field ? field->GetAdditionalAction() : nullptr;
  } else {
    actions = GetAdditionalActions();
  }
  CPDF_AAction(actions).RemoveAction(trigger);
}

// Appearance.

void CReader_Widget::ResetAppearance(const CKL_WideString* display_value, bool from_value) {
  ++appearance_age_;
  if (from_value) ++value_age_;
  switch (GetFieldType()) {
    case kWidgetTypePushButton:
      ResetPushButtonAppearance();
      break;
    case kWidgetTypeCheckBox:
      ResetCheckBoxAppearance();
      break;
    case kWidgetTypeRadioButton:
      ResetRadioButtonAppearance();
      break;
    case kWidgetTypeComboBox:
      ResetComboBoxAppearance(display_value, from_value);
      break;
    case kWidgetTypeListBox:
      ResetListBoxAppearance();
      break;
    case kWidgetTypeTextField:
      ResetTextFieldAppearance(display_value, from_value);
      break;
    case kWidgetTypeSignature:
      ResetSignatureAppearance();
      break;
    default:
      break;
  }
  ClearCachedAppearance();
}

void CReader_Widget::ResetAppearanceFromValue() {
  const int32_t type = GetFieldType();
  if (type != kWidgetTypeTextField && type != kWidgetTypeComboBox) {
    ResetAppearance(nullptr, false);
    return;
  }
  CKL_WideString value;
  bool changed = false;
  FormatValue(value, true, changed);
  ResetAppearance(changed ? &value : nullptr, true);
}

void CReader_Widget::ResetFieldAppearance(bool from_value) {
  if (CPDF_Field* field = GetFormField()) form_->ResetFieldAppearances(field, nullptr, from_value);
}

void CReader_Widget::UpdateField() {
  if (CPDF_Field* field = GetFormField()) form_->UpdateFieldViews(field);
}

void CReader_Widget::FormatValue(CKL_WideString& value, bool from_value, bool& changed) {
  changed = false;
  CPDF_Field* field = GetFormField();
  if (!field) return;
  value = form_->GetFormattedValue(field, from_value ? 1 : 0, changed);
}

void* CReader_Widget::GetAccessibleObject(CReader_PageView* page_view) {
  if (!page_view) return nullptr;
  auto it = accessible_objects_.find(page_view);
  if (it != accessible_objects_.end()) return it->second;
  IAccessible* object = forms::CReader_FieldAccessible::Create(this, page_view);
  accessible_objects_.emplace(page_view, object);
  return object;
}
