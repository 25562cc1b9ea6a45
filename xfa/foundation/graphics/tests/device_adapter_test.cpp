#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "xfa/foundation/graphics/ckl_deviceadapter.h"
#include "xfa/foundation/graphics/ckl_graphicsbrush.h"
#include "xfa/foundation/graphics/ckl_graphicspath.h"
#include "xfa/foundation/graphics/ckl_graphicspen.h"
#include "xfa/foundation/graphics/ikl_imagesource.h"
#include "xfa/foundation/graphics/kl_hatchmasks.h"

namespace device_adapter_test {

namespace {

constexpr KL_UINT32 kWhite = 0xFFFFFFFF;
constexpr KL_UINT32 kRed = 0xFFFF0000;
constexpr KL_UINT32 kBlue = 0xFF0000FF;

struct AdapterDeleter {
  void operator()(CKL_DeviceAdapter* adapter) const { adapter->Release(); }
};
struct BrushDeleter {
  void operator()(CKL_GraphicsBrush* brush) const { brush->Release(); }
};
using AdapterPtr = std::unique_ptr<CKL_DeviceAdapter, AdapterDeleter>;
using BrushPtr = std::unique_ptr<CKL_GraphicsBrush, BrushDeleter>;

// A white ARGB canvas with an adapter drawing on it.
struct Canvas {
  explicit Canvas(KL_INT32 width = 40, KL_INT32 height = 30) {
    EXPECT_TRUE(bitmap.Create(width, height, KL_DIB_Argb));
    bitmap.Clear(kWhite);
    adapter.reset(KL_CreateBitmapDeviceAdapter(&bitmap));
  }
  KL_UINT32 At(KL_INT32 x, KL_INT32 y) const {
    return reinterpret_cast<const KL_UINT32*>(bitmap.GetBuffer() + y * bitmap.GetPitch())[x];
  }
  CKL_Bitmap bitmap;
  AdapterPtr adapter;
};

// A generated picture: pixel (x, y) of a width x height image has the
// colour 0xFF000000 | (x + 1) << 16 | (y + 1) << 8.
class GeneratedImage : public IKL_ImageSource {
 public:
  GeneratedImage(KL_INT32 width, KL_INT32 height, KL_INT32 percent = 100)
      : width_(width), height_(height), percent_(percent) {}
  static KL_UINT32 Colour(KL_INT32 x, KL_INT32 y) {
    return 0xFF000000u | static_cast<KL_UINT32>(x + 1) << 16 | static_cast<KL_UINT32>(y + 1) << 8;
  }
  void Release() override {}
  KL_INT32 GetWidth() override { return width_; }
  KL_INT32 GetHeight() override { return height_; }
  bool StartDecode(CKL_Bitmap* bitmap, KL_INT32 dest_x, KL_INT32 dest_y, KL_INT32 dest_width,
                   KL_INT32 dest_height, KL_INT32 src_x, KL_INT32 src_y, KL_INT32, KL_INT32,
                   KL_INT32) override {
    for (KL_INT32 y = 0; y < dest_height; ++y)
      for (KL_INT32 x = 0; x < dest_width; ++x) {
        KL_UINT32 c = Colour(src_x + x, src_y + y);
        KL_BYTE* row = bitmap->GetBuffer() + (dest_y + y) * bitmap->GetPitch();
        if (bitmap->GetFormat() == KL_DIB_Argb) {
          reinterpret_cast<KL_UINT32*>(row)[dest_x + x] = c;
        } else {  // 24-bit: blue, green, red
          KL_BYTE* p = row + 3 * (dest_x + x);
          p[0] = c & 0xFF;
          p[1] = (c >> 8) & 0xFF;
          p[2] = (c >> 16) & 0xFF;
        }
      }
    ++starts;
    return true;
  }
  KL_INT32 ContinueDecode(IKL_PauseCheck*) override { return percent_; }
  void EndDecode() override { ++ends; }
  int starts = 0;
  int ends = 0;

 private:
  KL_INT32 width_, height_, percent_;
};

TEST(DeviceAdapterTest, StateClipAndResolution) {
  EXPECT_EQ(KL_CreateDeviceAdapter(nullptr), nullptr);
  EXPECT_EQ(KL_CreateBitmapDeviceAdapter(nullptr), nullptr);
  Canvas canvas;
  CKL_DeviceAdapter& a = *canvas.adapter;
  EXPECT_EQ(a.GetWidth(), 40);
  EXPECT_EQ(a.GetHeight(), 30);
  EXPECT_EQ(a.GetDpiX(), 96.0f);
  EXPECT_EQ(a.GetDpiY(), 96.0f);
  EXPECT_EQ(a.SetClipPath(nullptr), 0);
  EXPECT_EQ(a.GetClipPath(), nullptr);
  CKL_RectF clip = a.GetClipRect();
  EXPECT_EQ(clip.width, 40);
  EXPECT_EQ(clip.height, 30);

  EXPECT_EQ(a.SaveState(), 0);
  a.SetClipRect({2.4f, 3.6f, 10.2f, 5.0f});
  EXPECT_FLOAT_EQ(a.GetClipRect().left, 2.4f);
  BrushPtr red(KL_CreateGraphicsBrush(KL_BRUSH_SOLID));
  static_cast<CKL_SolidBrush*>(red.get())->SetColor(kRed);
  EXPECT_TRUE(a.FillRectangle(red.get(), {0, 0, 40, 30}));
  // The device clip is the rounded rectangle (2, 4)-(13, 9).
  EXPECT_EQ(canvas.At(2, 4), kRed);
  EXPECT_EQ(canvas.At(12, 8), kRed);
  EXPECT_EQ(canvas.At(1, 4), kWhite);
  EXPECT_EQ(canvas.At(13, 8), kWhite);
  EXPECT_EQ(canvas.At(2, 9), kWhite);
  a.RestoreState();
  clip = a.GetClipRect();
  EXPECT_EQ(clip.left, 0);
  EXPECT_EQ(clip.width, 40);
  EXPECT_EQ(clip.height, 30);
}

TEST(DeviceAdapterTest, MissingInputDrawsNothing) {
  Canvas canvas;
  CKL_DeviceAdapter& a = *canvas.adapter;
  CKL_GraphicsPen* pen = KL_CreateGraphicsPen();
  CKL_GraphicsPath* path = KL_CreateGraphicsPath();
  BrushPtr hatch(KL_CreateGraphicsBrush(KL_BRUSH_HATCH));
  BrushPtr texture(KL_CreateGraphicsBrush(KL_BRUSH_TEXTURE));
  EXPECT_FALSE(a.DrawPath(nullptr, 1, path));
  EXPECT_FALSE(a.DrawPath(pen, 1, nullptr));
  EXPECT_FALSE(a.FillPath(nullptr, path));
  EXPECT_FALSE(a.FillRectangle(hatch.get(), {1, 1, 5, 5}));    // style -1
  EXPECT_FALSE(a.FillRectangle(texture.get(), {1, 1, 5, 5}));  // no image
  EXPECT_FALSE(a.DrawBezier(pen, 1, nullptr));
  EXPECT_FALSE(a.DrawBitmap(nullptr, nullptr, {0, 0, 5, 5}));
  EXPECT_FALSE(a.DrawImage(nullptr, nullptr, {0, 0, 5, 5}));
  GeneratedImage empty(0, 4);
  EXPECT_FALSE(a.DrawImage(&empty, nullptr, {0, 0, 5, 5}));
  GeneratedImage unfinished(3, 2, 60);
  static_cast<CKL_TextureBrush*>(texture.get())->SetImage(&unfinished, nullptr);
  EXPECT_FALSE(a.FillRectangle(texture.get(), {1, 1, 5, 5}));
  EXPECT_EQ(unfinished.ends, 1);  // decoding is ended also when it failed
  for (KL_INT32 y = 0; y < 30; ++y)
    for (KL_INT32 x = 0; x < 40; ++x) ASSERT_EQ(canvas.At(x, y), kWhite);
  pen->Release();
  path->Release();
}

TEST(DeviceAdapterTest, HatchFillsAlignCellsToTheShape) {
  for (KL_INT32 style = 0; style < KL_HATCH_STYLE_COUNT; ++style) {
    SCOPED_TRACE(style);
    Canvas canvas;
    BrushPtr brush(KL_CreateGraphicsBrush(KL_BRUSH_HATCH));
    auto* hatch = static_cast<CKL_HatchBrush*>(brush.get());
    hatch->SetHatchStyle(style);
    hatch->SetColor(kRed, true);
    hatch->SetColor(kBlue, false);
    ASSERT_TRUE(canvas.adapter->FillRectangle(brush.get(), {3, 5, 20, 10}));
    const KL_BYTE* cell = KL_GetHatchCell(style);
    for (KL_INT32 y = 0; y < 30; ++y) {
      for (KL_INT32 x = 0; x < 40; ++x) {
        KL_UINT32 expect = kWhite;
        if (x >= 3 && x < 23 && y >= 5 && y < 15)
          expect = (cell[(y - 5) % 8] >> (7 - (x - 3) % 8)) & 1 ? kRed : kBlue;
        ASSERT_EQ(canvas.At(x, y), expect) << x << "," << y;
      }
    }
  }
}

TEST(DeviceAdapterTest, TextureWrapModes) {
  // Tile of 3 x 2 over the box (2, 3)-(11, 9): column c, row r of copies.
  GeneratedImage image(3, 2);
  for (KL_INT32 mode = 0; mode <= 4; ++mode) {
    SCOPED_TRACE(mode);
    Canvas canvas;
    BrushPtr brush(KL_CreateGraphicsBrush(KL_BRUSH_TEXTURE));
    auto* texture = static_cast<CKL_TextureBrush*>(brush.get());
    texture->SetImage(&image, nullptr);
    texture->SetWrapMode(mode);
    ASSERT_TRUE(canvas.adapter->FillRectangle(brush.get(), {2, 3, 9, 6}));
    for (KL_INT32 y = 0; y < 30; ++y) {
      for (KL_INT32 x = 0; x < 40; ++x) {
        KL_UINT32 expect = kWhite;
        if (x >= 2 && x < 11 && y >= 3 && y < 9) {
          KL_INT32 column = (x - 2) / 3, row = (y - 3) / 2;
          KL_INT32 ix = (x - 2) % 3, iy = (y - 3) % 2;
          if ((mode == 1 || mode == 3) && column % 2) ix = 2 - ix;
          if ((mode == 2 || mode == 3) && row % 2) iy = 1 - iy;
          if (mode != 4 || (column == 0 && row == 0)) expect = GeneratedImage::Colour(ix, iy);
        }
        ASSERT_EQ(canvas.At(x, y), expect) << x << "," << y;
      }
    }
  }
}

TEST(DeviceAdapterTest, TextureIsClippedToTheShape) {
  GeneratedImage image(3, 2);
  Canvas canvas;
  BrushPtr brush(KL_CreateGraphicsBrush(KL_BRUSH_TEXTURE));
  static_cast<CKL_TextureBrush*>(brush.get())->SetImage(&image, nullptr);
  const CKL_PointF triangle[] = {{0, 0}, {20, 0}, {0, 20}};
  ASSERT_TRUE(canvas.adapter->FillPolygon(brush.get(), triangle, 3));
  EXPECT_EQ(canvas.At(1, 1), GeneratedImage::Colour(1, 1));
  EXPECT_EQ(canvas.At(18, 18), kWhite);  // inside the box, outside the shape
}

TEST(DeviceAdapterTest, GradientRunsFromStartToEndColour) {
  struct Case {
    CKL_PointF start, end;
  };
  const Case cases[] = {
      {{0, 0}, {40, 0}},   // along x
      {{0, 0}, {0, 30}},   // along y
      {{0, 0}, {40, 30}},  // diagonal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end.x);
    Canvas canvas;
    BrushPtr brush(KL_CreateGraphicsBrush(KL_BRUSH_LINEARGRADIENT));
    auto* gradient = static_cast<CKL_LinearGradientBrush*>(brush.get());
    gradient->SetLinearPoints(c.start, c.end);
    gradient->SetColors(kRed, kBlue);
    ASSERT_TRUE(canvas.adapter->FillRectangle(brush.get(), {0, 0, 40, 30}));
    EXPECT_EQ(canvas.At(0, 0), kRed);
    // The image spans the points' box: its last pixel, next to the end
    // point, has the end colour.
    EXPECT_EQ(canvas.At(c.end.x ? 39 : 0, c.end.y ? 29 : 0), kBlue);
    KL_UINT32 middle =
        canvas.At(static_cast<KL_INT32>(c.end.x / 2), static_cast<KL_INT32>(c.end.y / 2));
    EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFF), 128, 8);
    EXPECT_NEAR(static_cast<int>(middle & 0xFF), 128, 8);
  }
  Canvas canvas;  // coinciding points: the start colour
  BrushPtr brush(KL_CreateGraphicsBrush(KL_BRUSH_LINEARGRADIENT));
  auto* gradient = static_cast<CKL_LinearGradientBrush*>(brush.get());
  gradient->SetLinearPoints({5, 5}, {5, 5});
  gradient->SetColors(kRed, kBlue);
  ASSERT_TRUE(canvas.adapter->FillRectangle(brush.get(), {2, 2, 6, 6}));
  EXPECT_EQ(canvas.At(4, 4), kRed);
  EXPECT_EQ(canvas.At(9, 9), kWhite);
}

TEST(DeviceAdapterTest, StrokesAndImages) {
  Canvas canvas;
  CKL_GraphicsPen* pen = KL_CreateGraphicsPen();
  pen->SetColor(kRed);
  // An open zigzag is stroked as a closed outline: the line back from
  // (30, 20) to (2, 2) passes (16, 11).
  const CKL_PointF zigzag[] = {{2, 2}, {30, 2}, {30, 20}};
  ASSERT_TRUE(canvas.adapter->DrawLines(pen, 2, zigzag, 3));
  EXPECT_NE(canvas.At(16, 11), kWhite);
  EXPECT_EQ(canvas.At(16, 2), kRed);
  EXPECT_EQ(canvas.At(20, 8), kWhite);
  pen->Release();

  Canvas pictured;
  GeneratedImage image(3, 2);
  const CKL_RectF part{1, 0, 2, 2};
  ASSERT_TRUE(pictured.adapter->DrawImage(&image, &part, {10, 10, 20, 10}));
  EXPECT_EQ(image.starts, 1);
  EXPECT_EQ(image.ends, 1);
  // The region's left column (image column 1) fills the destination's left half.
  EXPECT_EQ(pictured.At(12, 12), GeneratedImage::Colour(1, 0));
  EXPECT_EQ(pictured.At(27, 17), GeneratedImage::Colour(2, 1));
  EXPECT_EQ(pictured.At(9, 12), kWhite);
  EXPECT_EQ(pictured.At(30, 12), kWhite);
}

}  // namespace

}  // namespace device_adapter_test
