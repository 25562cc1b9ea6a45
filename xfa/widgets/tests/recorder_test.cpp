// Recording and replay: the metafile's elements and texts, the replay rules,
// and a scene of every call replayed pixel for pixel.
#include "xfa/widgets/graphics/ckl_graphicsrecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "base/ckl_xmlelement.h"
#include "base/kl_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/graphics/ckl_pattern.h"
#include "xfa/widgets/graphics/ckl_shading.h"
#include "xfa/widgets/tests/graphics_test_util.h"

namespace {

using graphics_test::Surface;

struct Recorder : CKL_GraphicsRecorder {
  Recorder() { CreateRecorder(CKL_RectF{0, 0, 100, 100}); }
};

std::string Text(const CKL_WideString& w) {
  std::string out;
  for (int i = 0; i < w.GetLength(); ++i) out += static_cast<char>(w[i]);
  return out;
}

// The (call, argument, type, value) rows of a recording.
std::vector<std::vector<std::string>> Rows(const CKL_XMLElement* root) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < root->CountChildren(); ++i) {
    const CKL_XMLElement* call = root->GetElement(i);
    for (int k = 0; k < call->CountChildren(); ++k) {
      const CKL_XMLElement* arg = call->GetElement(k);
      CKL_ByteString space, name;
      CKL_WideString value;
      EXPECT_TRUE(arg->GetAttrByIndex(0, space, name, value));
      const std::string type = space.IsEmpty() ? std::string(static_cast<const char*>(name))
                                               : std::string(static_cast<const char*>(space)) +
                                                     ":" + static_cast<const char*>(name);
      rows.push_back({static_cast<const char*>(call->GetTagName()),
                      static_cast<const char*>(arg->GetTagName()), type, Text(value)});
    }
  }
  return rows;
}

TEST(RecorderTest, CreateOnceAndPageRect) {
  CKL_GraphicsRecorder recorder;
  CKL_RectF rect;
  EXPECT_EQ(recorder.GetPageRect(rect), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(recorder.SetLineCap(1), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(recorder.CreateRecorder(CKL_RectF{1, 2, 3, 4}), KL_GRAPHICS_OK);
  EXPECT_EQ(recorder.CreateRecorder(CKL_RectF{}), KL_GRAPHICS_WRONG_STATE);
  ASSERT_EQ(recorder.GetPageRect(rect), KL_GRAPHICS_OK);
  EXPECT_EQ(rect.width, 3);
  KL_FLOAT width;
  EXPECT_EQ(recorder.GetLineWidth(width), KL_GRAPHICS_NOT_AVAILABLE);
  CKL_RectF text_rect;
  CKL_WideString text(u"x");
  EXPECT_EQ(recorder.CalcTextRect(text_rect, &text), KL_GRAPHICS_NOT_AVAILABLE);
  Recorder other;
  EXPECT_EQ(recorder.PlayMetafile(&other), KL_GRAPHICS_NOT_AVAILABLE);
  EXPECT_EQ(recorder.PlayMetafile(nullptr), KL_GRAPHICS_BAD_ARGUMENT);
}

TEST(RecorderTest, ValueArgumentsHaveTheirTexts) {
  Recorder r;
  const KL_FLOAT dashes[] = {1, 2};
  r.SetLineWidth(1.5f, 1);
  r.SetLineWidth(1.0f / 3, 0);
  r.SetFontSize(0);
  r.SetCharSpacing(-2);
  r.SetFontHScale(-1);
  r.SetLineDash_1(0.25f, dashes, -1);
  r.SetLineCap(2);
  r.SetLineJoin(1);
  r.SetMiterLimit(4);
  r.SetLineDash_2(3);
  r.SetStrokeAlignment(2);
  r.SetTextDrawingMode(7);
  CKL_Path path;
  path.Create();
  r.StrokePath(&path, nullptr);
  const std::string path_text = std::to_string(reinterpret_cast<intptr_t>(&path));
  const std::string dash_text = std::to_string(reinterpret_cast<intptr_t>(dashes));
  const std::vector<std::vector<std::string>> want = {
      {"SetLineWidth", "lineWidth", "KL_FLOAT", "1.5"},
      {"SetLineWidth", "isActOnDash", "KL_BOOL", "1"},
      {"SetLineWidth", "lineWidth", "KL_FLOAT", "0.333333"},
      {"SetLineWidth", "isActOnDash", "KL_BOOL", "0"},
      {"SetFontSize", "size", "KL_FLOAT", "1"},
      {"SetCharSpacing", "spacing", "KL_FLOAT", "0"},
      {"SetFontHScale", "scale", "KL_FLOAT", "1"},
      {"SetLineDash_1", "dashPhase", "KL_FLOAT", "0.25"},
      {"SetLineDash_1", "dashArray", "KL_FLOAT *", dash_text},
      {"SetLineDash_1", "dashCount", "KL_INT32", "0"},
      {"SetLineCap", "lineCap", "CKL_GraphStateData::LineCap", "2"},
      {"SetLineJoin", "lineJoin", "CKL_GraphStateData::LineJoin", "1"},
      {"SetMiterLimit", "miterLimit", "KL_FLOAT", "4"},
      {"SetLineDash_2", "dashStyle", "KL_DashStyle", "3"},
      {"SetStrokeAlignment", "strokeAlignment", "KL_StrokeAlignment", "2"},
      {"SetTextDrawingMode", "mode", "KL_INT32", "7"},
      {"StrokePath", "path", "CKL_Path *", path_text},
      {"StrokePath", "matrix", "CKL_Matrix *", "0"},
  };
  EXPECT_EQ(Rows(r.GetMetafile()), want);
  // The type's prefix is the part before its first colon.
  const CKL_XMLElement* cap = r.GetMetafile()->GetElement(6)->GetElement(0);
  int value = 0;
  EXPECT_TRUE(cap->GetAttrInteger("CKL_GraphStateData", ":LineCap", value));
  EXPECT_EQ(value, 2);
}

TEST(RecorderTest, ReplayRules) {
  Surface surface(20, 20);
  CKL_Graphics target;
  target.Create(&surface.device, true);
  // Stroke alignment is recorded and never replayed.
  Recorder r;
  r.SetStrokeAlignment(3);
  r.SetLineWidth(1.0f / 3, 0);
  ASSERT_EQ(target.PlayMetafile(&r), KL_GRAPHICS_OK);
  KL_INT32 alignment = -1;
  target.GetStrokeAlignment(alignment);
  EXPECT_EQ(alignment, 0);
  KL_FLOAT width = 0;
  target.GetLineWidth(width);
  EXPECT_FLOAT_EQ(width, 0.333333f);

  // A missing argument element stops the replay after the calls before it.
  Recorder broken;
  broken.SetLineCap(2);
  broken.SetLineWidth(4, 0);
  broken.SetLineJoin(2);
  CKL_XMLElement* call = broken.GetMetafile()->GetElement(1);
  call->RemoveChild(1);
  CKL_Graphics fresh;
  fresh.Create(&surface.device, true);
  EXPECT_EQ(fresh.PlayMetafile(&broken), KL_GRAPHICS_FAILED);
  KL_INT32 cap = 0, join = 0;
  fresh.GetLineCap(cap);
  fresh.GetLineJoin(join);
  EXPECT_EQ(cap, 2);
  EXPECT_EQ(join, 0);

  CKL_Graphics unmade;
  EXPECT_EQ(unmade.PlayMetafile(&r), KL_GRAPHICS_WRONG_STATE);
}

TEST(RecorderTest, TransferRegionKeepsItsArgumentOrder) {
  Surface source_surface(20, 20, 0xFFFF0000);
  CKL_Graphics source;
  source.Create(&source_surface.device, true);
  Recorder r;
  const CKL_RectF dst{5, 6, 4, 3};
  r.Transfer_2(&source, 2, 3, &dst, nullptr);
  const auto rows = Rows(r.GetMetafile());
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0][1], "graphics");
  EXPECT_EQ(rows[1][3], "2");
  EXPECT_EQ(rows[2][3], "3");
  EXPECT_EQ(rows[3][1], "dstRect");
  EXPECT_EQ(rows[4][3], "0");
  Surface surface(20, 20);
  CKL_Graphics target;
  target.Create(&surface.device, true);
  ASSERT_EQ(target.PlayMetafile(&r), KL_GRAPHICS_OK);
  EXPECT_EQ(surface.At(5, 6), 0xFFFF0000u);
  EXPECT_EQ(surface.At(8, 8), 0xFFFF0000u);
  EXPECT_EQ(surface.At(9, 8), 0xFFFFFFFFu);
  EXPECT_EQ(surface.At(8, 9), 0xFFFFFFFFu);
}

// Every call of the layer, drawn directly and replayed from a recording
// whose objects all live on the heap (far above 4 GiB on 64-bit Linux).
struct SceneObjects {
  SceneObjects() {
    graphics_test::EnsureEngine();
    red = std::make_unique<CKL_Color>(0xFFE01010);
    blue = std::make_unique<CKL_Color>(0x800000FF);
    shading = std::make_unique<CKL_Shading>();
    shading->CreateAxial({10, 0}, {90, 0}, 1, 1, 0xFF00FF00, 0xFF0000FF);
    graded = std::make_unique<CKL_Color>(shading.get());
    box = std::make_unique<CKL_Path>();
    box->Create();
    box->AddRectangle(10, 10, 60, 40);
    ellipse = std::make_unique<CKL_Path>();
    ellipse->Create();
    ellipse->AddEllipse(20, 20, 50, 30);
    clip = std::make_unique<CKL_Path>();
    clip->Create();
    clip->AddEllipse(0, 0, 100, 90);
    matrix = std::make_unique<CKL_Matrix>(1, 0, 0, 1, 3, 2);
    dashes = std::make_unique<KL_FLOAT[]>(2);
    dashes[0] = 4;
    dashes[1] = 2;
    image = std::make_unique<CKL_Bitmap>();
    (void)image->Create(8, 6, KL_DIB_Argb);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) image->SetPixel(x, y, 0xFF000000 | x * 0x200000 | y * 0x40);
    point = std::make_unique<CKL_PointF>(CKL_PointF{30, 60});
    rect = std::make_unique<CKL_RectF>(CKL_RectF{50, 55, 30, 20});
    clip_rect = std::make_unique<CKL_RectF>(CKL_RectF{2, 2, 95, 85});
    dst_rect = std::make_unique<CKL_RectF>(CKL_RectF{80, 70, 10, 10});
    text = std::make_unique<CKL_WideString>(u"Ab");
    has_font = sans.loaded;
    source_surface = std::make_unique<Surface>(100, 90, 0xFF808000);
    source = std::make_unique<CKL_Graphics>();
    source->Create(&source_surface->device, true);
  }
  std::unique_ptr<CKL_Color> red, blue, graded;
  std::unique_ptr<CKL_Shading> shading;
  std::unique_ptr<CKL_Path> box, ellipse, clip;
  std::unique_ptr<CKL_Matrix> matrix;
  std::unique_ptr<KL_FLOAT[]> dashes;
  std::unique_ptr<CKL_Bitmap> image;
  std::unique_ptr<CKL_PointF> point;
  std::unique_ptr<CKL_RectF> rect, clip_rect, dst_rect;
  std::unique_ptr<CKL_WideString> text;
  graphics_test::SansFont sans;
  bool has_font = false;
  std::unique_ptr<Surface> source_surface;
  std::unique_ptr<CKL_Graphics> source;
};

void DrawScene(CKL_Graphics& g, SceneObjects& o) {
  g.SaveGraphState();
  g.SetClipRect(o.clip_rect.get());
  g.ClipPath(o.clip.get(), KL_FillModeAlternate, nullptr);
  g.SetLineCap(1);
  g.SetLineJoin(1);
  g.SetMiterLimit(3);
  g.SetLineWidth(3, 1);
  g.SetLineDash_1(1, o.dashes.get(), 2);
  g.SetStrokeAlignment(1);
  g.SetStrokeColor(o.red.get());
  g.SetFillColor(o.graded.get());
  g.FillPath(o.box.get(), KL_FillModeWinding, nullptr);
  g.StrokePath(o.box.get(), o.matrix.get());
  g.SetLineDash_2(KL_DashSolid);
  g.ConcatMatrix(o.matrix.get());
  g.SetFillColor(o.blue.get());
  g.FillPath(o.ellipse.get(), KL_FillModeAlternate, nullptr);
  g.DrawImage(o.image.get(), o.point.get(), nullptr);
  g.StretchImage(o.image.get(), o.rect.get(), nullptr);
  g.RestoreGraphState();
  g.ClearClip();
  g.SetFont(o.sans.font.get());
  g.SetFontSize(12);
  g.SetFontHScale(1.2f);
  g.SetCharSpacing(1);
  g.SetTextDrawingMode(0);
  g.SetFillColor(o.red.get());
  if (o.has_font) g.ShowText(o.point.get(), o.text.get(), nullptr);
  g.Transfer_2(o.source.get(), 1, 1, o.dst_rect.get(), nullptr);
}

TEST(RecorderTest, ReplayedSceneEqualsTheDirectOne) {
  SceneObjects objects;
  EXPECT_GT(reinterpret_cast<uintptr_t>(objects.red.get()), 0xFFFFFFFFull);
  Surface direct(100, 90), replayed(100, 90);
  {
    CKL_Graphics g;
    g.Create(&direct.device, true);
    DrawScene(g, objects);
  }
  Recorder r;
  DrawScene(r, objects);
  EXPECT_EQ(r.GetMetafile()->CountChildren(), 29);
  CKL_Graphics g;
  g.Create(&replayed.device, true);
  ASSERT_EQ(g.PlayMetafile(&r), KL_GRAPHICS_OK);
  EXPECT_TRUE(graphics_test::SamePixels(*direct.device.GetBitmap(), *replayed.device.GetBitmap()));
  // Something was drawn at all.
  EXPECT_NE(direct.At(40, 30), 0xFFFFFFFFu);

  // Transfer_1 copies the whole surface.
  Recorder whole;
  whole.Transfer_1(objects.source.get(), nullptr);
  Surface copied(100, 90);
  CKL_Graphics c;
  c.Create(&copied.device, true);
  ASSERT_EQ(c.PlayMetafile(&whole), KL_GRAPHICS_OK);
  EXPECT_EQ(copied.At(50, 50), 0xFF808000u);
}

TEST(RecorderTest, RecordedTilesRepeatTheRecording) {
  SceneObjects objects;
  Recorder tile_recording;
  CKL_Path dot;
  dot.Create();
  dot.AddRectangle(0, 0, 2, 2);
  CKL_Color black(0xFF000000);
  tile_recording.SetFillColor(&black);
  tile_recording.FillPath(&dot);
  CKL_Pattern pattern;
  ASSERT_EQ(
      pattern.CreateFromRecording(CKL_RectF{0, 0, 100, 100}, 5, 5, 0, 1, &tile_recording, nullptr),
      KL_GRAPHICS_OK);
  CKL_Color tiled(&pattern, 0);
  Surface surface(30, 30);
  CKL_Graphics g;
  g.Create(&surface.device, false);
  g.SetFillColor(&tiled);
  CKL_Path all;
  all.Create();
  all.AddRectangle(0, 0, 30, 30);
  ASSERT_EQ(g.FillPath(&all), KL_GRAPHICS_OK);
  EXPECT_EQ(surface.At(5, 5), 0xFF000000u);
  EXPECT_EQ(surface.At(11, 16), 0xFF000000u);
  EXPECT_EQ(surface.At(13, 13), 0xFFFFFFFFu);

  CKL_Pattern fine;
  fine.CreateFromRecording(CKL_RectF{0, 0, 100, 100}, 0.3f, 5, 0, 1, &tile_recording, nullptr);
  CKL_Color fine_colour(&fine, 0);
  g.SetFillColor(&fine_colour);
  EXPECT_EQ(g.FillPath(&all), KL_GRAPHICS_BAD_ARGUMENT);
}

}  // namespace
