#include "platform/framework/fw_property_page.h"

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_property_sheet.h"
#include "platform/resources/resource_templates.h"

const FwRuntimeClass FwPropertyPage::kClass =
    FwRuntimeClassOf<FwPropertyPage, FwDialog>("FwPropertyPage");

namespace {

// Templates in memory carry no length; the parser stops at the end of the
// last item, so this bound only stops a runaway read of a corrupt one.
constexpr size_t kMemoryTemplateBound = 1 << 20;

}  // namespace

FwPropertyPage::FwPropertyPage(UINT template_id, UINT caption_id)
    : FwDialog(template_id), m_nCaptionID(caption_id) {}

FwPropertyPage::FwPropertyPage(LPCDLGTEMPLATEW dialog_template, UINT caption_id)
    : m_nCaptionID(caption_id) {
  m_lpDialogTemplate = dialog_template;
}

FwPropertyPage::~FwPropertyPage() {
  if (sheet_) sheet_->RemovePage(this);
}

BOOL FwPropertyPage::OnKillActive() { return UpdateData(TRUE); }

void FwPropertyPage::OnOK() { SetModified(FALSE); }

BOOL FwPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void FwPropertyPage::OnReset() { OnCancel(); }

void FwPropertyPage::SetModified(BOOL modified) {
  modified_ = modified ? TRUE : FALSE;
  if (sheet_) sheet_->UpdateApplyButton();
}

LRESULT FwPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
  return sheet_ ? sheet_->QuerySiblings(wParam, lParam) : 0;
}

namespace {

bool ParsePageTemplate(LPCDLGTEMPLATEW dialog_template, DWORD size, plat::DialogTemplate* out) {
  if (!dialog_template) return false;
  return plat::ParseDialogTemplate(
      plat::ResourceBytes(reinterpret_cast<const uint8_t*>(dialog_template),
                          size ? size : kMemoryTemplateBound),
      out);
}

}  // namespace

std::u16string FwPropertyPage::GetCaption() const {
  if (m_nCaptionID) {
    const CKL_WideString text = FwLoadString(m_nCaptionID);
    if (!text.IsEmpty()) return std::u16string(static_cast<const char16_t*>(text));
  }
  DWORD size = 0;
  LPCDLGTEMPLATEW t = m_nIDTemplate ? LoadTemplate(m_nIDTemplate, &size) : m_lpDialogTemplate;
  plat::DialogTemplate parsed;
  return ParsePageTemplate(t, size, &parsed) ? parsed.title : std::u16string();
}

BOOL FwPropertyPage::GetTemplateSize(SIZE* size) const {
  if (!size) return FALSE;
  DWORD bytes = 0;
  LPCDLGTEMPLATEW t = m_nIDTemplate ? LoadTemplate(m_nIDTemplate, &bytes) : m_lpDialogTemplate;
  plat::DialogTemplate parsed;
  if (!ParsePageTemplate(t, bytes, &parsed)) return FALSE;
  *size = {parsed.cx, parsed.cy};
  return TRUE;
}

BOOL FwPropertyPage::PreTranslateMessage(MSG* msg) {
  if (sheet_ && sheet_->m_hWnd && GetParent() && GetParent()->m_hWnd == sheet_->m_hWnd) {
    return FALSE;
  }
  return FwDialog::PreTranslateMessage(msg);
}

BOOL FwPropertyPage::CreatePage(FwPropertySheet* sheet) {
  if (!sheet || !sheet->m_hWnd) return FALSE;
  const BOOL made =
      m_nIDTemplate ? Create(m_nIDTemplate, sheet) : CreateIndirect(m_lpDialogTemplate, sheet);
  if (!made) return FALSE;
  // A page is a plain child of the sheet, without caption or frame, whose
  // controls take part in the sheet's keyboard navigation.
  ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER | WS_VISIBLE,
              WS_CHILD);
  const LONG_PTR ex = GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
  SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, (ex & ~WS_EX_DLGMODALFRAME) | WS_EX_CONTROLPARENT);
  if (::GetParent(m_hWnd) != sheet->m_hWnd) ::SetParent(m_hWnd, sheet->m_hWnd);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}
