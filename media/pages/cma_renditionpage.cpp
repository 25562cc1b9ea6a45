#include "media/pages/cma_renditionpage.h"

#include <algorithm>

#include "media/core/media_strings.h"
#include "media/pages/creader_mediapage.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

CMA_RenditionPage::CMA_RenditionPage(CReader_App* app, CPDF_Dictionary* rendition,
                                     uint32_t template_id)
    : app_(app),
      rendition_(rendition),
      template_id_(template_id),
      template_(Media_LoadDialogTemplate(template_id)) {}

CMA_RenditionPage::~CMA_RenditionPage() {
  if (m_hWnd) DestroyWindow();
}

bool CMA_RenditionPage::CreatePageWindow(FwWnd* sheet) {
  if (m_hWnd) return true;
  if (template_.empty()) return false;
  SetTemplateSource(GetModuleHandleW(nullptr), template_id_);
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), sheet) != FALSE;
}

BOOL CMA_RenditionPage::OnInitDialog() {
  FwPropertyPage::OnInitDialog();
  // The sheet's keys reach the page's controls.
  ::SetWindowLongW(m_hWnd, GWL_EXSTYLE,
                   ::GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  Media_TranslateDialog(app_, m_hWnd, template_id_);
  return TRUE;
}

BOOL CMA_RenditionPage::OnSetActive() {
  shown_ = true;
  if (activated_) LoadControls();
  activated_ = true;
  return TRUE;
}

BOOL CMA_RenditionPage::OnKillActive() { return SaveControls() ? TRUE : FALSE; }

CKL_WideString CMA_RenditionPage::ItemText(int id) const {
  HWND item = ::GetDlgItem(m_hWnd, id);
  const int length = item ? ::GetWindowTextLengthW(item) : 0;
  std::vector<char16_t> text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  if (item) ::GetWindowTextW(item, text.data(), length + 1);
  return CKL_WideString(text.data());
}

void CMA_RenditionPage::SetItemText(int id, const CKL_WideString& text) {
  ::SetDlgItemTextW(m_hWnd, id, text);
}

bool CMA_RenditionPage::IsChecked(int id) const {
  return ::SendDlgItemMessageW(m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CMA_RenditionPage::SetChecked(int id, bool checked) {
  ::SendDlgItemMessageW(m_hWnd, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CMA_RenditionPage::Enable(int id, bool enable) {
  ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

void CMA_RenditionPage::FillCombo(int id, uint32_t string_id) {
  HWND list = ::GetDlgItem(m_hWnd, id);
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const CKL_WideString& line : Media_SplitLines(Media_LoadString(app_, string_id)))
    ::SendMessageW(list, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(line)));
}

int32_t CMA_RenditionPage::ComboIndex(int id) const {
  return static_cast<int32_t>(::SendDlgItemMessageW(m_hWnd, id, CB_GETCURSEL, 0, 0));
}

void CMA_RenditionPage::SetComboIndex(int id, int32_t index) {
  ::SendDlgItemMessageW(m_hWnd, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
