// CYWL_PictureBoxImpl: shows one bitmap in its client area, flipped, scaled,
// rotated and offset as its data provider says. It takes no input.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_PICTUREBOX_H_
#define XFA_WIDGETS_LIBRARY_CYWL_PICTUREBOX_H_

#include "xfa/widgets/library/cywl_widget.h"

class CKL_Bitmap;

constexpr KL_INT32 YWL_PICTURE_FLIP_X = 1;
constexpr KL_INT32 YWL_PICTURE_FLIP_Y = 2;

class IYWL_PictureBoxDP {
 public:
  virtual ~IYWL_PictureBoxDP() = default;
  virtual KL_INT32 GetCaption(CYWL_Widget* widget, CKL_WideString& caption) = 0;
  // Borrowed; null when there is no picture.
  virtual CKL_Bitmap* GetPicture(CYWL_Widget* widget) = 0;
  virtual CKL_Bitmap* GetErrorPicture(CYWL_Widget* widget) = 0;
  // Degrees.
  virtual KL_INT32 GetRotation(CYWL_Widget* widget) = 0;
  virtual KL_INT32 GetFlipMode(CYWL_Widget* widget) = 0;
  virtual KL_INT32 GetScale(CYWL_Widget* widget, KL_FLOAT& sx, KL_FLOAT& sy) = 0;
  virtual KL_INT32 GetOffset(CYWL_Widget* widget, KL_FLOAT& dx, KL_FLOAT& dy) = 0;
};

class CYWL_PictureBoxImpl : public CYWL_Widget {
 public:
  explicit CYWL_PictureBoxImpl(CYWL_Widget* outer = nullptr) : CYWL_Widget(outer) {}

  KL_INT32 GetClassName(CKL_WideString& out) const override;
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_PICTUREBOX; }
  // Autosize: the picture's size; -1 without a provider.
  KL_INT32 GetWidgetRect(CKL_RectF& rect, bool autosize) override;
  KL_INT32 Update() override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;

  const CKL_Matrix& GetImageMatrix() const { return image_matrix_; }
  const CKL_RectF& GetImageRect() const { return image_rect_; }

 private:
  IYWL_PictureBoxDP* Provider() const { return static_cast<IYWL_PictureBoxDP*>(GetDataProvider()); }
  CKL_Bitmap* Picture() const;
  void DrawImage(CKL_Graphics* graphics);

  CKL_Matrix image_matrix_;
  CKL_RectF client_rect_;
  CKL_RectF image_rect_;
};

// The picture box with its own settings: no picture, no rotation or flip,
// scale 1 and no offset, until a subclass supplies its own.
class CYWL_PictureBox : public CYWL_PictureBoxImpl {
 public:
  explicit CYWL_PictureBox(CYWL_Widget* outer = nullptr) : CYWL_PictureBoxImpl(outer) {
    SetDataProvider(static_cast<IYWL_PictureBoxDP*>(&data_));
  }

 private:
  class Data : public IYWL_PictureBoxDP {
   public:
    KL_INT32 GetCaption(CYWL_Widget*, CKL_WideString&) override { return 0; }
    CKL_Bitmap* GetPicture(CYWL_Widget*) override { return nullptr; }
    CKL_Bitmap* GetErrorPicture(CYWL_Widget*) override { return nullptr; }
    KL_INT32 GetRotation(CYWL_Widget*) override { return 0; }
    KL_INT32 GetFlipMode(CYWL_Widget*) override { return 0; }
    KL_INT32 GetScale(CYWL_Widget*, KL_FLOAT& sx, KL_FLOAT& sy) override {
      sx = sy = 1.0f;
      return 0;
    }
    KL_INT32 GetOffset(CYWL_Widget*, KL_FLOAT& dx, KL_FLOAT& dy) override {
      dx = dy = 0;
      return 0;
    }
  };

  Data data_;
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_PICTUREBOX_H_
