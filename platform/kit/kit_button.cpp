#include "platform/kit/kit_button.h"

#include <string>

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_tooltip.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

const FwRuntimeClass KitButton::kClass = FwRuntimeClassOf<KitButton, FwButton>("KitButton");

KitButton::KitButton() = default;

KitButton::~KitButton() {
  ReleaseImages();
  if (tooltip_ && tooltip_->m_hWnd) tooltip_->DestroyWindow();
}

void KitButton::ReleaseImages() {
  if (auto_destroy_) {
    if (alternate_ && alternate_ != image_) DeleteObject(alternate_);
    if (image_) DeleteObject(image_);
  }
  image_ = alternate_ = nullptr;
}

void KitButton::SetImage(HBITMAP normal, BOOL auto_destroy, HBITMAP alternate) {
  ReleaseImages();
  image_ = normal;
  alternate_ = alternate;
  auto_destroy_ = auto_destroy;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

SIZE KitButton::GetImageSize() const {
  BITMAP info{};
  if (!image_ || !GetObjectW(image_, sizeof info, &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

LONG KitButton::DrawImage(HDC dc, const RECT& rect, bool centred) {
  HBITMAP image = checked_ && alternate_ ? alternate_ : image_;
  BITMAP info{};
  if (!image || !GetObjectW(image, sizeof info, &info)) return 0;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, image);
  const LONG x = centred ? (rect.left + rect.right - info.bmWidth) / 2 : rect.left;
  const LONG y = (rect.top + rect.bottom - info.bmHeight) / 2;
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, info.bmWidth, info.bmHeight,
             blend);
  SelectObject(source, old);
  DeleteDC(source);
  return info.bmWidth;
}

void KitButton::SetTooltip(const char16_t* text) {
  tooltip_text_ = text ? text : u"";
  if (!m_hWnd) return;
  if (tooltip_text_.empty()) {
    if (tooltip_ && tooltip_->m_hWnd) tooltip_->DestroyWindow();
    tooltip_.reset();
    return;
  }
  // Without a tip window yet, the first mouse message makes it with this
  // text: before one the tip has nothing to show, and most buttons are
  // never pointed at.
  if (tooltip_) tooltip_->UpdateTipText(tooltip_text_.c_str(), this);
}

void KitButton::MakeTooltip() {
  if (tooltip_ || tooltip_text_.empty() || !m_hWnd) return;
  std::unique_ptr<FwToolTipCtrl> tip = KitCreateToolTip(kKitTooltipDefault);
  if (!tip->Create(this)) return;
  // The tip also watches the button itself, so it learns when the
  // pointer leaves and comes back.
  TTTOOLINFOW info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = m_hWnd;
  info.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
  info.lpszText = tooltip_text_.data();
  tip->SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  tooltip_ = std::move(tip);
}

BOOL KitButton::PreTranslateMessage(MSG* msg) {
  if (msg && msg->hwnd == m_hWnd &&
      (msg->message == WM_MOUSEMOVE ||
       (msg->message >= WM_LBUTTONDOWN && msg->message <= WM_MBUTTONDBLCLK))) {
    MakeTooltip();
    if (tooltip_ && tooltip_->m_hWnd) tooltip_->RelayEvent(msg);
  }
  return FwButton::PreTranslateMessage(msg);
}

void KitButton::OnDestroy() {
  // The tip is a popup of its own; it goes with the button.
  if (tooltip_ && tooltip_->m_hWnd) tooltip_->DestroyWindow();
  tooltip_.reset();
  FwButton::OnDestroy();
}

BOOL KitButton::Create(LPCWSTR text, DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  if (!FwButton::Create(text, (style & ~0xFu) | BS_OWNERDRAW, rect, parent, id)) return FALSE;
  // A tip set before the window existed waits, as any, for the first mouse
  // message.
  return TRUE;
}

void KitButton::SetChecked(BOOL on) {
  if (checked_ == (on != FALSE)) return;
  checked_ = on != FALSE;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL KitButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    if (m_bCheckButton) SetChecked(!checked_);
    if (m_bRadioButton) SetChecked(TRUE);
  }
  return FwButton::OnChildNotify(message, wParam, lParam, result);
}

void KitButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item) return;
  HDC dc = item->hDC;
  RECT client = item->rcItem;
  draw_state_ = item->itemState;
  OnFillBackground(dc, client);
  OnDrawBorder(dc, client, item->itemState);
  OnDraw(dc, client, item->itemState);
  if ((item->itemState & ODS_FOCUS) && m_nFlatStyle != BUTTONSTYLE_NOBORDERS)
    OnDrawFocusRect(dc, client);
}

void KitButton::OnFillBackground(HDC dc, const RECT& client) {
  HWND parent = ::GetParent(m_hWnd);
  if (m_bTransparent && parent) {
    // The parent paints its background into our DC at our offset.
    POINT origin{0, 0};
    MapWindowPoints(m_hWnd, parent, &origin, 1);
    POINT old{};
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
    return;
  }
  text_color_ = GetSysColor((draw_state_ & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  KitVisualManager::GetInstance()->OnDrawPushButtonBackground(dc, client, this, draw_state_,
                                                              text_color_);
}

void KitButton::OnDrawBorder(HDC dc, RECT& client, UINT state) {
  if (m_nFlatStyle == BUTTONSTYLE_NOBORDERS) return;
  KitVisualManager::GetInstance()->OnDrawPushButtonBorder(dc, client, this, state);
  InflateRect(&client, -1, -1);
}

void KitButton::OnDraw(HDC dc, const RECT& client, UINT state) {
  const int length = ::GetWindowTextLengthW(m_hWnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ::GetWindowTextW(m_hWnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, m_bTransparent
                       ? GetSysColor((state & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT)
                       : text_color_);
  RECT r = client;
  if (state & ODS_SELECTED) OffsetRect(&r, 1, 1);
  if (image_) {
    const LONG used =
        DrawImage(dc, length ? RECT{r.left + 2, r.top, r.right, r.bottom} : r, length == 0);
    if (length == 0) {
      if (old_font) SelectObject(dc, old_font);
      return;
    }
    r.left += used + 4;
  }
  DrawTextW(dc, text.c_str(), length, &r,
            (image_ ? DT_LEFT : DT_CENTER) | DT_VCENTER | DT_SINGLELINE);
  if (old_font) SelectObject(dc, old_font);
}

void KitButton::OnDrawFocusRect(HDC dc, const RECT& client) {
  RECT r = client;
  InflateRect(&r, -2, -2);
  DrawFocusRect(dc, &r);
}
