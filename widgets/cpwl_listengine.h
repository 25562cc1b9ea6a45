// CPWL_ListEngine: the model behind windowless list boxes and the lists of
// combo boxes: a vertical list of text items (each with its own edit
// engine, so item text measures and draws like edit text), single or
// multiple selection with an anchor and a caret item, vertical scrolling,
// keyboard and mouse selection and search by first letter.
//
// Points and rectangles that cross the interface are in outer space: the
// layout rectangle's space (y upwards) shifted by the scroll position.
#ifndef WIDGETS_CPWL_LISTENGINE_H_
#define WIDGETS_CPWL_LISTENGINE_H_

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CPWL_EditEngine;
class CPWL_FontProvider;

// The owner's receiver of scroll and repaint reports (outer space); the
// operations keep this order. The engine never calls the two X reports.
class CPWL_ListNotify {
 public:
  virtual void SetScrollInfoX(KL_FLOAT layout_left, KL_FLOAT layout_right, KL_FLOAT content_left,
                              KL_FLOAT content_right, KL_FLOAT small_step, KL_FLOAT big_step) = 0;
  virtual void SetScrollInfoY(KL_FLOAT layout_bottom, KL_FLOAT layout_top, KL_FLOAT content_bottom,
                              KL_FLOAT content_top, KL_FLOAT small_step, KL_FLOAT big_step) = 0;
  virtual void SetScrollPosX(KL_FLOAT x) = 0;
  virtual void SetScrollPosY(KL_FLOAT y) = 0;
  virtual void InvalidateRect(const CKL_FloatRect& rect) = 0;
  virtual ~CPWL_ListNotify() = default;
};

// The engine's interface; the virtual operations keep this order (the
// destructor last). An invalid index lies outside 0 .. count - 1.
class CPWL_ListEngine {
 public:
  // Borrowed; copied into each item when it is added.
  virtual void SetFontProvider(CPWL_FontProvider* provider) = 0;
  virtual void SetNotify(CPWL_ListNotify* notify) = 0;
  virtual void SetLayoutRect(const CKL_FloatRect& rect) = 0;
  virtual void SetFontSize(KL_FLOAT size) = 0;
  virtual CKL_FloatRect GetLayoutRect() const = 0;
  virtual CKL_FloatRect GetContentRect() const = 0;
  virtual KL_FLOAT GetFontSize() const = 0;
  // Borrowed: valid until the item is removed; null for an invalid index.
  virtual CPWL_EditEngine* GetItemEngine(KL_INT32 index) const = 0;
  virtual KL_INT32 GetCount() const = 0;
  virtual bool IsIndexSelected(KL_INT32 index) const = 0;
  // 1.0 for an empty list.
  virtual KL_FLOAT GetFirstItemHeight() const = 0;
  virtual void SetMultiSelect(bool multiple) = 0;
  virtual bool IsMultiSelect() const = 0;
  virtual bool IsValidIndex(KL_INT32 index) const = 0;
  // The next item after index (wrapping) whose first character equals the
  // character, a-z folded to A-Z; index itself after a full cycle.
  virtual KL_INT32 FindByFirstChar(KL_INT32 index, KL_WORD character) const = 0;
  // Only y is used.
  virtual void SetScrollPos(const CKL_PointF& point) = 0;
  virtual void ScrollIntoView(KL_INT32 index) = 0;
  virtual CKL_FloatRect GetItemRect(KL_INT32 index) const = 0;
  virtual KL_INT32 GetCaret() const = 0;
  virtual KL_INT32 GetSelectedIndex() const = 0;
  virtual KL_INT32 GetFirstVisible() const = 0;
  // 0 above the list, the last index below it.
  virtual KL_INT32 GetIndexAtPoint(const CKL_PointF& point) const = 0;
  virtual KL_INT32 GetFirstSelectedIndex() const = 0;
  virtual void AddItem(const CKL_WideString& text) = 0;
  virtual void SetFirstVisible(KL_INT32 index) = 0;
  virtual void Select(KL_INT32 index) = 0;
  virtual void SetCaret(KL_INT32 index) = 0;
  virtual void RemoveAll() = 0;
  virtual void CancelPending() = 0;
  virtual CKL_WideString GetText() const = 0;
  virtual void OnMouseDown(const CKL_PointF& point, bool shift, bool ctrl) = 0;
  virtual void OnMouseMove(const CKL_PointF& point, bool shift, bool ctrl) = 0;
  virtual void MoveUp(bool shift, bool ctrl) = 0;
  virtual void MoveDown(bool shift, bool ctrl) = 0;
  virtual void MoveLeft(bool shift, bool ctrl) = 0;
  virtual void MoveRight(bool shift, bool ctrl) = 0;
  virtual void MoveHome(bool shift, bool ctrl) = 0;
  virtual void MoveEnd(bool shift, bool ctrl) = 0;
  virtual void OnKeySelect(KL_INT32 index, bool shift, bool ctrl) = 0;
  // True when the selection moved.
  virtual bool OnChar(KL_WORD character, bool shift, bool ctrl) = 0;
  virtual ~CPWL_ListEngine() = default;
};

// Returns an owned engine; release with PWL_DeleteListEngine. Null when
// memory runs out.
CPWL_ListEngine* PWL_NewListEngine();
// Null is ignored.
void PWL_DeleteListEngine(CPWL_ListEngine* engine);

#endif  // WIDGETS_CPWL_LISTENGINE_H_
