// CYWL_ListItemStore: the item store that list boxes and combo boxes carry
// themselves when no outside provider feeds them. An item handle is the
// address of the item's record, which stays put while the item lives.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_LISTITEMSTORE_H_
#define XFA_WIDGETS_LIBRARY_CYWL_LISTITEMSTORE_H_

#include <memory>
#include <vector>

#include "xfa/widgets/library/cywl_listbox.h"

class CYWL_ListItemStore : public IYWL_ListBoxDP {
 public:
  struct Item {
    CKL_RectF rect;
    KL_UINT32 styles = 0;
    CKL_WideString text;
  };

  KL_INT32 GetCaption(CYWL_Widget* widget, CKL_WideString& caption) override;
  KL_INT32 CountItems(CYWL_Widget* widget) override;
  YWL_HLISTITEM GetItem(CYWL_Widget* widget, KL_INT32 index) override;
  KL_INT32 GetItemIndex(CYWL_Widget* widget, YWL_HLISTITEM item) override;
  KL_INT32 GetItemStyles(CYWL_Widget* widget, YWL_HLISTITEM item) override;
  KL_INT32 GetItemText(CYWL_Widget* widget, YWL_HLISTITEM item, CKL_WideString& text) override;
  KL_INT32 GetItemRect(CYWL_Widget* widget, YWL_HLISTITEM item, CKL_RectF& rect) override;
  KL_INT32 SetItemStyles(CYWL_Widget* widget, YWL_HLISTITEM item, KL_UINT32 styles) override;
  KL_INT32 SetItemText(CYWL_Widget* widget, YWL_HLISTITEM item,
                       const CKL_WideString& text) override;
  KL_INT32 SetItemRect(CYWL_Widget* widget, YWL_HLISTITEM item, const CKL_RectF& rect) override;

  // 1, or 0 when the store cannot grow.
  KL_INT32 Append(const CKL_WideString& text, KL_UINT32 styles);
  // False for an index out of range.
  bool Remove(KL_INT32 index);
  void Clear() { items_.clear(); }
  KL_INT32 Count() const { return static_cast<KL_INT32>(items_.size()); }
  Item* At(KL_INT32 index) { return index >= 0 && index < Count() ? items_[index].get() : nullptr; }

 private:
  static Item* FromHandle(YWL_HLISTITEM item) { return reinterpret_cast<Item*>(item); }

  std::vector<std::unique_ptr<Item>> items_;
};

// The list box with its own items. Construction adds the frame and both
// scroll-bar styles.
class CYWL_ListBox : public CYWL_ListBoxImpl {
 public:
  static constexpr KL_UINT32 kConstructionStyles = 0x580a00;

  explicit CYWL_ListBox(const CYWL_WidgetProperties& properties, CYWL_Widget* outer = nullptr);
  ~CYWL_ListBox() override;

  // 1, or 0 when the store cannot grow.
  KL_INT32 AddString(const CKL_WideString& text, bool selected);
  // Selects the neighbour (the next item, or the previous one for the last)
  // before removing; 0 for an index out of range, else 1.
  KL_INT32 DeleteItem(KL_INT32 index);
  KL_INT32 DeleteAll();

  CYWL_ListItemStore* GetStore() { return &store_; }

 private:
  CYWL_ListItemStore store_;
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_LISTITEMSTORE_H_
