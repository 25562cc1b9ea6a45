// The page widget of an image field: a picture box showing the field's
// image; a click lets the user pick an image file through the host, whose
// bytes become the field's Base64 value.
#ifndef XFA_MODEL_PAGEWIDGETS_CXFA_IMAGEEDITWIDGET_H_
#define XFA_MODEL_PAGEWIDGETS_CXFA_IMAGEEDITWIDGET_H_

#include "xfa/model/pagewidgets/cxfa_fieldwidget.h"

class CKL_Bitmap;

class CXFA_ImageEditWidget : public CXFA_FieldWidget {
 public:
  using CXFA_FieldWidget::CXFA_FieldWidget;
  ~CXFA_ImageEditWidget() override;

  int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                       int32_t rotate) override;
  // Creates the picture box; 1, or 0 when it cannot be made.
  int32_t LoadWidget() override;
  void UnloadWidget() override;
  // Reloads the image from the field's data; 0 when it has none.
  int32_t UpdateFromData() override;
  void UpdateWidgetProperty() override {}
  // The pick: the host's file dialog, then the chosen file's bytes.
  int32_t OnLButtonDown(uint32_t flags, float x, float y) override;
  void UpdateWidgetRect() override;
  int32_t CommitWidgetValue() override { return 1; }
  int32_t IsValueChanged() override { return 0; }

  // Borrowed: null without an image.
  CKL_Bitmap* GetImage() const { return image_; }

 private:
  void FreeImage();
  // Reads the whole file; false (nothing changed) when it cannot be read.
  bool PickFile(const CKL_WideString& path);

  CKL_Bitmap* image_ = nullptr;  // owned unless image_shared_
  bool image_shared_ = false;
};

#endif  // XFA_MODEL_PAGEWIDGETS_CXFA_IMAGEEDITWIDGET_H_
