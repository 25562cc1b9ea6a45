#include "media/pages/creader_mediapage.h"

#include <new>

#include "annot/annots/creader_baseannot.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "media/core/media_strings.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

CReader_MediaPage::CReader_MediaPage(CReader_App* app, uint32_t template_id)
    : app_(app), template_id_(template_id), template_(Media_LoadDialogTemplate(template_id)) {}

CReader_MediaPage::~CReader_MediaPage() {
  if (m_hWnd) DestroyWindow();
}

int32_t CReader_MediaPage::CreateWindow(HWND parent) {
  if (m_hWnd && ::IsWindow(m_hWnd)) return 1;
  if (template_.empty()) return 0;
  // Named as the program's own template, so translations and harnesses
  // find the page by its id.
  SetTemplateSource(GetModuleHandleW(nullptr), template_id_);
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()),
                        parent ? FwWnd::FromHandle(parent) : nullptr)
             ? 1
             : 0;
}

BOOL CReader_MediaPage::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, template_id_);
  return TRUE;
}

BOOL CReader_MediaPage::PreTranslateMessage(MSG* msg) {
  // Enter and Escape belong to the focused control, not to the box.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
    return FALSE;
  return FwDialog::PreTranslateMessage(msg);
}

CReader_Document* CReader_MediaPage::ActiveDocument() const {
  return app_ ? dynamic_cast<CReader_Document*>(app_->GetActiveDocument()) : nullptr;
}

void CReader_MediaPage::Refresh(CReader_BaseAnnot* annot) {
  annot->ClearCachedAppearance();
  annot->ResetAppearance();
  if (CReader_Page* page = annot->GetOwnerPage()) page->InvalidateAnnot(nullptr, annot);
}

void CReader_MediaPage::PushItem(CReader_UndoItem* item) {
  if (!item) return;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (undo && document_)
    undo->AddItem(document_, item, 0);
  else
    item->Release();
}

void CReader_MediaPage::ApplyToCollected(const CKL_WideString& caption, const Change& change) {
  if (!document_ || collected_.empty()) return;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  const bool group = undo && collected_.size() > 1;
  if (group) undo->BeginGroup(document_, caption, 1);
  for (CReader_Annot* annot : collected_) {
    auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
    if (!base) continue;
    CReader_UndoItem* item = change(base);
    Refresh(base);
    PushItem(item);
  }
  if (group) undo->EndGroup(document_);
  document_->SetChangeMark();
}

std::vector<CKL_WideString> Media_SplitLines(const CKL_WideString& text, size_t max_lines) {
  std::vector<CKL_WideString> lines;
  int start = 0;
  while (start <= text.GetLength() && lines.size() < max_lines) {
    const int end = text.Find(u'\n', start);
    if (end < 0) {
      if (start < text.GetLength()) lines.push_back(text.Mid(start));
      break;
    }
    lines.push_back(text.Mid(start, end - start));
    start = end + 1;
  }
  return lines;
}

void CReader_MediaPage::FillList(int id, uint32_t string_id, size_t max_lines) {
  HWND list = ::GetDlgItem(m_hWnd, id);
  if (!list) return;
  char16_t name[16] = {};
  ::GetClassNameW(list, name, 16);
  const bool combo = CKL_WideString(name) == u"ComboBox";
  ::SendMessageW(list, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  for (const CKL_WideString& line : Media_SplitLines(Text(string_id), max_lines))
    ::SendMessageW(list, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(line)));
}

CKL_WideString CReader_MediaPage::Text(uint32_t id) const { return Media_LoadString(app_, id); }

void CReader_MediaPage::WriteSetting(const char16_t* section, const char16_t* name,
                                     uint32_t value) {
  if (CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr)
    store->WriteInt(section, name, value);
}

void Media_DrawColorSwatch(const DRAWITEMSTRUCT& item, const COLORREF* color) {
  HDC dc = item.hDC;
  RECT frame = item.rcItem;
  const bool flat = (item.itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  UINT state = DFCS_BUTTONPUSH;
  if (flat)
    state |= DFCS_FLAT;
  else if (pushed)
    state |= DFCS_PUSHED;
  ::DrawFrameControl(dc, &frame, DFC_BUTTON, state);
  if (!color) return;
  const int shift = pushed || flat ? 1 : 0;
  const int x = ::GetSystemMetrics(SM_CXEDGE) + shift;
  const int y = ::GetSystemMetrics(SM_CYEDGE) + shift;
  RECT square{item.rcItem.left + x, item.rcItem.top + y, item.rcItem.left + x + 20,
              item.rcItem.top + y + 20};
  HBRUSH brush = ::CreateSolidBrush(*color);
  ::FillRect(dc, &square, brush);
  ::DeleteObject(brush);
}

void Media_SizeColorSwatch(HWND button) {
  if (!button) return;
  ::SetWindowPos(button, nullptr, 0, 0, 20 + 2 * ::GetSystemMetrics(SM_CXEDGE),
                 20 + 2 * ::GetSystemMetrics(SM_CYEDGE),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
