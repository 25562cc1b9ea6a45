// An owner-drawn push button that shows skin pictures ("LoginDlg\...")
// while the skinned look is current: the normal picture, the hover one
// while the mouse is over it, the third while it is pressed. In any other
// look it is a plain push button with its text.
#ifndef DIALOGS_CREADER_IMAGEBUTTON_H_
#define DIALOGS_CREADER_IMAGEBUTTON_H_

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

namespace dialogs {

class CReader_ImageButton : public FwButton {
 public:
  // An empty hover (or pressed) name falls back to the normal picture.
  void SetImages(const CKL_WideString& normal, const CKL_WideString& hover,
                 const CKL_WideString& pressed);
  bool IsHovering() const { return hovering_; }
  // The picture the button shows in its current state.
  const CKL_WideString& CurrentImage(bool pressed) const;

  void DrawItem(DRAWITEMSTRUCT* item) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CKL_WideString normal_;
  CKL_WideString hover_;
  CKL_WideString pressed_;
  bool hovering_ = false;
};

}  // namespace dialogs

#endif  // DIALOGS_CREADER_IMAGEBUTTON_H_
