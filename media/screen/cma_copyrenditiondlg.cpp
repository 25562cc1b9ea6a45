#include "media/screen/cma_copyrenditiondlg.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_objectarray.h"
#include "media/core/media_strings.h"
#include "media/screen/creader_screenannot.h"
#include "pdf/interactive/cpdf_rendition.h"
#include "platform/win/win.h"

namespace {

// The play action's trigger; the other events follow in trigger order.
constexpr int32_t kPlayTrigger = 3;
constexpr int32_t kTriggerCount = 10;

void AppendRenditions(const CReader_ScreenAnnot& screen, int32_t trigger,
                      std::vector<CReader_ListedRendition>& out) {
  CKL_WideStringArray names;
  std::vector<CPDF_Dictionary*> renditions;
  screen.GetRenditionNames(trigger, names, renditions);
  for (CPDF_Dictionary* dict : renditions) {
    if (dict) out.push_back({CPDF_Rendition(dict).GetName(), dict});
  }
}

}  // namespace

std::vector<CReader_ListedRendition> Media_ListDocumentRenditions(CReader_Document* document) {
  std::vector<CReader_ListedRendition> out;
  if (!document) return out;
  for (int32_t i = 0; i < document->GetPageCount(); ++i) {
    CReader_Page* page = document->GetPage(i);
    // The annotation objects are made when the page is.
    if (!page || !page->GetCorePage()) continue;
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      auto* screen = dynamic_cast<CReader_ScreenAnnot*>(annot);
      if (!screen || screen->GetSubtype() != "Screen") continue;
      AppendRenditions(*screen, kPlayTrigger, out);
      for (int32_t trigger = 0; trigger < kTriggerCount; ++trigger) {
        if (trigger != kPlayTrigger) AppendRenditions(*screen, trigger, out);
      }
    }
  }
  return out;
}

CMA_CopyRenditionDlg::CMA_CopyRenditionDlg(CReader_App* app, FwWnd* parent) : app_(app) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CMA_CopyRenditionDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

BOOL CMA_CopyRenditionDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  ::ReleaseCapture();
  HWND list = ::GetDlgItem(m_hWnd, kListId);
  auto* document = app_ ? dynamic_cast<CReader_Document*>(app_->GetActiveDocument()) : nullptr;
  for (const CReader_ListedRendition& entry : Media_ListDocumentRenditions(document)) {
    const LRESULT at = ::SendMessageW(
        list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char16_t*>(entry.name)));
    if (at >= 0)
      ::SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(at),
                     reinterpret_cast<LPARAM>(entry.rendition));
  }
  rendition_ = nullptr;
  if (::SendMessageW(list, CB_GETCOUNT, 0, 0) > 0) {
    ::SendMessageW(list, CB_SETCURSEL, 0, 0);
    Remember();
  }
  return TRUE;
}

void CMA_CopyRenditionDlg::Remember() {
  HWND list = ::GetDlgItem(m_hWnd, kListId);
  const LRESULT at = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (at < 0) return;
  const LRESULT data = ::SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(at), 0);
  rendition_ = data == CB_ERR ? nullptr : reinterpret_cast<CPDF_Dictionary*>(data);
}

BOOL CMA_CopyRenditionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kListId && HIWORD(wParam) == CBN_SELCHANGE) {
    Remember();
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}
