#include "platform/kit/kit_toolbar_combo_box_button.h"

#include <algorithm>

#include "platform/framework/fw_controls.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/kit/kit_combo_edit.h"
#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitToolbarComboBoxButton::kClass =
    FwRuntimeClassOf<KitToolbarComboBoxButton, KitToolbarButton>("KitToolbarComboBoxButton");

void KitToolbarComboBoxButton::SetFlatMode(BOOL flat) {
  KitGlobalData::Get().bFlatEditBoxes = flat != FALSE;
}

BOOL KitToolbarComboBoxButton::IsFlatMode() { return KitGlobalData::Get().bFlatEditBoxes; }

namespace kit_toolbar_combo {

// Height of the dropped list below the field.
constexpr LONG kListHeight = 200;
// Width of the combo's drop button, which the kit's edit leaves free.
constexpr LONG kDropButtonWidth = 17;

}  // namespace kit_toolbar_combo

KitToolbarComboBoxButton::KitToolbarComboBoxButton() = default;

KitToolbarComboBoxButton::KitToolbarComboBoxButton(UINT id, int image, DWORD style, int width)
    : KitToolbarButton(id, image), m_dwStyle(style), m_iWidth(width > 0 ? width : kDefaultWidth) {}

KitToolbarComboBoxButton::~KitToolbarComboBoxButton() { DestroyControls(); }

void KitToolbarComboBoxButton::DestroyControls() {
  if (edit_ && edit_->m_hWnd) edit_->DestroyWindow();
  edit_.reset();
  if (combo_ && combo_->m_hWnd) combo_->DestroyWindow();
  combo_.reset();
}

void KitToolbarComboBoxButton::CopyFrom(const KitToolbarButton& other) {
  KitToolbarButton::CopyFrom(other);
  const auto* combo =
      FwDynamicDowncast<KitToolbarComboBoxButton>(const_cast<KitToolbarButton*>(&other));
  if (!combo) return;
  m_dwStyle = combo->m_dwStyle;
  m_iWidth = combo->m_iWidth;
  m_iSelIndex = combo->m_iSelIndex;
  m_strEdit = combo->m_strEdit;
  items_ = combo->items_;
}

int KitToolbarComboBoxButton::AddItem(const char16_t* text, DWORD_PTR data) {
  if (!text) return -1;
  items_.emplace_back(text, data);
  if (combo_ && combo_->m_hWnd) {
    const int at = combo_->AddString(text);
    if (at >= 0) combo_->SetItemData(at, data);
  }
  return GetCount() - 1;
}

const char16_t* KitToolbarComboBoxButton::GetItem(int index) const {
  return index >= 0 && index < GetCount() ? items_[index].first.c_str() : nullptr;
}

DWORD_PTR KitToolbarComboBoxButton::GetItemData(int index) const {
  return index >= 0 && index < GetCount() ? items_[index].second : 0;
}

void KitToolbarComboBoxButton::RemoveAllItems() {
  items_.clear();
  m_iSelIndex = -1;
  if (combo_ && combo_->m_hWnd) combo_->ResetContent();
  if ((m_dwStyle & 3) == CBS_DROPDOWNLIST) m_strEdit.clear();
  SyncControls();
}

BOOL KitToolbarComboBoxButton::SelectItem(int index) {
  if (index < -1 || index >= GetCount()) return FALSE;
  m_iSelIndex = index;
  if (index >= 0)
    m_strEdit = items_[index].first;
  else if ((m_dwStyle & 3) == CBS_DROPDOWNLIST)
    m_strEdit.clear();
  SyncControls();
  return TRUE;
}

BOOL KitToolbarComboBoxButton::SelectItem(const char16_t* text) {
  if (!text) return FALSE;
  for (int i = 0; i < GetCount(); ++i)
    if (items_[i].first == text) return SelectItem(i);
  return FALSE;
}

void KitToolbarComboBoxButton::SetText(const char16_t* text) {
  if ((m_dwStyle & 3) == CBS_DROPDOWNLIST) {
    if (!SelectItem(text)) SelectItem(-1);
    return;
  }
  m_strEdit = text ? text : u"";
  // A text that names an item selects it; any other leaves no selection.
  m_iSelIndex = -1;
  for (int i = 0; i < GetCount(); ++i)
    if (items_[i].first == m_strEdit) m_iSelIndex = i;
  SyncControls();
}

void KitToolbarComboBoxButton::SetWidth(int width) {
  m_iWidth = width > 0 ? width : kDefaultWidth;
  if (m_pWndParent && m_pWndParent->m_hWnd) ::InvalidateRect(m_pWndParent->m_hWnd, nullptr, TRUE);
}

HWND KitToolbarComboBoxButton::GetHwnd() const { return combo_ ? combo_->m_hWnd : nullptr; }

void KitToolbarComboBoxButton::SyncControls() {
  if (combo_ && combo_->m_hWnd) combo_->SetCurSel(m_iSelIndex);
  if (edit_ && edit_->m_hWnd) edit_->SetTextQuietly(m_strEdit.c_str());
}

FwComboBox* KitToolbarComboBoxButton::CreateCombo(FwWnd* parent, const RECT& rect) {
  auto combo = std::make_unique<FwComboBox>();
  if (!combo->Create(WS_CHILD | WS_VSCROLL | WS_TABSTOP | m_dwStyle, rect, parent, m_nID))
    return nullptr;
  return combo.release();
}

KitComboEdit* KitToolbarComboBoxButton::CreateEdit(FwWnd* parent, const RECT& rect,
                                                   DWORD edit_style) {
  auto edit = std::make_unique<KitComboEdit>(*this);
  if (!edit->Create(edit_style, rect, parent, m_nID)) return nullptr;
  return edit.release();
}

bool KitToolbarComboBoxButton::ParentSetToShow() const {
  if (!m_pWndParent || !m_pWndParent->m_hWnd ||
      (::GetWindowLongW(m_pWndParent->m_hWnd, GWL_STYLE) & WS_VISIBLE) == 0)
    return false;
  // A bar still being built has no place yet: it is not shown before one.
  const auto* bar = FwDynamicDowncast<KitControlBar>(m_pWndParent);
  return !bar || bar->m_bPlaced;
}

void KitToolbarComboBoxButton::OnChangeParentWnd(FwWnd* parent) {
  if (parent != m_pWndParent) {
    DestroyControls();
    controls_tried_ = false;
  }
  KitToolbarButton::OnChangeParentWnd(parent);
  // A bar kept hidden (a module's, shown only for some tools) gets its
  // controls when it is first shown or drawn, or when a caller asks for
  // them; making the combo, its list and its edit is most of a bar's cost.
  if (ParentSetToShow()) MakeControls();
}

void KitToolbarComboBoxButton::MakeControls() {
  FwWnd* parent = m_pWndParent;
  if (!parent || !parent->m_hWnd || combo_ || controls_tried_ || IsSeparator()) return;
  // Once per parent: a control that could not be made is not retried at
  // every draw, and making one cannot come back here.
  controls_tried_ = true;
  const RECT rect{0, 0, m_iWidth, GetEditHeight() + kit_toolbar_combo::kListHeight};
  combo_.reset(CreateCombo(parent, rect));
  if (!combo_) return;
  combo_->SendMessage(CB_SETITEMHEIGHT, WPARAM(-1), GetEditHeight() - 6);
  for (const auto& item : items_) {
    const int at = combo_->AddString(item.first.c_str());
    if (at >= 0) combo_->SetItemData(at, item.second);
  }
  if ((m_dwStyle & 3) == CBS_DROPDOWN) {
    // The kit's edit takes the place of the combo's own field.
    if (HWND own = GetWindow(combo_->m_hWnd, GW_CHILD)) {
      ShowWindow(own, SW_HIDE);
      EnableWindow(own, FALSE);
    }
    RECT field{};
    GetClientRect(combo_->m_hWnd, &field);
    const RECT edit_rect{2, 2,
                         std::max<LONG>(2, m_iWidth - kit_toolbar_combo::kDropButtonWidth - 1),
                         GetEditHeight() - 2};
    edit_.reset(CreateEdit(combo_.get(), edit_rect, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL));
  }
  SyncControls();
  OnMove();
}

FwComboBox* KitToolbarComboBoxButton::GetComboBox() const {
  const_cast<KitToolbarComboBoxButton*>(this)->MakeControls();
  return combo_.get();
}

KitComboEdit* KitToolbarComboBoxButton::GetEditCtrl() const {
  const_cast<KitToolbarComboBoxButton*>(this)->MakeControls();
  return edit_.get();
}

void KitToolbarComboBoxButton::OnMove() {
  if (!combo_ && ParentSetToShow()) MakeControls();
  if (!combo_ || !combo_->m_hWnd) return;
  const bool shown = m_bVisible && !IsRectEmpty(&m_rect) && horizontal_;
  if (!shown) {
    combo_->ShowWindow(SW_HIDE);
    return;
  }
  const LONG height = GetEditHeight();
  const LONG top = m_rect.top + (m_rect.bottom - m_rect.top - height) / 2;
  // The window is the field; the list drops as a popup of its own.
  combo_->SetWindowPos(nullptr, m_rect.left, top, m_rect.right - m_rect.left, height,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void KitToolbarComboBoxButton::OnShow(BOOL show) {
  if (combo_ && combo_->m_hWnd && !show)
    combo_->ShowWindow(SW_HIDE);
  else
    OnMove();
}

SIZE KitToolbarComboBoxButton::OnCalculateSize(HDC, SIZE default_size, BOOL horizontal) {
  horizontal_ = horizontal;
  if (!horizontal) return default_size;
  return SIZE{m_iWidth, default_size.cy};
}

void KitToolbarComboBoxButton::OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images,
                                      BOOL horizontal, BOOL highlighted) {
  // On a vertical bar the box shows as a plain button.
  if (!horizontal) {
    KitToolbarButton::OnDraw(dc, rect, images, horizontal, highlighted);
    return;
  }
  // Drawn means shown: a bar that was hidden until now makes its controls.
  MakeControls();
  // The control paints its field; the look frames it.
  const LONG height = GetEditHeight();
  const LONG top = rect.top + (rect.bottom - rect.top - height) / 2;
  RECT frame{rect.left, top, rect.right, top + height};
  InflateRect(&frame, 1, 1);
  KitVisualManager* look = KitVisualManager::GetInstance();
  const BOOL dropped = combo_ && combo_->m_hWnd && combo_->GetDroppedState();
  look->OnDrawComboBorder(dc, frame, IsDisabled(), dropped, highlighted, this);
  // The drop button at the frame's right end, under the control's own
  // until a look paints the control flat.
  const LONG width = GetSystemMetrics(SM_CXVSCROLL);
  const RECT drop{std::max(frame.left + 1, frame.right - 1 - width), frame.top + 1, frame.right - 1,
                  frame.bottom - 1};
  look->OnDrawComboDropButton(dc, drop, IsDisabled(), dropped, highlighted, this);
}

BOOL KitToolbarComboBoxButton::OnClick(FwWnd*, BOOL) {
  // The control takes its own clicks.
  return TRUE;
}

BOOL KitToolbarComboBoxButton::NotifyCommand(int code) {
  switch (code) {
    case CBN_SELENDOK: {
      const int sel = combo_ ? combo_->GetCurSel() : -1;
      if (sel < 0 || sel >= GetCount()) return FALSE;
      m_iSelIndex = sel;
      m_strEdit = items_[sel].first;
      if (edit_) edit_->SetTextQuietly(m_strEdit.c_str());
      return TRUE;
    }
    case CBN_EDITCHANGE:
      if (edit_ && edit_->m_hWnd) {
        const int length = GetWindowTextLengthW(edit_->m_hWnd);
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        GetWindowTextW(edit_->m_hWnd, text.data(), length + 1);
        text.resize(static_cast<size_t>(length));
        m_strEdit = std::move(text);
      }
      return FALSE;
    case CBN_SELENDCANCEL:
      SyncControls();
      return FALSE;
    case 0:
      return !IsDisabled();
    default:
      return FALSE;
  }
}
