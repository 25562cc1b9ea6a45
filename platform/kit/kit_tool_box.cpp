#include "platform/kit/kit_tool_box.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitToolBox::kClass =
    FwRuntimeClassOf<KitToolBox, KitDockingPane>("KitToolBox");

// --- KitToolBoxPage ------------------------------------------------------------

KitToolBoxPage::KitToolBoxPage(KitToolBox* box, HBITMAP images, int image_width, int count,
                               UINT first_command)
    : box_(box),
      images_(images),
      image_width_(std::max(image_width, 1)),
      count_(std::max(count, 0)),
      first_command_(first_command) {
  BITMAP info{};
  if (images_ && GetObjectW(images_, sizeof(info), &info)) {
    image_height_ = info.bmHeight;
    // A strip holds no more tools than it has images.
    count_ = std::min(count_, static_cast<int>(info.bmWidth / image_width_));
  } else {
    count_ = 0;
  }
}

KitToolBoxPage::~KitToolBoxPage() {
  if (images_) DeleteObject(images_);
}

SIZE KitToolBoxPage::CellSize() const {
  return SIZE{image_width_ + 2 * kKitToolBoxCellMargin, image_height_ + 2 * kKitToolBoxCellMargin};
}

RECT KitToolBoxPage::GetToolRect(int tool) const {
  if (tool < 0 || tool >= count_ || !m_hWnd) return RECT{0, 0, 0, 0};
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const SIZE cell = CellSize();
  const int columns = std::max<int>(1, client.right / cell.cx);
  const LONG x = (tool % columns) * cell.cx, y = (tool / columns) * cell.cy;
  return RECT{x, y, x + cell.cx, y + cell.cy};
}

int KitToolBoxPage::HitTest(POINT point) const {
  for (int i = 0; i < count_; ++i) {
    const RECT r = GetToolRect(i);
    if (PtInRect(&r, point)) return i;
  }
  return -1;
}

BOOL KitToolBoxPage::SetSelected(int tool) {
  if (tool < -1 || tool >= count_) return FALSE;
  selected_ = tool;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return TRUE;
}

BOOL KitToolBoxPage::OnEraseBkgnd(HDC) { return TRUE; }

void KitToolBoxPage::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  KitVisualManager* look = KitVisualManager::GetInstance();
  HDC mem = images_ ? CreateCompatibleDC(dc) : nullptr;
  HGDIOBJ old = mem ? SelectObject(mem, images_) : nullptr;
  for (int i = 0; i < count_; ++i) {
    const RECT cell = GetToolRect(i);
    if (i == selected_) {
      look->OnFillButtonInterior(dc, nullptr, cell, KitVisualManager::ButtonsIsPressed);
      look->OnDrawButtonBorder(dc, nullptr, cell, KitVisualManager::ButtonsIsPressed);
    }
    if (mem)
      BitBlt(dc, cell.left + kKitToolBoxCellMargin, cell.top + kKitToolBoxCellMargin, image_width_,
             image_height_, mem, i * image_width_, 0, SRCCOPY);
  }
  if (mem) {
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  EndPaint(m_hWnd, &ps);
}

void KitToolBoxPage::OnLButtonUp(UINT flags, POINT point) {
  FwWnd::OnLButtonUp(flags, point);
  const int tool = HitTest(point);
  if (tool >= 0 && box_) box_->OnToolClicked(this, tool);
}

// --- KitToolBox ---------------------------------------------------------------------

KitToolBox::KitToolBox() = default;
KitToolBox::~KitToolBox() = default;

BOOL KitToolBox::Create(LPCWSTR caption, FwWnd* parent, SIZE default_size, UINT id, DWORD style,
                        DWORD tabbed_style, DWORD bar_style) {
  if (!KitDockingPane::Create(caption, parent, default_size, TRUE, id, style, tabbed_style,
                              bar_style))
    return FALSE;
  tabs_ = std::make_unique<KitTabWnd>();
  RECT client{};
  GetClientRect(&client);
  if (!tabs_->Create(kKitTabStyleBasic, client, this, 1, KitTabWnd::LOCATION_TOP, FALSE)) {
    tabs_.reset();
    return FALSE;
  }
  tabs_->HideSingleTab(FALSE);
  AdjustLayout();
  return TRUE;
}

int KitToolBox::AddToolsPage(HBITMAP images, int image_width, const std::u16string& title,
                             int count, UINT first_command) {
  if (!tabs_ || !tabs_->m_hWnd) {
    if (images) DeleteObject(images);
    return -1;
  }
  auto* page = new KitToolBoxPage(this, images, image_width, count, first_command);
  if (!page->Create(nullptr, nullptr, WS_CHILD, RECT{0, 0, 0, 0}, tabs_.get(),
                    static_cast<UINT>(100 + pages_.size()))) {
    delete page;
    return -1;
  }
  pages_.push_back(page);
  tabs_->AddTab(page, title, UINT(-1), FALSE);
  return GetPageCount() - 1;
}

KitToolBoxPage* KitToolBox::GetPage(int page) const {
  return page < 0 || page >= GetPageCount() ? nullptr : pages_[page];
}

BOOL KitToolBox::SelectTool(int page, int tool) {
  KitToolBoxPage* p = GetPage(page);
  return p ? p->SetSelected(tool) : FALSE;
}

int KitToolBox::GetSelectedTool(int page) const {
  KitToolBoxPage* p = GetPage(page);
  return p ? p->GetSelected() : -1;
}

void KitToolBox::OnToolClicked(KitToolBoxPage* page, int tool) {
  if (!page || !page->SetSelected(tool)) return;
  FwFrameWnd* frame = GetDockSiteFrame();
  const HWND owner = frame && frame->m_hWnd ? frame->m_hWnd : ::GetParent(m_hWnd);
  if (owner)
    ::SendMessageW(owner, WM_COMMAND, MAKEWPARAM(page->GetFirstCommand() + tool, 0),
                   reinterpret_cast<LPARAM>(m_hWnd));
}
