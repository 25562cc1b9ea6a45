// The render status: colour modes and colours, clips, forms, nesting and
// the decision to draw through a group bitmap.
#include "pdf/page/render/cpdf_renderstatus.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <memory>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/page/content/cpdf_contentinterpreter.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_type3char.h"
#include "pdf/page/ipdf_occontext.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace {

using render_test::LoadedPage;
using render_test::OnePage;
using render_test::Rgb;

class RenderStatusTest : public render_test::RenderSuite {};

// A path object filling the rectangle in red (its own states).
CPDF_PathObject* RedRect(KL_FLOAT left, KL_FLOAT bottom, KL_FLOAT right, KL_FLOAT top) {
  auto* object = new CPDF_PathObject;
  object->path_.GetModify()->AppendRect(left, bottom, right, top);
  object->fill_type_ = 2;
  object->general_state_.New();
  object->graph_state_.New();
  const KL_FLOAT red[3] = {1, 0, 0};
  object->color_state_.GetModify()->SetFill(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB),
                                            red, 3);
  object->UpdateBounds();
  return object;
}

// A white 32-bit bitmap device of the size.
struct Canvas {
  Canvas(int width, int height) {
    EXPECT_TRUE(bitmap.Create(width, height, KL_DIB_Rgb32));
    bitmap.Clear(0xFFFFFFFF);
    device.Attach(&bitmap, 0, false, nullptr, false);
  }
  CKL_Bitmap bitmap;
  CKL_BitmapDevice device;
};

TEST_F(RenderStatusTest, TranslateColorFollowsTheColourMode) {
  struct Case {
    KL_INT32 mode;
    KL_UINT32 fore;
    KL_UINT32 back;
    KL_UINT32 in;
    KL_UINT32 out;
  } cases[] = {
      {0, 0xFF000000, 0xFFFFFFFF, 0x80123456, 0x80123456},
      // Black on white keeps greys, swapped inverts them.
      {1, 0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFF808080},
      {1, 0xFFFFFFFF, 0xFF000000, 0xFF808080, 0xFF7F7F7F},
      {1, 0xFFFFFFFF, 0xFF000000, 0x40000000, 0x40FFFFFF},
      {1, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000},
      // Near-grey darks and lights only, each keeping its alpha.
      {2, 0xFF0000FF, 0xFFFFFF00, 0x80141414, 0x800000FF},
      {2, 0xFF0000FF, 0xFFFFFF00, 0xFFE6E6E6, 0xFFFFFF00},
      {2, 0xFF0000FF, 0xFFFFFF00, 0xFF143C14, 0xFF143C14},
      {3, 0xFF000000, 0xFFFFFFFF, 0x10FF0000, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    CPDF_RenderSettings options;
    options.color_mode_ = c.mode;
    options.fore_color_ = c.fore;
    options.back_color_ = c.back;
    CPDF_RenderStatus status;
    status.Initialize(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &options, 0);
    EXPECT_EQ(status.TranslateColor(c.in), c.out) << c.mode << " " << std::hex << c.in;
  }
}

TEST_F(RenderStatusTest, FillColoursCarryAlphaAndTransfer) {
  LoadedPage loaded(OnePage(
      "/A gs 1 0 0 rg 0 0 10 10 re f /T gs 0.2 0.4 0.6 rg 0 0 10 10 re f",
      "<< /ExtGState << /A << /ca 0.5 /CA 0.25 >> /T << /ca 1 /TR << /FunctionType 2 /Domain "
      "[0 1] /C0 [1] /C1 [0] /N 1 >> >> >> >>"));
  CPDF_RenderLayerList context;
  context.BindPage(&loaded.page(), 1);
  CPDF_RenderStatus status;
  status.Initialize(0, &context, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  CPDF_PageObject* half = loaded.page().ObjectAt(0);
  CPDF_PageObject* transferred = loaded.page().ObjectAt(1);
  ASSERT_TRUE(half && transferred);
  // 0.5 x 255 truncated.
  EXPECT_EQ(status.GetFillArgb(half), 0x7FFF0000u);
  EXPECT_EQ(status.GetStrokeArgb(half) >> 24, 63u);
  // 1 - t on each channel: 51, 102, 153 become 204, 153, 102.
  EXPECT_EQ(status.GetFillArgb(transferred), 0xFFCC9966u);
  // A colour without RGB value is transparent.
  transferred->color_state_.GetModify()->fill_rgb_ = CPDF_ColorParams::kNoRGB;
  EXPECT_EQ(status.GetFillArgb(transferred), 0u);
}

TEST_F(RenderStatusTest, UncolouredType3GlyphPaintsInTheGlyphColour) {
  Canvas canvas(20, 20);
  std::unique_ptr<CPDF_PathObject> path(RedRect(0, 0, 20, 20));
  for (const bool colored : {false, true}) {
    CPDF_Type3Char glyph;
    glyph.colored_ = colored;
    CPDF_RenderStatus status;
    status.Initialize(0, nullptr, &canvas.device, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                      &glyph, 0xFF00FF00);
    EXPECT_EQ(status.GetFillArgb(path.get()), colored ? 0xFFFF0000u : 0xFF00FF00u);
    // Ignoring the glyph gives the path's own colour.
    EXPECT_EQ(status.GetFillArgb(path.get(), true), 0xFFFF0000u);
    CKL_Matrix identity;
    EXPECT_TRUE(status.ProcessPath(path.get(), &identity));
    EXPECT_EQ(Rgb(canvas.bitmap, 10, 10), colored ? 0xFF0000u : 0x00FF00u);
  }
}

// A glyph's own fill and stroke alpha multiply the text colour's alpha when
// the glyph takes the text colour (uncoloured, or no colour of its own).
TEST_F(RenderStatusTest, Type3GlyphInTheTextColourKeepsItsOwnAlpha) {
  std::unique_ptr<CPDF_PathObject> path(RedRect(0, 0, 20, 20));
  path->general_state_.GetModify()->fill_alpha_ = 0.5f;
  path->general_state_.GetModify()->stroke_alpha_ = 0.25f;
  CPDF_Type3Char glyph;
  glyph.colored_ = false;
  Canvas canvas(20, 20);
  CPDF_RenderStatus status;
  status.Initialize(0, nullptr, &canvas.device, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                    &glyph, 0xFF00FF00);
  EXPECT_EQ(status.GetFillArgb(path.get()), 0x7F00FF00u);
  EXPECT_EQ(status.GetStrokeArgb(path.get()), 0x3F00FF00u);
  // The text's own alpha stays under the glyph's.
  CPDF_RenderStatus faint;
  faint.Initialize(0, nullptr, &canvas.device, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                   &glyph, 0x8000FF00);
  EXPECT_EQ(faint.GetFillArgb(path.get()), 0x4000FF00u);
}

TEST_F(RenderStatusTest, ColourModeThreeDrawsOpaqueWhite) {
  Canvas canvas(20, 20);
  canvas.bitmap.Clear(0xFF000000);
  std::unique_ptr<CPDF_PathObject> path(RedRect(0, 0, 20, 20));
  path->general_state_.GetModify()->fill_alpha_ = 0.2f;
  CPDF_RenderSettings options;
  options.color_mode_ = CPDF_RenderSettings::kAlpha;
  CPDF_RenderStatus status;
  status.Initialize(0, nullptr, &canvas.device, nullptr, nullptr, nullptr, nullptr, &options, 0);
  CKL_Matrix identity;
  status.ProcessPath(path.get(), &identity);
  EXPECT_EQ(Rgb(canvas.bitmap, 10, 10), 0xFFFFFFu);
}

TEST_F(RenderStatusTest, ObjectsSharingAClipSetItOnce) {
  LoadedPage loaded(OnePage(
      "q 0 0 100 100 re W n 1 0 0 rg 10 10 120 20 re f 10 40 120 20 re f 10 70 120 20 re f Q "
      "0 0 1 rg 150 150 20 20 re f q 100 0 m 150 0 l 125 50 l h W n 0 1 0 rg 0 0 200 200 re f Q"));
  Canvas canvas(200, 200);
  CPDF_RenderLayerList context;
  context.BindPage(&loaded.page(), 1);
  const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
  canvas.device.SaveState();
  CPDF_RenderStatus status;
  status.Initialize(0, &context, &canvas.device, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  status.RenderObjectList(&loaded.page(), &matrix);
  canvas.device.RestoreState(false);
  // One clip for the three red squares, one for the green fill.
  EXPECT_EQ(status.GetClipSetCount(), 2);
  EXPECT_EQ(Rgb(canvas.bitmap, 20, 175), 0xFF0000u);
  EXPECT_EQ(Rgb(canvas.bitmap, 160, 40), 0x0000FFu);
  EXPECT_EQ(Rgb(canvas.bitmap, 25, 145), 0xFF0000u);
  EXPECT_EQ(Rgb(canvas.bitmap, 110, 175), 0xFFFFFFu);
  // The green fill is clipped to its square; the blue one is not clipped.
  EXPECT_EQ(Rgb(canvas.bitmap, 125, 190), 0x00FF00u);
  EXPECT_EQ(Rgb(canvas.bitmap, 102, 160), 0xFFFFFFu);
  EXPECT_EQ(Rgb(canvas.bitmap, 100, 100), 0xFFFFFFu);
}

// Drawn as a layer and as a form inside it, each object's clip replaces the
// one before, the first included (set on the state just saved).
TEST_F(RenderStatusTest, EachClipOfALayerAndOfAFormReplacesTheOneBefore) {
  // Red, blue, then (in form X) green and yellow, each clipped to a quadrant.
  const std::string quadrants =
      "q 0 0 100 100 re W n 1 0 0 rg 0 0 200 200 re f Q "
      "q 100 100 100 100 re W n 0 0 1 rg 0 0 200 200 re f Q /X Do";
  const std::string x = render_test::Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200]",
                                            "q 100 0 100 100 re W n 0 1 0 rg 0 0 200 200 re f Q "
                                            "q 0 100 100 100 re W n 1 1 0 rg 0 0 200 200 re f Q");
  LoadedPage page(OnePage(quadrants, "<< /XObject << /X 5 0 R >> >>", {x}));
  // The same drawing as a form, itself first clipped by the page.
  LoadedPage wrapped(
      OnePage("q 10 10 180 180 re W n /P Do Q", "<< /XObject << /P 5 0 R >> >>",
              {render_test::Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] "
                                   "/Resources << /XObject << /X 6 0 R >> >>",
                                   quadrants),
               x}));
  for (const bool as_form : {false, true}) {
    SCOPED_TRACE(as_form ? "inside a form" : "the page's own objects");
    LoadedPage& loaded = as_form ? wrapped : page;
    Canvas canvas(200, 200);
    CPDF_RenderLayerList context;
    context.BindPage(&loaded.page(), 1);
    const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
    context.DrawLayer(&canvas.device, &loaded.page(), &matrix, nullptr);
    EXPECT_EQ(Rgb(canvas.bitmap, 50, 150), 0xFF0000u);
    EXPECT_EQ(Rgb(canvas.bitmap, 150, 50), 0x0000FFu);
    EXPECT_EQ(Rgb(canvas.bitmap, 150, 150), 0x00FF00u);
    EXPECT_EQ(Rgb(canvas.bitmap, 50, 50), 0xFFFF00u);
    EXPECT_EQ(Rgb(canvas.bitmap, 5, 5), as_form ? 0xFFFFFFu : 0xFFFF00u);
  }
}

// Hides every optional-content group.
class HideAll : public IPDF_OCContext {
 public:
  bool CheckOCGVisible(const CPDF_Dictionary* oc) override { return !oc; }
};

TEST_F(RenderStatusTest, HiddenOptionalContentFormIsSkippedButCountsAsDrawn) {
  LoadedPage loaded(
      OnePage("/X Do", "<< /XObject << /X 5 0 R >> >>",
              {render_test::Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /OC 6 0 R",
                                   "1 0 0 rg 0 0 200 200 re f"),
               "<< /Type /OCG /Name (Layer) >>"}));
  HideAll hide;
  CPDF_RenderSettings options;
  options.oc_context_ = &hide;
  std::unique_ptr<CKL_Bitmap> hidden = render_test::RenderPage(loaded.page(), &options);
  ASSERT_TRUE(hidden);
  EXPECT_EQ(Rgb(*hidden, 100, 100), 0xFFFFFFu);
  std::unique_ptr<CKL_Bitmap> shown = render_test::RenderPage(loaded.page());
  EXPECT_EQ(Rgb(*shown, 100, 100), 0xFF0000u);

  CPDF_RenderLayerList context;
  context.BindPage(&loaded.page(), 1);
  CPDF_RenderStatus status;
  Canvas canvas(200, 200);
  status.Initialize(0, &context, &canvas.device, nullptr, nullptr, nullptr, nullptr, &options, 0);
  auto* form = static_cast<CPDF_FormObject*>(loaded.page().ObjectAt(0));
  ASSERT_EQ(form->GetType(), CPDF_PageObject::kForm);
  CKL_Matrix identity;
  EXPECT_TRUE(status.ProcessForm(form, &identity));
}

// depth forms, each holding the next, the innermost a red square.
std::unique_ptr<CPDF_FormXObject> NestedForms(int depth) {
  auto list = std::make_unique<CPDF_FormXObject>(nullptr, nullptr, nullptr);
  list->InsertBefore(nullptr, RedRect(0, 0, 20, 20));
  for (int i = 0; i < depth; ++i) {
    auto* object = new CPDF_FormObject;
    object->form_ = std::move(list);
    object->general_state_.New();
    object->UpdateBounds();
    list = std::make_unique<CPDF_FormXObject>(nullptr, nullptr, nullptr);
    list->InsertBefore(nullptr, object);
  }
  return list;
}

TEST_F(RenderStatusTest, FormsNestAHundredAndSixtyLevelsDeep) {
  const int limit = CPDF_RenderStatus::kMaxLevel;
  for (const int depth : {limit - 1, limit, limit + 1}) {
    std::unique_ptr<CPDF_FormXObject> page = NestedForms(depth);
    Canvas canvas(20, 20);
    CPDF_RenderLayerList context;
    CPDF_RenderStatus status;
    status.Initialize(0, &context, &canvas.device, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    CKL_Matrix identity;
    status.RenderObjectList(page.get(), &identity);
    // The square's list is drawn at level depth.
    EXPECT_EQ(Rgb(canvas.bitmap, 10, 10), depth <= limit ? 0xFF0000u : 0xFFFFFFu) << depth;
  }
}

// Content nested as deep as the interpreter parses is parsed and drawn, in
// both parse modes, on a thread of a 2 MiB stack: a level takes about 2 KiB
// in an optimised build, so this leaves room for instrumented ones. One
// form deeper draws nothing.
TEST_F(RenderStatusTest, DeepestParsedFormsDrawOnASmallStack) {
  struct Run {
    int depth;
    int forms_as_objects;
    KL_UINT32 centre = 0;
  };
  auto body = [](void* arg) -> void* {
    auto* run = static_cast<Run*>(arg);
    std::vector<std::string> chain;
    for (int i = 0; i < run->depth; ++i) {
      chain.push_back(i + 1 < run->depth
                          ? render_test::Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] "
                                                "/Resources << /XObject << /X " +
                                                    std::to_string(6 + i) + " 0 R >> >>",
                                                "/X Do")
                          : render_test::Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200]",
                                                "1 0 0 rg 20 20 160 160 re f"));
    }
    const std::string file = OnePage("/X Do", "<< /XObject << /X 5 0 R >> >>", chain);
    CPDF_Parser parser;
    if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                          static_cast<KL_UINT32>(file.size()), false) != CPDF_Parser::kSuccess)
      return nullptr;
    CPDF_Page page;
    page.Bind(parser.GetDocument(), parser.GetDocument()->PageDictAt(0), false);
    CPDF_ContentParseFlags flags;
    flags.forms_as_objects = run->forms_as_objects;
    page.ParseAll(&flags);
    std::unique_ptr<CKL_Bitmap> bitmap = render_test::RenderPage(page);
    if (bitmap) run->centre = Rgb(*bitmap, 100, 100);
    return nullptr;
  };
  const int limit = CPDF_ContentInterpreter::kMaxLevel;
  for (const int forms_as_objects : {0, 1}) {
    for (const int depth : {limit, limit + 1}) {
      Run run{depth, forms_as_objects};
      pthread_attr_t attr;
      pthread_attr_init(&attr);
      pthread_attr_setstacksize(&attr, 2 << 20);
      pthread_t thread;
      ASSERT_EQ(pthread_create(&thread, &attr, body, &run), 0);
      pthread_join(thread, nullptr);
      pthread_attr_destroy(&attr);
      EXPECT_EQ(run.centre, depth <= limit ? 0xFF0000u : 0xFFFFFFu)
          << depth << " forms, forms as objects " << forms_as_objects;
    }
  }
}

TEST_F(RenderStatusTest, GroupAlphaOtherThanExactlyOneGoesThroughAGroupBitmap) {
  for (const KL_FLOAT alpha : {1.0f, 0.999f, 0.5f}) {
    std::unique_ptr<CPDF_FormXObject> page = NestedForms(1);
    auto* form = static_cast<CPDF_FormObject*>(page->ObjectAt(0));
    form->general_state_.GetModify()->fill_alpha_ = alpha;
    Canvas canvas(20, 20);
    CPDF_RenderLayerList context;
    CPDF_RenderStatus status;
    status.Initialize(0, &context, &canvas.device, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    CKL_Matrix identity;
    EXPECT_EQ(status.ProcessTransparency(form, &identity), alpha != 1.0f) << alpha;
    // The form is no transparency group: its objects keep their own alpha.
    EXPECT_EQ(Rgb(canvas.bitmap, 10, 10), alpha != 1.0f ? 0xFF0000u : 0xFFFFFFu) << alpha;
  }
}

TEST_F(RenderStatusTest, TransparencyGroupAppliesItsAlphaOnce) {
  LoadedPage loaded(
      OnePage("/G gs /X Do", "<< /XObject << /X 5 0 R >> /ExtGState << /G << /ca 0.5 >> >> >>",
              {render_test::Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S "
                                   "/Transparency >>",
                                   "0 0 1 rg 0 0 100 100 re f 50 50 100 100 re f")}));
  std::unique_ptr<CKL_Bitmap> bitmap = render_test::RenderPage(loaded.page());
  ASSERT_TRUE(bitmap);
  // Overlapping blue squares in a group at 0.5: one uniform half blue.
  EXPECT_EQ(Rgb(*bitmap, 25, 175), Rgb(*bitmap, 75, 125));
  const KL_UINT32 half = Rgb(*bitmap, 75, 125);
  EXPECT_NEAR(static_cast<int>(half >> 16), 128, 2);
  EXPECT_EQ(half & 0xFF, 0xFFu);
}

TEST_F(RenderStatusTest, CloneObjStatesPaintsTheChosenColour) {
  std::unique_ptr<CPDF_PathObject> path(RedRect(0, 0, 10, 10));
  const KL_FLOAT blue[3] = {0, 0, 1};
  path->color_state_.GetModify()->SetStroke(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB),
                                            blue, 3);
  CPDF_RenderStatus status;
  status.Initialize(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  std::unique_ptr<CPDF_ObjectStates> stroke = status.CloneObjStates(path.get(), true);
  ASSERT_TRUE(stroke);
  EXPECT_EQ(stroke->color_state_.GetObject()->fill_rgb_, 0xFF0000u);
  EXPECT_EQ(stroke->color_state_.GetObject()->stroke_rgb_, 0xFF0000u);
  std::unique_ptr<CPDF_ObjectStates> fill = status.CloneObjStates(path.get(), false);
  EXPECT_EQ(fill->color_state_.GetObject()->stroke_rgb_, 0x0000FFu);
  // The original keeps its colours.
  EXPECT_EQ(path->color_state_.GetObject()->stroke_rgb_, 0xFF0000u);
}

}  // namespace
