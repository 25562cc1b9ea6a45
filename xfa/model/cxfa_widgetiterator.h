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
  // Borrowed: the next widget, null at the end.
  virtual CXFA_Widget* MoveToNext() = 0;

 protected:
  virtual ~CXFA_WidgetIterator() = default;
};

#endif  // XFA_MODEL_CXFA_WIDGETITERATOR_H_
