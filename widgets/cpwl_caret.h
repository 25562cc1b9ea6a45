// CPWL_Caret: the blinking insertion line of the windowless edit.
#ifndef WIDGETS_CPWL_CARET_H_
#define WIDGETS_CPWL_CARET_H_

#include "widgets/cpwl_wnd.h"

class CPWL_Caret : public CPWL_Wnd {
 public:
  CPWL_Caret() = default;
  ~CPWL_Caret() override = default;

  void OnTimer() override;
  CKL_ByteString GetClassName() const override { return "CPWL_Caret"; }
  // A given rectangle is grown by 0.5, and by a further 1 at bottom and top.
  void InvalidateRect(const CKL_FloatRect* rect) override;
  // Does nothing: only SetCaret shows or hides the caret.
  void SetVisible(bool) override {}
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;

  // Head and foot in the parent's coordinates.
  void SetCaret(bool visible, const CKL_PointF& head, const CKL_PointF& foot);
  CKL_FloatRect GetCaretRect() const;
  bool IsFlashing() const { return flash_; }

 private:
  bool flash_ = false;
  CKL_PointF head_;
  CKL_PointF foot_;
  KL_FLOAT width_ = 0.4f;
};

#endif  // WIDGETS_CPWL_CARET_H_
