#include "widgets/cpwl_combobox.h"

#include <algorithm>

#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "widgets/cpwl_edit.h"
#include "widgets/cpwl_fillerhooks.h"
#include "widgets/pwl_drawing.h"

namespace combobox_detail {

constexpr KL_FLOAT kButtonWidth = 13.0f;
constexpr KL_FLOAT kEpsilon = 0.0001f;
constexpr KL_WORD kKeyUp = 0x26;
constexpr KL_WORD kKeyDown = 0x28;

bool Contains(const CKL_FloatRect& rect, const CKL_PointF& point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.bottom &&
         point.y <= rect.top;
}

}  // namespace combobox_detail

KL_INTPTR PWL_PackPoint(const CKL_PointF& point) {
  const KL_UINT32 x = static_cast<KL_UINT32>(static_cast<KL_INT32>(point.x)) & 0xFFFF;
  const KL_UINT32 y = static_cast<KL_UINT32>(static_cast<KL_INT32>(point.y)) << 16;
  return static_cast<KL_INTPTR>(static_cast<KL_INT32>(y | x));
}

// --- Drop button -------------------------------------------------------------------

bool CPWL_ComboBoxButton::OnLButtonDown(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonDown(point);
  SetCapture();
  if (CPWL_Wnd* parent = GetParentWindow())
    parent->OnNotify(this, PWL_NOTIFY_LBUTTONDOWN, 0, PWL_PackPoint(point));
  return true;
}

bool CPWL_ComboBoxButton::OnLButtonUp(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonUp(point);
  ReleaseCapture();
  return true;
}

bool CPWL_ComboBoxButton::GetArrow(CKL_PointF corners[3]) const {
  const CKL_FloatRect window = GetWindowRect();
  if (!IsVisible() || window.left >= window.right || window.bottom >= window.top) return false;
  if (window.right - window.left - 6 < combobox_detail::kEpsilon ||
      window.top - window.bottom - 3 < combobox_detail::kEpsilon)
    return false;
  const CKL_FloatRect client = GetClientRect();
  const KL_FLOAT cx = (client.left + client.right) / 2;
  const KL_FLOAT cy = (client.bottom + client.top) / 2;
  corners[0] = CKL_PointF{cx - 3, cy + 1.5f};
  corners[1] = CKL_PointF{cx + 3, cy + 1.5f};
  corners[2] = CKL_PointF{cx, cy - 1.5f};
  return true;
}

void CPWL_ComboBoxButton::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  CPWL_Wnd::DrawOwn(device, user_to_device);
  CKL_PointF corners[3];
  if (!GetArrow(corners)) return;
  CKL_PathData path;
  path.SetPointCount(4);
  path.SetPoint(0, corners[0].x, corners[0].y, KL_PT_MOVETO);
  path.SetPoint(1, corners[1].x, corners[1].y, KL_PT_LINETO);
  path.SetPoint(2, corners[2].x, corners[2].y, KL_PT_LINETO);
  path.SetPoint(3, corners[0].x, corners[0].y, KL_PT_LINETO);
  device->DrawPath(&path, user_to_device, nullptr,
                   PWL_ColorToARGB(CPWL_Color(PWL_COLORTYPE_GRAY, 0), GetTransparency()), 0, 1);
}

// --- List inside the combo box ------------------------------------------------------

bool CPWL_ComboBoxList::ComboKeyDown(KL_WORD key_code, bool& exit) {
  if (!MoveByKey(key_code)) return false;
  combo_->TakeListText();
  ReportSelectionChange(true, exit);
  return true;
}

bool CPWL_ComboBoxList::ComboChar(KL_WORD character, bool& exit) {
  if (!engine_ || !engine_->OnChar(character, IsShiftKeyDown(), IsCtrlKeyDown())) return false;
  combo_->TakeListText();
  ReportSelectionChange(true, exit);
  return true;
}

bool CPWL_ComboBoxList::OnLButtonUp(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonUp(point);
  if (!mouse_down_) return true;
  ReleaseCapture();
  mouse_down_ = 0;
  if (!combobox_detail::Contains(GetClientRect(), point)) return true;
  combo_->OnNotify(this, PWL_NOTIFY_LBUTTONUP, 0, PWL_PackPoint(point));
  bool exit = false;
  ReportSelectionChange(false, exit);
  return !exit;
}

// --- Combo box ---------------------------------------------------------------------

void CPWL_ComboBox::OnCreate(CPWL_CreateParam& param) {
  param.style &= ~(PWL_STYLE_VSCROLL | KL_DWORD{0x10000000});
}

void CPWL_ComboBox::CreateChildren(const CPWL_CreateParam& param) {
  if (!edit_) {
    CPWL_CreateParam p = param;
    p.rect = CKL_FloatRect();
    p.parent = this;
    p.style = PWL_STYLE_CHILD | PWL_STYLE_BORDER | PWL_STYLE_VISIBLE | PWL_EDIT_UNDO |
              PWL_EDIT_AUTOSCROLL | PWL_EDIT_VCENTER;
    if (HasFlag(PWL_STYLE_AUTOFONTSIZE)) p.style |= PWL_STYLE_AUTOFONTSIZE;
    if (!HasFlag(PWL_COMBOBOX_EDITABLE)) p.style |= PWL_STYLE_READONLY;
    p.border_style = 0;
    p.border_width = 0;
    edit_ = new CPWL_Edit();
    edit_->Create(p);
  }
  if (!button_) {
    CPWL_CreateParam p = param;
    p.parent = this;
    p.style = PWL_STYLE_CHILD | PWL_STYLE_BORDER | PWL_STYLE_BACKGROUND | PWL_STYLE_VISIBLE;
    p.background_color = CPWL_Color(PWL_COLORTYPE_RGB, 220 / 255.0f, 220 / 255.0f, 220 / 255.0f);
    p.border_style = 2;
    p.border_width = 2;
    p.border_color = CPWL_Color(PWL_COLORTYPE_GRAY, 0);
    p.cursor_kind = 0;
    button_ = new CPWL_ComboBoxButton();
    button_->Create(p);
  }
  if (!list_) {
    CPWL_CreateParam p = param;
    p.rect = CKL_FloatRect();
    p.parent = this;
    p.style = PWL_STYLE_CHILD | PWL_STYLE_BORDER | PWL_STYLE_BACKGROUND | PWL_STYLE_VSCROLL |
              PWL_LISTBOX_HOVERSEL;
    p.border_style = 0;
    p.border_width = 1;
    p.cursor_kind = 0;
    if (HasFlag(PWL_STYLE_AUTOFONTSIZE)) p.font_size = 12.0f;
    if (p.border_color.type == PWL_COLORTYPE_TRANSPARENT)
      p.border_color = CPWL_Color(PWL_COLORTYPE_GRAY, 0);
    if (p.background_color.type == PWL_COLORTYPE_TRANSPARENT)
      p.background_color = CPWL_Color(PWL_COLORTYPE_GRAY, 1);
    list_ = new CPWL_ComboBoxList(this);
    list_->Create(p);
  }
}

void CPWL_ComboBox::LayoutChildren() {
  using combobox_detail::kButtonWidth;
  const CKL_FloatRect r = GetClientRect();
  const KL_FLOAT button_left = std::max(r.right - kButtonWidth, r.left);
  const KL_FLOAT edit_right = std::max(button_left - 1, r.left);
  if (!popped_up_) {
    if (button_) button_->Move(CKL_FloatRect(button_left, r.right, r.bottom, r.top), true, false);
    if (edit_) edit_->Move(CKL_FloatRect(r.left, edit_right, r.bottom, r.top), true, false);
    if (list_) list_->SetVisible(false);
    return;
  }
  const KL_FLOAT height = old_window_rect_.top - old_window_rect_.bottom;
  const KL_FLOAT inner = height - 2.0f * GetBorderWidth();
  const CKL_FloatRect window = GetWindowRect();
  KL_FLOAT bottom, top;
  CKL_FloatRect list_rect = window;
  if (popup_position_ == 0) {
    bottom = r.top - inner;
    top = r.top;
    list_rect.top -= height;
  } else {
    bottom = r.bottom;
    top = r.bottom + inner;
    list_rect.bottom += height;
  }
  if (button_) button_->Move(CKL_FloatRect(button_left, r.right, bottom, top), true, false);
  if (edit_) edit_->Move(CKL_FloatRect(r.left, edit_right, bottom, top), true, false);
  if (list_) {
    list_->SetVisible(true);
    list_->Move(list_rect, true, false);
    list_->ScrollIntoView(current_selection_);
  }
}

void CPWL_ComboBox::SetDropDownOpen(bool open) {
  if (!list_ || open == (popped_up_ != 0)) return;
  const CKL_FloatRect content = list_->GetContentRect();
  const KL_FLOAT content_height = content.top - content.bottom;
  if (content_height < combobox_detail::kEpsilon) return;
  if (!open) {
    popped_up_ = 0;
    Move(old_window_rect_, true, true);
    return;
  }
  if (!hooks_) return;
  bool exit = false;
  hooks_->BeforeDropDownOpens(GetAttachedData(), exit);
  if (exit) return;
  const KL_FLOAT border = 2.0f * list_->GetBorderWidth();
  const KL_FLOAT min_height = list_->GetCount() > 3 ? border + 3 * list_->GetFirstItemHeight() : 0;
  const KL_FLOAT max_height = border + content_height;
  KL_INT32 above = 0;
  KL_FLOAT height = 0;
  hooks_->PlaceDropDown(GetAttachedData(), min_height, max_height, above, height);
  if (!(height >= combobox_detail::kEpsilon)) return;
  popped_up_ = 1;
  old_window_rect_ = GetWindowRect();
  CKL_FloatRect grown = old_window_rect_;
  if (above == 1)
    grown.top += height;
  else
    grown.bottom -= height;
  popup_position_ = above == 1 ? 1 : 0;
  Move(grown, true, true);
  hooks_->AfterDropDownOpened(GetAttachedData(), exit);
}

void CPWL_ComboBox::OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) {
  if (message == PWL_NOTIFY_LBUTTONDOWN && child == button_) {
    SetDropDownOpen(!popped_up_);
    return;
  }
  if (message == PWL_NOTIFY_LBUTTONUP && child == list_ && edit_) {
    TakeListText();
    if (HasFlag(PWL_COMBOBOX_EDITABLE)) edit_->SelectAll();
    edit_->SetFocus();
    SetDropDownOpen(false);
    return;
  }
  CPWL_Wnd::OnNotify(child, message, w, l);
}

void CPWL_ComboBox::TakeListText() {
  if (!list_ || !edit_) return;
  const CKL_WideString text = list_->GetSelectedText();
  edit_->SelectAll();
  edit_->ReplaceSelection(text);
  edit_->SelectAll();
  current_selection_ = list_->GetSelectedIndex();
}

void CPWL_ComboBox::SetFocus() {
  if (edit_) edit_->SetFocus();
}

void CPWL_ComboBox::KillFocus() {
  SetDropDownOpen(false);
  CPWL_Wnd::KillFocus();
}

bool CPWL_ComboBox::IsModified() const { return edit_ && edit_->IsModified(); }

bool CPWL_ComboBox::OnKeyDown(KL_WORD key_code) {
  if (!list_ || !edit_) return false;
  current_selection_ = -1;
  using namespace combobox_detail;
  const KL_INT32 at = list_->GetSelectedIndex();
  if (key_code == kKeyUp || key_code == kKeyDown) {
    const bool moves = key_code == kKeyUp ? at > 0 : at < list_->GetCount() - 1;
    if (!moves) return true;
    bool exit = false;
    if (hooks_) {
      hooks_->BeforeDropDownOpens(GetAttachedData(), exit);
      if (exit) return false;
      hooks_->AfterDropDownOpened(GetAttachedData(), exit);
      if (exit) return false;
    }
    if (list_->ComboKeyDown(key_code, exit) && exit) return false;
    return true;
  }
  if (HasFlag(PWL_COMBOBOX_EDITABLE)) return edit_->OnKeyDown(key_code);
  return false;
}

bool CPWL_ComboBox::OnChar(KL_WORD character) {
  if (!list_ || !edit_) return false;
  current_selection_ = -1;
  if (HasFlag(PWL_COMBOBOX_EDITABLE)) return edit_->OnChar(character);
  bool exit = false;
  if (hooks_) {
    hooks_->BeforeDropDownOpens(GetAttachedData(), exit);
    if (exit) return false;
    hooks_->AfterDropDownOpened(GetAttachedData(), exit);
    if (exit) return false;
  }
  if (list_->ComboChar(character, exit)) return !exit;
  return false;
}

CKL_WideString CPWL_ComboBox::GetText() { return edit_ ? edit_->GetText() : CKL_WideString(); }

void CPWL_ComboBox::SetText(const CKL_WideString& text) {
  if (edit_) edit_->SetText(text);
}

void CPWL_ComboBox::AddItem(const CKL_WideString& text) {
  if (list_) list_->AddItem(text);
}

void CPWL_ComboBox::ChooseIndex(KL_INT32 index) {
  if (!list_) return;
  list_->Select(index);
  if (edit_) edit_->SetText(list_->GetSelectedText());
  current_selection_ = index;
}

void CPWL_ComboBox::SetFillerHooks(CPWL_FillerHooks* hooks) {
  hooks_ = hooks;
  if (edit_) edit_->SetFillerHooks(hooks);
  if (list_) list_->SetFillerHooks(hooks);
}

CKL_WideString CPWL_ComboBox::GetTextAtPoint(const CKL_PointF& point) const {
  if (list_ && combobox_detail::Contains(list_->GetWindowRect(), point))
    return list_->GetTextAtPoint(point);
  return CKL_WideString();
}
