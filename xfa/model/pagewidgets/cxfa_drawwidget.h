// The page widgets of draws and containers: exclusion groups and subforms
// draw their border and keep focus bookkeeping; draws show a border, an
// image, a text, a line, an arc or a rectangle. None takes input.
#ifndef XFA_MODEL_PAGEWIDGETS_CXFA_DRAWWIDGET_H_
#define XFA_MODEL_PAGEWIDGETS_CXFA_DRAWWIDGET_H_

#include "base/ckl_rect.h"
#include "xfa/model/cxfa_widget.h"

class CKL_Bitmap;

class CXFA_ExclGroupWidget : public CXFA_Widget {
 public:
  using CXFA_Widget::CXFA_Widget;
  void GetName(CKL_ByteString& name) override;
  // Drawn rotated.
  int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                       int32_t rotate) override;
  // Slot 46: the group's values back to their defaults; 1.
  virtual int32_t ResetData();
};

class CXFA_SubformWidget : public CXFA_Widget {
 public:
  using CXFA_Widget::CXFA_Widget;
  void GetName(CKL_ByteString& name) override;
  // Drawn unrotated.
  int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                       int32_t rotate) override;
  // The subform's enter and exit events around the base bookkeeping; 0.
  int32_t OnSetFocus(CXFA_Widget* previous) override;
  int32_t OnKillFocus(CXFA_Widget* next) override;
};

class CXFA_DrawWidget : public CXFA_Widget {
 public:
  using CXFA_Widget::CXFA_Widget;
  void GetName(CKL_ByteString& name) override;
  // A plain draw draws its border unrotated.
  int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                       int32_t rotate) override;

 protected:
  // The rectangle inside the container's margin, and the rotation followed
  // by matrix (when given).
  void GetContentRect(CKL_RectF& rect);
  void GetDrawMatrix(const CKL_Matrix* matrix, CKL_Matrix& out);
};

class CXFA_ImageWidget : public CXFA_DrawWidget {
 public:
  using CXFA_DrawWidget::CXFA_DrawWidget;
  ~CXFA_ImageWidget() override;
  int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                       int32_t rotate) override;
  int32_t IsLoaded() override { return image_ ? 1 : 0; }
  int32_t LoadWidget() override;
  void UnloadWidget() override;

 private:
  CKL_Bitmap* image_ = nullptr;  // owned unless shared with the document's cache
  bool image_shared_ = false;
};

class CXFA_TextWidget : public CXFA_DrawWidget {
 public:
  using CXFA_DrawWidget::CXFA_DrawWidget;
  // The text layout's block at this piece's index, rotated.
  int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                       int32_t rotate) override;
  int32_t IsLoaded() override;
};

class CXFA_LineWidget : public CXFA_DrawWidget {
 public:
  using CXFA_DrawWidget::CXFA_DrawWidget;
  int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                       int32_t rotate) override;
};

// Arcs and rectangles draw their value's box; no border.
class CXFA_ArcWidget : public CXFA_DrawWidget {
 public:
  using CXFA_DrawWidget::CXFA_DrawWidget;
  int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                       int32_t rotate) override;
};

class CXFA_RectangleWidget : public CXFA_DrawWidget {
 public:
  using CXFA_DrawWidget::CXFA_DrawWidget;
  int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                       int32_t rotate) override;
};

#endif  // XFA_MODEL_PAGEWIDGETS_CXFA_DRAWWIDGET_H_
