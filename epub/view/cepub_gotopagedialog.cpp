#include "epub/view/cepub_gotopagedialog.h"

#include <string>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "epub/module/epub_resources.h"
#include "epub/module/iepub_moduleservice.h"
#include "epub/view/iepub_viewservice.h"
#include "platform/system/win_constants.h"

namespace cepub_gotopagedialog_detail {

constexpr int kEdit = 1001;
constexpr int kCount = 1003;
constexpr int kPageTextLimit = 260;

}  // namespace cepub_gotopagedialog_detail

using namespace cepub_gotopagedialog_detail;

CEPUB_GoToPageDialog::CEPUB_GoToPageDialog(CReader_App* app, FwWnd* parent)
    : app_(app), parent_(parent) {}

INT_PTR CEPUB_GoToPageDialog::DoModal() {
  CEPUB_PackScope scope;
  CReader_ResourcePack* pack = scope.pack();
  const DLGTEMPLATE* bound =
      pack ? pack->InitModalDialog(this, kEpubDialogGoToPage, parent_) : nullptr;
  if (!bound) return -1;
  const INT_PTR result = FwDialog::DoModal();
  pack->FreeResource(const_cast<DLGTEMPLATE*>(bound));
  return result;
}

int32_t CEPUB_GoToPageDialog::ReadPage(const CKL_WideString& text, int32_t count) {
  if (text.IsEmpty()) return 0;
  int64_t page = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t ch = text[i];
    if (ch < u'0' || ch > u'9') return 0;
    page = page * 10 + (ch - u'0');
    if (page > count) return 0;
  }
  return page >= 1 ? static_cast<int32_t>(page) : 0;
}

BOOL CEPUB_GoToPageDialog::OnInitDialog() {
  FwDialog::OnInitDialog();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (CReader_DialogThemer* themer = ui ? ui->GetThemer() : nullptr) themer->Apply(m_hWnd);
  if (app_) {
    CEPUB_PackScope scope;
    if (scope.pack()) app_->TranslateWindow(scope.pack(), m_hWnd, kEpubDialogGoToPage);
  }
  IEPUB_ModuleService* service = EPUB_GetModuleService(app_);
  IEPUB_ViewService* pages = service ? service->GetViewService() : nullptr;
  pageCount_ = pages ? pages->GetPageCount() : 0;
  const int32_t current = pages ? pages->GetCurrentPage() : 0;
  CKL_WideString count;
  count.Format(u"%d", pageCount_);
  ::SetWindowTextW(::GetDlgItem(m_hWnd, kCount), count);
  edit_.app = app_;
  edit_.SubclassDlgItem(kEdit, this);
  HWND edit = ::GetDlgItem(m_hWnd, kEdit);
  CKL_WideString page;
  page.Format(u"%d", current + 1);
  ::SetWindowTextW(edit, page);
  ::SendMessageW(edit, EM_SETSEL, 0, -1);
  ::SetFocus(edit);
  return FALSE;
}

void CEPUB_GoToPageDialog::OnOK() {
  HWND edit = ::GetDlgItem(m_hWnd, kEdit);
  char16_t buffer[kPageTextLimit + 1] = {};
  ::GetWindowTextW(edit, reinterpret_cast<LPWSTR>(buffer), kPageTextLimit);
  const CKL_WideString text(buffer);
  if (const int32_t page = ReadPage(text, pageCount_)) {
    enteredPage_ = page;
    EndDialog(IDOK);
    return;
  }
  CKL_WideString message = EPUB_LoadString(app_, kEpubTextPageNotFound);
  std::u16string filled = static_cast<const char16_t*>(message);
  const size_t at = filled.find(u"%s");
  if (at != std::u16string::npos) filled.replace(at, 2, static_cast<const char16_t*>(text));
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui)
    ui->MessageBox(CKL_WideString(filled.c_str()), MB_ICONWARNING, CKL_WideString(), nullptr, 0,
                   m_hWnd);
  ::SetFocus(edit);
}
