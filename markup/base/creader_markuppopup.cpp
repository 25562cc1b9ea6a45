#include "markup/base/creader_markuppopup.h"

#include <algorithm>

#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_datetime.h"
#include "forms/creader_formfontresolver.h"
#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/comments/ireader_commentshost.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/base/reader_datetimetext.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/win/win.h"
#include "widgets/cpwl_color.h"
#include "widgets/cpwl_noteitem.h"

namespace markuppopup_detail {

constexpr const char* kReviewStates[] = {"None", "Accepted", "Rejected", "Cancelled", "Completed"};

CPWL_Color ToWidgetColor(uint32_t color) {
  return CPWL_Color(PWL_COLORTYPE_RGB, static_cast<float>(color & 0xFF) / 255.0f,
                    static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                    static_cast<float>((color >> 16) & 0xFF) / 255.0f);
}

uint32_t FromWidgetColor(CPWL_Color color) {
  color.ConvertColorType(PWL_COLORTYPE_RGB);
  auto byte = [](float v) {
    return static_cast<uint32_t>(static_cast<int32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return byte(color.c1) | (byte(color.c2) << 8) | (byte(color.c3) << 16);
}

// Deletes every sub-item of the item, the last first.
void ClearSubItems(CPWL_NoteItemAccess* item) {
  for (KL_INT32 i = item->CountSubItems() - 1; i >= 0; --i)
    if (CPWL_NoteItemAccess* sub = item->GetSubItems(i)) item->DeleteSubItem(sub);
}

// A popup's extent in device pixels. A hostile rectangle may be far wider
// than any screen: the extent is bounded by the page view's device limit,
// so that the far edge of the window still fits an int32_t.
int32_t DeviceExtent(float points, int32_t dpi) {
  constexpr float kLimit = kReaderDeviceLimit;
  const float pixels = points * dpi / 72.0f;
  if (pixels != pixels) return 0;
  return static_cast<int32_t>(std::clamp(pixels, -kLimit, kLimit));
}

}  // namespace markuppopup_detail

using namespace markuppopup_detail;

int32_t Reader_GetReviewStateIndex(const CKL_ByteString& state) {
  for (int32_t i = 0; i < 5; ++i)
    if (state == kReviewStates[i]) return i;
  return 0;
}

void Reader_GetScreenDpi(int32_t* x, int32_t* y) {
  int32_t dpi_x = 96;
  int32_t dpi_y = 96;
  if (HDC dc = ::GetDC(nullptr)) {
    if (::GetDeviceCaps(dc, LOGPIXELSX) > 0) dpi_x = ::GetDeviceCaps(dc, LOGPIXELSX);
    if (::GetDeviceCaps(dc, LOGPIXELSY) > 0) dpi_y = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(nullptr, dc);
  }
  if (x) *x = dpi_x;
  if (y) *y = dpi_y;
}

CReader_MarkupPopup::CReader_MarkupPopup(CReader_Page* page, CPDF_Dictionary* annot_dict,
                                         CPDF_Dictionary* popup_dict)
    : app_(page && page->GetDocument() ? page->GetDocument()->GetApp() : nullptr),
      document_(page ? page->GetDocument() : nullptr),
      page_(page),
      annot_dict_(annot_dict),
      popup_dict_(popup_dict) {}

CReader_MarkupPopup::~CReader_MarkupPopup() {
  DestroyAllWnds();
  font_resolver_.reset();
}

IReader_App* CReader_MarkupPopup::GetApp() const { return app_; }

CReader_MarkupAnnot* CReader_MarkupPopup::GetAnnot() const {
  return CReader_MarkupAnnot::FromDict(page_, annot_dict_);
}

bool CReader_MarkupPopup::CanModify() const {
  return document_ && (document_->CheckPermission(0x20) & 0x20) != 0;
}

void CReader_MarkupPopup::CreatePopupDict() {
  if (popup_dict_ || !page_ || !annot_dict_) return;
  const CKL_FloatRect rect = GetAnnot() ? GetDefaultRect() : CKL_FloatRect();
  CReader_Annot* popup = page_->CreateAnnot("Popup", rect);
  CPDF_Dictionary* dict =
      popup && popup->GetCoreAnnot() ? popup->GetCoreAnnot()->GetAnnotDict() : nullptr;
  if (!dict) return;
  dict->PutName("Type", "Annot");
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  CPDF_IndirectObjectTable* table = core ? core->GetObjectTable() : nullptr;
  if (table && annot_dict_->GetObjNum())
    dict->PutReference("Parent", table, annot_dict_->GetObjNum());
  dict->PutInteger("F", kPopupFlags);
  if (table && dict->GetObjNum()) annot_dict_->PutReference("Popup", table, dict->GetObjNum());
  popup_dict_ = dict;
}

CReader_Annot* CReader_MarkupPopup::GetPopupAnnot() const {
  return popup_dict_ && page_ ? page_->FindAnnotByDict(popup_dict_) : nullptr;
}

void CReader_MarkupPopup::RemovePopupAnnot() {
  if (!popup_dict_) return;
  if (CReader_Annot* popup = GetPopupAnnot()) page_->DeleteAnnot(popup);
  popup_dict_ = nullptr;
}

void CReader_MarkupPopup::SetRect(const CKL_FloatRect& rect) {
  if (popup_dict_ && CanModify()) popup_dict_->PutRect("Rect", rect);
}

void CReader_MarkupPopup::SetOpen(bool open) {
  if (popup_dict_ && CanModify()) popup_dict_->PutBoolean("Open", open);
}

CKL_FloatRect CReader_MarkupPopup::GetRect() const {
  if (!popup_dict_ || !popup_dict_->HasKey("Rect")) return CKL_FloatRect();
  return popup_dict_->GetRect("Rect");
}

bool CReader_MarkupPopup::GetOpen() const {
  return popup_dict_ && popup_dict_->GetBoolean("Open", 0) != 0;
}

bool CReader_MarkupPopup::DefaultWindowRect(CReader_PageView* page_view, KL_RECT& out) {
  if (!page_view || !annot_dict_) return false;
  KL_RECT page{};
  page_view->GetPageRect(&page);
  if (page.left == 0 && page.top == 0 && page.right == 0 && page.bottom == 0) return false;
  CKL_FloatRect rect = annot_dict_->GetRect("Rect");
  rect.Normalize();
  int32_t x = 0;
  int32_t top = 0;
  page_view->PageToDevice(rect.left, rect.top, &x, &top);
  out = KL_RECT{page.right - kPopupDefaultWidth, top, page.right, top + kPopupDefaultHeight};
  return true;
}

CKL_FloatRect CReader_MarkupPopup::WindowToPageRect(CReader_PageView* page_view,
                                                    const KL_RECT& rect) {
  int32_t dpi_x = 96;
  int32_t dpi_y = 96;
  Reader_GetScreenDpi(&dpi_x, &dpi_y);
  float x = 0;
  float y = 0;
  page_view->DeviceToPage(rect.left, rect.top, &x, &y);
  const float width = static_cast<float>(rect.right - rect.left) * 72.0f / dpi_x;
  const float height = static_cast<float>(rect.bottom - rect.top) * 72.0f / dpi_y;
  return CKL_FloatRect(x, x + width, y - height, y);
}

void CReader_MarkupPopup::PlaceDefault() {
  if (!popup_dict_ || !document_ || !page_) return;
  CReader_PageView* page_view = page_->GetPageViewOfDocView(document_->GetCurrentView());
  KL_RECT window{};
  if (!page_view || !DefaultWindowRect(page_view, window)) return;
  popup_dict_->PutRect("Rect", WindowToPageRect(page_view, window));
}

CKL_FloatRect CReader_MarkupPopup::GetDefaultRect() {
  CKL_FloatRect result;
  if (!page_) return result;
  for (int32_t i = 0; i < page_->CountPageViews(); ++i) {
    CReader_PageView* page_view = page_->GetPageView(i);
    KL_RECT window{};
    if (DefaultWindowRect(page_view, window)) result = WindowToPageRect(page_view, window);
  }
  return result;
}

void CReader_MarkupPopup::MovePopupAnnot(CReader_Page* source, CReader_Page* target) {
  if (!popup_dict_ || !target || source == target) return;
  CReader_Annot* popup = source ? source->FindAnnotByDict(popup_dict_) : nullptr;
  if (popup)
    source->MoveAnnotToPage(target, popup);
  else
    Reader_AddMovedPopup(target, popup_dict_);
  page_ = target;
}

// Windows.

std::vector<CReader_PageView*> CReader_MarkupPopup::PageViews(CReader_PageView* page_view) const {
  std::vector<CReader_PageView*> views;
  if (page_view) {
    views.push_back(page_view);
  } else if (page_) {
    for (int32_t i = 0; i < page_->CountPageViews(); ++i) views.push_back(page_->GetPageView(i));
  }
  return views;
}

std::vector<CReader_PopupWndController*> CReader_MarkupPopup::Windows(CReader_PageView* page_view) {
  std::vector<CReader_PopupWndController*> windows;
  for (CReader_PageView* view : PageViews(page_view))
    if (CReader_PopupWndController* window = GetWnd(view)) windows.push_back(window);
  return windows;
}

CReader_MarkupPopup::WindowRecord* CReader_MarkupPopup::GetWndRecord(
    CReader_PageView* page_view) const {
  return page_view ? static_cast<WindowRecord*>(windows_.GetValueAt(page_view)) : nullptr;
}

CReader_PopupWndController* CReader_MarkupPopup::GetWnd(CReader_PageView* page_view) {
  if (!page_view) return nullptr;
  if (WindowRecord* record = GetWndRecord(page_view)) return record->controller;
  CReader_MarkupAnnot* annot = GetAnnot();
  IReader_CommentsHost* host = Reader_GetCommentsHost(app_);
  if (!annot || !host) return nullptr;
  if (!font_resolver_) {
    font_resolver_ =
        std::make_unique<CReader_FormFontResolver>(annot, Reader_GetSystemHandle(app_));
    font_resolver_->Setup("Helvetica");
  }
  CPWL_NoteNotify* notify = host->CreateNotify(annot, page_view);
  CReader_PopupWndController* controller =
      host->CreateController(page_view, font_resolver_.get(), notify);
  if (!controller) {
    if (notify) host->DestroyNotify(notify);
    return nullptr;
  }
  auto* record = new WindowRecord{controller, notify};
  if (!windows_.SetAt(page_view, record)) {
    host->DestroyController(controller);
    if (notify) host->DestroyNotify(notify);
    delete record;
    return nullptr;
  }
  if (CPWL_NoteItemAccess* own = controller->GetOwnItem()) own->SetPrivateData(annot);
  FillWnd(page_view);
  return controller;
}

void CReader_MarkupPopup::DestroyWnd(CReader_PageView* page_view) {
  WindowRecord* record = GetWndRecord(page_view);
  if (!record) return;
  windows_.RemoveKey(page_view);
  freeze_counts_.erase(record->controller);
  // Without the module the controller and notify object have no owner that
  // could end them; the module destroys its windows when it goes.
  if (IReader_CommentsHost* host = Reader_GetCommentsHost(app_)) {
    host->DestroyController(record->controller);
    if (record->notify) host->DestroyNotify(record->notify);
  }
  delete record;
}

void CReader_MarkupPopup::DestroyAllWnds() {
  std::vector<CReader_PageView*> views;
  KL_POSITION position = windows_.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    windows_.GetNextAssoc(position, key, value);
    views.push_back(static_cast<CReader_PageView*>(key));
  }
  for (CReader_PageView* view : views) DestroyWnd(view);
  windows_.RemoveAll();
}

void CReader_MarkupPopup::Freeze(CReader_PopupWndController* window) {
  if (freeze_counts_[window]++ == 0) window->SetNotifyEnabled(0);
}

void CReader_MarkupPopup::Thaw(CReader_PopupWndController* window) {
  auto found = freeze_counts_.find(window);
  if (found == freeze_counts_.end()) return;
  if (--found->second == 0) {
    freeze_counts_.erase(found);
    window->SetNotifyEnabled(1);
  }
}

template <typename Change>
void CReader_MarkupPopup::ForEachOwnItem(CReader_PageView* page_view, Change change) {
  for (CReader_PopupWndController* window : Windows(page_view)) {
    CPWL_NoteItemAccess* own = window->GetOwnItem();
    if (!own) continue;
    Freeze(window);
    change(own);
    Thaw(window);
  }
}

void CReader_MarkupPopup::SetItemDate(CPWL_NoteItemAccess* item, const SYSTEMTIME& date) {
  if (item) item->SetDateTime(date, Reader_FormatSystemTime(app_, date));
}

void CReader_MarkupPopup::FillWnd(CReader_PageView* page_view) {
  CReader_MarkupAnnot* annot = GetAnnot();
  if (!annot) return;
  const std::vector<CReader_PopupWndController*> frozen = Windows(page_view);
  for (CReader_PopupWndController* window : frozen) Freeze(window);
  uint32_t color = 0;
  annot->GetColor(color);
  SetWndColor(color, 0, page_view);
  CKL_WideString text;
  annot->GetSubject(text);
  SetWndSubject(text, page_view);
  text = CKL_WideString();
  annot->GetTitle(text);
  SetWndAuthor(text, page_view);
  SetWndContents(annot->GetContents(), page_view);
  SetWndAnchor(annot->GetAnchorPoint(), page_view);
  SetWndRect(GetRect(), page_view);
  SetWndDate(Reader_CommentShownDate(annot), page_view);
  SetWndIcon(-1, page_view);
  SetWndState(annot->GetCurrentState("Review"), page_view);
  SetWndEditable(!annot->IsLocked(), nullptr);
  RepaintVisibleWnd(page_view);
  for (CReader_PopupWndController* window : frozen) Thaw(window);
}

void CReader_MarkupPopup::UpdateWnd(CReader_PageView* page_view) {
  CReader_MarkupAnnot* annot = GetAnnot();
  if (!annot) return;
  const std::vector<CReader_PopupWndController*> frozen = Windows(page_view);
  for (CReader_PopupWndController* window : frozen) Freeze(window);
  uint32_t color = 0;
  annot->GetColor(color);
  SetWndColor(color, 0, page_view);
  CKL_WideString text;
  annot->GetSubject(text);
  SetWndSubject(text, page_view);
  text = CKL_WideString();
  annot->GetTitle(text);
  SetWndAuthor(text, page_view);
  SetWndContents(annot->GetContents(), page_view);
  SetWndAnchor(annot->GetAnchorPoint(), page_view);
  SetWndRect(GetRect(), page_view);
  SetWndDate(Reader_CommentShownDate(annot), page_view);
  RebuildReplyItems(page_view);
  SetWndEditable(!annot->IsLocked(), nullptr);
  RepaintVisibleWnd(page_view);
  for (CReader_PopupWndController* window : frozen) Thaw(window);
  filled_ = true;
}

void CReader_MarkupPopup::RebuildWndItems(CReader_PageView* page_view) {
  CReader_MarkupAnnot* annot = GetAnnot();
  if (!annot) return;
  for (CReader_PopupWndController* window : Windows(page_view)) {
    CPWL_NoteItemAccess* own = window->GetOwnItem();
    if (!own) continue;
    Freeze(window);
    ClearSubItems(own);
    FillItem(window, own, annot);
    Thaw(window);
  }
}

void CReader_MarkupPopup::RebuildReplyItems(CReader_PageView* page_view) {
  CReader_MarkupAnnot* annot = GetAnnot();
  if (!annot) return;
  for (CReader_PopupWndController* window : Windows(page_view)) {
    CPWL_NoteItemAccess* own = window->GetOwnItem();
    if (!own) continue;
    Freeze(window);
    ClearSubItems(own);
    std::set<const CPDF_Dictionary*> visited{annot->GetAnnotDict()};
    std::vector<CReader_MarkupAnnot*> replies;
    for (int32_t i = 1; i <= annot->CountReplies(); ++i) replies.push_back(annot->GetReply(i));
    for (CReader_MarkupAnnot* reply : replies) {
      if (!reply || visited.count(reply->GetAnnotDict())) continue;
      if (CPWL_NoteItemAccess* sub = own->CreateSubItem())
        FillItemBounded(window, sub, reply, visited, 1);
    }
    Thaw(window);
  }
}

void CReader_MarkupPopup::FillItem(CReader_PopupWndController* window, CPWL_NoteItemAccess* item,
                                   CReader_MarkupAnnot* annot) {
  std::set<const CPDF_Dictionary*> visited;
  // The window's note would otherwise take each new sub-item for a reply
  // the user asked for.
  if (window) Freeze(window);
  FillItemBounded(window, item, annot, visited, 0);
  if (window) Thaw(window);
}

void CReader_MarkupPopup::FillItemBounded(CReader_PopupWndController* window,
                                          CPWL_NoteItemAccess* item, CReader_MarkupAnnot* annot,
                                          std::set<const CPDF_Dictionary*>& visited,
                                          int32_t depth) {
  if (!item || !annot || depth >= CReader_MarkupAnnot::kMaxRelationDepth) return;
  visited.insert(annot->GetAnnotDict());
  item->SetPrivateData(annot);
  uint32_t color = 0;
  annot->GetColor(color);
  item->SetBkColor(ToWidgetColor(color));
  CKL_WideString text;
  annot->GetSubject(text);
  item->SetSubjectName(text);
  text = CKL_WideString();
  annot->GetTitle(text);
  item->SetAuthorName(text);
  SetItemDate(item, Reader_CommentShownDate(annot));
  item->SetContents(annot->GetContents());
  item->SetStateMark(Reader_GetReviewStateIndex(annot->GetCurrentState("Review")));
  std::vector<CReader_MarkupAnnot*> replies;
  for (int32_t i = 1; i <= annot->CountReplies(); ++i) replies.push_back(annot->GetReply(i));
  for (CReader_MarkupAnnot* reply : replies) {
    // A reply seen before would make the tree endless.
    if (!reply || visited.count(reply->GetAnnotDict())) continue;
    if (depth + 1 >= CReader_MarkupAnnot::kMaxRelationDepth) break;
    if (CPWL_NoteItemAccess* sub = item->CreateSubItem())
      FillItemBounded(window, sub, reply, visited, depth + 1);
  }
}

void CReader_MarkupPopup::SetWndEditable(bool editable, CReader_PageView* page_view) {
  const bool can_edit = editable && CanModify();
  for (CReader_PopupWndController* window : Windows(page_view))
    window->SetReadOnly(can_edit ? 0 : 1);
}

void CReader_MarkupPopup::SetWndRedraw(bool redraw, CReader_PageView* page_view) {
  for (CReader_PopupWndController* window : Windows(page_view))
    window->SetNotifyEnabled(redraw ? 1 : 0);
}

bool CReader_MarkupPopup::GetWndValue(CReader_PageView* page_view) {
  auto shown = [this](CReader_PageView* view) {
    WindowRecord* record = GetWndRecord(view);
    return record && record->controller->IsWindow() && record->controller->IsVisible();
  };
  if (page_view) return shown(page_view);
  const std::vector<CReader_PageView*> views = PageViews(nullptr);
  if (views.empty()) return false;
  const bool first = shown(views.front());
  for (CReader_PageView* view : views)
    if (shown(view) != first) return false;
  return first;
}

void CReader_MarkupPopup::SetWndColor(uint32_t color, int32_t none, CReader_PageView* page_view) {
  if (none == 1) return;
  ForEachOwnItem(page_view,
                 [&](CPWL_NoteItemAccess* own) { own->SetBkColor(ToWidgetColor(color)); });
}

void CReader_MarkupPopup::SetWndState(const CKL_ByteString& state, CReader_PageView* page_view) {
  const int32_t index = Reader_GetReviewStateIndex(state);
  ForEachOwnItem(page_view, [&](CPWL_NoteItemAccess* own) { own->SetStateMark(index); });
}

void CReader_MarkupPopup::SetWndSubject(const CKL_WideString& text, CReader_PageView* page_view) {
  ForEachOwnItem(page_view, [&](CPWL_NoteItemAccess* own) { own->SetSubjectName(text); });
}

void CReader_MarkupPopup::SetWndAuthor(const CKL_WideString& text, CReader_PageView* page_view) {
  ForEachOwnItem(page_view, [&](CPWL_NoteItemAccess* own) { own->SetAuthorName(text); });
}

void CReader_MarkupPopup::SetWndDate(const SYSTEMTIME& date, CReader_PageView* page_view) {
  ForEachOwnItem(page_view, [&](CPWL_NoteItemAccess* own) { SetItemDate(own, date); });
}

void CReader_MarkupPopup::RefreshWndDate(CReader_PageView* page_view) {
  CReader_MarkupAnnot* annot = GetAnnot();
  if (!annot) return;
  const SYSTEMTIME date = Reader_CommentShownDate(annot);
  for (CReader_PopupWndController* window : Windows(page_view)) {
    Freeze(window);
    SetItemDate(window->GetOwnItem(), date);
    window->RepaintCaptionArea();
    Thaw(window);
  }
}

void CReader_MarkupPopup::SetWndContents(const CKL_WideString& text, CReader_PageView* page_view) {
  ForEachOwnItem(page_view, [&](CPWL_NoteItemAccess* own) { own->SetContents(text); });
}

void CReader_MarkupPopup::SetWndIcon(int32_t icon, CReader_PageView* page_view) {
  for (CReader_PopupWndController* window : Windows(page_view)) window->SetIconKind(icon);
}

void CReader_MarkupPopup::FocusWndItem(CPWL_NoteItemAccess* item, CReader_PageView* page_view) {
  for (CReader_PopupWndController* window : Windows(page_view)) window->FocusItem(item);
}

void CReader_MarkupPopup::RaiseWnd(CReader_PageView* page_view) {
  for (CReader_PopupWndController* window : Windows(page_view)) window->BringToTop();
}

void CReader_MarkupPopup::SetWndRect(const CKL_FloatRect& rect, CReader_PageView* page_view) {
  int32_t dpi_x = 96;
  int32_t dpi_y = 96;
  Reader_GetScreenDpi(&dpi_x, &dpi_y);
  const int32_t width = DeviceExtent(rect.right - rect.left, dpi_x);
  const int32_t height = DeviceExtent(rect.top - rect.bottom, dpi_y);
  for (CReader_PageView* view : PageViews(page_view)) {
    CReader_PopupWndController* window = GetWnd(view);
    if (!window) continue;
    int32_t x = 0;
    int32_t y = 0;
    view->PageToDevice(rect.left, rect.top, &x, &y);
    Freeze(window);
    window->MoveTo(KL_RECT{x, y, x + width, y + height});
    Thaw(window);
  }
}

void CReader_MarkupPopup::SetWndAnchor(const CKL_PointF& point, CReader_PageView* page_view) {
  for (CReader_PageView* view : PageViews(page_view)) {
    CReader_PopupWndController* window = GetWnd(view);
    if (!window) continue;
    POINT device{};
    int32_t x = 0;
    int32_t y = 0;
    view->PageToDevice(point.x, point.y, &x, &y);
    device.x = x;
    device.y = y;
    window->SetAnchor(device);
  }
}

void CReader_MarkupPopup::ShowWnd(bool show, CReader_PageView* page_view) {
  if (show && app_ && app_->IsMainFrameFullScreen()) return;
  for (CReader_PageView* view : PageViews(page_view)) {
    CReader_PopupWndController* window = GetWnd(view);
    if (!window) continue;
    if (show && !filled_) UpdateWnd(view);
    Freeze(window);
    window->Show(show ? 1 : 0);
    Thaw(window);
  }
}

void CReader_MarkupPopup::ShowWndConnector(bool show, CReader_PageView* page_view) {
  if (show && app_ && app_->IsMainFrameFullScreen()) return;
  for (CReader_PopupWndController* window : Windows(page_view)) window->ShowConnector(show ? 1 : 0);
}

void CReader_MarkupPopup::PlaceWndDefault(CReader_PageView* page_view) {
  for (CReader_PageView* view : PageViews(page_view)) {
    KL_RECT rect{};
    CReader_PopupWndController* window = GetWnd(view);
    if (!window || !DefaultWindowRect(view, rect)) continue;
    Freeze(window);
    window->MoveTo(rect);
    Thaw(window);
  }
}

void CReader_MarkupPopup::RepaintVisibleWnd(CReader_PageView* page_view) {
  for (CReader_PopupWndController* window : Windows(page_view))
    if (window->IsVisible()) window->RepaintParentArea();
}

void CReader_MarkupPopup::CopyWndItems(CReader_PopupWndController* to,
                                       CReader_PopupWndController* from) {
  if (!to || !from || to == from) return;
  Freeze(to);
  CopyItemBounded(to->GetOwnItem(), from->GetOwnItem(), 0);
  Thaw(to);
}

void CReader_MarkupPopup::CopyItemBounded(CPWL_NoteItemAccess* to, CPWL_NoteItemAccess* from,
                                          int32_t depth) {
  if (!to || !from || depth >= CReader_MarkupAnnot::kMaxRelationDepth) return;
  to->SetBkColor(from->GetBkColor());
  to->SetSubjectName(from->GetSubjectName());
  to->SetAuthorName(from->GetAuthorName());
  SetItemDate(to, from->GetDateTime());
  to->SetContents(from->GetContents());
  const KL_INT32 count = std::min(to->CountSubItems(), from->CountSubItems());
  for (KL_INT32 i = 0; i < count; ++i)
    CopyItemBounded(to->GetSubItems(i), from->GetSubItems(i), depth + 1);
}

void CReader_MarkupPopup::SyncWndsFrom(CReader_PageView* page_view) {
  CReader_PopupWndController* from = GetWnd(page_view);
  if (!from) return;
  for (CReader_PageView* view : PageViews(nullptr))
    if (view != page_view) CopyWndItems(GetWnd(view), from);
}

void CReader_MarkupPopup::AddReplyItem(CReader_PageView* page_view) {
  CReader_MarkupAnnot* annot = GetAnnot();
  CReader_PopupWndController* first = GetWnd(page_view);
  if (!annot || !first) return;
  std::vector<CReader_PopupWndController*> windows{first};
  for (CReader_PageView* view : PageViews(nullptr)) {
    CReader_PopupWndController* window = view != page_view ? GetWnd(view) : nullptr;
    if (!window) continue;
    Freeze(window);
    windows.push_back(window);
  }
  uint32_t color = 0;
  annot->GetColor(color);
  CKL_WideString author;
  annot->GetTitle(author);
  CPWL_NoteItemAccess* first_item = nullptr;
  CReader_MarkupAnnot* reply = nullptr;
  for (CReader_PopupWndController* window : windows) {
    CPWL_NoteItemAccess* own = window->GetOwnItem();
    // The window of the page view keeps its notifications on, so that its
    // note's new item makes the reply annotation.
    CPWL_NoteItemAccess* item = own ? own->CreateSubItem() : nullptr;
    if (!item) continue;
    SetItemDate(item, item->GetDateTime());
    item->SetBkColor(ToWidgetColor(color ^ 0xAAAAAA));
    item->SetAuthorName(author);
    if (window == first) {
      window->FocusItem(item);
      first_item = item;
      WindowRecord* record = GetWndRecord(page_view);
      if (!item->GetPrivateData() && record && record->notify) record->notify->OnItemCreate(item);
      reply = static_cast<CReader_MarkupAnnot*>(item->GetPrivateData());
    } else if (reply) {
      item->SetPrivateData(reply);
    }
  }
  if (reply && first_item) {
    reply->SetFlags(4);
    const CKL_WideString item_author = first_item->GetAuthorName();
    if (!item_author.IsEmpty()) reply->SetTitle(item_author);
    const CKL_WideString subject = first_item->GetSubjectName();
    if (!subject.IsEmpty()) reply->SetSubject(subject);
    const CKL_WideString contents = first_item->GetContents();
    if (!contents.IsEmpty()) reply->SetContents(contents);
    reply->SetColor(FromWidgetColor(first_item->GetBkColor()), 0);
    if (IReader_CommentsHost* host = Reader_GetCommentsHost(app_)) {
      if (CReader_UndoItem* undo = host->MakeCreateDeleteUndo(reply, kCommentUndoCreate)) {
        CReader_UndoManager* manager = Reader_GetUndoManager(app_);
        if (manager && document_)
          manager->AddItem(document_, undo, 0);
        else
          undo->Release();
      }
    }
    if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) {
      panel->AddAnnot(reply, 1, 1);
      panel->SelectAnnot(reply);
    }
  }
  for (CReader_PopupWndController* window : windows) Thaw(window);
}
