// The list engine's implementation, its items and its pending selection.
// Private to the widget library.
#ifndef WIDGETS_CPWL_LISTENGINEIMP_H_
#define WIDGETS_CPWL_LISTENGINEIMP_H_

#include <map>
#include <memory>
#include <vector>

#include "widgets/cpwl_editengine.h"
#include "widgets/cpwl_listengine.h"

// One item: its own edit engine (vertical alignment centre) and its
// rectangle in item space (y downwards from the top of the first item).
class CPWL_ListItem {
 public:
  CPWL_ListItem(CPWL_FontProvider* provider, KL_FLOAT font_size);
  ~CPWL_ListItem();
  CPWL_ListItem(const CPWL_ListItem&) = delete;
  CPWL_ListItem& operator=(const CPWL_ListItem&) = delete;

  CPWL_EditEngine* GetEngine() const { return engine_; }
  void SetText(const CKL_WideString& text);
  KL_FLOAT GetHeight() const;
  // The character at index 1, 0 for none.
  KL_WORD GetFirstChar() const;
  bool selected = false;
  bool caret = false;
  CKL_FloatRect rect;  // left and right 0; bottom = top + height

 private:
  CPWL_EditEngine* engine_;
};

// Pending selection changes by item index: state 1 to select, -1 to
// deselect, 0 applied. Keyed by index because a shift-click or a drag over
// a long list names every item of the range, and the changes are listed
// apart from the applied entries because selecting the options of a long
// list one by one applies each in turn.
class CPWL_ListSelection {
 public:
  void Add(KL_INT32 index);
  void Add(KL_INT32 from, KL_INT32 to);
  void Remove(KL_INT32 index);
  void Remove(KL_INT32 from, KL_INT32 to);
  void DeselectAll();
  // Calls visit(index, state) for each entry changed since the last Done
  // (an index may come more than once, always with its current state).
  template <typename Visit>
  void ForEachChange(Visit visit) const {
    if (all_changed_) {
      for (const auto& [index, state] : entries_) visit(index, state);
      return;
    }
    for (const KL_INT32 index : changed_) {
      const auto it = entries_.find(index);
      if (it != entries_.end()) visit(index, it->second);
    }
  }
  void Done();

 private:
  void MarkChanged(KL_INT32 index);

  std::map<KL_INT32, KL_INT32> entries_;
  std::vector<KL_INT32> changed_;
  bool all_changed_ = false;  // every entry changed: changed_ is not kept
};

class CPWL_ListEngineImp : public CPWL_ListEngine {
 public:
  CPWL_ListEngineImp() = default;
  ~CPWL_ListEngineImp() override;

  void SetFontProvider(CPWL_FontProvider* provider) override { provider_ = provider; }
  void SetNotify(CPWL_ListNotify* notify) override { notify_ = notify; }
  void SetLayoutRect(const CKL_FloatRect& rect) override;
  void SetFontSize(KL_FLOAT size) override { font_size_ = size; }
  CKL_FloatRect GetLayoutRect() const override { return layout_; }
  CKL_FloatRect GetContentRect() const override;
  KL_FLOAT GetFontSize() const override { return font_size_; }
  CPWL_EditEngine* GetItemEngine(KL_INT32 index) const override;
  KL_INT32 GetCount() const override { return static_cast<KL_INT32>(items_.size()); }
  bool IsIndexSelected(KL_INT32 index) const override;
  KL_FLOAT GetFirstItemHeight() const override;
  void SetMultiSelect(bool multiple) override { multiple_ = multiple; }
  bool IsMultiSelect() const override { return multiple_; }
  bool IsValidIndex(KL_INT32 index) const override { return index >= 0 && index < GetCount(); }
  KL_INT32 FindByFirstChar(KL_INT32 index, KL_WORD character) const override;
  void SetScrollPos(const CKL_PointF& point) override;
  void ScrollIntoView(KL_INT32 index) override;
  CKL_FloatRect GetItemRect(KL_INT32 index) const override;
  KL_INT32 GetCaret() const override { return caret_; }
  KL_INT32 GetSelectedIndex() const override { return selected_; }
  KL_INT32 GetFirstVisible() const override;
  KL_INT32 GetIndexAtPoint(const CKL_PointF& point) const override;
  KL_INT32 GetFirstSelectedIndex() const override;
  void AddItem(const CKL_WideString& text) override;
  void SetFirstVisible(KL_INT32 index) override;
  void Select(KL_INT32 index) override;
  void SetCaret(KL_INT32 index) override;
  void RemoveAll() override;
  void CancelPending() override { pending_.DeselectAll(); }
  CKL_WideString GetText() const override;
  void OnMouseDown(const CKL_PointF& point, bool shift, bool ctrl) override;
  void OnMouseMove(const CKL_PointF& point, bool shift, bool ctrl) override;
  void MoveUp(bool shift, bool ctrl) override;
  void MoveDown(bool shift, bool ctrl) override;
  void MoveLeft(bool shift, bool ctrl) override;
  void MoveRight(bool shift, bool ctrl) override;
  void MoveHome(bool shift, bool ctrl) override;
  void MoveEnd(bool shift, bool ctrl) override;
  void OnKeySelect(KL_INT32 index, bool shift, bool ctrl) override;
  bool OnChar(KL_WORD character, bool shift, bool ctrl) override;

 private:
  CPWL_ListItem* ItemAt(KL_INT32 index) const;
  CKL_PointF ListToOuter(const CKL_PointF& point) const;
  CKL_PointF OuterToList(const CKL_PointF& point) const;
  CKL_FloatRect ItemToList(const CKL_FloatRect& rect) const;
  CKL_FloatRect ListToOuter(const CKL_FloatRect& rect) const;
  CKL_FloatRect ListContentRect() const;
  bool IsItemVisible(KL_INT32 index) const;
  void ScrollToListY(KL_FLOAT y);
  void Rearrange(KL_INT32 from);
  void InvalidateItem(KL_INT32 index);
  void SelectSingle(KL_INT32 index);
  void ApplySelection();
  void SetItemSelected(KL_INT32 index, bool selected);
  KL_INT32 LastSelectedIndex() const;

  CKL_FloatRect layout_;
  CKL_FloatRect content_;  // item space: bottom = total height
  std::vector<std::unique_ptr<CPWL_ListItem>> items_;
  KL_FLOAT font_size_ = 0;
  CPWL_FontProvider* provider_ = nullptr;
  bool multiple_ = false;
  CPWL_ListNotify* notify_ = nullptr;
  bool notify_busy_ = false;
  KL_FLOAT scroll_x_ = 0;
  KL_FLOAT scroll_y_ = 0;
  CPWL_ListSelection pending_;
  KL_INT32 selected_ = -1;
  KL_INT32 anchor_ = -1;
  bool anchor_state_ = false;
  KL_INT32 caret_ = -1;
};

#endif  // WIDGETS_CPWL_LISTENGINEIMP_H_
