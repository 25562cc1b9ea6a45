#include "widgets/cpwl_listengineimp.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace listengine_detail {

constexpr KL_FLOAT kEpsilon = 0.0001f;

// Only a-z fold: first-letter search matches no other case pairs.
KL_WORD FoldAsciiLetter(KL_WORD c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace listengine_detail

using listengine_detail::kEpsilon;

CPWL_ListEngine* PWL_NewListEngine() { return new (std::nothrow) CPWL_ListEngineImp; }

void PWL_DeleteListEngine(CPWL_ListEngine* engine) { delete engine; }

// --- Items --------------------------------------------------------------------

CPWL_ListItem::CPWL_ListItem(CPWL_FontProvider* provider, KL_FLOAT font_size)
    : engine_(PWL_NewEditEngine()) {
  if (!engine_) return;
  engine_->SetFontProvider(provider);
  engine_->SetFontSize(font_size, false);
  engine_->SetVerticalAlignment(1, false);
  engine_->Initialize();
}

CPWL_ListItem::~CPWL_ListItem() { PWL_DeleteEditEngine(engine_); }

void CPWL_ListItem::SetText(const CKL_WideString& text) {
  if (engine_) engine_->SetText(text, 1, nullptr, nullptr);
}

KL_FLOAT CPWL_ListItem::GetHeight() const {
  if (!engine_) return 0;
  const CKL_FloatRect content = engine_->GetContentRect();
  return content.top - content.bottom;
}

KL_WORD CPWL_ListItem::GetFirstChar() const {
  CPWL_EditIterator* iterator = engine_ ? engine_->GetIterator() : nullptr;
  if (!iterator) return 0;
  iterator->MoveToIndex(1);
  CPWL_WordInfo word;
  return iterator->ReadWord(word) ? word.character : 0;
}

// --- Pending selection --------------------------------------------------------

void CPWL_ListSelection::MarkChanged(KL_INT32 index) {
  if (!all_changed_) changed_.push_back(index);
}

void CPWL_ListSelection::Add(KL_INT32 index) {
  entries_[index] = 1;
  MarkChanged(index);
}

void CPWL_ListSelection::Add(KL_INT32 from, KL_INT32 to) {
  if (from > to) std::swap(from, to);
  for (KL_INT32 i = from; i <= to; ++i) Add(i);
}

void CPWL_ListSelection::Remove(KL_INT32 index) {
  const auto it = entries_.find(index);
  if (it == entries_.end()) return;
  it->second = -1;
  MarkChanged(index);
}

void CPWL_ListSelection::Remove(KL_INT32 from, KL_INT32 to) {
  if (from > to) std::swap(from, to);
  for (KL_INT32 i = from; i <= to; ++i) Remove(i);
}

void CPWL_ListSelection::DeselectAll() {
  for (auto& entry : entries_) entry.second = -1;
  all_changed_ = true;
  changed_.clear();
}

void CPWL_ListSelection::Done() {
  if (all_changed_) {
    std::erase_if(entries_, [](const auto& entry) { return entry.second == -1; });
    for (auto& entry : entries_) entry.second = 0;
  } else {
    for (const KL_INT32 index : changed_) {
      const auto it = entries_.find(index);
      if (it == entries_.end()) continue;
      if (it->second == -1)
        entries_.erase(it);
      else
        it->second = 0;
    }
  }
  changed_.clear();
  all_changed_ = false;
}

// --- Spaces -------------------------------------------------------------------

CPWL_ListEngineImp::~CPWL_ListEngineImp() = default;

CPWL_ListItem* CPWL_ListEngineImp::ItemAt(KL_INT32 index) const {
  return IsValidIndex(index) ? items_[index].get() : nullptr;
}

CKL_PointF CPWL_ListEngineImp::ListToOuter(const CKL_PointF& point) const {
  return CKL_PointF{point.x - (scroll_x_ - layout_.left), point.y - (scroll_y_ - layout_.top)};
}

CKL_PointF CPWL_ListEngineImp::OuterToList(const CKL_PointF& point) const {
  return CKL_PointF{point.x + (scroll_x_ - layout_.left), point.y + (scroll_y_ - layout_.top)};
}

CKL_FloatRect CPWL_ListEngineImp::ItemToList(const CKL_FloatRect& rect) const {
  return CKL_FloatRect(layout_.left + rect.left, layout_.left + rect.right,
                       layout_.top - rect.bottom, layout_.top - rect.top);
}

CKL_FloatRect CPWL_ListEngineImp::ListToOuter(const CKL_FloatRect& rect) const {
  const CKL_PointF left_bottom = ListToOuter(CKL_PointF{rect.left, rect.bottom});
  const CKL_PointF right_top = ListToOuter(CKL_PointF{rect.right, rect.top});
  return CKL_FloatRect(left_bottom.x, right_top.x, left_bottom.y, right_top.y);
}

CKL_FloatRect CPWL_ListEngineImp::ListContentRect() const { return ItemToList(content_); }

CKL_FloatRect CPWL_ListEngineImp::GetContentRect() const { return ListToOuter(ListContentRect()); }

CKL_FloatRect CPWL_ListEngineImp::GetItemRect(KL_INT32 index) const {
  const CPWL_ListItem* item = ItemAt(index);
  return ListToOuter(item ? ItemToList(item->rect) : CKL_FloatRect());
}

bool CPWL_ListEngineImp::IsItemVisible(KL_INT32 index) const {
  const CKL_FloatRect rect = GetItemRect(index);
  return !(layout_.bottom - rect.bottom >= kEpsilon) && !(rect.top - layout_.top >= kEpsilon);
}

// --- Layout and scrolling -------------------------------------------------------

void CPWL_ListEngineImp::SetLayoutRect(const CKL_FloatRect& rect) {
  layout_ = rect;
  scroll_x_ = rect.left;
  ScrollToListY(rect.top);
  Rearrange(0);
  InvalidateItem(-1);
}

void CPWL_ListEngineImp::Rearrange(KL_INT32 from) {
  const CPWL_ListItem* previous = ItemAt(from - 1);
  KL_FLOAT top = previous ? previous->rect.bottom : 0;
  for (KL_INT32 i = std::max(from, 0); i < GetCount(); ++i) {
    CPWL_ListItem& item = *items_[i];
    item.rect = CKL_FloatRect(0, 0, top + item.GetHeight(), top);
    top = item.rect.bottom;
  }
  content_ = CKL_FloatRect(0, 0, top, 0);
  if (!notify_ || notify_busy_) return;
  const CKL_FloatRect content = ListContentRect();
  notify_busy_ = true;
  notify_->SetScrollInfoY(layout_.bottom, layout_.top, content.bottom, content.top,
                          GetFirstItemHeight(), layout_.top - layout_.bottom);
  notify_busy_ = false;
}

void CPWL_ListEngineImp::SetScrollPos(const CKL_PointF& point) { ScrollToListY(point.y); }

void CPWL_ListEngineImp::ScrollToListY(KL_FLOAT y) {
  if (std::fabs(y - scroll_y_) < kEpsilon) return;
  const CKL_FloatRect content = ListContentRect();
  const KL_FLOAT height = layout_.top - layout_.bottom;
  if (content.top - content.bottom < height)
    y = layout_.top;
  else if (content.bottom - (y - height) >= kEpsilon)
    y = content.bottom + height;
  else if (y - content.top >= kEpsilon)
    y = content.top;
  scroll_y_ = y;
  InvalidateItem(-1);
  if (!notify_ || notify_busy_) return;
  notify_busy_ = true;
  notify_->SetScrollPosY(y);
  notify_busy_ = false;
}

void CPWL_ListEngineImp::ScrollIntoView(KL_INT32 index) {
  const CPWL_ListItem* item = ItemAt(index);
  if (!item) return;
  const CKL_FloatRect outer = GetItemRect(index);
  const CKL_FloatRect list = ItemToList(item->rect);
  const KL_FLOAT height = layout_.top - layout_.bottom;
  const bool bottom_below = layout_.bottom - outer.bottom >= kEpsilon;
  if (bottom_below && layout_.top - outer.top >= kEpsilon) {
    ScrollToListY(list.bottom + height);
  } else if (!bottom_below && outer.top - layout_.top >= kEpsilon &&
             outer.bottom - layout_.bottom >= kEpsilon) {
    ScrollToListY(list.top);
  }
}

void CPWL_ListEngineImp::SetFirstVisible(KL_INT32 index) {
  if (const CPWL_ListItem* item = ItemAt(index)) ScrollToListY(ItemToList(item->rect).top);
}

KL_INT32 CPWL_ListEngineImp::GetFirstVisible() const {
  const KL_INT32 index = GetIndexAtPoint(CKL_PointF{layout_.left, layout_.top});
  if (!IsItemVisible(index) && IsValidIndex(index + 1) && IsItemVisible(index + 1))
    return index + 1;
  return index;
}

KL_INT32 CPWL_ListEngineImp::GetIndexAtPoint(const CKL_PointF& point) const {
  const KL_FLOAT y = layout_.top - OuterToList(point).y;
  bool above_all = true;
  bool below_all = true;
  for (KL_INT32 i = 0; i < GetCount(); ++i) {
    const CKL_FloatRect& rect = items_[i]->rect;
    if (rect.top <= y && y < rect.bottom) return i;
    if (y - rect.top >= kEpsilon) above_all = false;
    if (rect.bottom - y >= kEpsilon) below_all = false;
  }
  if (above_all) return 0;
  if (below_all) return GetCount() - 1;
  return -1;
}

// --- Items and reading ------------------------------------------------------------

CPWL_EditEngine* CPWL_ListEngineImp::GetItemEngine(KL_INT32 index) const {
  const CPWL_ListItem* item = ItemAt(index);
  return item ? item->GetEngine() : nullptr;
}

bool CPWL_ListEngineImp::IsIndexSelected(KL_INT32 index) const {
  const CPWL_ListItem* item = ItemAt(index);
  return item && item->selected;
}

KL_FLOAT CPWL_ListEngineImp::GetFirstItemHeight() const {
  const CPWL_ListItem* item = ItemAt(0);
  return item ? item->GetHeight() : 1.0f;
}

KL_INT32 CPWL_ListEngineImp::FindByFirstChar(KL_INT32 index, KL_WORD character) const {
  using listengine_detail::FoldAsciiLetter;
  const KL_INT32 count = GetCount();
  const KL_WORD wanted = FoldAsciiLetter(character);
  KL_INT32 at = index;
  for (KL_INT32 n = 0; n < count; ++n) {
    at = at + 1 >= count || at + 1 < 0 ? 0 : at + 1;
    if (FoldAsciiLetter(items_[at]->GetFirstChar()) == wanted) return at;
  }
  return index;
}

KL_INT32 CPWL_ListEngineImp::GetFirstSelectedIndex() const {
  for (KL_INT32 i = 0; i < GetCount(); ++i) {
    if (items_[i]->selected) return i;
  }
  return -1;
}

KL_INT32 CPWL_ListEngineImp::LastSelectedIndex() const {
  for (KL_INT32 i = GetCount() - 1; i >= 0; --i) {
    if (items_[i]->selected) return i;
  }
  return -1;
}

void CPWL_ListEngineImp::AddItem(const CKL_WideString& text) {
  auto item = std::make_unique<CPWL_ListItem>(provider_, font_size_);
  item->SetText(text);
  items_.push_back(std::move(item));
  Rearrange(GetCount() - 1);
}

void CPWL_ListEngineImp::RemoveAll() {
  items_.clear();
  InvalidateItem(-1);
}

CKL_WideString CPWL_ListEngineImp::GetText() const {
  const CPWL_ListItem* item = ItemAt(multiple_ ? caret_ : selected_);
  return item && item->GetEngine() ? item->GetEngine()->GetText() : CKL_WideString();
}

// --- Selection --------------------------------------------------------------------

void CPWL_ListEngineImp::InvalidateItem(KL_INT32 index) {
  CKL_FloatRect rect;
  if (index == -1) {
    rect = layout_;
  } else {
    if (!IsValidIndex(index)) return;
    rect = GetItemRect(index);
    rect = CKL_FloatRect(rect.left - 1, rect.right + 1, rect.bottom - 1, rect.top + 1);
  }
  if (!notify_ || notify_busy_) return;
  notify_busy_ = true;
  notify_->InvalidateRect(rect);
  notify_busy_ = false;
}

void CPWL_ListEngineImp::SetItemSelected(KL_INT32 index, bool selected) {
  CPWL_ListItem* item = ItemAt(index);
  if (!item || item->selected == selected) return;
  item->selected = selected;
  InvalidateItem(index);
}

void CPWL_ListEngineImp::SelectSingle(KL_INT32 index) {
  if (!IsValidIndex(index) || index == selected_) return;
  if (CPWL_ListItem* previous = ItemAt(selected_)) {
    previous->selected = false;
    InvalidateItem(selected_);
  }
  items_[index]->selected = true;
  InvalidateItem(index);
  selected_ = index;
}

void CPWL_ListEngineImp::ApplySelection() {
  pending_.ForEachChange([this](KL_INT32 index, KL_INT32 state) {
    if (state == -1) SetItemSelected(index, false);
    if (state == 1) SetItemSelected(index, true);
  });
  pending_.Done();
}

void CPWL_ListEngineImp::SetCaret(KL_INT32 index) {
  if (!multiple_ || index == caret_) return;
  if (CPWL_ListItem* old_item = ItemAt(caret_)) {
    old_item->caret = false;
    InvalidateItem(caret_);
  }
  caret_ = index;
  if (CPWL_ListItem* item = ItemAt(index)) {
    item->caret = true;
    InvalidateItem(index);
  }
}

void CPWL_ListEngineImp::Select(KL_INT32 index) {
  if (!IsValidIndex(index)) return;
  if (!multiple_) {
    SelectSingle(index);
    return;
  }
  pending_.Add(index);
  ApplySelection();
}

void CPWL_ListEngineImp::OnMouseDown(const CKL_PointF& point, bool shift, bool ctrl) {
  const KL_INT32 index = GetIndexAtPoint(point);
  if (multiple_) {
    if (ctrl) {
      if (IsIndexSelected(index)) {
        pending_.Remove(index);
        anchor_state_ = false;
      } else {
        pending_.Add(index);
        anchor_state_ = true;
      }
      ApplySelection();
      anchor_ = index;
    } else {
      pending_.DeselectAll();
      if (shift) {
        pending_.Add(anchor_, index);
        ApplySelection();
      } else {
        pending_.Add(index);
        ApplySelection();
        anchor_ = index;
      }
    }
    SetCaret(index);
  } else {
    SelectSingle(index);
  }
  if (!IsItemVisible(index)) ScrollIntoView(index);
}

void CPWL_ListEngineImp::OnMouseMove(const CKL_PointF& point, bool, bool ctrl) {
  const KL_INT32 index = GetIndexAtPoint(point);
  if (multiple_) {
    if (!ctrl) {
      pending_.DeselectAll();
      pending_.Add(anchor_, index);
    } else if (anchor_state_) {
      pending_.Add(anchor_, index);
    } else {
      pending_.Remove(anchor_, index);
    }
    ApplySelection();
    SetCaret(index);
  } else {
    SelectSingle(index);
  }
  if (!IsItemVisible(index)) ScrollIntoView(index);
}

void CPWL_ListEngineImp::OnKeySelect(KL_INT32 index, bool shift, bool ctrl) {
  if (multiple_) {
    if (IsValidIndex(index)) {
      if (!ctrl) {
        pending_.DeselectAll();
        if (shift) {
          pending_.Add(anchor_, index);
        } else {
          pending_.Add(index);
          anchor_ = index;
        }
        ApplySelection();
      }
      SetCaret(index);
    }
  } else {
    SelectSingle(index);
  }
  if (IsValidIndex(index) && !IsItemVisible(index)) ScrollIntoView(index);
}

void CPWL_ListEngineImp::MoveUp(bool shift, bool ctrl) {
  OnKeySelect((multiple_ ? caret_ : selected_) - 1, shift, ctrl);
}

void CPWL_ListEngineImp::MoveDown(bool shift, bool ctrl) {
  OnKeySelect((multiple_ ? caret_ : selected_) + 1, shift, ctrl);
}

void CPWL_ListEngineImp::MoveLeft(bool shift, bool ctrl) { OnKeySelect(0, shift, ctrl); }
void CPWL_ListEngineImp::MoveRight(bool shift, bool ctrl) {
  OnKeySelect(GetCount() - 1, shift, ctrl);
}
void CPWL_ListEngineImp::MoveHome(bool shift, bool ctrl) { OnKeySelect(0, shift, ctrl); }
void CPWL_ListEngineImp::MoveEnd(bool shift, bool ctrl) {
  OnKeySelect(GetCount() - 1, shift, ctrl);
}

bool CPWL_ListEngineImp::OnChar(KL_WORD character, bool shift, bool ctrl) {
  const KL_INT32 start = LastSelectedIndex();
  const KL_INT32 found = FindByFirstChar(start, character);
  if (found == start) return false;
  OnKeySelect(found, shift, ctrl);
  return true;
}
