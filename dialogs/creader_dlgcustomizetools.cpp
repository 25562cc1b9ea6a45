#include "dialogs/creader_dlgcustomizetools.h"

#include "app/core/config/reader_language.h"
#include "dialogs/ccustomizekeyboarddlg.h"
#include "dialogs/ccustomizetooldlg.h"
#include "dialogs/cprofessnaldlg.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

CReader_DlgCustomizeTools::CReader_DlgCustomizeTools(const CReader_CustomizeToolsContext& context,
                                                     FwWnd* parent)
    : FwDialog(kTemplateId, parent), context_(context) {}

CReader_DlgCustomizeTools::~CReader_DlgCustomizeTools() = default;

BOOL CReader_DlgCustomizeTools::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  CKL_WideString caption;
  Reader_LoadString(caption, kCaption);
  SetWindowText(caption);
  tabs_.SubclassDlgItem(kTabs, this);
  tabs_.SendMessage(TCM_SETMINTABWIDTH, 0, kMinTabWidth);
  // The Tab key goes on into the pages.
  ::SetWindowLongW(tabs_.m_hWnd, GWL_EXSTYLE,
                   ::GetWindowLongW(tabs_.m_hWnd, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);

  // With equal keys each later page goes in front: the tabs read toolbar,
  // keyboard, favourites.
  favorite_page_ = std::make_unique<CProfessnalDlg>(context_.toolbars, context_.store);
  keyboard_page_ = std::make_unique<CCustomizeKeyboardDlg>(context_.menuBar, context_.accelerators);
  toolbar_page_ = std::make_unique<CCustomizeToolDlg>(context_.toolbars);
  const struct {
    FwDialog* page;
    UINT template_id;
    UINT name;
  } pages[] = {{favorite_page_.get(), CProfessnalDlg::kTemplateId, kFavoriteTab},
               {keyboard_page_.get(), CCustomizeKeyboardDlg::kTemplateId, kKeyboardTab},
               {toolbar_page_.get(), CCustomizeToolDlg::kTemplateId, kToolbarTab}};
  for (const auto& entry : pages) {
    if (!entry.page->Create(entry.template_id, &tabs_)) continue;
    CKL_WideString name;
    Reader_LoadString(name, entry.name);
    tabs_.AddPage(name, entry.page->m_hWnd, kPageOrder);
  }
  tabs_.ShowPages(CKL_WideString());
  return TRUE;
}

BOOL CReader_DlgCustomizeTools::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && m_hWnd &&
      (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
    switch (msg->wParam) {
      case VK_LEFT:
        if (tabs_.GetCurrentPage() > 0) tabs_.SetCurrentPage(tabs_.GetCurrentPage() - 1);
        return TRUE;
      case VK_RIGHT:
        if (tabs_.GetCurrentPage() + 1 < tabs_.GetPageCount())
          tabs_.SetCurrentPage(tabs_.GetCurrentPage() + 1);
        return TRUE;
      case VK_TAB:
      case VK_RETURN:
      case VK_ESCAPE:
        break;
      default:
        // The capture field of the keyboard page takes its keys itself.
        if (keyboard_page_ && keyboard_page_->m_hWnd &&
            msg->hwnd == ::GetDlgItem(keyboard_page_->m_hWnd, CCustomizeKeyboardDlg::kKeyEdit))
          break;
        return TRUE;
    }
  }
  return FwDialog::PreTranslateMessage(msg);
}

void CReader_DlgCustomizeTools::OnOK() {
  if (keyboard_page_) keyboard_page_->Apply();
  if (favorite_page_) favorite_page_->Apply();
  if (toolbar_page_) toolbar_page_->Apply();
  if (context_.relayout) context_.relayout(context_.frame);
  EndDialog(IDOK);
}
