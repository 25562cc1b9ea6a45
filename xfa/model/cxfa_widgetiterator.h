// Walks the widgets of an XFA page (or form) in a fixed order. The caller
// owns an iterator and ends it with Release.
#ifndef XFA_MODEL_CXFA_WIDGETITERATOR_H_
#define XFA_MODEL_CXFA_WIDGETITERATOR_H_

class CXFA_Widget;

class CXFA_WidgetIterator {
 public:
  // Destroys the iterator.
  virtual void Release() = 0;
  // Back before the first widget.
  virtual void Reset() = 0;
  // Borrowed: the first widget of the walk, which becomes the current one;
  // null when there is none.
  virtual CXFA_Widget* MoveToFirst() {
    Reset();
    return MoveToNext();
  }
  // Borrowed: the last widget of the walk, which becomes the current one;
  // null when there is none (or the walk cannot go backwards).
  virtual CXFA_Widget* MoveToLast() { return nullptr; }
  // Borrowed: the next widget, null at the end.
  virtual CXFA_Widget* MoveToNext() = 0;
  // Borrowed: the widget before the current one, null at the start.
  virtual CXFA_Widget* MoveToPrevious() { return nullptr; }
  // Borrowed: the current widget, null before the first move.
  virtual CXFA_Widget* GetCurrentWidget() { return nullptr; }
  // Makes the widget the current one; false when it is not in the walk.
  virtual bool SetCurrentWidget(CXFA_Widget* /*widget*/) { return false; }

 protected:
  virtual ~CXFA_WidgetIterator() = default;
};

#endif  // XFA_MODEL_CXFA_WIDGETITERATOR_H_
