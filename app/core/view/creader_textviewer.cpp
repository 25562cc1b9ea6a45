#include "app/core/view/creader_textviewer.h"

#include "app/core/config/creader_preferences.h"
#include "base/ckl_objectarray.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/cpdf_layouttextextractor.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

const FwRuntimeClass CReader_TextViewer::kClass =
    FwRuntimeClassOf<CReader_TextViewer, CReader_Wnd>("CReader_TextViewer");

namespace textviewer {

// The extractor's flag that every caller of the viewer passes.
constexpr KL_DWORD kExtractFlags = 8;

}  // namespace textviewer

void CReader_TextViewer::SetView(CPDFView* view, CPDF_Document* document) {
  view_ = view;
  if (document != document_) ClearPages();
  document_ = document;
}

BOOL CReader_TextViewer::CreateViewer(FwWnd* parent, const RECT& rect, UINT id, DWORD style) {
  return Create(nullptr, u"Textviewer", style, rect, parent, id);
}

int CReader_TextViewer::OnCreate(CREATESTRUCTW* cs) {
  if (CReader_Wnd::OnCreate(cs) == -1) return -1;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  edit_ = CreateWindowExW(
      0, u"EDIT", u"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_NOHIDESEL | ES_READONLY, 0, 0,
      client.right, client.bottom, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)),
      nullptr, nullptr);
  if (!edit_) return -1;
  SendMessageW(edit_, EM_SETREADONLY, TRUE, 0);
  ShowText();
  return 0;
}

void CReader_TextViewer::OnSize(UINT type, int cx, int cy) {
  CReader_Wnd::OnSize(type, cx, cy);
  if (edit_) ::MoveWindow(edit_, 0, 0, cx, cy, TRUE);
}

BOOL CReader_TextViewer::OnEraseBkgnd(HDC dc) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_APPWORKSPACE));
  return TRUE;
}

void CReader_TextViewer::GoToPage(int32_t page) {
  current_page_ = page;
  if (page == extracted_page_) return;
  text_.Empty();
  extracted_page_ = -1;
  CPDF_Dictionary* page_dict = document_ && page >= 0 && page < document_->PageCount()
                                   ? document_->PageDictAt(page)
                                   : nullptr;
  if (page_dict) {
    CKL_WideStringArray lines;
    // The text width of the preferences is the extractor's line grid.
    PDF_ExtractPageText(lines, document_, page_dict, Reader_GetPreferences().nTextWidth,
                        textviewer::kExtractFlags);
    for (KL_INT32 i = 0; i < lines.GetSize(); ++i) {
      text_ += lines[i];
      if (lines[i].Find(u"\r\n") < 0) text_ += u"\r\n";
    }
    extracted_page_ = page;
  }
  ShowText();
}

void CReader_TextViewer::ClearPages() {
  text_.Empty();
  extracted_page_ = -1;
  ShowText();
}

void CReader_TextViewer::ShowText() {
  if (edit_) ::SetWindowTextW(edit_, text_);
}

void CReader_TextViewer::SetZoom(int32_t kind, double factor, int32_t /*remeasure*/) {
  zoom_kind_ = kind;
  zoom_ = (kind == 2 || kind == 3 || kind == 4) ? 1.0 : factor;
}

void CReader_TextViewer::Rotate(int32_t direction) {
  if (direction == 1)
    rotation_ = (rotation_ + 1) % 4;
  else if (direction == 2)
    rotation_ = (rotation_ + 3) % 4;
}
