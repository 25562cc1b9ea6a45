// Frames of the engine: the back buffer rendered in steps, scrolled frames
// rebuilt from the last one, checkerboards, task bitmap formats, the content
// box of fit visible, and a task that fails. Pages are small PDFs the tests
// write; the reference is the same page drawn at once by the step renderer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/core/layout/creader_compactrendertask.h"
#include "app/core/layout/creader_compactviewlistener.h"
#include "app/core/layout/fuzz/layout_page_source.h"
#include "app/core/testing/app_test_files.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "pdf/page/render/tests/text_test_util.h"
#include "platform/system/clock.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace frame_test {

using render_test::PdfFromBodies;
using render_test::Stream;

// A document of pages, each given by its content and extra page keys, on
// pages of the given size in points.
std::string Document(const std::vector<std::string>& contents, const std::string& box,
                     const std::string& page_extra = "") {
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>"};
  std::string kids;
  const size_t first_page = 3;
  for (size_t i = 0; i < contents.size(); ++i) kids += std::to_string(first_page + 2 * i) + " 0 R ";
  bodies.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " +
                   std::to_string(contents.size()) + " >>");
  const size_t font = first_page + 2 * contents.size();
  for (size_t i = 0; i < contents.size(); ++i) {
    bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [" + box + "] /Contents " +
                     std::to_string(first_page + 2 * i + 1) + " 0 R /Resources << /Font << /F1 " +
                     std::to_string(font) + " 0 R >> >> " + page_extra + " >>");
    bodies.push_back(Stream("", contents[i]));
  }
  bodies.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  return PdfFromBodies(bodies);
}

// Shapes, strokes and text in one page's content.
std::string Drawing(int seed) {
  const std::string shift = std::to_string(seed * 7);
  return "1 0 0 1 " + shift +
         " 0 cm 0.8 0.1 0.1 rg 20 20 120 80 re f "
         "0 0 1 RG 3 w 30 150 m 170 260 l 260 40 l S "
         "0.2 0.6 0.2 rg 150 150 m 250 150 l 200 240 l h f "
         "BT /F1 24 Tf 0 0 0 rg 20 110 Td (Frame " +
         std::to_string(seed) + ") Tj ET";
}

// A PDF document whose pages the source binds on demand and parses in
// PreparePage, recording the calls.
// The parsed file comes first, so it outlives the pages bound to it.
struct ParsedPdf {
  explicit ParsedPdf(std::string file) : bytes(std::move(file)) {
    ok = parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(bytes.data()),
                           static_cast<KL_UINT32>(bytes.size()), false) == CPDF_Parser::kSuccess;
  }
  std::string bytes;
  CPDF_Parser parser;
  bool ok = false;
};

class PdfSource : private ParsedPdf, public layout_fuzz::PageSource {
 public:
  explicit PdfSource(std::string bytes)
      : ParsedPdf(std::move(bytes)), PageSource(parser.GetDocument(), true) {}
  using ParsedPdf::ok;
  std::vector<int32_t> prepared;
  std::map<int32_t, int> dropped;
  void PreparePage(int32_t index) override {
    prepared.push_back(index);
    ParsePage(index);
  }
};

class TraceListener : public CReader_CompactViewListener {
 public:
  std::vector<std::string> trace;
  int completes = 0;
  void OnBeginDraw(CKL_Bitmap*) override { trace.push_back("begin"); }
  void OnEndDraw(CKL_Bitmap*) override { trace.push_back("end"); }
  void OnFillBackground(CKL_Bitmap*) override { trace.push_back("fill"); }
  void OnDrawPageFrame(CKL_Bitmap*, CReader_CompactPage* page) override {
    trace.push_back("frame " + std::to_string(page->GetIndex()));
  }
  void OnPageVisibilityChanged(CReader_CompactPage* page, bool visible) override {
    trace.push_back("visible " + std::to_string(page->GetIndex()) + " " + std::to_string(visible));
  }
  void OnCurrentPageChanged(CReader_CompactPage* page) override {
    trace.push_back("current " + std::to_string(page->GetIndex()));
  }
  void OnLayoutReady() override { trace.push_back("ready"); }
  void OnRenderComplete() override {
    trace.push_back("complete");
    ++completes;
  }
};

struct EngineDeleter {
  void operator()(CReader_CompactDocView* engine) const { engine->Release(); }
};
using Engine = std::unique_ptr<CReader_CompactDocView, EngineDeleter>;

// An engine over the source with a view of the given size, pages in the
// display mode at a fixed zoom, without gaps or margins.
Engine MakeEngine(CReader_CompactDocSource* source, int32_t width, int32_t height, double zoom,
                  int32_t mode = kDisplayContinuous) {
  Engine engine(Reader_CreateCompactDocView(source, 0, false, 0));
  CReader_CompactViewParams params;
  params.displayMode = mode;
  params.hGap = params.vGap = 0;
  params.fitColumnGap = 0;
  engine->SetViewParams(params);
  engine->SetViewSize(width, height);
  engine->SetZoom(kZoomCustom, zoom, -1, -1, false);
  return engine;
}

// The visible pages drawn at once, where the engine placed them, into a
// white 24-bit bitmap of the view's size.
std::unique_ptr<CKL_Bitmap> Reference(CReader_CompactDocView* engine, PdfSource& source,
                                      int32_t width, int32_t height) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(width, height, KL_DIB_Rgb));
  bitmap->Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  device.Attach(bitmap.get(), 0, false, nullptr, false);
  for (int32_t i = 0; i < engine->CountPages(); ++i) {
    const KL_RECT rect = engine->GetPage(i)->GetRect(true);
    KL_RECT visible = rect;
    visible.Intersect(KL_RECT{0, 0, width, height});
    if (visible.IsEmpty()) continue;
    CPDF_Page* page = source.GetPDFPage(i);
    page->ParseAll(nullptr);
    CKL_Matrix matrix;
    page->PageToDeviceMatrix(matrix, rect.left, rect.top, rect.right - rect.left,
                             rect.bottom - rect.top, engine->GetRotation());
    CPDF_RenderLayerList context;
    context.BindPage(page, 0);
    context.AddLayer(page, &matrix);
    CPDF_StepRenderer renderer;
    renderer.Begin(&context, &device, engine->GetRenderOptions(), nullptr);
    EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kDone);
  }
  return bitmap;
}

// Pixels of two 24-bit bitmaps of one size that differ by more than the
// tolerance in a channel.
int Differences(const CKL_Bitmap& a, const CKL_Bitmap& b, int tolerance = 0) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return -1;
  int count = 0;
  for (int32_t y = 0; y < a.GetHeight(); ++y) {
    for (int32_t x = 0; x < a.GetWidth(); ++x) {
      const KL_UINT32 pa = render_test::Rgb(a, x, y);
      const KL_UINT32 pb = render_test::Rgb(b, x, y);
      for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((pa >> shift) & 0xFF) -
                     static_cast<int>((pb >> shift) & 0xFF)) > tolerance) {
          ++count;
          break;
        }
      }
    }
  }
  return count;
}

std::string RectText(const KL_RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

// Text needs the graphics engine with its fonts.
class FrameTest : public text_test::TextSuite {};

TEST_F(FrameTest, FirstFrameEqualsThePageDrawnAtOnce) {
  PdfSource source(Document({Drawing(1)}, "0 0 300 300"));
  ASSERT_TRUE(source.ok);
  for (double zoom : {1.0, 1.5, 0.5}) {
    SCOPED_TRACE(zoom);
    // The view is exactly the page at 96 pixels per inch.
    const int32_t side = static_cast<int32_t>(300 * zoom * 96 / 72);
    Engine engine = MakeEngine(&source, side, side, zoom, kDisplaySinglePage);
    const KL_RECT rect = engine->GetPage(0)->GetRect(true);
    EXPECT_EQ(rect.right - rect.left, side);
    CKL_Bitmap* frame = engine->GetViewBitmap(false);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetFormat(), KL_DIB_Rgb);
    EXPECT_EQ(Differences(*frame, *Reference(engine.get(), source, side, side)), 0);
    // A finished frame is handed out again as it is.
    EXPECT_EQ(engine->GetViewBitmap(false), frame);
  }
}

// A back buffer made ahead of the first frame gives that frame's pixels
// exactly; one made for another size than the view has when the frame
// begins is not used, and once a frame has begun none is made.
TEST_F(FrameTest, APreparedFirstBufferDrawsTheSameFrameAtTheViewsSizeOnly) {
  PdfSource source(Document({Drawing(1), Drawing(2)}, "0 0 300 300"));
  ASSERT_TRUE(source.ok);
  Engine plain = MakeEngine(&source, 400, 300, 1.0);
  Engine prepared = MakeEngine(&source, 400, 300, 1.0);
  prepared->PrepareFirstFrame();
  CKL_Bitmap* expected = plain->GetViewBitmap(false);
  CKL_Bitmap* frame = prepared->GetViewBitmap(false);
  ASSERT_TRUE(expected && frame);
  EXPECT_EQ(Differences(*frame, *expected), 0);

  Engine resized = MakeEngine(&source, 400, 300, 1.0);
  resized->PrepareFirstFrame();
  resized->SetViewSize(350, 250);
  CKL_Bitmap* smaller = resized->GetViewBitmap(false);
  ASSERT_TRUE(smaller);
  EXPECT_EQ(smaller->GetWidth(), 350);
  EXPECT_EQ(smaller->GetHeight(), 250);
  EXPECT_EQ(Differences(*smaller, *Reference(resized.get(), source, 350, 250)), 0);

  prepared->PrepareFirstFrame();
  prepared->Invalidate();
  frame = prepared->GetViewBitmap(false);
  ASSERT_TRUE(frame);
  EXPECT_EQ(Differences(*frame, *expected), 0);
}

// A listener that fills the whole view with one colour and may name it.
class ColourListener : public CReader_CompactViewListener {
 public:
  uint32_t argb = 0xFF3366CC;
  bool names_colour = true;
  int fills = 0;
  void OnFillBackground(CKL_Bitmap* bitmap) override {
    ++fills;
    bitmap->Clear(argb);
  }
  bool FillsBackground() const override { return true; }
  bool GetBackgroundArgb(uint32_t& out) const override {
    out = argb;
    return names_colour;
  }
};

// A buffer made ahead is filled there with the colour the listener names:
// the frame then skips the fill and shows the same pixels; a colour changed
// in between, or none named, is filled at the frame as before. A view too
// small to be worth a thread (its buffer is filled at once) and one big
// enough for it show the same.
TEST_F(FrameTest, APreparedBufferFilledWithTheBackgroundIsFilledOnce) {
  PdfSource source(Document({Drawing(1)}, "0 0 300 300"));
  ASSERT_TRUE(source.ok);
  struct Case {
    const char* name;
    bool names_colour;
    uint32_t later_argb;  // the colour when the frame begins
    int fills;
  } cases[] = {{"same colour", true, 0xFF3366CC, 0},
               {"grey", true, 0xFF808080, 1},
               {"colour changed", true, 0xFF102030, 1},
               {"no colour named", false, 0xFF3366CC, 1}};
  const struct {
    int32_t width, height;
    double zoom;
  } sizes[] = {{400, 300, 0.5}, {60, 40, 0.1}};
  for (const auto& size : sizes) {
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << k.name << " at " << size.width << "x" << size.height);
      ColourListener plain_listener;
      plain_listener.argb = k.later_argb;
      Engine plain = MakeEngine(&source, size.width, size.height, size.zoom);
      plain->SetListener(&plain_listener);
      CKL_Bitmap* expected = plain->GetViewBitmap(false);
      ASSERT_TRUE(expected);

      ColourListener listener;
      listener.names_colour = k.names_colour;
      Engine prepared = MakeEngine(&source, size.width, size.height, size.zoom);
      prepared->SetListener(&listener);
      prepared->PrepareFirstFrame();
      listener.argb = k.later_argb;
      CKL_Bitmap* frame = prepared->GetViewBitmap(false);
      ASSERT_TRUE(frame);
      EXPECT_EQ(listener.fills, k.fills);
      EXPECT_EQ(Differences(*frame, *expected), 0);
      // The background shows beside the page.
      EXPECT_EQ(render_test::Rgb(*frame, size.width - 1, size.height - 1), k.later_argb & 0xFFFFFF);
      // Later frames fill as before.
      prepared->InvalidateFully();
      ASSERT_TRUE(prepared->GetViewBitmap(false));
      EXPECT_EQ(listener.fills, k.fills + 1);
    }
  }
}

// A spare buffer taken at once, before its thread has got far, holds every
// row filled as one fill of the whole bitmap leaves it: the thread's slices
// and the ones Take fills itself meet without a gap or a seam, down to a
// last slice of fewer rows and rows padded to their pitch. One dropped
// untaken stops its thread.
TEST(SpareBufferTest, ATakenBufferIsFilledLikeOneFillOfTheWholeBitmap) {
  const struct {
    int32_t width, height;
    uint32_t argb;
  } cases[] = {
      {1224, 880, 0xFF808080},  // a view's size, grey: one byte value
      {1001, 333, 0xFF3366CC},  // rows padded to their pitch, a colour
      {4000, 70, 0xFF102030},   // a slice of one row
      {300, 300, 0xFFFFFFFF},   // just above the size given a thread
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.width << "x" << k.height);
    CKL_Bitmap expected;
    ASSERT_TRUE(expected.Create(k.width, k.height, KL_DIB_Rgb));
    std::memset(expected.GetBuffer(), 0, static_cast<size_t>(expected.GetPitch()) * k.height);
    expected.Clear(k.argb);
    std::unique_ptr<CReader_SpareBuffer> spare =
        CReader_SpareBuffer::Make(k.width, k.height, KL_DIB_Rgb, &k.argb);
    ASSERT_TRUE(spare);
    EXPECT_TRUE(spare->FilledWith(k.argb));
    std::unique_ptr<CKL_Bitmap> bitmap = spare->Take();
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->GetPitch(), expected.GetPitch());
    const size_t row_bytes = static_cast<size_t>(k.width) * 3;
    int32_t wrong_rows = 0;
    for (int32_t y = 0; y < k.height; ++y) {
      if (std::memcmp(bitmap->GetScanline(y), expected.GetScanline(y), row_bytes) != 0)
        ++wrong_rows;
    }
    EXPECT_EQ(wrong_rows, 0);
    EXPECT_FALSE(spare->Take());

    std::unique_ptr<CReader_SpareBuffer> dropped =
        CReader_SpareBuffer::Make(k.width, k.height, KL_DIB_Rgb, &k.argb);
    ASSERT_TRUE(dropped);
    dropped.reset();
  }
}

TEST_F(FrameTest, ScrollRendersOnlyTheStripThatCameIntoView) {
  PdfSource source(Document({Drawing(1), Drawing(2), Drawing(3)}, "0 0 300 300"));
  ASSERT_TRUE(source.ok);
  const int32_t width = 400;
  const int32_t height = 300;
  Engine engine = MakeEngine(&source, width, height, 1.0);
  ASSERT_TRUE(engine->GetViewBitmap(false));

  engine->ScrollBy(0, 50, false);
  source.prepared.clear();
  CKL_Bitmap* frame = engine->GetViewBitmap(true);
  ASSERT_TRUE(frame);
  int tasks = 0;
  for (int32_t i = 0; i < engine->CountPages(); ++i) {
    CReader_CompactPage* page = engine->GetPage(i);
    if (!page->IsVisible()) continue;
    KL_RECT strip = page->GetRect(false);
    strip.Intersect(KL_RECT{0, height - 50, width, height});
    if (strip.IsEmpty()) {
      EXPECT_EQ(page->TaskCount(), 0) << "page " << i;
      EXPECT_EQ(page->RenderState(), 2) << "page " << i;
      continue;
    }
    ASSERT_EQ(page->TaskCount(), 1) << "page " << i;
    const KL_RECT got = page->TaskAt(0)->Rect();
    EXPECT_EQ(got.left, strip.left);
    EXPECT_EQ(got.top, strip.top);
    EXPECT_EQ(got.right, strip.right);
    EXPECT_EQ(got.bottom, strip.bottom);
    ++tasks;
  }
  EXPECT_EQ(tasks, 1);
  while (engine->ContinueRendering()) {
  }
  EXPECT_FALSE(source.prepared.empty());

  PdfSource fresh_source(Document({Drawing(1), Drawing(2), Drawing(3)}, "0 0 300 300"));
  Engine fresh = MakeEngine(&fresh_source, width, height, 1.0);
  fresh->ScrollBy(0, 50, false);
  fresh->Invalidate();
  CKL_Bitmap* scratch = fresh->GetViewBitmap(false);
  ASSERT_TRUE(scratch);
  // Anti-aliased edges drawn at another offset may round one level apart.
  EXPECT_EQ(Differences(*frame, *scratch, 2), 0);

  // A zoom change renders every visible page whole, one task each.
  engine->SetZoom(kZoomCustom, 0.5, -1, -1, false);
  ASSERT_TRUE(engine->GetViewBitmap(true));
  for (int32_t i = 0; i < engine->CountPages(); ++i) {
    CReader_CompactPage* page = engine->GetPage(i);
    if (page->IsVisible()) {
      EXPECT_EQ(page->TaskCount(), 1) << "page " << i;
    }
  }
}

// A frame of a long document places only the pages near the view, yet it
// still reports every page's visibility, in page order, and draws the
// frame of every page that meets the view, in each layout and after a
// scroll, a zoom and a jump.
TEST_F(FrameTest, EveryPageIsReportedAndOnlyPagesInViewAreShownInEachLayout) {
  PdfSource source(Document(std::vector<std::string>(60, ""), "0 0 100 100"));
  ASSERT_TRUE(source.ok);
  const KL_RECT view{0, 0, 300, 250};
  auto meets = [&](KL_RECT rect) {
    rect.Intersect(view);
    return !rect.IsEmpty();
  };
  for (int32_t mode : {kDisplayContinuous, kDisplayContinuousFacing, kDisplaySinglePage}) {
    Engine engine = MakeEngine(&source, view.right, view.bottom, 1.0, mode);
    TraceListener listener;
    engine->SetListener(&listener);
    const std::function<void()> steps[] = {
        [] {},
        [&] { engine->ScrollBy(0, 430, false); },
        [&] { engine->SetZoom(kZoomCustom, 0.5, -1, -1, false); },
        [&] { engine->GoToPage(45, false); },
    };
    int step = 0;
    for (const auto& move : steps) {
      const std::string where = "mode " + std::to_string(mode) + " step " + std::to_string(step++);
      move();
      listener.trace.clear();
      ASSERT_TRUE(engine->GetViewBitmap(true)) << where;
      std::vector<std::string> visibility, frames, expected_visibility, expected_frames;
      for (const std::string& line : listener.trace) {
        if (line.rfind("visible ", 0) == 0) visibility.push_back(line);
        if (line.rfind("frame ", 0) == 0) frames.push_back(line);
      }
      int shown = 0;
      for (int32_t i = 0; i < engine->CountPages(); ++i) {
        CReader_CompactPage* page = engine->GetPage(i);
        // A page the frame did not place reads its place from the layout.
        const KL_RECT rect = page->GetRect(false);
        EXPECT_EQ(RectText(rect), RectText(engine->Layout()->GetPageRect(i))) << where << " " << i;
        const bool visible = meets(rect);
        shown += visible;
        EXPECT_EQ(page->IsVisible(), visible) << where << " page " << i;
        expected_visibility.push_back("visible " + std::to_string(i) + " " +
                                      std::to_string(visible));
        const KL_RECT framed{rect.left - 1, rect.top - 1, rect.right + 3, rect.bottom + 3};
        if (meets(framed)) expected_frames.push_back("frame " + std::to_string(i));
      }
      EXPECT_GT(shown, 0) << where;
      EXPECT_EQ(visibility, expected_visibility) << where;
      EXPECT_EQ(frames, expected_frames) << where;
      while (engine->ContinueRendering()) {
      }
    }
  }
}

TEST_F(FrameTest, APageInsideTheCopiedFrameFinishesWithoutRendering) {
  // Small pages in a tall view: after a short scroll the third page is
  // still whole in the copied frame, and only the last visible page gets
  // the new strip.
  std::vector<std::string> pages;
  for (int i = 0; i < 8; ++i) pages.push_back(Drawing(i));
  PdfSource source(Document(pages, "0 0 60 60"));
  ASSERT_TRUE(source.ok);
  Engine engine = MakeEngine(&source, 200, 400, 1.0);
  ASSERT_TRUE(engine->GetViewBitmap(false));
  const KL_RECT before = engine->GetPage(2)->GetRect(true);
  engine->ScrollBy(0, 2, false);
  ASSERT_EQ(engine->GetScrollY(), 2);
  ASSERT_TRUE(engine->GetViewBitmap(true));
  CReader_CompactPage* page = engine->GetPage(2);
  EXPECT_EQ(page->GetRect(false).top, before.top - 2);
  EXPECT_EQ(page->TaskCount(), 0);
  EXPECT_EQ(page->RenderState(), 2);
  int with_tasks = 0;
  for (int32_t i = 0; i < engine->CountPages(); ++i) with_tasks += engine->GetPage(i)->TaskCount();
  EXPECT_EQ(with_tasks, 1);
}

// Thumbnails at a zoom whose content spans the integer range: a relayout
// moves the position back without a scroll, so three scrolls from the top
// add up to 2^32 pixels while the view ends near the top. The last frame
// lies beyond the view then; it is dropped, not wrapped back into the view
// in place of the page that is there now.
TEST_F(FrameTest, AFrameScrolledPastTheIntegerRangeIsRedrawnNotCopiedBack) {
  PdfSource source(Document({Drawing(1)}, "0 0 300 300"));
  ASSERT_TRUE(source.ok);
  Engine engine(Reader_CreateCompactDocView(&source, 1, false, 0));
  engine->SetViewSize(100, 100);
  const double zoom = 1e7;
  engine->SetZoom(kZoomCustom, zoom, -1, -1, false);
  ASSERT_TRUE(engine->GetViewBitmap(false));
  int64_t scrolled = 0;
  for (int i = 0; i < 2; ++i) {
    engine->ScrollToY(INT32_MAX, false, false);
    scrolled += engine->GetScrollY();
    engine->SetZoom(kZoomCustom, zoom, -1, -1, false);
    ASSERT_EQ(engine->GetScrollY(), 0);
  }
  const int64_t last = (int64_t{1} << 32) - scrolled;
  ASSERT_GT(last, 0);
  ASSERT_LT(last, 1000);
  engine->ScrollToY(static_cast<int32_t>(last), false, false);
  ASSERT_EQ(engine->GetScrollY(), last);
  ASSERT_TRUE(engine->GetViewBitmap(false));
  CReader_CompactPage* page = engine->GetPage(0);
  ASSERT_TRUE(page->IsVisible());
  EXPECT_EQ(page->TaskCount(), 1);
}

// A clock that moves 30 ms every time it is read, so a page's time budget
// runs out after a few pause checks.
class TickingClock : public plat::VirtualClock {
 public:
  uint64_t MonotonicMs() override {
    Advance(30);
    return VirtualClock::MonotonicMs();
  }
};

class ClockScope {
 public:
  explicit ClockScope(plat::Clock* clock) { plat::SetClock(clock); }
  ~ClockScope() { plat::SetClock(nullptr); }
};

TEST_F(FrameTest, ProgressiveStepsStopAtTheTimeLimit) {
  std::string busy;
  for (int i = 0; i < 3000; ++i)
    busy += "0." + std::to_string(i % 10) + " g " + std::to_string(i % 290) + " " +
            std::to_string((i * 7) % 290) + " 10 10 re f ";
  PdfSource source(Document({busy}, "0 0 300 300"));
  ASSERT_TRUE(source.ok);
  TickingClock clock;
  ClockScope scope(&clock);
  Engine engine = MakeEngine(&source, 400, 400, 1.0, kDisplaySinglePage);
  TraceListener listener;
  engine->SetListener(&listener);

  ASSERT_TRUE(engine->GetViewBitmap(true));
  CReader_CompactPage* page = engine->GetPage(0);
  ASSERT_EQ(page->TaskCount(), 1);
  EXPECT_EQ(page->TaskAt(0)->State(), 1);
  EXPECT_EQ(listener.completes, 0);
  int steps = 1;
  while (engine->ContinueRendering()) {
    ++steps;
    ASSERT_LT(steps, 10000);
  }
  EXPECT_GT(steps, 2);
  EXPECT_EQ(listener.completes, 1);
  EXPECT_FALSE(engine->ContinueRendering());
  EXPECT_EQ(listener.completes, 1);

  const std::vector<std::string> start = {"fill",    "visible 0 1", "current 0", "ready",
                                          "frame 0", "begin",       "end"};
  ASSERT_GE(listener.trace.size(), start.size());
  EXPECT_EQ(std::vector<std::string>(listener.trace.begin(), listener.trace.begin() + 7), start);
  EXPECT_EQ(listener.trace.back(), "complete");
  EXPECT_EQ(listener.trace[listener.trace.size() - 2], "end");

  // The finished progressive frame is the page drawn at once.
  CKL_Bitmap* frame = engine->GetViewBitmap(true);
  plat::SetClock(nullptr);
  EXPECT_EQ(Differences(*frame, *Reference(engine.get(), source, 400, 400)), 0);
}

// 0xRRGGBB at a point relative to a page's top-left corner.
KL_UINT32 PagePixel(CReader_CompactDocView* engine, CKL_Bitmap* frame, int32_t x, int32_t y) {
  const KL_RECT rect = engine->GetPage(0)->GetRect(false);
  return render_test::Rgb(*frame, rect.left + x, rect.top + y);
}

TEST_F(FrameTest, CheckerboardStaysAnchoredAtThePageCorner) {
  PdfSource source(Document({""}, "0 0 300 600"));
  ASSERT_TRUE(source.ok);
  Engine engine = MakeEngine(&source, 300, 300, 1.0);
  engine->SetCheckerBackground(true);
  engine->Invalidate();
  CKL_Bitmap* frame = engine->GetViewBitmap(false);
  ASSERT_TRUE(frame);
  auto expected = [](int32_t x, int32_t y) -> KL_UINT32 {
    return ((x % 10 < 5) == (y % 10 < 5)) ? 0xFCFCFC : 0xCCCCCC;
  };
  for (int32_t y : {0, 4, 5, 9, 37, 120}) {
    for (int32_t x : {0, 4, 5, 13, 298})
      EXPECT_EQ(PagePixel(engine.get(), frame, x, y), expected(x, y));
  }
  engine->ScrollBy(0, 7, false);
  ASSERT_EQ(engine->GetScrollY(), 7);
  frame = engine->GetViewBitmap(false);
  // Page-relative rows both in the copied part and in the new strip.
  for (int32_t y : {8, 11, 150, 300, 303, 306}) {
    for (int32_t x : {0, 6, 299})
      EXPECT_EQ(PagePixel(engine.get(), frame, x, y), expected(x, y)) << x << "," << y;
  }
}

TEST_F(FrameTest, TaskBitmapsCarryAlphaOnlyForTransparencyGroups) {
  struct Case {
    const char* what;
    std::string page_extra;
    KL_INT32 format;
  } cases[] = {
      {"plain page", "", KL_DIB_Rgb},
      {"transparency group", "/Group << /S /Transparency /CS /DeviceRGB >>", KL_DIB_Argb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PdfSource source(Document({Drawing(1)}, "0 0 300 300", c.page_extra));
    ASSERT_TRUE(source.ok);
    Engine engine = MakeEngine(&source, 400, 400, 1.0, kDisplaySinglePage);
    // Sub-pixel text needs an opaque target: compare grey text only.
    engine->GetRenderOptions()->flags_ &= ~CPDF_RenderSettings::kClearType;
    CKL_Bitmap* frame = engine->GetViewBitmap(false);
    ASSERT_TRUE(frame);
    CReader_CompactPage* page = engine->GetPage(0);
    ASSERT_EQ(page->TaskCount(), 1);
    ASSERT_TRUE(page->TaskAt(0)->Bitmap());
    EXPECT_EQ(page->TaskAt(0)->Bitmap()->GetFormat(), c.format);
    EXPECT_EQ(frame->GetFormat(), KL_DIB_Rgb);
    EXPECT_EQ(Differences(*frame, *Reference(engine.get(), source, 400, 400)), 0);
  }
}

TEST_F(FrameTest, ContentBoxOfFitVisible) {
  struct Case {
    const char* what;
    std::string content;
    bool found;
    CReader_ContentBox box;
  } cases[] = {
      // 30..90 x 30..90 points on a 300-point page: pixels 40..119 across and
      // rows 280..359 at 96 pixels per inch.
      {"filled rectangle", "0 0 0 rg 30 30 60 60 re f", true, {38, 278, 121, 362, 28.5f, 91.5f}},
      {"blank page", "", false, {}},
      {"one-pixel horizontal line", "0 0 0 rg 30 150 60 0.75 re f", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PdfSource source(Document({c.content}, "0 0 300 300"));
    ASSERT_TRUE(source.ok);
    Engine engine = MakeEngine(&source, 400, 400, 1.0, kDisplaySinglePage);
    CReader_ContentBox box;
    ASSERT_EQ(engine->GetPageContentBox(0, box), c.found);
    if (c.found) {
      EXPECT_EQ(box.left, c.box.left);
      EXPECT_EQ(box.top, c.box.top);
      EXPECT_EQ(box.right, c.box.right);
      EXPECT_EQ(box.bottom, c.box.bottom);
      EXPECT_NEAR(box.pageX, c.box.pageX, 0.01);
      EXPECT_NEAR(box.pageY, c.box.pageY, 0.01);
    } else {
      // Fit visible on a single page without a box keeps the factor 1.
      engine->SetZoom(kZoomFitVisible, 0.5, -1, -1, true);
      EXPECT_DOUBLE_EQ(engine->GetZoom(), 1.0);
    }
    EXPECT_TRUE(engine->GetPage(0)->ContentMeasured());
  }
}

// A box measured at a bounded size holds the box the scan finds at full
// size, and is at most 4 pixels wider on each side.
void ExpectHoldsFullSizeBox(const CReader_ContentBox& box, int left, int top, int right,
                            int bottom) {
  EXPECT_LE(box.left, left);
  EXPECT_LE(box.top, top);
  EXPECT_GE(box.right, right);
  EXPECT_GE(box.bottom, bottom);
  EXPECT_GE(box.left, left - 4);
  EXPECT_GE(box.top, top - 4);
  EXPECT_LE(box.right, right + 4);
  EXPECT_LE(box.bottom, bottom + 4);
}

// A page of 16000 x 16000 pixels is measured in a bitmap of at most 4096 x
// 4096 (not a gigabyte): its box holds the full-size box, a few pixels wider
// at most, and starts at the same page point.
TEST_F(FrameTest, ContentBoxOfAHugePageIsMeasuredAtABoundedSize) {
  PdfSource source(Document({"0 0 0 rg 6000 6000 20 20 re f"}, "0 0 12000 12000"));
  ASSERT_TRUE(source.ok);
  Engine engine = MakeEngine(&source, 400, 400, 1.0, kDisplaySinglePage);
  ASSERT_EQ(engine->GetPage(0)->DisplayWidth(), 16000);
  CReader_ContentBox box;
  ASSERT_TRUE(engine->GetPageContentBox(0, box));
  // At full size the scan finds 7998, 7971, 8028, 8002.
  ExpectHoldsFullSizeBox(box, 7998, 7971, 8028, 8002);
  EXPECT_NEAR(box.pageX, (box.left) * 0.75, 0.01);
  EXPECT_NEAR(box.pageY, 12000 - box.top * 0.75, 0.01);
}

// A page 100,000 pixels wide and 100 high is measured 65,536 pixels wide:
// its box holds the full-size box, a few pixels wider at most, and starts
// at the same page point.
TEST_F(FrameTest, ContentBoxOfAPageFarWiderThanHighIsMeasuredAtABoundedWidth) {
  PdfSource source(Document({"0 0 0 rg 37500 30 20 20 re f"}, "0 0 75000 75"));
  ASSERT_TRUE(source.ok);
  Engine engine = MakeEngine(&source, 400, 400, 1.0, kDisplaySinglePage);
  ASSERT_EQ(engine->GetPage(0)->DisplayWidth(), 100000);
  ASSERT_EQ(engine->GetPage(0)->DisplayHeight(), 100);
  CReader_ContentBox box;
  ASSERT_TRUE(engine->GetPageContentBox(0, box));
  // At full size the scan finds 49998, 31, 50028, 62.
  ExpectHoldsFullSizeBox(box, 49998, 31, 50028, 62);
  EXPECT_NEAR(box.pageX, box.left * 0.75, 0.01);
  EXPECT_NEAR(box.pageY, 75 - box.top * 0.75, 0.01);
}

// An engine whose tasks for one page fail as they start.
class FailingEngine : public CReader_CompactDocView {
 public:
  using CReader_CompactDocView::CReader_CompactDocView;
  int failures = 0;

 protected:
  void BeginTaskRenderer(CPDF_StepRenderer* renderer, CPDF_RenderLayerList* context,
                         CKL_RenderDevice* device, IKL_PauseCheck* pause) override {
    if (fail) {
      ++failures;
      renderer->Begin(nullptr, nullptr, nullptr, nullptr);
      return;
    }
    CReader_CompactDocView::BeginTaskRenderer(renderer, context, device, pause);
  }

 public:
  bool fail = true;
};

TEST_F(FrameTest, AFailedTaskEndsItsPageAndTheFrameCompletes) {
  PdfSource source(Document({Drawing(1)}, "0 0 300 300"));
  ASSERT_TRUE(source.ok);
  FailingEngine engine(&source, 0, false, 0);
  CReader_CompactViewParams params;
  params.displayMode = kDisplaySinglePage;
  engine.SetViewParams(params);
  engine.SetViewSize(400, 400);
  engine.SetZoom(kZoomCustom, 1.0, -1, -1, false);
  TraceListener listener;
  engine.SetListener(&listener);
  ASSERT_TRUE(engine.GetViewBitmap(true));
  EXPECT_EQ(engine.failures, 1);
  EXPECT_EQ(engine.GetPage(0)->TaskAt(0)->State(), 3);
  // The first step met the failure; the frame is complete now.
  EXPECT_EQ(listener.completes, 1);
  EXPECT_FALSE(engine.ContinueRendering());

  // A scroll after a failed frame renders the page again, whole.
  engine.fail = false;
  engine.ScrollBy(0, 10, false);
  ASSERT_TRUE(engine.GetViewBitmap(false));
  ASSERT_EQ(engine.GetPage(0)->TaskCount(), 1);
  EXPECT_EQ(engine.GetPage(0)->TaskAt(0)->State(), 2);
  EXPECT_EQ(listener.completes, 2);
}

TEST_F(FrameTest, AnEmptyViewBeginsNoFrame) {
  PdfSource source(Document({Drawing(1)}, "0 0 300 300"));
  Engine engine(Reader_CreateCompactDocView(&source, 0, false, 0));
  EXPECT_EQ(engine->GetViewBitmap(false), nullptr);
  EXPECT_FALSE(engine->ContinueRendering());
  engine->SetViewSize(100, 100);
  EXPECT_NE(engine->GetViewBitmap(false), nullptr);
}

// A dynamic XFA form of one 300 x 300 point page whose widgets are filled
// squares, drawn by the handler through the graphics' device.
class SquareWidgets : public CXFA_WidgetIterator {
 public:
  explicit SquareWidgets(std::vector<KL_RECT>* squares) : squares_(squares) {}
  void Release() override { delete this; }
  void Reset() override { next_ = 0; }
  CXFA_Widget* MoveToNext() override {
    if (next_ >= squares_->size()) return nullptr;
    return reinterpret_cast<CXFA_Widget*>(&(*squares_)[next_++]);
  }

 private:
  std::vector<KL_RECT>* squares_;
  size_t next_ = 0;
};

class XfaForm : public CReader_CompactDocSource,
                public CXFA_DocView,
                public CXFA_PageView,
                public CXFA_WidgetHandler {
 public:
  std::vector<KL_RECT> squares = {{30, 30, 90, 90}};
  std::vector<int32_t> rotations;
  std::vector<std::pair<int32_t, uint32_t>> iterators;

  CPDF_Document* GetPDFDocument() override { return nullptr; }
  CPDF_Page* GetPDFPage(int32_t) override { return nullptr; }
  void PreparePage(int32_t) override {}
  bool KeepsPage(int32_t) override { return false; }
  bool IsDynamicXFA() override { return true; }
  CXFA_PageView* GetXFAPage(int32_t index) override { return index == 0 ? this : nullptr; }
  CXFA_DocView* GetXFADocView() override { return this; }
  CReader_CompactSizeProvider* GetSizeProvider() override { return nullptr; }
  CReader_CompactPageRenderer* GetPageRenderer() override { return nullptr; }
  int32_t CountPages() override { return 1; }
  CXFA_WidgetHandler* GetWidgetHandler() override { return this; }
  void GetPageSize(float& width, float& height) override { width = height = 300; }
  void GetDisplayMatrix(CKL_Matrix& matrix, const KL_RECT& rect, int32_t) override {
    const float scale = static_cast<float>(rect.right - rect.left) / 300;
    matrix =
        CKL_Matrix(scale, 0, 0, scale, static_cast<float>(rect.left), static_cast<float>(rect.top));
  }
  CXFA_WidgetIterator* CreateWidgetIterator(int32_t kind, uint32_t filter) override {
    iterators.emplace_back(kind, filter);
    return new SquareWidgets(&squares);
  }
  void RenderWidget(CXFA_Widget* widget, CKL_Graphics* graphics, const CKL_Matrix* matrix,
                    uint32_t highlight, int32_t rotate) override {
    rotations.push_back(rotate);
    EXPECT_EQ(highlight, 1u);
    CKL_RenderDevice* device = graphics->GetRenderDevice();
    ASSERT_TRUE(device);
    EXPECT_TRUE(graphics->IsAntialiased());
    KL_RECT square = *reinterpret_cast<KL_RECT*>(widget);
    KL_INT32 left = square.left, top = square.top, right = square.right, bottom = square.bottom;
    matrix->TransformPoint(left, top);
    matrix->TransformPoint(right, bottom);
    CKL_Bitmap* bitmap = device->GetBitmap();
    ASSERT_TRUE(bitmap);
    bitmap->CompositeRect(left, top, right - left, bottom - top, 0xFF000000, 0);
  }
};

TEST_F(FrameTest, DynamicXfaPagesDrawTheirWidgetsOnlyWithAnnotations) {
  XfaForm form;
  for (bool annotations : {true, false}) {
    SCOPED_TRACE(annotations);
    form.rotations.clear();
    Engine engine = MakeEngine(&form, 400, 400, 1.0, kDisplaySinglePage);
    engine->SetDrawAnnotations(annotations);
    engine->Invalidate();
    CKL_Bitmap* frame = engine->GetViewBitmap(true);
    ASSERT_TRUE(frame);
    // Drawn whole in one step.
    EXPECT_EQ(engine->GetPage(0)->RenderState(), 2);
    EXPECT_EQ(PagePixel(engine.get(), frame, 60, 60), annotations ? 0x000000u : 0xFFFFFFu);
    EXPECT_EQ(PagePixel(engine.get(), frame, 200, 200), 0xFFFFFFu);
    EXPECT_EQ(form.rotations, annotations ? std::vector<int32_t>{0} : std::vector<int32_t>{});
  }
  ASSERT_FALSE(form.iterators.empty());
  EXPECT_EQ(form.iterators[0], std::make_pair(2, 0xF11u));

  // The content box comes from the widgets too: 40..119 across and down.
  Engine engine = MakeEngine(&form, 400, 400, 1.0, kDisplaySinglePage);
  CReader_ContentBox box;
  ASSERT_TRUE(engine->GetPageContentBox(0, box));
  EXPECT_EQ(box.left, 38);
  EXPECT_EQ(box.top, 38);
}

render_test::Raster ToRaster(const CKL_Bitmap& bitmap) {
  render_test::Raster raster;
  raster.width = bitmap.GetWidth();
  raster.height = bitmap.GetHeight();
  for (int32_t y = 0; y < raster.height; ++y) {
    for (int32_t x = 0; x < raster.width; ++x) {
      const KL_UINT32 rgb = render_test::Rgb(bitmap, x, y);
      raster.rgb.push_back(static_cast<unsigned char>(rgb >> 16));
      raster.rgb.push_back(static_cast<unsigned char>(rgb >> 8));
      raster.rgb.push_back(static_cast<unsigned char>(rgb));
    }
  }
  return raster;
}

TEST_F(FrameTest, FirstFramesAgreeWithPdftoppm) {
  if (std::system(PAGORY_PYTHON " -c 'import reportlab, pikepdf, PIL' 2>/dev/null") != 0 ||
      !render_test::HaveTool("pdftoppm -v"))
    GTEST_SKIP() << "reportlab, pikepdf, PIL or pdftoppm is not installed";
  const std::string file = ::testing::TempDir() + "frame_peers.pdf";
  ASSERT_EQ(std::system((PAGORY_PYTHON " " PAGORY_TEST_DATA "/../frame_peers.py " + file).c_str()),
            0);
  PdfSource source(app_test::ReadAll(file));
  ASSERT_TRUE(source.ok);
  const char* pages[] = {"shapes", "standard fonts", "embedded TrueType", "image",
                         "transparency group"};
  for (int32_t index = 0; index < 5; ++index) {
    for (double zoom : {1.0, 1.5, 0.5}) {
      SCOPED_TRACE(std::string(pages[index]) + " at " + std::to_string(zoom));
      const int32_t side = static_cast<int32_t>(300 * zoom * 96 / 72);
      Engine engine = MakeEngine(&source, side, side, zoom, kDisplaySinglePage);
      engine->GoToPage(index, false);
      // Grey anti-aliased text, as the peer draws it.
      engine->GetRenderOptions()->flags_ &= ~CPDF_RenderSettings::kClearType;
      engine->Invalidate();
      CKL_Bitmap* frame = engine->GetViewBitmap(false);
      ASSERT_TRUE(frame);
      EXPECT_EQ(Differences(*frame, *Reference(engine.get(), source, side, side)), 0);
      const std::string prefix = ::testing::TempDir() + "frame_peer";
      const std::string page = std::to_string(index + 1);
      ASSERT_EQ(std::system(("pdftoppm -cropbox -singlefile -r " + std::to_string(96 * zoom) +
                             " -f " + page + " -l " + page + " " + file + " " + prefix)
                                .c_str()),
                0);
      render_test::Raster theirs;
      ASSERT_TRUE(render_test::ReadImage(prefix + ".ppm", theirs));
      const render_test::Comparison result = render_test::CompareRasters(ToRaster(*frame), theirs);
      EXPECT_TRUE(result.Passes())
          << result.differing << " of " << result.inked << " inked pixels differ, " << theirs.width
          << "x" << theirs.height;
    }
  }
}

}  // namespace frame_test
