#include "xfa/model/document/cxfa_formpageview.h"

#include <new>

#include "base/ckl_matrix.h"
#include "xfa/foundation/graphics/kl_orientationmatrix.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/model/document/cxfa_widgetfactory.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutitem.h"

namespace xfa_formpageview {

constexpr uint32_t kElementField = 58;
// An item index that stands for a block's last item.
constexpr int kLastItem = 0x7FFFFFFF;
constexpr uint32_t kStatusMask = 0x31;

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
    if (widget->OnHitTest(mx, my) == 1) return widget;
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
