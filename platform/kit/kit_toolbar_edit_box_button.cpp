#include "platform/kit/kit_toolbar_edit_box_button.h"

#include <algorithm>

#include "platform/kit/kit_combo_edit.h"
#include "platform/kit/kit_toolbar_combo_box_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitToolbarEditBoxButton::kClass =
    FwRuntimeClassOf<KitToolbarEditBoxButton, KitToolbarButton>("KitToolbarEditBoxButton");

KitToolbarEditBoxButton::KitToolbarEditBoxButton() = default;

KitToolbarEditBoxButton::KitToolbarEditBoxButton(UINT id, int image, DWORD style, int width)
    : KitToolbarButton(id, image), m_dwStyle(style), m_iWidth(width > 0 ? width : kDefaultWidth) {}

KitToolbarEditBoxButton::~KitToolbarEditBoxButton() {
  if (edit_ && edit_->m_hWnd) edit_->DestroyWindow();
}

void KitToolbarEditBoxButton::CopyFrom(const KitToolbarButton& other) {
  KitToolbarButton::CopyFrom(other);
  const auto* box =
      FwDynamicDowncast<KitToolbarEditBoxButton>(const_cast<KitToolbarButton*>(&other));
  if (!box) return;
  m_dwStyle = box->m_dwStyle;
  m_iWidth = box->m_iWidth;
  m_strContents = box->m_strContents;
}

void KitToolbarEditBoxButton::SetContents(const char16_t* text) {
  m_strContents = text ? text : u"";
  if (edit_ && edit_->m_hWnd) edit_->SetTextQuietly(m_strContents.c_str());
}

HWND KitToolbarEditBoxButton::GetHwnd() const { return edit_ ? edit_->m_hWnd : nullptr; }

KitComboEdit* KitToolbarEditBoxButton::CreateEdit(FwWnd* parent, const RECT& rect) {
  auto edit = std::make_unique<KitComboEdit>(*this);
  if (!edit->Create(WS_CHILD | WS_TABSTOP | m_dwStyle, rect, parent, m_nID)) return nullptr;
  return edit.release();
}

RECT KitToolbarEditBoxButton::EditRect() const {
  const LONG height = KitToolbarComboBoxButton::GetEditHeight();
  const LONG top = m_rect.top + (m_rect.bottom - m_rect.top - height) / 2;
  // The look's one-pixel frame goes around it, inside the cell.
  return RECT{m_rect.left + 1, top, m_rect.right - 1, top + height};
}

void KitToolbarEditBoxButton::OnChangeParentWnd(FwWnd* parent) {
  if (parent != m_pWndParent && edit_) {
    if (edit_->m_hWnd) edit_->DestroyWindow();
    edit_.reset();
  }
  KitToolbarButton::OnChangeParentWnd(parent);
  if (!parent || !parent->m_hWnd || edit_ || IsSeparator()) return;
  edit_.reset(CreateEdit(parent, RECT{0, 0, m_iWidth, KitToolbarComboBoxButton::GetEditHeight()}));
  if (!edit_) return;
  edit_->SetTextQuietly(m_strContents.c_str());
  OnMove();
}

void KitToolbarEditBoxButton::OnMove() {
  if (!edit_ || !edit_->m_hWnd) return;
  if (!m_bVisible || IsRectEmpty(&m_rect) || !horizontal_) {
    edit_->ShowWindow(SW_HIDE);
    return;
  }
  const RECT r = EditRect();
  edit_->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void KitToolbarEditBoxButton::OnShow(BOOL show) {
  if (edit_ && edit_->m_hWnd && !show)
    edit_->ShowWindow(SW_HIDE);
  else
    OnMove();
}

SIZE KitToolbarEditBoxButton::OnCalculateSize(HDC, SIZE default_size, BOOL horizontal) {
  horizontal_ = horizontal;
  return horizontal ? SIZE{m_iWidth, default_size.cy} : default_size;
}

void KitToolbarEditBoxButton::OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images,
                                     BOOL horizontal, BOOL highlighted) {
  if (!horizontal) {
    KitToolbarButton::OnDraw(dc, rect, images, horizontal, highlighted);
    return;
  }
  RECT frame = EditRect();
  InflateRect(&frame, 1, 1);
  KitVisualManager::GetInstance()->OnDrawEditBorder(dc, frame, IsDisabled(), highlighted, this);
}

BOOL KitToolbarEditBoxButton::OnClick(FwWnd*, BOOL) { return TRUE; }

BOOL KitToolbarEditBoxButton::NotifyCommand(int code) {
  if (code == CBN_EDITCHANGE && edit_ && edit_->m_hWnd) {
    const int length = GetWindowTextLengthW(edit_->m_hWnd);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    GetWindowTextW(edit_->m_hWnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    m_strContents = std::move(text);
    return FALSE;
  }
  if (code == CBN_SELENDCANCEL) {
    if (edit_) edit_->SetTextQuietly(m_strContents.c_str());
    return FALSE;
  }
  return code == 0 && !IsDisabled();
}
