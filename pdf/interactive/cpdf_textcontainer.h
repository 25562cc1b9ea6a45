// The rectangle holder every variable text engine is released through.
#ifndef PDF_INTERACTIVE_CPDF_TEXTCONTAINER_H_
#define PDF_INTERACTIVE_CPDF_TEXTCONTAINER_H_

#include "base/ckl_rect.h"

// Holds the layout rectangle (user space, y upwards) and the content
// rectangle (layout space: x from the layout's left edge, y downwards from
// its top). The virtual operations keep this order; the deleting destructor
// is what the widget library's release function calls.
class CPDF_TextContainer {
 public:
  virtual ~CPDF_TextContainer() = default;
  virtual void SetLayoutRect(const CKL_FloatRect& rect) { layout_rect_ = rect; }
  // Borrowed: valid as long as the container.
  virtual const CKL_FloatRect& GetLayoutRect() const { return layout_rect_; }
  // Stores a layout-space rectangle.
  virtual void SetContentRect(const CKL_FloatRect& rect) { content_rect_ = rect; }
  // The content rectangle in user space.
  virtual CKL_FloatRect GetContentRect() const {
    return CKL_FloatRect(
        content_rect_.left + layout_rect_.left, content_rect_.right + layout_rect_.left,
        layout_rect_.top - content_rect_.bottom, layout_rect_.top - content_rect_.top);
  }

 protected:
  CPDF_TextContainer() = default;

  CKL_FloatRect layout_rect_;
  CKL_FloatRect content_rect_;
};

#endif  // PDF_INTERACTIVE_CPDF_TEXTCONTAINER_H_
