#include "xfa/model/pagewidgets/cxfa_signaturewidget.h"

#include "xfa/widgets/library/cywl_widget.h"

uint32_t CXFA_SignatureWidget::OnHitTest(float x, float y) {
  if (hosted_) return CXFA_FieldWidget::OnHitTest(x, y);
  CKL_RectF rect;
  GetRect(rect);
  if (!YWL_RectContains(rect, x, y)) return 0;
  if (YWL_RectContains(caption_rect_, x, y)) return kXFAHitCaption;
  return kXFAHitWidget;
}
