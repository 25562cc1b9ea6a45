#include "tools/text/snapshot/creader_snapshottool.h"

#include <algorithm>
#include <memory>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "app/objects/ui/creader_menus.h"
#include "pdf/page/cpdf_page.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "tools/text/snapshot/creader_snapshotcopieddlg.h"
#include "tools/text/snapshot/reader_snapshotgeometry.h"
#include "xfa/model/cxfa_pageview.h"

namespace snapshottool {

enum : uint32_t {
  kCursor = 10613,
  kMenu = 10602,
  kItemCopy = 10604,
  kItemSelectAll = 10606,
  kItemDeselectAll = 10607,
  kItemPrint = 10608,
};

constexpr uint32_t kPermissionPrint = 4;
constexpr uint32_t kPermissionCopy = 16;
constexpr COLORREF kBandColor = 0x7D7D7D;
constexpr uint32_t kPrintCommand = 0xE107;

constexpr char16_t kSection[] = u"SnapShot";

bool Empty(const CKL_FloatRect& r) { return !(r.left < r.right) || !(r.bottom < r.top); }

CKL_FloatRect Intersect(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  CKL_FloatRect out;
  out.left = std::max(a.left, b.left);
  out.right = std::min(a.right, b.right);
  out.bottom = std::max(a.bottom, b.bottom);
  out.top = std::min(a.top, b.top);
  if (Empty(out)) return CKL_FloatRect();
  return out;
}

}  // namespace snapshottool

CReader_SnapshotTool::CReader_SnapshotTool(IReader_App* app, CReader_ResourcePack* pack)
    : app_(app), pack_(pack) {}

CReader_SnapshotTool::~CReader_SnapshotTool() {
  if (CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr)
    store->WriteInt(snapshottool::kSection, u"CheckSnapShot", static_cast<uint32_t>(show_message_));
  if (cursor_) DestroyCursor(cursor_);
}

void CReader_SnapshotTool::Attach(IReader_App* app) {
  if (app) app_ = app;
  if (CReader_SettingsStore* store = app_ ? app_->GetSettingsStore() : nullptr)
    show_message_ =
        static_cast<int32_t>(store->ReadInt(snapshottool::kSection, u"CheckSnapShot", 1));
}

int32_t CReader_SnapshotTool::IsAvailable(IReader_App* app) {
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  return document && (document->CheckPermission(snapshottool::kPermissionCopy) &
                      snapshottool::kPermissionCopy)
             ? 1
             : 0;
}

void CReader_SnapshotTool::Activate(intptr_t) {
  if (HCURSOR loaded =
          pack_ ? pack_->LoadCursor(static_cast<UINT>(snapshottool::kCursor)) : nullptr) {
    if (cursor_) DestroyCursor(cursor_);
    cursor_ = loaded;
  }
  SetCursor(cursor_ ? cursor_ : LoadCursorW(nullptr, IDC_CROSS));
}

void CReader_SnapshotTool::Deactivate() {
  IReader_Document* document = SelectionAlive() ? document_ : nullptr;
  ClearSelection();
  if (document) document->ClearSelection(1);
}

bool CReader_SnapshotTool::HasSelection() const {
  return page_view_ && !snapshottool::Empty(selection_);
}

bool CReader_SnapshotTool::SelectionAlive() const {
  return app_ && page_view_ && document_ && app_->IsValidPageView(page_view_) &&
         app_->IsDocumentOpen(document_);
}

CKL_FloatRect CReader_SnapshotTool::PageArea(CReader_PageView* pv) {
  CReader_Page* page = pv ? pv->GetPage() : nullptr;
  if (CXFA_PageView* xfa_page = page && page->IsDynamicXFA() ? page->GetXFAPage() : nullptr) {
    float width = 0, height = 0;
    xfa_page->GetPageSize(width, height);
    return CKL_FloatRect(0, width, 0, height);
  }
  CPDF_Page* core = pv ? pv->GetCorePage() : nullptr;
  return core ? core->GetPageBox() : CKL_FloatRect();
}

void CReader_SnapshotTool::InvalidateSelection(int32_t grow) {
  if (!SelectionAlive() || snapshottool::Empty(selection_)) return;
  CReader_Page* page = page_view_->GetPage();
  const int32_t count = page ? page->CountPageViews() : 0;
  for (int32_t i = 0; i < count; ++i) {
    CReader_PageView* view = page->GetPageView(i);
    IReader_PageWindow* window = view ? view->GetPageWindow() : nullptr;
    if (!window) continue;
    KL_RECT device{};
    view->PageRectToDevice(selection_, &device);
    KL_RECT rect{
        std::min(device.left, device.right) - grow, std::min(device.top, device.bottom) - grow,
        std::max(device.left, device.right) + grow, std::max(device.top, device.bottom) + grow};
    window->InvalidateRect(rect, 0);
  }
}

void CReader_SnapshotTool::ClearSelection() {
  const bool alive = SelectionAlive();
  if (alive && !snapshottool::Empty(selection_)) {
    InvalidateSelection(4);
    const CKL_FloatRect gone = selection_;
    selection_ = CKL_FloatRect();
    document_->SetSnapshotRegion(0, gone.left, gone.right, gone.bottom, gone.top,
                                 page_view_->GetPageIndex());
  }
  selection_ = CKL_FloatRect();
  if (!alive) {
    page_view_ = nullptr;
    document_ = nullptr;
  }
}

void CReader_SnapshotTool::Select(CReader_PageView* pv, const CKL_FloatRect& area) {
  CReader_Page* page = pv ? pv->GetPage() : nullptr;
  IReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document || snapshottool::Empty(area)) return;
  page_view_ = pv;
  document_ = document;
  selection_ = area;
  document->SetSelection(kSelectionName, this);
  document->SetSnapshotRegion(1, area.left, area.right, area.bottom, area.top, pv->GetPageIndex());
  InvalidateSelection(4);
  const bool copied = CopyCurrent();
  // Every view of the page repaints the tint from the tool's draw call.
  if (copied && show_message_ == 1) ShowCopiedDialog();
}

void CReader_SnapshotTool::SelectCurrentPage() {
  ClearSelection();
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  CReader_PageView* pv = view ? view->GetCurrentPageView() : nullptr;
  if (pv) Select(pv, PageArea(pv));
}

void CReader_SnapshotTool::DrawBand() {
  HWND window = SelectionAlive() ? page_view_->GetWindowHandle() : nullptr;
  HDC dc = window ? GetDC(window) : nullptr;
  if (!dc) return;
  HPEN pen = CreatePen(PS_DOT, 1, snapshottool::kBandColor);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  const int old_rop = SetROP2(dc, R2_XORPEN);
  MoveToEx(dc, start_.x, start_.y, nullptr);
  LineTo(dc, current_.x, start_.y);
  LineTo(dc, current_.x, current_.y);
  LineTo(dc, start_.x, current_.y);
  LineTo(dc, start_.x, start_.y);
  SetROP2(dc, old_rop);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  ReleaseDC(window, dc);
}

int32_t CReader_SnapshotTool::OnLButtonDown(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (!pv || !point) return 0;
  const bool had_selection = SelectionAlive() && !snapshottool::Empty(selection_);
  ClearSelection();
  CReader_Page* page = pv->GetPage();
  page_view_ = pv;
  document_ = page ? page->GetDocument() : nullptr;
  had_selection_ = had_selection;
  start_ = current_ = *point;
  dragging_ = 1;
  if (HWND window = pv->GetWindowHandle()) SetCapture(window);
  return 1;
}

bool CReader_SnapshotTool::AutoScroll(CReader_PageView* pv, const POINT& point) {
  IReader_PageWindow* window = pv ? pv->GetPageWindow() : nullptr;
  CReader_DocView* view = pv ? pv->GetDocView() : nullptr;
  if (!window || !view || pv != page_view_) return false;
  const KL_RECT client = window->GetClientRect();
  KL_RECT page{};
  pv->GetPageRect(&page);
  const int32_t dx = Reader_SnapshotScrollStep(point.x - client.left, client.right - client.left,
                                               page.left - client.left, page.right - client.left);
  const int32_t dy = Reader_SnapshotScrollStep(point.y - client.top, client.bottom - client.top,
                                               page.top - client.top, page.bottom - client.top);
  if (dx == 0 && dy == 0) return false;
  KL_RECT before{};
  pv->GetPageRect(&before);
  POINT moved{0, 0};
  view->ScrollBy(moved, dx, dy);
  KL_RECT after{};
  pv->GetPageRect(&after);
  // The start stays on the same page point however far the view moved.
  const int32_t sx = after.left - before.left;
  const int32_t sy = after.top - before.top;
  if (sx == 0 && sy == 0) return false;
  start_.x += sx;
  start_.y += sy;
  return true;
}

int32_t CReader_SnapshotTool::OnMouseMove(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (cursor_) SetCursor(cursor_);
  if (!dragging_ || !point) return 1;
  // The drag's document closed under the held button: its view is gone.
  if (!SelectionAlive()) {
    dragging_ = 0;
    page_view_ = nullptr;
    document_ = nullptr;
    return 1;
  }
  // The band goes before the page moves under it and is drawn once at the
  // pointer. One scroll step per move, while the button is physically held:
  // a loop here would run the view to the page's edge, painting every step,
  // before the move returns.
  DrawBand();
  if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) AutoScroll(pv ? pv : page_view_, *point);
  current_ = *point;
  DrawBand();
  return 1;
}

int32_t CReader_SnapshotTool::OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) {
  if (GetCapture()) ReleaseCapture();
  selection_ = CKL_FloatRect();
  if (!dragging_) return 1;
  dragging_ = 0;
  DrawBand();
  if (!SelectionAlive()) {
    page_view_ = nullptr;
    document_ = nullptr;
    return 1;
  }
  const int32_t left = std::min(start_.x, current_.x);
  const int32_t right = std::max(start_.x, current_.x);
  const int32_t top = std::min(start_.y, current_.y);
  const int32_t bottom = std::max(start_.y, current_.y);
  CKL_FloatRect area;
  if (left == right || top == bottom) {
    // A click clears a previous selection, or else takes the whole page.
    if (!had_selection_) area = PageArea(page_view_);
  } else {
    CKL_FloatRect marked;
    page_view_->DeviceRectToPage(left, top, right, bottom, &marked);
    area = snapshottool::Intersect(marked, PageArea(page_view_));
  }
  had_selection_ = false;
  if (!snapshottool::Empty(area)) Select(page_view_, area);
  return 1;
}

int32_t CReader_SnapshotTool::OnKeyDown(uint32_t key, uint32_t) {
  if (key == 'A' && (GetKeyState(VK_CONTROL) & 0x8000)) {
    if (GetKeyState(VK_SHIFT) & 0x8000)
      ClearSelection();
    else
      SelectCurrentPage();
    return 1;
  }
  if (key == 'C') {
    CopyCurrent();
    return 1;
  }
  return 0;
}

int32_t CReader_SnapshotTool::OnRButtonUp(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (pv && point) RunContextMenu(pv, *point);
  return 1;
}

void CReader_SnapshotTool::RunContextMenu(CReader_PageView* pv, const POINT& point) {
  HMENU loaded = pack_ ? pack_->LoadMenu(static_cast<UINT>(snapshottool::kMenu)) : nullptr;
  HMENU popup = loaded ? GetSubMenu(loaded, 0) : nullptr;
  if (!popup) {
    if (loaded) DestroyMenu(loaded);
    return;
  }
  if (!SelectionAlive()) ClearSelection();
  if (pv != page_view_ || snapshottool::Empty(selection_)) {
    DeleteMenu(popup, snapshottool::kItemCopy, MF_BYCOMMAND);
    DeleteMenu(popup, snapshottool::kItemPrint, MF_BYCOMMAND);
  }
  IReader_Document* active = app_ ? app_->GetActiveDocument() : nullptr;
  if (!active ||
      !(active->CheckPermission(snapshottool::kPermissionPrint) & snapshottool::kPermissionPrint))
    DeleteMenu(popup, snapshottool::kItemPrint, MF_BYCOMMAND);
  auto menu = std::make_unique<CReader_Menu>();
  menu->LoadFromMenu(popup);
  DestroyMenu(loaded);
  POINT screen = point;
  if (HWND window = pv->GetWindowHandle()) ClientToScreen(window, &screen);
  CReader_MenuItem* chosen = menu->TrackPopup(nullptr, screen.x, screen.y);
  if (!chosen || chosen->IsSeparator()) return;
  switch (static_cast<uint32_t>(chosen->GetCommandId())) {
    case snapshottool::kItemCopy:
      CopyCurrent();
      break;
    case snapshottool::kItemSelectAll:
      SelectCurrentPage();
      break;
    case snapshottool::kItemDeselectAll:
      ClearSelection();
      break;
    case snapshottool::kItemPrint: {
      CReader_DocView* view = pv->GetDocView();
      if (HWND window = view ? view->GetPageWindowHandle() : nullptr) {
        HWND target = GetParent(window);
        SendMessageW(target ? target : window, WM_COMMAND, snapshottool::kPrintCommand, 0);
      }
      break;
    }
    default:
      break;
  }
}

int32_t CReader_SnapshotTool::OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice*, intptr_t) {
  if (!view || !dc || snapshottool::Empty(selection_) || !SelectionAlive()) return 0;
  CReader_Page* page = page_view_->GetPage();
  CReader_PageView* shown = page ? page->GetPageViewOfDocView(view) : nullptr;
  if (shown) PaintSelection(shown, dc);
  return 0;
}

void CReader_SnapshotTool::ShowCopiedDialog() {
  CReader_SnapshotCopiedDlg dialog(app_, pack_, nullptr);
  if (dialog.DoModal() == IDOK) show_message_ = dialog.GetShowMessage();
}
