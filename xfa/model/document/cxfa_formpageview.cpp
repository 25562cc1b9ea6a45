#include "xfa/model/document/cxfa_formpageview.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_widestring.h"
#include "xfa/foundation/graphics/kl_orientationmatrix.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/model/document/cxfa_widgetfactory.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_formpageview {

constexpr uint32_t kElementField = 58;
// An item index that stands for a block's last item.
constexpr int kLastItem = 0x7FFFFFFF;
constexpr uint32_t kStatusMask = 0x31;
constexpr uint32_t kElementExclGroup = 70;
constexpr uint32_t kElementTraversal = 93;
constexpr uint32_t kElementTraverse = 111;
constexpr uint32_t kAttrRef = 20;

bool Passes(CXFA_Widget* widget, uint32_t filter) {
  if (((filter >> 8) & 0xF) == 1) {
    CXFA_WidgetData* data = widget->GetWidgetData();
    if (!data || !data->GetNode() || data->GetNode()->GetElement() != kElementField) return false;
  }
  return (widget->GetStatus() & filter & kStatusMask) == (filter & kStatusMask);
}

// The page's widgets in layout order: blocks in order, each block's items
// in order; a visible widget met unloaded is bound and loaded.
class PageWidgetIterator final : public CXFA_WidgetIterator {
 public:
  PageWidgetIterator(CXFA_FormPageView* page_view, uint32_t filter)
      : page_view_(page_view), filter_(filter) {}
  void Release() override { delete this; }
  void Reset() override { current_ = nullptr; }
  CXFA_Widget* MoveToNext() override {
    int block = 0;
    int item = 0;
    if (current_ && !Locate(current_, block, item)) return current_ = nullptr;
    if (current_) ++item;
    return current_ = Walk(block, item, 1);
  }
  CXFA_Widget* MoveToPrevious() override {
    CXFA_LayoutPage* page = page_view_->GetLayoutPage();
    if (!page) return nullptr;
    int block = page->CountBlocks() - 1;
    int item = kLastItem;
    if (current_ && !Locate(current_, block, item)) return current_ = nullptr;
    if (current_) --item;
    return current_ = Walk(block, item, -1);
  }
  bool SetCurrentWidget(CXFA_Widget* widget) override {
    current_ = widget;
    return true;
  }

 private:
  // The block and item index of the widget's layout item on this page.
  bool Locate(CXFA_Widget* widget, int& block, int& item) {
    CXFA_LayoutPage* page = page_view_->GetLayoutPage();
    CXFA_LayoutItem* own = widget->GetLayoutItem();
    if (!page || !own) return false;
    for (int b = 0; b < page->CountBlocks(); ++b) {
      CXFA_ContentAreaBlock* each = page->GetBlock(b);
      if (!each || each != own->block) continue;
      for (int i = 0; i < each->CountItems(); ++i) {
        if (each->GetItem(i) == own) {
          block = b;
          item = i;
          return true;
        }
      }
    }
    return false;
  }
  CXFA_Widget* Take(CXFA_LayoutItem* item) {
    CXFA_Widget* widget = CXFA_WidgetFactory::GetWidget(item);
    if (!widget || !Passes(widget, filter_)) return nullptr;
    if (!widget->IsLoaded() && widget->IsVisible()) {
      widget->SetPageView(page_view_);
      widget->SetLayoutItem(item);
      widget->LoadWidget();
    }
    return widget;
  }
  // From (block, item) in direction step.
  CXFA_Widget* Walk(int block, int item, int step) {
    CXFA_LayoutPage* page = page_view_->GetLayoutPage();
    if (!page) return nullptr;
    for (; block >= 0 && block < page->CountBlocks(); block += step) {
      CXFA_ContentAreaBlock* each = page->GetBlock(block);
      if (!each) continue;
      if (item == kLastItem) item = each->CountItems() - 1;
      for (; item >= 0 && item < each->CountItems(); item += step)
        if (CXFA_Widget* widget = Take(each->GetItem(item))) return widget;
      item = step > 0 ? 0 : kLastItem;
    }
    return nullptr;
  }

  CXFA_FormPageView* page_view_;
  uint32_t filter_;
  CXFA_Widget* current_ = nullptr;
};

// The page's widgets in tab order: content areas before the page area,
// each container's run sorted by position with its children after it,
// then exclusion-group runs and traversal links applied.
class TabOrderWidgetIterator final : public CXFA_WidgetIterator {
 public:
  TabOrderWidgetIterator(CXFA_FormPageView* page_view, uint32_t filter)
      : page_view_(page_view), filter_(filter) {
    Build();
  }
  void Release() override { delete this; }
  void Reset() override { Build(); }
  CXFA_Widget* MoveToNext() override {
    for (int i = index_ + 1; i < static_cast<int>(list_.size()); ++i) {
      if (Passes(list_[i], filter_)) {
        index_ = i;
        return list_[i];
      }
    }
    index_ = -1;
    return nullptr;
  }
  CXFA_Widget* MoveToPrevious() override {
    const int from = index_ < 0 ? static_cast<int>(list_.size()) : index_;
    for (int i = from - 1; i >= 0; --i) {
      if (Passes(list_[i], filter_)) {
        index_ = i;
        return list_[i];
      }
    }
    index_ = -1;
    return nullptr;
  }
  bool SetCurrentWidget(CXFA_Widget* widget) override {
    const auto at = std::find(list_.begin(), list_.end(), widget);
    if (at == list_.end()) return false;
    index_ = static_cast<int>(at - list_.begin());
    return true;
  }

 private:
  struct Entry {
    CXFA_Widget* widget;
    std::vector<CXFA_Widget*> children;
  };

  // Whether a goes after b. Not a strict weak ordering, so the entries are
  // sorted by insertion, which applies it as written.
  static bool After(CXFA_Widget* a, CXFA_Widget* b) {
    CKL_RectF ra;
    CKL_RectF rb;
    a->GetRotatedRect(ra);
    b->GetRotatedRect(rb);
    if (ra.top - rb.top >= 0.001f) return true;
    return !(ra.top < rb.top) && !(rb.left > ra.left);
  }

  CXFA_Widget* Take(CXFA_LayoutItem* item) {
    CXFA_Widget* widget = CXFA_WidgetFactory::GetWidget(item);
    if (widget && !widget->IsLoaded() && widget->IsVisible()) {
      widget->SetPageView(page_view_);
      widget->SetLayoutItem(item);
      widget->LoadWidget();
    }
    return widget;
  }

  std::vector<CXFA_Widget*> Collect(CXFA_ContentAreaBlock* block, CXFA_Node* container,
                                    int& index) {
    std::vector<Entry> entries;
    for (int i = index + 1; i < block->CountItems(); ++i) {
      CXFA_LayoutItem* item = block->GetItem(i);
      CXFA_Widget* widget = item ? Take(item) : nullptr;
      if (!widget) continue;
      if (container && item->node->GetParent() != container) break;
      index = i;
      Entry entry{widget, {}};
      if (XFA_IsContainerElement(item->node->GetElement(), true))
        entry.children = Collect(block, item->node, index);
      i = index;
      // Insertion: an entry goes before the first one it does not follow.
      auto at = entries.begin();
      while (at != entries.end() && After(widget, at->widget)) ++at;
      entries.insert(at, std::move(entry));
    }
    std::vector<CXFA_Widget*> out;
    for (Entry& entry : entries) {
      out.push_back(entry.widget);
      out.insert(out.end(), entry.children.begin(), entry.children.end());
    }
    return out;
  }

  CXFA_Widget* Traversed(CXFA_Widget* from) {
    CXFA_WidgetData* data = from->GetWidgetData();
    CXFA_Node* node = data ? data->GetNode() : nullptr;
    CXFA_Node* traversal = node ? node->GetChildByElement(0, kElementTraversal, false) : nullptr;
    CXFA_Node* traverse =
        traversal ? traversal->GetChildByElement(0, kElementTraverse, false) : nullptr;
    CKL_WideString ref;
    if (!traverse || !traverse->GetStringAttribute(kAttrRef, ref, true) || ref.IsEmpty())
      return nullptr;
    CXFA_DocView* view = page_view_->GetDocView();
    CXFA_WidgetData* target = view ? view->GetWidgetDataByName(ref) : nullptr;
    return target ? target->GetNextWidget(nullptr) : nullptr;
  }

  void Build() {
    list_.clear();
    index_ = -1;
    CXFA_LayoutPage* page = page_view_->GetLayoutPage();
    if (!page) return;
    std::vector<CXFA_Widget*> positional;
    const int blocks = page->CountBlocks();
    for (int b = 1; b <= blocks; ++b) {
      CXFA_ContentAreaBlock* block = page->GetBlock(b % blocks);  // block 0 last
      if (!block) continue;
      int index = -1;
      std::vector<CXFA_Widget*> run = Collect(block, nullptr, index);
      positional.insert(positional.end(), run.begin(), run.end());
    }
    const size_t n = positional.size();
    if (n == 0) return;
    auto position = [&](CXFA_Widget* widget) {
      const auto at = std::find(positional.begin(), positional.end(), widget);
      return at == positional.end() ? -1 : static_cast<int>(at - positional.begin());
    };
    auto listed = [&](CXFA_Widget* widget) {
      return std::find(list_.begin(), list_.end(), widget) != list_.end();
    };
    CXFA_Widget* current = positional[0];
    // Each round appends a widget or advances; a bound keeps traversal
    // cycles among listed widgets from running on.
    for (size_t rounds = 0; list_.size() < n && rounds < 4 * n + 4; ++rounds) {
      if (!listed(current)) {
        list_.push_back(current);
        CXFA_WidgetData* data = current->GetWidgetData();
        if (data && data->GetUIType() == kElementExclGroup) {
          const int at = position(current);
          for (size_t step = 1; at >= 0 && step < n; ++step) {
            CXFA_Widget* member = positional[(static_cast<size_t>(at) + step) % n];
            CXFA_WidgetData* member_data = member->GetWidgetData();
            if (!member_data || member_data->GetExclGroup() != data) break;
            if (!listed(member)) list_.push_back(member);
          }
        }
        if (CXFA_Widget* next = Traversed(current)) {
          current = next;
          continue;
        }
      }
      current = positional[static_cast<size_t>(position(current) + 1) % n];
    }
  }

  CXFA_FormPageView* page_view_;
  uint32_t filter_;
  std::vector<CXFA_Widget*> list_;
  int index_ = -1;
};

}  // namespace xfa_formpageview

void CXFA_FormPageView::LoadPageView() {
  if (loaded_) return;
  loaded_ = true;
  for (int b = 0; page_ && b < page_->CountBlocks(); ++b) {
    CXFA_ContentAreaBlock* block = page_->GetBlock(b);
    for (int i = 0; block && i < block->CountItems(); ++i) {
      CXFA_Widget* widget = CXFA_WidgetFactory::GetWidget(block->GetItem(i));
      if (!widget) continue;
      const bool was_loaded = widget->IsLoaded() != 0;
      widget->SetPageView(this);
      if (was_loaded)
        widget->PerformLayout();
      else if (widget->IsVisible())
        widget->LoadWidget();
    }
  }
}

void CXFA_FormPageView::UnloadPageView() {
  loaded_ = false;
  for (int b = 0; page_ && b < page_->CountBlocks(); ++b) {
    CXFA_ContentAreaBlock* block = page_->GetBlock(b);
    for (int i = 0; block && i < block->CountItems(); ++i)
      if (CXFA_Widget* widget = CXFA_WidgetFactory::GetWidget(block->GetItem(i)))
        widget->UnloadWidget();
  }
}

CXFA_WidgetIterator* CXFA_FormPageView::CreateWidgetIterator(int32_t kind, uint32_t filter) {
  if (kind == 1) return new (std::nothrow) xfa_formpageview::TabOrderWidgetIterator(this, filter);
  if (kind != 2) return nullptr;
  return new (std::nothrow) xfa_formpageview::PageWidgetIterator(this, filter);
}

CXFA_Widget* CXFA_FormPageView::GetWidgetAtPoint(float x, float y) {
  if (!loaded_) return nullptr;
  xfa_formpageview::PageWidgetIterator walk(this, 0xF11);
  for (CXFA_Widget* widget = walk.MoveToNext(); widget; widget = walk.MoveToNext()) {
    CXFA_WidgetData* data = widget->GetWidgetData();
    if (!widget->IsVisible() || !data || !data->GetNode() ||
        data->GetNode()->GetElement() != xfa_formpageview::kElementField)
      continue;
    float mx = x;
    float my = y;
    widget->MapPointToWidget(mx, my);
    CKL_RectF box;
    widget->GetBBox(box, 1, 0);
    if (!(x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height))
      continue;
    // Over the hosted widget: 1, or 19 over a text area.
    const uint32_t hit = widget->OnHitTest(mx, my);
    if (hit == 1 || hit == 19) return widget;
  }
  return nullptr;
}

CXFA_FormPageView::~CXFA_FormPageView() {
  if (loaded_) UnloadPageView();
}

int32_t CXFA_FormPageView::GetPageIndex() { return view_ ? view_->GetPageViewIndex(this) : -1; }

void CXFA_FormPageView::GetPageSize(float& width, float& height) {
  width = height = 0;
  if (page_) page_->GetSize(width, height);
}

CKL_RectF CXFA_FormPageView::GetPageViewRect() {
  CKL_RectF rect;
  GetPageSize(rect.width, rect.height);
  return rect;
}

void CXFA_FormPageView::GetDisplayMatrix(CKL_Matrix& matrix, const KL_RECT& rect,
                                         int32_t rotation) {
  CKL_RectF page = GetPageViewRect();
  CKL_RectF device;
  device.left = static_cast<float>(rect.left);
  device.top = static_cast<float>(rect.top);
  device.width = static_cast<float>(rect.right - rect.left);
  device.height = static_cast<float>(rect.bottom - rect.top);
  KL_GetOrientationMatrix(matrix, page, device, rotation, 0);
}
