#include "markup/types/note/creader_noteiconpage.h"

#include <algorithm>

#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_datetime.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/types/note/creader_textannot.h"
#include "markup/types/note/creader_textannotmodule.h"
#include "markup/types/note/creader_textannotundoitem.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"
#include "widgets/cpwl_fontresolver.h"

namespace note_iconpage {

CPWL_Color RgbOf(uint32_t colour) {
  return CPWL_Color(PWL_COLORTYPE_RGB, (colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                    ((colour >> 16) & 0xFF) / 255.0f);
}

// The selected notes of the document, in selection order.
std::vector<CReader_TextAnnot*> SelectedNotes(IReader_Document* document) {
  std::vector<CReader_TextAnnot*> out;
  const int32_t count = document ? document->GetSelectedAnnotCount() : 0;
  for (int32_t i = 0; i < count; ++i)
    if (auto* note = dynamic_cast<CReader_TextAnnot*>(document->GetSelectedAnnot(i)))
      out.push_back(note);
  return out;
}

constexpr const char16_t* kIconCaptions[CReader_NoteIconPage::kItems] = {
    u"Checkmark",   u"Circle",        u"Comment",       u"Cross",    u"Help",
    u"Insert",      u"Key",           u"New Paragraph", u"Note",     u"Paragraph",
    u"Right Arrow", u"Right Pointer", u"Star",          u"Up Arrow", u"Up-Left Arrow",
};

}  // namespace note_iconpage

using namespace note_iconpage;

// -- The list window -----------------------------------------------------------

CReader_IconListWnd::CReader_IconListWnd(CReader_App* app, int32_t count)
    : CReader_IconListHost(app), count_(count) {}

void CReader_IconListWnd::PreSubclassWindow() {
  if (count_ <= 0 || list_) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int bar_width = ::GetSystemMetrics(SM_CXVSCROLL);
  scroll_bar_ = ::CreateWindowExW(
      0, u"SCROLLBAR", u"", WS_CHILD | SBS_VERT, client.right - bar_width, 0, bar_width,
      client.bottom, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kNoteControlScrollBar)),
      nullptr, nullptr);
  const int32_t area_width = std::max<int32_t>(0, client.right - bar_width);
  CPWL_CreateParam param =
      ListParam(kListStyle, CKL_FloatRect(0, static_cast<KL_FLOAT>(area_width), 0,
                                          static_cast<KL_FLOAT>(client.bottom - 1)));
  LOGFONTW font{};
  if (app_) app_->GetDefaultGUIFont(&font);
  const CKL_WideString face(reinterpret_cast<const char16_t*>(font.lfFaceName));
  fonts_->Setup(face.IsEmpty() ? nullptr : static_cast<const char*>(face.UTF8Encode()));
  param.font_size = kFontSize;
  CreateList(count_, param);
  ResetScrollBar();
}

void CReader_IconListWnd::ResetScrollBar() {
  if (!scroll_bar_ || !list_) return;
  const int32_t height = ClientHeight();
  const int32_t range = static_cast<int32_t>(list_->GetContentHeight());
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = range;
  info.nPage = static_cast<UINT>(std::max(0, height));
  info.nPos = 0;
  ::SetScrollInfo(scroll_bar_, SB_CTL, &info, TRUE);
  ::ShowWindow(scroll_bar_, height < range ? SW_SHOW : SW_HIDE);
}

void CReader_IconListWnd::SyncScrollBar() {
  if (!scroll_bar_ || !list_) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_POS;
  info.nPos = static_cast<int>(list_->GetScrollOffset());
  ::SetScrollInfo(scroll_bar_, SB_CTL, &info, TRUE);
}

void CReader_IconListWnd::OnVScroll(int32_t code, int32_t thumb) {
  if (!list_) return;
  const int32_t height = ClientHeight();
  const int32_t line = static_cast<int32_t>(list_->GetScrollLineStep());
  const int32_t limit =
      std::max<int32_t>(0, static_cast<int32_t>(list_->GetContentHeight()) - height);
  int32_t position = static_cast<int32_t>(list_->GetScrollOffset());
  switch (code) {
    case SB_LINEUP:
      position -= line;
      break;
    case SB_LINEDOWN:
      position += line;
      break;
    case SB_PAGEUP:
      position -= height;
      break;
    case SB_PAGEDOWN:
      position += height;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = limit;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      position = thumb;
      break;
    default:
      return;
  }
  position = std::clamp(position, 0, limit);
  list_->SetScrollOffset(static_cast<KL_FLOAT>(position));
  SyncScrollBar();
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CReader_IconListWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VSCROLL:
      OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_MOUSEWHEEL:
      if (!list_) return 0;
      CReader_IconListHost::WindowProc(message, wParam, lParam);
      SyncScrollBar();
      return 1;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_KEYDOWN:
    case WM_CHAR: {
      // What the widget did with the input may have scrolled it.
      const LRESULT result = CReader_IconListHost::WindowProc(message, wParam, lParam);
      SyncScrollBar();
      return result;
    }
    default:
      return CReader_IconListHost::WindowProc(message, wParam, lParam);
  }
}

// -- The page ------------------------------------------------------------------

CReader_NoteIconPage::CReader_NoteIconPage(CReader_App* app) : app_(app), list_wnd_(app, kItems) {
  CReader_NotePackScope scope;
  template_ = scope.CopyDialogTemplate(kNoteDialogIconPage);
}

CReader_NoteIconPage::~CReader_NoteIconPage() {
  if (m_hWnd) DestroyWindow();
}

CKL_WideString CReader_NoteIconPage::GetTitle() {
  CKL_WideString title = Reader_LoadNoteString(app_, kNoteTextPageTitle);
  return title.IsEmpty() ? CKL_WideString(u"Note Type") : title;
}

int32_t CReader_NoteIconPage::AppliesTo(int32_t flag, CReader_PropertySource* source) {
  if (flag || !source) return 0;
  std::vector<CKL_WideString> kinds;
  source->GetKinds(&kinds);
  return kinds.size() == 1 && kinds[0] == u"Text" ? 1 : 0;
}

int32_t CReader_NoteIconPage::CreateWindow(HWND parent) {
  if (template_.empty()) return 0;
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()),
                        parent ? FwWnd::FromHandle(parent) : nullptr)
             ? 1
             : 0;
}

BOOL CReader_NoteIconPage::OnInitDialog() {
  FwDialog::OnInitDialog();
  list_wnd_.SetNotifyTarget(this);
  list_wnd_.SubclassDlgItem(kNoteControlIconList, this);
  if (app_) {
    CReader_NotePackScope scope;
    if (scope.pack()) app_->TranslateWindow(scope.pack(), m_hWnd, kNoteDialogIconPage);
    CReader_UIManager* ui = app_->GetUIManager();
    if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  }
  if (CPWL_IconList* list = list_wnd_.GetList()) {
    for (int32_t i = 0; i < kItems; ++i) {
      CKL_WideString text = Reader_LoadNoteString(app_, kNoteTextFirstIcon + i);
      list->SetItemText(i, text.IsEmpty() ? CKL_WideString(kIconCaptions[i]) : text);
      list->SetItemIcon(i, i);
    }
    list_wnd_.ResetScrollBar();
  }
  if (list_wnd_.m_hWnd)
    ::SetWindowLongPtrW(list_wnd_.m_hWnd, GWL_STYLE,
                        ::GetWindowLongPtrW(list_wnd_.m_hWnd, GWL_STYLE) | WS_TABSTOP);
  return TRUE;
}

int32_t CReader_NoteIconPage::GetCommonIconType() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  const std::vector<CReader_TextAnnot*> notes = SelectedNotes(document);
  if (notes.empty()) return -1;
  const int32_t first = notes[0]->GetIconIndex();
  for (CReader_TextAnnot* note : notes)
    if (note->GetIconIndex() != first) return -1;
  return first;
}

uint32_t CReader_NoteIconPage::GetCommonColor() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return 0xFFFFFF;
  const std::vector<CReader_TextAnnot*> notes = SelectedNotes(document);
  if (notes.empty()) return 0;
  uint32_t common = 0;
  notes[0]->GetColor(common);
  for (size_t i = 1; i < notes.size(); ++i) {
    uint32_t colour = 0;
    if (!notes[i]->GetColor(colour) || colour != common) return 0;
  }
  return common;
}

void CReader_NoteIconPage::Update() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  CPWL_IconList* list = list_wnd_.GetList();
  if (!m_hWnd || !document || !list) return;
  const int32_t icon = GetCommonIconType();
  // Selecting here shows the notes' icon; it must not apply it again.
  list->EnableNotify(false);
  list->SetSelect(icon);
  if (icon >= 0) list->ScrollToItem(icon);
  list->SetIconFillColor(RgbOf(GetCommonColor()));
  if (list_wnd_.m_hWnd) ::EnableWindow(list_wnd_.m_hWnd, icon != -1 ? TRUE : FALSE);
  list->EnableWindow(icon != -1);
  list->EnableNotify(true);
  list_wnd_.SyncScrollBar();
  if (list_wnd_.m_hWnd) ::InvalidateRect(list_wnd_.m_hWnd, nullptr, FALSE);
}

void CReader_NoteIconPage::ApplyIcon(int32_t index) {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return;
  const CKL_WideString caption = Reader_FormatNoteCaption(app_, kNoteTextChangeProperty);
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (undo) undo->BeginGroup(document, caption, 1);
  for (CReader_TextAnnot* note : SelectedNotes(document)) {
    const int32_t old_icon = note->GetIconIndex();
    CKL_DateTime old_date;
    note->GetModifiedDate(old_date);
    const CKL_DateTime new_date;
    note->SetModifiedDate(new_date);
    note->SetIconIndex(index);
    note->ClearCachedAppearance();
    note->ResetAppearance();
    if (undo && old_icon != index) {
      auto* item = new CReader_TextAnnotUndoItem(app_, note->GetOwnerPage(), note, kNoteUndoIcon);
      item->SetCaption(caption);
      item->SetIcons(old_icon, index);
      item->SetDates(old_date, new_date);
      undo->AddItem(document, item, 0);
    }
    if (CReader_MarkupPopup* popup = note->GetPopup(true)) popup->SetWndIcon(index, nullptr);
    if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(note, 1);
    if (CReader_Page* page = note->GetOwnerPage()) page->InvalidateAnnot(nullptr, note);
    document->SetChangeMark();
  }
  if (undo) undo->EndGroup(document);
}
