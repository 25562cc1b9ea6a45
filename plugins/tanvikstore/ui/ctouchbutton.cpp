#include "plugins/tanvikstore/ui/ctouchbutton.h"

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_input.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/ui/store_buffer.h"

namespace {
constexpr UINT kHoverPeriodMs = 100;
}

CTouchButton::CTouchButton() : font_(Store_GetFont(20, false, false)) {}

CTouchButton::~CTouchButton() {
  FreeSnapshot();
  if (m_hWnd) DestroyWindow();
}

CStorePicture* CTouchButton::SetImage(CStorePicture* image, int slot) {
  CStorePicture** target = nullptr;
  switch (slot) {
    case kNormal:
      target = &normal_image_;
      break;
    case kHover:
      target = &hover_image_;
      break;
    case kPressed:
      target = &pressed_image_;
      break;
    case kDisabled:
      target = &disabled_image_;
      break;
    case kBackground:
      target = &background_image_;
      break;
    default:
      return nullptr;
  }
  CStorePicture* old = *target;
  *target = image;
  return old;
}

CStorePicture* CTouchButton::Image(int slot) const {
  switch (slot) {
    case kNormal:
      return normal_image_;
    case kHover:
      return hover_image_;
    case kPressed:
      return pressed_image_;
    case kDisabled:
      return disabled_image_;
    case kBackground:
      return background_image_;
    default:
      return nullptr;
  }
}

void CTouchButton::SetImages(CStorePicture* normal, CStorePicture* hover) {
  normal_image_ = normal;
  hover_image_ = hover;
}

// The alternate caption colour is never switched on in the bookshelf, so
// only the first colour is kept.
void CTouchButton::SetTextColors(COLORREF text, COLORREF) { text_colour_ = text; }

HFONT CTouchButton::SetTextFont(int height, bool bold) {
  font_ = Store_GetFont(height, bold, false);
  return font_;
}

void CTouchButton::SetTextInsets(int x, int y) {
  inset_x_ = x;
  inset_y_ = y;
}

void CTouchButton::SetSolidBackground(COLORREF colour) {
  solid_ = true;
  solid_colour_ = colour;
}

void CTouchButton::SetToolTipText(const char16_t* text) {
  if (text) tooltip_text_ = text;
}

int CTouchButton::OnCreate(CREATESTRUCTW* cs) {
  if (FwButton::OnCreate(cs) == -1) return -1;
  // The tooltip window waits for the first mouse move it would see: until
  // then it has nothing to show, and the bookshelf makes some thirty of
  // these buttons at start, most of them never pointed at. Its tool keeps
  // the text the button had when it was made.
  tooltip_due_ = true;
  tool_text_ = tooltip_text_;
  return 0;
}

void CTouchButton::CreateTooltip() {
  tooltip_due_ = false;
  if (!m_hWnd || !tooltip_.Create(this)) return;
  tooltip_.Activate(TRUE);
  tooltip_.AddTool(this, tool_text_.c_str());
}

void CTouchButton::OnDestroy() {
  FreeSnapshot();
  FwButton::OnDestroy();
  tooltip_due_ = false;
  if (tooltip_.m_hWnd) tooltip_.DestroyWindow();
}

void CTouchButton::FreeSnapshot() {
  if (snapshot_dc_ && snapshot_old_) SelectObject(snapshot_dc_, snapshot_old_);
  if (snapshot_bitmap_) DeleteObject(snapshot_bitmap_);
  if (snapshot_dc_) DeleteDC(snapshot_dc_);
  snapshot_dc_ = nullptr;
  snapshot_bitmap_ = nullptr;
  snapshot_old_ = nullptr;
  snapshot_size_ = {};
}

BOOL CTouchButton::PreTranslateMessage(MSG* msg) {
  // Only mouse moves start a tooltip; before one it has nothing to hide.
  if (tooltip_due_ && msg && (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE))
    CreateTooltip();
  if (tooltip_.m_hWnd) tooltip_.RelayEvent(msg);
  return FwButton::PreTranslateMessage(msg);
}

void CTouchButton::CaptureParentBackground(HDC parent_memory_dc) {
  if (background_image_ || solid_ || !parent_memory_dc || !m_hWnd) return;
  RECT rect{};
  GetWindowRect(&rect);
  MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
  const SIZE size{rect.right - rect.left, rect.bottom - rect.top};
  if (size.cx <= 0 || size.cy <= 0) return;
  if (snapshot_dc_ && (size.cx != snapshot_size_.cx || size.cy != snapshot_size_.cy))
    FreeSnapshot();
  if (!snapshot_dc_) {
    // Made from the parent's buffer: a window DC taken here, while the
    // parent paints, could be the very DC the parent is painting with.
    snapshot_dc_ = CreateCompatibleDC(parent_memory_dc);
    snapshot_bitmap_ = CreateCompatibleBitmap(parent_memory_dc, size.cx, size.cy);
    if (!snapshot_dc_ || !snapshot_bitmap_) {
      FreeSnapshot();
      return;
    }
    snapshot_old_ = SelectObject(snapshot_dc_, snapshot_bitmap_);
    snapshot_size_ = size;
  }
  BitBlt(snapshot_dc_, 0, 0, size.cx, size.cy, parent_memory_dc, rect.left, rect.top, SRCCOPY);
}

BOOL CTouchButton::OnEraseBkgnd(HDC) { return TRUE; }

void CTouchButton::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  CStoreBuffer buffer(dc, client.right, client.bottom);
  HDC memory = buffer.Dc();
  if (background_image_) {
    background_image_->Tile(memory, client, POINT{0, 0});
  } else if (solid_) {
    Store_FillSolid(memory, client, solid_colour_);
  } else if (snapshot_dc_) {
    BitBlt(memory, 0, 0, snapshot_size_.cx, snapshot_size_.cy, snapshot_dc_, 0, 0, SRCCOPY);
  }
  CStorePicture* face = nullptr;
  if (!IsWindowEnabled())
    face = disabled_image_;
  else if (pressed_)
    face = pressed_image_ ? pressed_image_ : hover_image_;
  else if (hover_)
    face = hover_image_;
  else
    face = normal_image_;
  if (!face) face = normal_image_;
  if (face) face->DrawStretched(memory, client);
  WCHAR caption[256] = {};
  const int length = GetWindowTextW(m_hWnd, caption, 256);
  if (length > 0) {
    HGDIOBJ old_font = font_ ? SelectObject(memory, font_) : nullptr;
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, text_colour_);
    SIZE extent{};
    GetTextExtentPoint32W(memory, caption, length, &extent);
    const int x = static_cast<int>((client.right - inset_x_ - extent.cx) * 0.5);
    const int y = static_cast<int>((client.bottom - inset_y_ - extent.cy) * 0.5);
    TextOutW(memory, x, y, caption, length);
    if (old_font) SelectObject(memory, old_font);
  }
  Store_PaintTouchButtons(m_hWnd, dc, memory);
  buffer.CopyTo(dc);
  EndPaint(m_hWnd, &ps);
}

void CTouchButton::SetHandCursor() {
  HCURSOR hand = Store_GetItemCursor();
  if (hand && GetCursor() != hand) ::SetCursor(hand);
}

void CTouchButton::OnMouseMove(UINT flags, POINT point) {
  RECT client{};
  GetClientRect(&client);
  const bool inside = PtInRect(&client, point) != 0;
  if (inside) SetHandCursor();
  if (inside && !hover_) {
    hover_ = true;
    KillTimer(GetDlgCtrlID());
    SetTimer(GetDlgCtrlID(), kHoverPeriodMs);
    Invalidate(FALSE);
  } else if (!inside && hover_ && !pressed_) {
    KillTimer(GetDlgCtrlID());
    hover_ = false;
    Invalidate(FALSE);
  }
  FwButton::OnMouseMove(flags, point);
}

void CTouchButton::OnTimer(UINT_PTR id) {
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT window{};
  GetWindowRect(&window);
  if (!PtInRect(&window, cursor) && hover_ && !pressed_) {
    hover_ = false;
    Invalidate(FALSE);
    KillTimer(GetDlgCtrlID());
  }
  FwButton::OnTimer(id);
}

void CTouchButton::OnLButtonDown(UINT flags, POINT point) {
  SetCapture();
  SetHandCursor();
  pressed_ = true;
  Invalidate(FALSE);
  FwButton::OnLButtonDown(flags, point);
}

void CTouchButton::OnLButtonUp(UINT, POINT point) {
  // No default processing: the button control would report a second click.
  if (!pressed_) return;
  ReleaseCapture();
  SetHandCursor();
  pressed_ = false;
  Invalidate(FALSE);
  RECT client{};
  GetClientRect(&client);
  if (PtInRect(&client, point)) {
    const int id = GetDlgCtrlID();
    SendNotifyMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(id, 0),
                       reinterpret_cast<LPARAM>(m_hWnd));
  }
}
