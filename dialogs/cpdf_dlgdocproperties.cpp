#include "dialogs/cpdf_dlgdocproperties.h"

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_pdfdoc.h"
#include "app/objects/ui/creader_uimanager.h"
#include "dialogs/cpdf_dlgdocdescription.h"
#include "dialogs/cpdf_dlgdocfonts.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_window.h"

namespace cpdf_dlgdocproperties {

CKL_WideString PageName(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

}  // namespace cpdf_dlgdocproperties

CPDF_DlgDocProperties::CPDF_DlgDocProperties(CReader_PDFDoc* document, const CKL_WideString& path,
                                             int32_t current_page, FwWnd* parent)
    : FwDialog(kTemplateId, parent),
      document_(document),
      path_(path),
      current_page_(current_page) {}

CPDF_DlgDocProperties::~CPDF_DlgDocProperties() = default;

BOOL CPDF_DlgDocProperties::OnInitDialog() {
  using cpdf_dlgdocproperties::PageName;
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  HWND tabs = ::GetDlgItem(m_hWnd, kTabControl);
  if (!tabs) return TRUE;
  sheet_.SubclassWindow(tabs);
  sheet_.SetMinTabWidth(kMinTabWidth);
  // The pages are children of the dialog, lying over the control.

  fonts_ = std::make_unique<CPDF_DlgDocFonts>(document_ ? document_->GetPDFDocument() : nullptr);
  if (fonts_->Create(CPDF_DlgDocFonts::kTemplateId, this))
    sheet_.AddPage(PageName(kFontsName), fonts_->m_hWnd, kPageOrder);

  if (CReader_App* app = Reader_GetApp()) app->FirePropertiesOpened(tabs);

  description_ = std::make_unique<CPDF_DlgDocDescription>(path_, document_, current_page_);
  if (description_->Create(CPDF_DlgDocDescription::kTemplateId, this))
    sheet_.AddPage(PageName(kDescriptionName), description_->m_hWnd, kPageOrder);

  if (CReader_App* app = Reader_GetApp()) {
    if (CReader_UIManager* ui = app->GetUIManager()) ui->GetThemeHook()->ApplyTheme(tabs);
  }
  sheet_.ShowPages(Reader_GetDocumentPropertiesPage());
  return TRUE;
}

BOOL CPDF_DlgDocProperties::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_RETURN:
        if (description_ && description_->m_hWnd) {
          HWND more = ::GetDlgItem(description_->m_hWnd, CPDF_DlgDocDescription::kMoreButton);
          if (more && ::GetFocus() == more) {
            ::SendMessageW(more, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            ::SendMessageW(more, WM_LBUTTONUP, 0, 0);
          }
        }
        break;
      case VK_TAB:
      case VK_ESCAPE:
        break;
      case VK_LEFT:
        if (sheet_.m_hWnd) sheet_.SetCurrentPage(sheet_.GetCurrentPage() - 1);
        return TRUE;
      case VK_RIGHT:
        if (sheet_.m_hWnd) sheet_.SetCurrentPage(sheet_.GetCurrentPage() + 1);
        return TRUE;
      default:
        return TRUE;
    }
  }
  return FwDialog::PreTranslateMessage(msg);
}

void CPDF_DlgDocProperties::OnOK() {
  if (CReader_App* app = Reader_GetApp()) app->FirePropertiesOK();
  FwDialog::OnOK();
}

LRESULT CPDF_DlgDocProperties::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = FwDialog::WindowProc(message, wParam, lParam);
  if (message == WM_DESTROY) {
    // The pages and the tab sheet keep their windows' procedures until the
    // windows go: a page freed, or the sheet let go, while its window waits
    // for the dialog's would take the procedure back from the theme hooked
    // in later, and that theme would never go.
    if (fonts_ && fonts_->m_hWnd) fonts_->DestroyWindow();
    if (description_ && description_->m_hWnd) description_->DestroyWindow();
    if (CReader_App* app = Reader_GetApp()) app->FirePropertiesDestroyed();
  }
  return result;
}
