#include "widgets/cpwl_iconlist.h"

#include <cmath>

#include "widgets/cpwl_label.h"
#include "widgets/cpwl_scrollbar.h"
#include "widgets/pwl_drawing.h"
#include "widgets/pwl_editstyles.h"
#include "widgets/pwl_icons.h"

namespace icon_list_detail {

constexpr KL_FLOAT kRowGap = 4.0f;
constexpr KL_FLOAT kSmallStep = 13.0f;
constexpr KL_FLOAT kWheelStep = 30.0f;
constexpr KL_FLOAT kLabelIndent = 40.0f;
constexpr KL_WORD kKeyUp = 0x26;
constexpr KL_WORD kKeyDown = 0x28;

const CPWL_Color kBlack(PWL_COLORTYPE_GRAY, 0);
const CPWL_Color kWhite(PWL_COLORTYPE_GRAY, 1);
const CPWL_Color kGray(PWL_COLORTYPE_GRAY, 0.5f);

}  // namespace icon_list_detail

// --- Row ----------------------------------------------------------------------------------

void CPWL_IconList_Item::CreateChildren(const CPWL_CreateParam& param) {
  CPWL_CreateParam label = param;
  label.parent = this;
  label.style = PWL_STYLE_CHILD | PWL_STYLE_VISIBLE | PWL_EDIT_LEFT | PWL_EDIT_VCENTER;
  label.text_color = icon_list_detail::kBlack;
  label.font_size = param.font_size;
  label_ = new CPWL_Label();
  label_->Create(label);
}

void CPWL_IconList_Item::LayoutChildren() {
  if (!label_) return;
  CKL_FloatRect r = GetClientRect();
  r.left += icon_list_detail::kLabelIndent;
  label_->Move(r, true, false);
}

void CPWL_IconList_Item::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  const CKL_FloatRect r = GetClientRect();
  if (selected_) {
    CPWL_Wnd* parent = GetParentWindow();
    const bool focused = parent && GetFocused() == parent;
    const CPWL_Color fill = focused ? CPWL_Color(PWL_COLORTYPE_RGB, 0, 0.2f, 0.44313726f)
                                    : CPWL_Color(PWL_COLORTYPE_GRAY, 0.75f);
    PWL_DrawFillRect(device, user_to_device, r, PWL_ColorToARGB(fill, GetTransparency()));
  }
  if (icon_ < 0) return;
  const CKL_FloatRect box(r.left + 10, r.left + 30, r.bottom, r.top);
  const CPWL_Color stroke = label_ ? label_->GetTextColor() : icon_list_detail::kBlack;
  const CPWL_Color fill = IsEnabled() ? icon_fill_ : icon_list_detail::kGray;
  PWL_DrawIcon(device, user_to_device, icon_, box, fill, stroke, GetTransparency());
}

void CPWL_IconList_Item::OnSetFocus() {
  if (label_) label_->SetTextColor(selected_ ? icon_list_detail::kWhite : icon_list_detail::kBlack);
  InvalidateRect(nullptr);
}

void CPWL_IconList_Item::OnKillFocus() {
  if (label_) label_->SetTextColor(icon_list_detail::kGray);
  InvalidateRect(nullptr);
}

void CPWL_IconList_Item::SetText(const CKL_WideString& text) {
  if (label_) label_->SetText(text);
}

CKL_WideString CPWL_IconList_Item::GetText() {
  return label_ ? label_->GetText() : CKL_WideString();
}

void CPWL_IconList_Item::SetSelect(bool selected) {
  selected_ = selected ? 1 : 0;
  if (label_) label_->SetTextColor(selected ? icon_list_detail::kWhite : icon_list_detail::kBlack);
}

// --- Content ---------------------------------------------------------------------------------

void CPWL_IconList_Content::CreateChildren(const CPWL_CreateParam& param) {
  for (KL_INT32 i = 0; i < item_count_; ++i) {
    CPWL_CreateParam row = param;
    row.parent = this;
    row.style = PWL_STYLE_CHILD | PWL_STYLE_VISIBLE | PWL_STYLE_NOREFRESHCLIP;
    row.rect = CKL_FloatRect();
    auto* item = new CPWL_IconList_Item();
    item->Create(row);
  }
  SetItemGap(icon_list_detail::kRowGap);
  RelayoutFrom(0);
  CPWL_Wnd* parent = GetParentWindow();
  if (!parent) return;
  const CKL_FloatRect area = GetContentArea();
  const CKL_FloatRect client = GetClientRect();
  CPWL_ScrollInfo info;
  info.content_min = area.bottom;
  info.content_max = area.top;
  info.plate_width = client.top - client.bottom;
  info.big_step = info.plate_width;
  info.small_step = icon_list_detail::kSmallStep;
  parent->OnNotify(this, PWL_NOTIFY_SETSCROLLINFO, 1, reinterpret_cast<KL_INTPTR>(&info));
}

CPWL_IconList_Item* CPWL_IconList_Content::GetItem(KL_INT32 index) const {
  CPWL_Wnd* child = GetChild(index);
  if (!child || child->GetClassName() != "CPWL_IconList_Item") return nullptr;
  return static_cast<CPWL_IconList_Item*>(child);
}

void CPWL_IconList_Content::SelectItem(KL_INT32 index, bool selected) {
  if (CPWL_IconList_Item* item = GetItem(index)) {
    item->SetSelect(selected);
    item->InvalidateRect(nullptr);
  }
}

void CPWL_IconList_Content::SetSelect(KL_INT32 index) {
  if (index == selected_) return;
  SelectItem(selected_, false);
  SelectItem(index, true);
  selected_ = index;
  if (index >= 0) {
    if (IPWL_IconListNotify* notify = GetNotify()) notify->OnSelectChanged(index);
  }
}

KL_INT32 CPWL_IconList_Content::FindItemIndex(const CKL_PointF& point) const {
  KL_INT32 result = 0;
  for (KL_INT32 i = 0; i < CountChildren(); ++i) {
    const CPWL_Wnd* child = GetChild(i);
    if (!child) continue;
    if (point.y < child->ChildToParent(child->GetWindowRect()).top) result = i;
  }
  return result;
}

void CPWL_IconList_Content::ScrollToItem(KL_INT32 index) {
  const CKL_FloatRect p = GetClientRect();
  CPWL_IconList_Item* item = GetItem(index);
  if (!item) return;
  const CKL_FloatRect w = item->GetWindowRect();
  const CKL_FloatRect v = item->ChildToParent(w);
  if (v.bottom > p.bottom && v.top < p.top) return;
  KL_FLOAT y = GetScrollPos().y;
  if (v.top > p.top)
    y = w.top;
  else if (v.bottom < p.bottom)
    y = p.top - p.bottom + w.bottom;
  SetScrollPos(CKL_PointF{GetScrollPos().x, y});
  ReapplyOffsets();
  InvalidateRect(nullptr);
  if (CPWL_Wnd* parent = GetParentWindow()) {
    KL_FLOAT now = GetScrollPos().y;
    parent->OnNotify(this, PWL_NOTIFY_SETSCROLLPOS, 1, reinterpret_cast<KL_INTPTR>(&now));
  }
}

bool CPWL_IconList_Content::OnLButtonDown(const CKL_PointF& point) {
  SetFocus();
  SetCapture();
  mouse_selecting_ = 1;
  const KL_INT32 index = FindItemIndex(point);
  SetSelect(index);
  ScrollToItem(index);
  return true;
}

bool CPWL_IconList_Content::OnMouseMove(const CKL_PointF& point) {
  if (mouse_selecting_) {
    const KL_INT32 index = FindItemIndex(point);
    SetSelect(index);
    ScrollToItem(index);
  }
  return true;
}

bool CPWL_IconList_Content::OnLButtonUp(const CKL_PointF&) {
  mouse_selecting_ = 0;
  ReleaseCapture();
  return true;
}

bool CPWL_IconList_Content::OnKeyDown(KL_WORD key_code) {
  if (key_code == icon_list_detail::kKeyUp) {
    if (selected_ > 0) {
      SetSelect(selected_ - 1);
      ScrollToItem(selected_);
    }
    return true;
  }
  if (key_code == icon_list_detail::kKeyDown) {
    if (selected_ < CountChildren() - 1) {
      SetSelect(selected_ + 1);
      ScrollToItem(selected_);
    }
    return true;
  }
  return false;
}

void CPWL_IconList_Content::SetItemData(KL_INT32 index, KL_INT32 data) {
  if (CPWL_IconList_Item* item = GetItem(index)) item->SetData(data);
}

void CPWL_IconList_Content::SetItemIcon(KL_INT32 index, KL_INT32 icon) {
  if (CPWL_IconList_Item* item = GetItem(index)) item->SetIcon(icon);
}

void CPWL_IconList_Content::SetItemText(KL_INT32 index, const CKL_WideString& text) {
  if (CPWL_IconList_Item* item = GetItem(index)) item->SetText(text);
}

CKL_WideString CPWL_IconList_Content::GetItemText(KL_INT32 index) const {
  CPWL_IconList_Item* item = GetItem(index);
  return item ? item->GetText() : CKL_WideString();
}

void CPWL_IconList_Content::SetIconFillColor(const CPWL_Color& color) {
  for (KL_INT32 i = 0; i < CountChildren(); ++i) {
    if (CPWL_IconList_Item* item = GetItem(i)) {
      item->SetIconFillColor(color);
      item->InvalidateRect(nullptr);
    }
  }
}

// --- List --------------------------------------------------------------------------------------

void CPWL_IconList::CreateChildren(const CPWL_CreateParam& param) {
  CPWL_CreateParam content = param;
  content.parent = this;
  content.style = PWL_STYLE_CHILD | PWL_STYLE_VISIBLE;
  content_ = new CPWL_IconList_Content(item_count_);
  content_->Create(content);
}

void CPWL_IconList::OnCreated() {
  if (CPWL_ScrollBar* bar = GetVScrollBar()) {
    bar->RemoveFlag(PWL_STYLE_AUTOTRANSPARENT);
    bar->SetTransparency(255);
  }
}

void CPWL_IconList::LayoutChildren() {
  CPWL_Wnd::LayoutChildren();
  if (content_) content_->Move(GetClientRect(), true, false);
}

void CPWL_IconList::SetFocus() {
  if (content_)
    content_->SetFocus();
  else
    CPWL_Wnd::SetFocus();
}

void CPWL_IconList::OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) {
  CPWL_Wnd::OnNotify(child, message, w, l);
  if (w != 1) return;
  CPWL_ScrollBar* bar = GetVScrollBar();
  switch (message) {
    case PWL_NOTIFY_SETSCROLLINFO: {
      const CPWL_ScrollInfo* info = reinterpret_cast<const CPWL_ScrollInfo*>(l);
      if (!info) return;
      if (bar) {
        if (info->content_max - info->content_min > info->plate_width) {
          if (!bar->IsVisible()) {
            bar->SetVisible(true);
            LayoutChildren();
          }
        } else {
          if (bar->IsVisible()) {
            bar->SetVisible(false);
            LayoutChildren();
          }
          if (content_) content_->SetScrollPos(CKL_PointF{0, 0});
        }
        bar->OnNotify(this, PWL_NOTIFY_SETSCROLLINFO, 1, l);
      } else if (content_ && !(info->content_max - info->content_min > info->plate_width)) {
        content_->SetScrollPos(CKL_PointF{0, 0});
      }
      return;
    }
    case PWL_NOTIFY_SETSCROLLPOS:
      if (bar) bar->OnNotify(this, PWL_NOTIFY_SETSCROLLPOS, 1, l);
      return;
    case PWL_NOTIFY_SCROLLWINDOW:
      if (content_ && l) {
        content_->SetScrollPos(CKL_PointF{0, *reinterpret_cast<const KL_FLOAT*>(l)});
        content_->ReapplyOffsets();
        content_->InvalidateRect(nullptr);
      }
      return;
    default:
      return;
  }
}

bool CPWL_IconList::OnMouseWheel(KL_INT16 delta, const CKL_PointF&) {
  if (!content_) return false;
  const CKL_FloatRect c = content_->GetContentArea();
  const CKL_FloatRect p = content_->GetClientRect();
  const CKL_PointF pos = content_->GetScrollPos();
  if (!(c.top - c.bottom > p.top - p.bottom)) return false;
  KL_FLOAT y =
      delta > 0 ? pos.y + icon_list_detail::kWheelStep : pos.y - icon_list_detail::kWheelStep;
  y = std::fmin(y, c.top);
  y = std::fmax(y, c.bottom + (p.top - p.bottom));
  y = std::fmax(y, c.bottom);
  if (y == pos.y) return false;
  content_->SetScrollPos(CKL_PointF{pos.x, y});
  content_->ReapplyOffsets();
  content_->InvalidateRect(nullptr);
  if (CPWL_ScrollBar* bar = GetVScrollBar())
    bar->OnNotify(this, PWL_NOTIFY_SETSCROLLPOS, 1, reinterpret_cast<KL_INTPTR>(&y));
  return true;
}

void CPWL_IconList::SetSelect(KL_INT32 index) {
  if (content_) content_->SetSelect(index);
}
void CPWL_IconList::ScrollToItem(KL_INT32 index) {
  if (content_) content_->ScrollToItem(index);
}
KL_INT32 CPWL_IconList::GetSelect() const { return content_ ? content_->GetSelect() : -1; }
void CPWL_IconList::SetNotify(IPWL_IconListNotify* notify) {
  if (content_) content_->SetNotify(notify);
}
void CPWL_IconList::EnableNotify(bool enable) {
  if (content_) content_->EnableNotify(enable);
}
void CPWL_IconList::SetItemData(KL_INT32 index, KL_INT32 data) {
  if (content_) content_->SetItemData(index, data);
}
void CPWL_IconList::SetItemIcon(KL_INT32 index, KL_INT32 icon) {
  if (content_) content_->SetItemIcon(index, icon);
}
void CPWL_IconList::SetItemText(KL_INT32 index, const CKL_WideString& text) {
  if (content_) content_->SetItemText(index, text);
}
CKL_WideString CPWL_IconList::GetItemText(KL_INT32 index) const {
  return content_ ? content_->GetItemText(index) : CKL_WideString();
}
void CPWL_IconList::SetIconFillColor(const CPWL_Color& color) {
  if (content_) content_->SetIconFillColor(color);
}

KL_FLOAT CPWL_IconList::GetContentHeight() const {
  if (!content_) return 0;
  const CKL_FloatRect area = content_->GetContentArea();
  return area.top - area.bottom;
}

KL_FLOAT CPWL_IconList::GetScrollOffset() const {
  return content_ ? -content_->GetScrollPos().y : 0;
}

void CPWL_IconList::SetScrollOffset(KL_FLOAT offset) {
  if (!content_) return;
  content_->SetScrollPos(CKL_PointF{content_->GetScrollPos().x, -offset});
  content_->ReapplyOffsets();
  content_->InvalidateRect(nullptr);
}
