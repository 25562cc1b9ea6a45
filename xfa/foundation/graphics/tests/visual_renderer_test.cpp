#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ikl_pausecheck.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/ckl_textfontmanager.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/foundation/graphics/ckl_deviceadapter.h"
#include "xfa/foundation/graphics/ckl_graphicsbrush.h"
#include "xfa/foundation/graphics/ckl_graphicspath.h"
#include "xfa/foundation/graphics/ckl_graphicspen.h"
#include "xfa/foundation/graphics/ckl_visualrenderer.h"
#include "xfa/foundation/graphics/ckl_visualtreeiterator.h"
#include "xfa/foundation/graphics/ikl_imagesource.h"
#include "xfa/foundation/graphics/ikl_visualset.h"

namespace visual_renderer_test {

namespace {

// A flat 2 x 2 picture of one colour that counts its decodings.
class SolidImage : public IKL_ImageSource {
 public:
  explicit SolidImage(KL_UINT32 colour) : colour_(colour) {}
  void Release() override {}
  KL_INT32 GetWidth() override { return 2; }
  KL_INT32 GetHeight() override { return 2; }
  bool StartDecode(CKL_Bitmap* bitmap, KL_INT32, KL_INT32, KL_INT32, KL_INT32, KL_INT32, KL_INT32,
                   KL_INT32, KL_INT32, KL_INT32) override {
    for (KL_INT32 y = 0; y < bitmap->GetHeight(); ++y)
      for (KL_INT32 x = 0; x < bitmap->GetWidth(); ++x) {
        KL_BYTE* p = bitmap->GetBuffer() + y * bitmap->GetPitch() + 3 * x;
        p[0] = colour_ & 0xFF;
        p[1] = (colour_ >> 8) & 0xFF;
        p[2] = (colour_ >> 16) & 0xFF;
      }
    ++decoded;
    return true;
  }
  KL_INT32 ContinueDecode(IKL_PauseCheck*) override { return 100; }
  void EndDecode() override {}
  int decoded = 0;

 private:
  KL_UINT32 colour_;
};

// Pieces are indexes into the set's own list (stored one above, so that
// no piece is null); positions likewise.
void* Handle(size_t index) { return reinterpret_cast<void*>(index + 1); }
size_t Index(void* handle) { return reinterpret_cast<size_t>(handle) - 1; }

struct ImagePiece {
  CKL_RectF rect;
  SolidImage* image;
  bool clipped = false;
  CKL_RectF clip{};
};

class ImageSet : public IKL_VisualSet {
 public:
  KL_INT32 GetType() override { return KL_VISUAL_IMAGE; }
  void GetRect(void* piece, CKL_RectF& rect) override { rect = pieces[Index(piece)].rect; }
  bool GetClip(void* piece, CKL_RectF& clip) override {
    clip = pieces[Index(piece)].clip;
    return pieces[Index(piece)].clipped;
  }
  IKL_ImageSource* GetImage(void* piece) override { return pieces[Index(piece)].image; }
  std::vector<ImagePiece> pieces;
};

struct PathPiece {
  CKL_RectF rect;
  CKL_GraphicsPath* path;
  KL_INT32 mode;
};

class PathSet : public IKL_VisualSet {
 public:
  KL_INT32 GetType() override { return KL_VISUAL_PATH; }
  void GetRect(void* piece, CKL_RectF& rect) override { rect = pieces[Index(piece)].rect; }
  CKL_GraphicsPath* GetPath(void* piece) override { return pieces[Index(piece)].path; }
  KL_INT32 GetRenderMode(void* piece) override { return pieces[Index(piece)].mode; }
  CKL_GraphicsPen* GetPen(void*) override { return pen; }
  KL_FLOAT GetPenWidth(void*) override { return 2; }
  CKL_GraphicsBrush* GetBrush(void*) override { return brush; }
  std::vector<PathPiece> pieces;
  CKL_GraphicsPen* pen = nullptr;
  CKL_GraphicsBrush* brush = nullptr;
};

// A canvas: a list of children (set and piece), each child a piece of a
// set; a canvas child's own pieces are its children. The root's parent is
// null; a nested canvas is entered with the piece naming it.
class CanvasSet : public IKL_VisualSet {
 public:
  struct Child {
    IKL_VisualSet* set;
    void* piece;
  };
  KL_INT32 GetType() override { return KL_VISUAL_CANVAS; }
  void* GetFirstPosition(void*) override { return children.empty() ? nullptr : Handle(0); }
  void* GetNextPiece(void*, void*& position, IKL_VisualSet*& set) override {
    size_t i = Index(position);
    position = i + 1 < children.size() ? Handle(i + 1) : nullptr;
    set = children[i].set;
    return children[i].piece;
  }
  std::vector<Child> children;
};

class AlwaysPause : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override { return true; }
};

struct Canvas {
  Canvas() {
    EXPECT_TRUE(bitmap.Create(60, 40, KL_DIB_Argb));
    bitmap.Clear(0xFFFFFFFF);
    adapter = KL_CreateBitmapDeviceAdapter(&bitmap);
  }
  ~Canvas() { adapter->Release(); }
  bool SameAs(const Canvas& other) const {
    for (KL_INT32 y = 0; y < 40; ++y)
      if (std::memcmp(bitmap.GetBuffer() + y * bitmap.GetPitch(),
                      other.bitmap.GetBuffer() + y * other.bitmap.GetPitch(), 60 * 4))
        return false;
    return true;
  }
  CKL_Bitmap bitmap;
  CKL_DeviceAdapter* adapter;
};

TEST(VisualRendererTest, PausesEveryHundredOfCost) {
  SolidImage image(0xFF00FF00);
  ImageSet images;
  CanvasSet root;
  for (size_t i = 0; i < 30; ++i) {
    images.pieces.push_back(
        {{static_cast<KL_FLOAT>(i % 10) * 6, static_cast<KL_FLOAT>(i / 10) * 6, 5, 5}, &image});
    root.children.push_back({&images, Handle(i)});
  }
  Canvas canvas;
  std::unique_ptr<CKL_VisualRenderer> renderer(KL_CreateVisualRenderer());
  EXPECT_EQ(renderer->DoRender(nullptr), KL_VISUALRENDER_NOTSTARTED);
  EXPECT_FALSE(renderer->StartRender(nullptr, &root, nullptr));
  ASSERT_TRUE(renderer->StartRender(canvas.adapter, &root, nullptr));
  EXPECT_FALSE(renderer->StartRender(canvas.adapter, &root, nullptr));  // busy
  AlwaysPause pause;
  for (int call = 1; call <= 15; ++call) {
    ASSERT_EQ(renderer->DoRender(&pause), KL_VISUALRENDER_TOBECONTINUED) << call;
    EXPECT_EQ(image.decoded, 2 * call);
  }
  EXPECT_EQ(renderer->DoRender(&pause), KL_VISUALRENDER_DONE);
  EXPECT_EQ(image.decoded, 30);
  EXPECT_EQ(renderer->GetStatus(), KL_VISUALRENDER_DONE);
  renderer->StopRender();
  EXPECT_EQ(renderer->GetStatus(), KL_VISUALRENDER_IDLE);
  EXPECT_EQ(renderer->DoRender(nullptr), KL_VISUALRENDER_NOTSTARTED);

  // Without a pause check one call draws everything.
  ASSERT_TRUE(renderer->StartRender(canvas.adapter, &root, nullptr));
  EXPECT_EQ(renderer->DoRender(nullptr), KL_VISUALRENDER_DONE);
  EXPECT_EQ(image.decoded, 60);
}

TEST(VisualRendererTest, PiecesOutsideTheClipCostNothing) {
  SolidImage image(0xFF00FF00);
  ImageSet images;
  images.pieces = {{{100, 0, 5, 5}, &image},
                   {{0, 0, 5, 5}, &image},
                   {{0, 100, 5, 5}, &image},
                   {{10, 0, 5, 5}, &image},
                   {{20, 0, 5, 5}, &image}};
  CanvasSet root;
  for (size_t i = 0; i < images.pieces.size(); ++i) root.children.push_back({&images, Handle(i)});
  Canvas canvas;
  CKL_VisualRenderer renderer;
  ASSERT_TRUE(renderer.StartRender(canvas.adapter, &root, nullptr));
  AlwaysPause pause;
  EXPECT_EQ(renderer.DoRender(&pause), KL_VISUALRENDER_TOBECONTINUED);
  EXPECT_EQ(image.decoded, 2);  // the two visible ones, not the skipped first
  EXPECT_EQ(renderer.DoRender(&pause), KL_VISUALRENDER_DONE);
  EXPECT_EQ(image.decoded, 3);
}

TEST(VisualRendererTest, DrawsLikeTheAdapterInOneCallOrResumed) {
  SolidImage green(0xFF00FF00), red(0xFFFF0000);
  CKL_GraphicsPath* triangle = KL_CreateGraphicsPath();
  const CKL_PointF corners[] = {{30, 5}, {55, 5}, {40, 30}};
  triangle->AddPolygon(corners, 3);
  CKL_GraphicsPath* box = KL_CreateGraphicsPath();
  box->AddRectangle({5, 20, 20, 15});
  CKL_GraphicsPen* pen = KL_CreateGraphicsPen();
  pen->SetColor(0xFF0000FF);
  auto* brush = static_cast<CKL_SolidBrush*>(KL_CreateGraphicsBrush(KL_BRUSH_SOLID));
  brush->SetColor(0xFFFFFF00);

  ImageSet images;
  images.pieces = {{{2, 2, 10, 10}, &green},
                   {{14, 2, 10, 10}, &red, true, {2, 2, 5, 5}}};  // clipped
  PathSet paths;
  paths.pen = pen;
  paths.brush = brush;
  paths.pieces = {{{30, 5, 25, 25}, triangle, KL_VISUAL_RENDER_STROKE | KL_VISUAL_RENDER_FILL},
                  {{5, 20, 20, 15}, box, KL_VISUAL_RENDER_FILL}};
  CanvasSet inner;  // a nested canvas holding the paths
  inner.children = {{&paths, Handle(0)}, {&paths, Handle(1)}};
  CanvasSet root;
  root.children = {{&images, Handle(0)}, {&inner, Handle(7)}, {&images, Handle(1)}};

  // The same pieces drawn directly.
  Canvas expected;
  expected.adapter->DrawImage(&green, nullptr, {2, 2, 10, 10});
  expected.adapter->DrawPath(pen, 2, triangle);
  expected.adapter->FillPath(brush, triangle);
  expected.adapter->FillPath(brush, box);
  expected.adapter->SaveState();
  expected.adapter->SetClipRect({16, 4, 5, 5});
  expected.adapter->DrawImage(&red, nullptr, {14, 2, 10, 10});
  expected.adapter->RestoreState();

  for (bool resumed : {false, true}) {
    SCOPED_TRACE(resumed);
    Canvas drawn;
    CKL_VisualRenderer renderer;
    ASSERT_TRUE(renderer.StartRender(drawn.adapter, &root, nullptr));
    AlwaysPause pause;
    int calls = 1;
    while (renderer.DoRender(resumed ? &pause : nullptr) == KL_VISUALRENDER_TOBECONTINUED) ++calls;
    EXPECT_EQ(calls > 1, resumed);
    EXPECT_TRUE(drawn.SameAs(expected));
  }
  triangle->Release();
  box->Release();
  pen->Release();
  brush->Release();
}

// Text pieces: each a run of upright glyph records in one font and colour.
struct TextPiece {
  CKL_RectF rect;
  std::vector<CKL_TextCharPos> records;
  KL_UINT32 colour;
  bool clipped = false;
  CKL_RectF clip{};
};

class TextSet : public IKL_VisualSet {
 public:
  KL_INT32 GetType() override { return KL_VISUAL_TEXT; }
  void GetRect(void* piece, CKL_RectF& rect) override { rect = pieces[Index(piece)].rect; }
  bool GetClip(void* piece, CKL_RectF& clip) override {
    clip = pieces[Index(piece)].clip;
    return pieces[Index(piece)].clipped;
  }
  CKL_TextFont* GetFont(void*) override { return font; }
  KL_FLOAT GetFontSize(void*) override { return 16; }
  KL_UINT32 GetTextColor(void* piece) override { return pieces[Index(piece)].colour; }
  KL_INT32 GetGlyphRecords(void* piece, CKL_TextCharPos* records, KL_INT32 start,
                           KL_INT32 count) override {
    const std::vector<CKL_TextCharPos>& all = pieces[Index(piece)].records;
    const KL_INT32 left = static_cast<KL_INT32>(all.size()) - start;
    if (records)
      std::copy(all.begin() + start, all.begin() + start + std::min(count, left), records);
    return left;
  }
  std::vector<TextPiece> pieces;
  CKL_TextFont* font = nullptr;
};

std::vector<CKL_TextCharPos> GlyphRecords(CKL_TextFont* font, const std::u16string& text,
                                          KL_FLOAT x, KL_FLOAT baseline) {
  std::vector<CKL_TextCharPos> records;
  for (char16_t ch : text) {
    CKL_TextCharPos r;
    r.glyph_index = static_cast<KL_UINT32>(font->GetGlyphIndex(ch));
    r.origin_x = x;
    r.origin_y = baseline;
    r.glyph_adjust = 1;
    r.adjust_matrix[0] = -1;
    KL_INT32 width = 0;
    font->GetCharWidth(ch, width);
    x += width * 16 / 1000.0f;
    records.push_back(r);
  }
  return records;
}

TEST(VisualRendererTest, TextPiecesDrawAsGlyphRuns) {
  KL_EnsureGraphicsEngineForTests();
  CKL_TextFontManager* manager =
      KL_CreateTextFontManager(KL_GetDefaultFontEnumerator(), nullptr, nullptr);
  CKL_TextFont* font = manager->LoadFont(u"DejaVu Sans", 0, 1252);
  if (!font) {
    manager->Release();
    GTEST_SKIP() << "no installed fonts";
  }
  SolidImage green(0xFF00FF00);
  ImageSet images;
  images.pieces = {{{40, 2, 15, 15}, &green}};
  TextSet texts;
  texts.font = font;
  texts.pieces = {
      {{2, 2, 30, 18}, GlyphRecords(font, u"Ag\u4E00", 2, 16), 0xFF0000FF},
      {{2, 22, 50, 18}, GlyphRecords(font, u"Wxyz", 2, 36), 0xFFFF0000, true, {0, 0, 20, 18}},
      {{70, 2, 10, 10}, GlyphRecords(font, u"out", 70, 10), 0xFF000000}};
  CanvasSet root;
  root.children = {
      {&texts, Handle(0)}, {&images, Handle(0)}, {&texts, Handle(1)}, {&texts, Handle(2)}};

  Canvas expected;
  auto* brush = static_cast<CKL_SolidBrush*>(KL_CreateGraphicsBrush(KL_BRUSH_SOLID));
  for (size_t i : {0, 1}) {
    std::vector<CKL_TextCharPos> records = texts.pieces[i].records;
    brush->SetColor(texts.pieces[i].colour);
    if (i == 1) {
      expected.adapter->SaveState();
      expected.adapter->SetClipRect({2, 22, 20, 18});
    } else {
      expected.adapter->DrawImage(&green, nullptr, {40, 2, 15, 15});
    }
    expected.adapter->DrawGlyphRun(brush, font, records.data(),
                                   static_cast<KL_INT32>(records.size()), 16);
    if (i == 1) expected.adapter->RestoreState();
  }
  Canvas blank;
  EXPECT_FALSE(expected.SameAs(blank));
  for (bool resumed : {false, true}) {
    SCOPED_TRACE(resumed);
    Canvas drawn;
    CKL_VisualRenderer renderer;
    ASSERT_TRUE(renderer.StartRender(drawn.adapter, &root, nullptr));
    AlwaysPause pause;
    while (renderer.DoRender(resumed ? &pause : nullptr) == KL_VISUALRENDER_TOBECONTINUED) {
    }
    EXPECT_TRUE(drawn.SameAs(expected));
    renderer.StopRender();
  }
  brush->Release();
  font->Release();
  manager->Release();
}

TEST(VisualTreeIteratorTest, FiltersAndDescends) {
  SolidImage image(0xFF000000);
  ImageSet images;
  images.pieces = {{{0, 0, 1, 1}, &image}, {{0, 0, 1, 1}, &image}};
  PathSet paths;
  paths.pieces = {{{0, 0, 1, 1}, nullptr, 0}};
  CanvasSet inner, root, empty;
  inner.children = {{&paths, Handle(0)}, {&images, Handle(1)}};
  root.children = {{&images, Handle(0)}, {&inner, Handle(5)}, {&empty, Handle(6)}};
  CKL_VisualTreeIterator it;
  EXPECT_FALSE(it.SetFilter(-1));  // not started
  EXPECT_FALSE(it.Start(&empty));
  ASSERT_TRUE(it.Start(&root));
  auto walk = [&](KL_INT32 filter) {
    EXPECT_TRUE(it.SetFilter(filter));
    std::vector<std::pair<IKL_VisualSet*, IKL_VisualSet*>> seen;  // set, canvas
    IKL_VisualSet *set, *canvas;
    void* parent;
    while (it.GetNext(set, parent, canvas)) seen.push_back({set, canvas});
    return seen;
  };
  using Seen = std::vector<std::pair<IKL_VisualSet*, IKL_VisualSet*>>;
  EXPECT_EQ(walk(-1), (Seen{{&images, &root}, {&paths, &inner}, {&images, &inner}}));
  EXPECT_EQ(walk(KL_VISUAL_IMAGE), (Seen{{&images, &root}, {&images, &inner}}));
  EXPECT_EQ(walk(KL_VISUAL_PATH), (Seen{{&paths, &inner}}));
  EXPECT_TRUE(it.Reset());
  IKL_VisualSet *set, *canvas;
  void* parent;
  EXPECT_NE(it.GetNext(set, parent, canvas), nullptr);  // the walk starts over
}

}  // namespace

}  // namespace visual_renderer_test
