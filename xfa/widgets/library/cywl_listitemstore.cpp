#include "xfa/widgets/library/cywl_listitemstore.h"

#include <new>

KL_INT32 CYWL_ListItemStore::GetCaption(CYWL_Widget*, CKL_WideString&) { return 0; }

KL_INT32 CYWL_ListItemStore::CountItems(CYWL_Widget*) { return Count(); }

YWL_HLISTITEM CYWL_ListItemStore::GetItem(CYWL_Widget*, KL_INT32 index) {
  return reinterpret_cast<YWL_HLISTITEM>(At(index));
}

KL_INT32 CYWL_ListItemStore::GetItemIndex(CYWL_Widget*, YWL_HLISTITEM item) {
  for (KL_INT32 i = 0; i < Count(); ++i)
    if (reinterpret_cast<YWL_HLISTITEM>(items_[i].get()) == item) return i;
  return -1;
}

KL_INT32 CYWL_ListItemStore::GetItemStyles(CYWL_Widget*, YWL_HLISTITEM item) {
  return item ? static_cast<KL_INT32>(FromHandle(item)->styles) : -1;
}

KL_INT32 CYWL_ListItemStore::GetItemText(CYWL_Widget*, YWL_HLISTITEM item, CKL_WideString& text) {
  if (!item) return -1;
  text = FromHandle(item)->text;
  return 0;
}

KL_INT32 CYWL_ListItemStore::GetItemRect(CYWL_Widget*, YWL_HLISTITEM item, CKL_RectF& rect) {
  if (!item) return -1;
  rect = FromHandle(item)->rect;
  return 0;
}

KL_INT32 CYWL_ListItemStore::SetItemStyles(CYWL_Widget*, YWL_HLISTITEM item, KL_UINT32 styles) {
  if (!item) return -1;
  FromHandle(item)->styles = styles;
  return 0;
}

KL_INT32 CYWL_ListItemStore::SetItemText(CYWL_Widget*, YWL_HLISTITEM item,
                                         const CKL_WideString& text) {
  if (!item) return -1;
  FromHandle(item)->text = text;
  return 0;
}

KL_INT32 CYWL_ListItemStore::SetItemRect(CYWL_Widget*, YWL_HLISTITEM item, const CKL_RectF& rect) {
  if (!item) return -1;
  FromHandle(item)->rect = rect;
  return 0;
}

KL_INT32 CYWL_ListItemStore::Append(const CKL_WideString& text, KL_UINT32 styles) {
  std::unique_ptr<Item> item(new (std::nothrow) Item);
  if (!item) return 0;
  item->text = text;
  item->styles = styles;
  try {
    items_.push_back(std::move(item));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

bool CYWL_ListItemStore::Remove(KL_INT32 index) {
  if (index < 0 || index >= Count()) return false;
  items_.erase(items_.begin() + index);
  return true;
}

CYWL_ListBox::CYWL_ListBox(const CYWL_WidgetProperties& properties, CYWL_Widget* outer)
    : CYWL_ListBoxImpl(properties, outer) {
  properties_->styles |= kConstructionStyles;
  SetDataProvider(&store_);
}

CYWL_ListBox::~CYWL_ListBox() {
  // The items go before the widget base gives up its parts.
  store_.Clear();
}

KL_INT32 CYWL_ListBox::AddString(const CKL_WideString& text, bool selected) {
  return store_.Append(text, selected ? YWL_ITEM_SELECTED : 0);
}

KL_INT32 CYWL_ListBox::DeleteItem(KL_INT32 index) {
  KL_INT32 count = store_.Count();
  if (index < 0 || index >= count) return 0;
  KL_INT32 neighbour = index + 1 < count ? index + 1 : index - 1;
  if (CYWL_ListItemStore::Item* item = store_.At(neighbour)) item->styles |= YWL_ITEM_SELECTED;
  store_.Remove(index);
  return 1;
}

KL_INT32 CYWL_ListBox::DeleteAll() {
  store_.Clear();
  return 1;
}
