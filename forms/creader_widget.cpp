// Neutral bodies of the widget object, filled in next.
#include "forms/creader_widget.h"

#include "app/objects/document/creader_page.h"

int32_t Reader_MapWidgetEventToXFAEvent(int32_t /*widget_event*/) { return kXFAEventNone; }
int32_t Reader_MapTriggerToXFAEvent(int32_t /*trigger*/, bool /*commit*/) { return kXFAEventNone; }
CPDF_Dictionary* Reader_FindFieldDictionary(CPDF_Dictionary* /*dict*/, const char* /*key*/) {
  return nullptr;
}
CPDF_FormControl* Reader_FindFormControl(CPDF_InteractiveForm* /*form*/,
                                         CPDF_Dictionary* /*widget*/) {
  return nullptr;
}

CReader_Widget::CReader_Widget(CPDF_Annotation* core_annot, CReader_Page* owner,
                               CReader_InterForm* form, IReader_FormsService* forms_service)
    : CReader_BaseAnnot(core_annot, owner),
      forms_service_(forms_service),
      form_(form),
      document_(owner ? owner->GetDocument() : nullptr) {}

CReader_Widget::~CReader_Widget() = default;

int32_t CReader_Widget::HasAppearance() { return {}; }
int32_t CReader_Widget::DrawAppearance(CKL_RenderDevice* /*device*/, const CKL_Matrix& /*matrix*/,
                                       int32_t /*mode*/, const CPDF_RenderSettings* /*settings*/) {
  return {};
}
CPDF_FormControl* CReader_Widget::GetFormControl() const { return {}; }
CPDF_Field* CReader_Widget::GetFormField() const { return {}; }
int32_t CReader_Widget::GetFieldType() const { return {}; }
CKL_ByteString CReader_Widget::GetTypeName() const { return {}; }
int32_t CReader_Widget::GetFieldFlags() const { return {}; }
CKL_WideString CReader_Widget::GetFullName() const { return {}; }
CKL_WideString CReader_Widget::GetAlternateName() const { return {}; }
void CReader_Widget::SetAlternateName(const CKL_WideString& /*text*/) {}
void CReader_Widget::SetFieldName(const CKL_WideString& /*full_name*/) {}
bool CReader_Widget::IsSameRadioGroup(CReader_Annot* /*other*/) const { return {}; }
CKL_WideString CReader_Widget::GetValue(bool /*display*/) const { return {}; }
void CReader_Widget::SetValue(const CKL_WideString& /*text*/, bool /*notify*/) {}
CKL_WideString CReader_Widget::GetDefaultValue() const { return {}; }
void CReader_Widget::SetDefaultValue(const CKL_WideString& /*text*/) {}
int32_t CReader_Widget::GetMaxLen() const { return {}; }
void CReader_Widget::SetMaxLen(int32_t /*max_len*/) {}
int32_t CReader_Widget::CountOptions() const { return {}; }
CKL_WideString CReader_Widget::GetOptionLabel(int32_t /*index*/) const { return {}; }
CKL_WideString CReader_Widget::GetOptionValue(int32_t /*index*/) const { return {}; }
int32_t CReader_Widget::InsertOption(const CKL_WideString& /*label*/, int32_t /*index*/,
                                     bool /*notify*/) {
  return {};
}
bool CReader_Widget::SetOptionLabel(int32_t /*index*/, const CKL_WideString& /*text*/,
                                    bool /*notify*/) {
  return {};
}
bool CReader_Widget::DeleteOption(int32_t /*index*/, bool /*notify*/) { return {}; }
bool CReader_Widget::ClearOptions(bool /*notify*/) { return {}; }
int32_t CReader_Widget::CountSelectedItems() const { return {}; }
int32_t CReader_Widget::GetSelectedIndex(int32_t /*n*/) const { return {}; }
bool CReader_Widget::IsOptionSelected(int32_t /*index*/) const { return {}; }
bool CReader_Widget::IsOptionDefaultSelected(int32_t /*index*/) const { return {}; }
void CReader_Widget::SetOptionSelection(int32_t /*index*/, bool /*selected*/, bool /*notify*/) {}
void CReader_Widget::SetOptionDefaultSelection(int32_t /*index*/, bool /*selected*/) {}
void CReader_Widget::ClearSelection(bool /*notify*/) {}
int32_t CReader_Widget::GetTopVisibleIndex() const { return {}; }
void CReader_Widget::SetTopVisibleIndex(int32_t /*index*/) {}
bool CReader_Widget::IsChecked() const { return {}; }
bool CReader_Widget::IsDefaultChecked() const { return {}; }
CKL_WideString CReader_Widget::GetExportValue() const { return {}; }
void CReader_Widget::SetExportValue(const CKL_WideString& /*value*/) {}
void CReader_Widget::SetCheck(bool /*on*/, bool /*notify*/) {}
void CReader_Widget::SetDefaultCheck(bool /*on*/) {}
bool CReader_Widget::IsReadOnly() const { return {}; }
void CReader_Widget::SetReadOnly(bool /*on*/) {}
bool CReader_Widget::IsRequired() const { return {}; }
void CReader_Widget::SetRequired(bool /*on*/) {}
bool CReader_Widget::IsMultiLine() const { return {}; }
void CReader_Widget::SetMultiLine(bool /*on*/) {}
bool CReader_Widget::IsPassword() const { return {}; }
void CReader_Widget::SetPassword(bool /*on*/) {}
bool CReader_Widget::IsEditable() const { return {}; }
void CReader_Widget::SetEditable(bool /*on*/) {}
bool CReader_Widget::IsSorted() const { return {}; }
void CReader_Widget::SetSorted(bool /*on*/) {}
bool CReader_Widget::IsFileSelect() const { return {}; }
void CReader_Widget::SetFileSelect(bool /*on*/) {}
bool CReader_Widget::IsMultiSelect() const { return {}; }
void CReader_Widget::SetMultiSelect(bool /*on*/) {}
bool CReader_Widget::IsDoNotSpellCheck() const { return {}; }
void CReader_Widget::SetDoNotSpellCheck(bool /*on*/) {}
bool CReader_Widget::IsDoNotScroll() const { return {}; }
void CReader_Widget::SetDoNotScroll(bool /*on*/) {}
bool CReader_Widget::IsComb() const { return {}; }
void CReader_Widget::SetComb(bool /*on*/) {}
bool CReader_Widget::IsRichText() const { return {}; }
void CReader_Widget::SetRichText(bool /*on*/) {}
bool CReader_Widget::IsRadiosInUnison() const { return {}; }
void CReader_Widget::SetRadiosInUnison(bool /*on*/) {}
bool CReader_Widget::IsCommitOnSelChange() const { return {}; }
void CReader_Widget::SetCommitOnSelChange(bool /*on*/) {}
bool CReader_Widget::GetBackgroundColor(uint32_t& /*color*/) const { return {}; }
bool CReader_Widget::GetBorderColor(uint32_t& /*color*/) const { return {}; }
void CReader_Widget::SetBackgroundColor(uint32_t /*color*/) {}
void CReader_Widget::SetBorderColor(uint32_t /*color*/) {}
void CReader_Widget::RemoveBackgroundColor() {}
void CReader_Widget::RemoveBorderColor() {}
bool CReader_Widget::HasBackgroundColor() const { return {}; }
bool CReader_Widget::HasBorderColor() const { return {}; }
CKL_WideString CReader_Widget::GetNormalCaption() const { return {}; }
void CReader_Widget::SetNormalCaption(const CKL_WideString& /*text*/) {}
CKL_WideString CReader_Widget::GetRolloverCaption() const { return {}; }
void CReader_Widget::SetRolloverCaption(const CKL_WideString& /*text*/) {}
CKL_WideString CReader_Widget::GetDownCaption() const { return {}; }
void CReader_Widget::SetDownCaption(const CKL_WideString& /*text*/) {}
CPDF_Stream* CReader_Widget::GetNormalIcon() const { return {}; }
void CReader_Widget::SetNormalIcon(CPDF_Stream* /*icon*/) {}
CPDF_Stream* CReader_Widget::GetRolloverIcon() const { return {}; }
void CReader_Widget::SetRolloverIcon(CPDF_Stream* /*icon*/) {}
CPDF_Stream* CReader_Widget::GetDownIcon() const { return {}; }
void CReader_Widget::SetDownIcon(CPDF_Stream* /*icon*/) {}
void CReader_Widget::GetIconFit(bool& /*proportional*/, bool& /*fit_bounds*/,
                                int32_t& /*scale_method*/, float& /*x*/, float& /*y*/) const {}
void CReader_Widget::SetIconFit(bool /*proportional*/, bool /*fit_bounds*/,
                                int32_t /*scale_method*/, float /*x*/, float /*y*/) {}
int32_t CReader_Widget::GetTextPosition() const { return {}; }
void CReader_Widget::SetTextPosition(int32_t /*position*/) {}
int32_t CReader_Widget::GetRotate() const { return {}; }
void CReader_Widget::SetRotate(int32_t /*degrees*/) {}
int32_t CReader_Widget::GetHighlightMode() const { return {}; }
void CReader_Widget::SetHighlightMode(int32_t /*mode*/) {}
int32_t CReader_Widget::GetAlignment() const { return {}; }
void CReader_Widget::SetAlignment(int32_t /*alignment*/) {}
bool CReader_Widget::GetTextColor(uint32_t& /*color*/) const { return {}; }
void CReader_Widget::SetTextColor(uint32_t /*color*/) {}
CKL_ByteString CReader_Widget::GetFontResourceName() const { return {}; }
CKL_ByteString CReader_Widget::GetFontName() const { return {}; }
float CReader_Widget::GetFontSize() const { return {}; }
void CReader_Widget::SetFontName(const CKL_ByteString& /*name*/) {}
void CReader_Widget::SetFontSize(float /*size*/) {}
CPDF_Action CReader_Widget::GetAAction(int32_t /*trigger*/) { return {}; }
bool CReader_Widget::HasAActionEntry(int32_t /*trigger*/) { return {}; }
CKL_WideString CReader_Widget::GetAActionScript(int32_t /*trigger*/) { return {}; }
void CReader_Widget::SetAActionScript(int32_t /*trigger*/, const CKL_WideString& /*script*/) {}
void CReader_Widget::RemoveAAction(int32_t /*trigger*/) {}
bool CReader_Widget::HasTriggerAction(int32_t /*trigger*/) { return {}; }
int32_t CReader_Widget::OnTrigger(int32_t /*trigger*/, CReader_FieldEventData* /*data*/,
                                  CReader_PageView* /*page_view*/) {
  return {};
}
void CReader_Widget::ResetAppearance(const CKL_WideString* /*display_value*/, bool /*from_value*/) {
}
void CReader_Widget::ResetAppearanceFromValue() {}
bool CReader_Widget::IsAppearanceValid(int32_t /*mode*/) { return {}; }
bool CReader_Widget::IsAppearanceShared(uint32_t /*objnum*/) { return {}; }
void CReader_Widget::ResetFieldAppearance(bool /*from_value*/) {}
void CReader_Widget::UpdateField() {}
void CReader_Widget::FormatValue(CKL_WideString& /*value*/, bool /*from_value*/,
                                 bool& /*changed*/) {}
void CReader_Widget::DrawHighlight(CReader_PageView* /*page_view*/, HDC /*dc*/) {}
void CReader_Widget::ShowTooltip(HWND /*owner*/, const POINT& /*point*/,
                                 const CKL_WideString& /*text*/) {}
void CReader_Widget::HideTooltip() {}
void* CReader_Widget::GetAccessibleObject(CReader_PageView* /*page_view*/) { return {}; }
CXFA_Node* CReader_Widget::GetXFANode() { return {}; }
CXFA_Node* CReader_Widget::GetXFAGroupNode() { return {}; }
CXFA_WidgetHandler* CReader_Widget::GetXFAWidgetHandler() { return {}; }
bool CReader_Widget::HasXFAEvent(int32_t /*widget_event*/) { return {}; }
int32_t CReader_Widget::OnXFAEvent(int32_t /*widget_event*/, CReader_FieldEventData* /*data*/,
                                   CReader_PageView* /*page_view*/) {
  return {};
}
void CReader_Widget::SyncToXFA(bool /*notify*/) {}
void CReader_Widget::SyncFromXFA() {}
void CReader_Widget::SyncDefaultsFromXFA() {}
void CReader_Widget::SyncOptionsFromXFA() {}
CXFA_FormDocument* CReader_Widget::GetXFAFormDocument() const { return {}; }
CXFA_WidgetData* CReader_Widget::GetXFAWidgetData() const { return {}; }
bool CReader_Widget::GetFlag(uint32_t /*bit*/) const { return {}; }
void CReader_Widget::SetFlag(uint32_t /*bit*/, bool /*on*/) {}