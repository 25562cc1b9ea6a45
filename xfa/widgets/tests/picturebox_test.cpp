// Picture boxes: the image matrix and rectangle, drawing and autosize.
#include <gtest/gtest.h>

#include "base/ckl_refptr.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_picturebox.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace picturebox_test {

namespace {

class Provider : public IYWL_PictureBoxDP {
 public:
  KL_INT32 GetCaption(CYWL_Widget*, CKL_WideString&) override { return 0; }
  CKL_Bitmap* GetPicture(CYWL_Widget*) override { return picture; }
  CKL_Bitmap* GetErrorPicture(CYWL_Widget*) override { return nullptr; }
  KL_INT32 GetRotation(CYWL_Widget*) override { return rotation; }
  KL_INT32 GetFlipMode(CYWL_Widget*) override { return flip; }
  KL_INT32 GetScale(CYWL_Widget*, KL_FLOAT& x, KL_FLOAT& y) override {
    x = sx;
    y = sy;
    return 0;
  }
  KL_INT32 GetOffset(CYWL_Widget*, KL_FLOAT& x, KL_FLOAT& y) override {
    x = dx;
    y = dy;
    return 0;
  }
  CKL_Bitmap* picture = nullptr;
  KL_INT32 rotation = 0, flip = 0;
  KL_FLOAT sx = 1, sy = 1, dx = 0, dy = 0;
};

KL_UINT32 PixelOf(CKL_Graphics& g, int x, int y) {
  CKL_Bitmap* bitmap = g.GetRenderDevice()->GetBitmap();
  return reinterpret_cast<const KL_UINT32*>(bitmap->GetBuffer() + y * bitmap->GetPitch())[x];
}

TEST(PictureBoxTest, ImageRectAndMatrix) {
  TestApp app;
  CKL_Bitmap picture;
  ASSERT_TRUE(picture.Create(40, 20, KL_DIB_Argb));
  Provider provider;
  provider.picture = &picture;
  provider.sx = 2;
  provider.rotation = 90;
  provider.dx = 3;
  provider.dy = 4;
  auto box = CKL_RefPtr<CYWL_PictureBox>::Adopt(new CYWL_PictureBox());
  box->GetProperties()->rect = {0, 0, 100, 100};
  box->GetProperties()->styles = YWL_STYLE_BORDER;
  CYWL_PictureBoxThemePart theme;
  box->SetThemeProvider(&theme);
  box->SetDataProvider(&provider);
  box->Initialize();
  box->Update();
  const CKL_RectF& rect = box->GetImageRect();
  EXPECT_NEAR(rect.width, 20, 1e-3);
  EXPECT_NEAR(rect.height, 80, 1e-3);
  EXPECT_EQ(rect.left, 1 + 3);
  EXPECT_EQ(rect.top, 1 + 4);
  CKL_RectF size;
  EXPECT_EQ(box->GetWidgetRect(size, true), 0);
  EXPECT_EQ(size.width, 42);
  EXPECT_EQ(size.height, 22);
  provider.picture = nullptr;
  EXPECT_EQ(box->GetWidgetRect(size, true), 0);
  EXPECT_EQ(size.width, 2);
  box->SetDataProvider(nullptr);
  EXPECT_EQ(box->GetWidgetRect(size, true), -1);
  box->LockUpdate();
  EXPECT_EQ(box->Update(), 0);
  box->Finalize();
}

TEST(PictureBoxTest, FlipBothWaysAndNoPicture) {
  TestApp app;
  CKL_Bitmap picture;
  ASSERT_TRUE(picture.Create(4, 4, KL_DIB_Argb));
  picture.Clear(0xff0000ff);
  reinterpret_cast<KL_UINT32*>(picture.GetBuffer())[0] = 0xffff0000;
  Provider provider;
  provider.picture = &picture;
  provider.flip = YWL_PICTURE_FLIP_X | YWL_PICTURE_FLIP_Y;
  auto box = CKL_RefPtr<CYWL_PictureBox>::Adopt(new CYWL_PictureBox());
  box->GetProperties()->rect = {0, 0, 8, 8};
  box->GetProperties()->styles = 0;
  CYWL_PictureBoxThemePart theme;
  box->SetThemeProvider(&theme);
  box->SetDataProvider(&provider);
  box->Initialize();
  box->Update();
  CKL_Graphics g;
  ASSERT_EQ(g.Create(8, 8, KL_DIB_Argb, 0, 0), 0);
  EXPECT_EQ(box->DrawWidget(&g, nullptr), 0);
  EXPECT_EQ(PixelOf(g, 3, 3), 0xffff0000u);
  EXPECT_EQ(PixelOf(g, 0, 0), 0xff0000ffu);
  EXPECT_EQ(PixelOf(g, 5, 5), 0xffffffffu);

  // Under a widget matrix the picture moves with the widget.
  CKL_Graphics moved;
  ASSERT_EQ(moved.Create(16, 16, KL_DIB_Argb, 0, 0), 0);
  CKL_Matrix at(1, 0, 0, 1, 5, 6);
  EXPECT_EQ(box->DrawWidget(&moved, &at), 0);
  EXPECT_NE(PixelOf(moved, 5 + 3, 6 + 3), 0xffffffffu);
  EXPECT_EQ(PixelOf(moved, 4, 5), 0xffffffffu);
  provider.sx = provider.sy = 2;
  box->Update();
  CKL_Graphics scaled;
  ASSERT_EQ(scaled.Create(16, 16, KL_DIB_Argb, 0, 0), 0);
  EXPECT_EQ(box->DrawWidget(&scaled, &at), 0);
  EXPECT_EQ(PixelOf(scaled, 5 + 7, 6 + 7), 0xffff0000u);

  // No picture: only the border.
  provider.picture = nullptr;
  box->ModifyStyles(YWL_STYLE_BORDER, 0);
  box->Update();
  CKL_Graphics empty;
  ASSERT_EQ(empty.Create(8, 8, KL_DIB_Argb, 0, 0), 0);
  EXPECT_EQ(box->DrawWidget(&empty, nullptr), 0);
  EXPECT_EQ(PixelOf(empty, 0, 0), 0xff000000u);
  EXPECT_EQ(PixelOf(empty, 3, 3), 0xffffffffu);
  box->SetThemeProvider(nullptr);
  EXPECT_EQ(box->DrawWidget(&empty, nullptr), -1);
  box->Finalize();
}

}  // namespace

namespace {

// Without a picture of its own the built-in picture box draws only its frame
// and sizes itself to nothing but the frame.
TEST(PictureBoxTest, BuiltInSettings) {
  TestApp app;
  auto box = CKL_RefPtr<CYWL_PictureBox>::Adopt(new CYWL_PictureBox());
  box->GetProperties()->rect = {0, 0, 8, 8};
  box->GetProperties()->styles = 0;
  CYWL_PictureBoxThemePart theme;
  box->SetThemeProvider(&theme);
  ASSERT_NE(box->GetDataProvider(), nullptr);
  box->Initialize();
  EXPECT_EQ(box->Update(), 0);
  CKL_RectF size;
  box->GetWidgetRect(size, true);
  EXPECT_FLOAT_EQ(size.width, 0);
  EXPECT_FLOAT_EQ(size.height, 0);
  CKL_Graphics g;
  ASSERT_EQ(g.Create(8, 8, KL_DIB_Argb, 0, 0), 0);
  EXPECT_EQ(box->DrawWidget(&g, nullptr), 0);
  EXPECT_EQ(PixelOf(g, 4, 4), 0xffffffffu);
  box->Finalize();
}

}  // namespace

}  // namespace picturebox_test
