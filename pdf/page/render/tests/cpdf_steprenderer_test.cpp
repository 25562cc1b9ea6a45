// The step renderer: states, slices of 100 drawn objects, shading and form
// objects ending a slice, objects outside the clip, progress.
#include "pdf/page/render/cpdf_steprenderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/ikl_pausecheck.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace cpdf_steprenderer_test {

namespace {

class StepRendererTest : public render_test::RenderSuite {};

class AlwaysPause : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override { return 1; }
};

CPDF_PathObject* Square(KL_FLOAT x, KL_FLOAT y) {
  auto* object = new CPDF_PathObject;
  object->path_.GetModify()->AppendRect(x, y, x + 2, y + 2);
  object->fill_type_ = 2;
  object->UpdateBounds();
  return object;
}

CPDF_PageObject* OfKind(KL_INT32 kind) {
  if (kind == CPDF_PageObject::kShading) {
    auto* shading = new CPDF_ShadingObject;
    shading->left_ = 1;
    shading->right_ = 5;
    shading->bottom_ = 1;
    shading->top_ = 5;
    return shading;
  }
  auto* form = new CPDF_FormObject;
  form->form_ = std::make_unique<CPDF_FormXObject>(nullptr, nullptr, nullptr);
  form->form_->InsertBefore(nullptr, Square(1, 1));
  form->UpdateBounds();
  return form;
}

// A parsed list of the objects.
std::unique_ptr<CPDF_FormXObject> ListOf(std::initializer_list<CPDF_PageObject*> first, int squares,
                                         int outside = 0) {
  auto list = std::make_unique<CPDF_FormXObject>(nullptr, nullptr, nullptr);
  for (CPDF_PageObject* object : first) list->InsertBefore(nullptr, object);
  for (int i = 0; i < outside; ++i) list->InsertBefore(nullptr, Square(500, 500));
  for (int i = 0; i < squares; ++i) list->InsertBefore(nullptr, Square(i % 90, i / 90));
  list->parse_state_ = CPDF_PageObjectList::kParsed;
  return list;
}

struct Canvas {
  Canvas() {
    EXPECT_TRUE(bitmap.Create(100, 100, KL_DIB_Rgb32));
    bitmap.Clear(0xFFFFFFFF);
    device.Attach(&bitmap, 0, false, nullptr, false);
  }
  CKL_Bitmap bitmap;
  CKL_BitmapDevice device;
};

TEST_F(StepRendererTest, EmptyContextAndEmptyListFinishAtOnce) {
  Canvas canvas;
  CPDF_RenderLayerList empty;
  CPDF_StepRenderer renderer;
  EXPECT_EQ(renderer.EstimateProgress(), 0);
  renderer.Begin(&empty, &canvas.device, nullptr, nullptr);
  EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kDone);
  EXPECT_EQ(renderer.EstimateProgress(), 0);

  std::unique_ptr<CPDF_FormXObject> list = ListOf({}, 0);
  CPDF_RenderLayerList context;
  context.AddLayer(list.get(), nullptr);
  CPDF_StepRenderer second;
  second.Begin(&context, &canvas.device, nullptr, nullptr);
  EXPECT_EQ(second.GetState(), CPDF_StepRenderer::kDone);
}

TEST_F(StepRendererTest, BeginNeedsTheReadyStateAndAContextAndDevice) {
  Canvas canvas;
  CPDF_RenderLayerList context;
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, nullptr, nullptr, nullptr);
  EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kFailed);
  renderer.Begin(&context, &canvas.device, nullptr, nullptr);
  EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kFailed);
  renderer.Reset();
  EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kReady);
  renderer.Begin(&context, &canvas.device, nullptr, nullptr);
  EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kDone);
  renderer.Begin(&context, &canvas.device, nullptr, nullptr);
  EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kFailed);
}

TEST_F(StepRendererTest, APauseThatAlwaysStopsDrawsAHundredObjectsPerStep) {
  struct Case {
    const char* name;
    KL_INT32 first_kind;  // 0: none
    int outside;
    KL_UINT32 first_slice;
  } cases[] = {
      {"squares", 0, 0, 100},
      {"shading first", CPDF_PageObject::kShading, 0, 1},
      // The budget counts the form's own square too.
      {"form first", CPDF_PageObject::kForm, 0, 2},
      // Objects outside the clip box are visited but not counted.
      {"outside first", 0, 30, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas;
    std::unique_ptr<CPDF_FormXObject> list =
        c.first_kind ? ListOf({OfKind(c.first_kind)}, 250, c.outside) : ListOf({}, 250, c.outside);
    CPDF_RenderLayerList context;
    context.AddLayer(list.get(), nullptr);
    AlwaysPause pause;
    CPDF_StepRenderer renderer;
    renderer.Begin(&context, &canvas.device, nullptr, &pause);
    EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kToBeContinued);
    EXPECT_EQ(renderer.GetBudget().GetDrawn(), c.first_slice);
    const int total = list->CountObjects();
    const int nested = c.first_kind == CPDF_PageObject::kForm ? 1 : 0;
    const int visited = static_cast<int>(c.first_slice) - nested + c.outside;
    EXPECT_EQ(renderer.EstimateProgress(), visited * 100 / total);
    renderer.Step(&pause);
    EXPECT_EQ(renderer.GetBudget().GetDrawn(), c.first_slice + 100);
    int steps = 0;
    while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued && steps++ < 10)
      renderer.Step(&pause);
    EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kDone);
    EXPECT_EQ(renderer.GetBudget().GetDrawn(), static_cast<KL_UINT32>(total - c.outside + nested));
    EXPECT_EQ(renderer.EstimateProgress(), 100);
    // Every square was drawn.
    EXPECT_EQ(render_test::Rgb(canvas.bitmap, 0, 0), 0u);
  }
}

TEST_F(StepRendererTest, AnObjectTouchingTheClipEdgeIsDrawn) {
  Canvas canvas;
  std::unique_ptr<CPDF_FormXObject> list = ListOf({Square(100, 50)}, 0);
  CPDF_RenderLayerList context;
  context.AddLayer(list.get(), nullptr);
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &canvas.device, nullptr, nullptr);
  EXPECT_EQ(renderer.GetBudget().GetDrawn(), 1u);
}

TEST_F(StepRendererTest, FollowsAPageStillBeingParsed) {
  std::string content;
  for (int i = 0; i < 450; ++i)
    content += std::to_string(i % 190) + " " + std::to_string(i / 190 * 3) + " 2 2 re f\n";
  const std::string file = render_test::OnePage(content);
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                              static_cast<KL_UINT32>(file.size()), false),
            CPDF_Parser::kSuccess);
  CPDF_Page page;
  page.Bind(parser.GetDocument(), parser.GetDocument()->PageDictAt(0), true);
  page.BeginParse(nullptr);
  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(200, 200, KL_DIB_Rgb32));
  CKL_BitmapDevice device;
  device.Attach(&bitmap, 0, false, nullptr, false);
  const CKL_Matrix matrix = render_test::DeviceMatrix(page, 1);
  CPDF_RenderLayerList context;
  context.BindPage(&page, 1);
  context.AddLayer(&page, &matrix);
  AlwaysPause pause;
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &device, nullptr, &pause);
  int steps = 0;
  while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued && steps++ < 100)
    renderer.Step(&pause);
  EXPECT_EQ(renderer.GetState(), CPDF_StepRenderer::kDone);
  EXPECT_TRUE(page.IsParsed());
  EXPECT_EQ(renderer.GetBudget().GetDrawn(), 450u);
  EXPECT_GT(steps, 4);
}

}  // namespace

namespace {

class RenderContextTest : public render_test::RenderSuite {};

TEST_F(RenderContextTest, ASpentBudgetEndsTheDrawAsAStopObject) {
  Canvas canvas;
  std::unique_ptr<CPDF_FormXObject> list = ListOf({}, 10);
  std::unique_ptr<CPDF_FormXObject> second = ListOf({}, 10);
  CPDF_RenderLayerList context;
  context.AddLayer(list.get(), nullptr);
  context.AddLayer(second.get(), nullptr);
  CPDF_RenderBudget budget;
  budget.SetLimit(5);
  context.DrawLayers(&canvas.device, nullptr, nullptr, nullptr, &budget);
  EXPECT_EQ(budget.GetDrawn(), 5u);
  // Squares 0 to 4 of the first layer only.
  EXPECT_EQ(render_test::Rgb(canvas.bitmap, 5, 0), 0u);
  EXPECT_EQ(render_test::Rgb(canvas.bitmap, 6, 0), 0xFFFFFFu);
}

TEST_F(RenderContextTest, StopObjectEndsEveryLayer) {
  Canvas canvas;
  std::unique_ptr<CPDF_FormXObject> list = ListOf({}, 10);
  std::unique_ptr<CPDF_FormXObject> second = ListOf({}, 10);
  CPDF_RenderLayerList context;
  context.AddLayer(list.get(), nullptr);
  context.AddLayer(second.get(), nullptr);
  CPDF_RenderBudget budget;
  context.DrawLayers(&canvas.device, list->ObjectAt(3), nullptr, nullptr, &budget);
  EXPECT_EQ(budget.GetDrawn(), 3u);
}

TEST_F(RenderContextTest, ContentStringsAndBackgroundsDrawThroughTheContext) {
  Canvas canvas;
  CPDF_RenderLayerList context;
  context.DrawContentString(&canvas.device, "1 0 0 rg 10 10 20 20 re f", -1, nullptr);
  EXPECT_EQ(render_test::Rgb(canvas.bitmap, 15, 15), 0xFF0000u);
  EXPECT_EQ(context.CountLayers(), 0);
  context.DrawContentString(&canvas.device, "0 0 1 rg 0 0 100 100 re f", 0, nullptr);
  EXPECT_EQ(render_test::Rgb(canvas.bitmap, 50, 50), 0xFFFFFFu);

  // The background: white, then the layers up to the stop object.
  std::unique_ptr<CPDF_FormXObject> list = ListOf({}, 10);
  context.AddLayer(list.get(), nullptr);
  CKL_Bitmap background;
  ASSERT_TRUE(background.Create(20, 4, KL_DIB_Rgb32));
  background.Clear(0);
  context.GetBackground(&background, list->ObjectAt(2), nullptr, nullptr);
  EXPECT_EQ(render_test::Rgb(background, 1, 1), 0u);
  EXPECT_EQ(render_test::Rgb(background, 10, 1), 0xFFFFFFu);
}

TEST_F(RenderContextTest, QuickRenderingDrawsEveryLayerAndOneObjectDrawsAlone) {
  Canvas canvas;
  std::unique_ptr<CPDF_FormXObject> list = ListOf({}, 3);
  std::unique_ptr<CPDF_FormXObject> second = ListOf({}, 3);
  CPDF_RenderLayerList context;
  context.AddLayer(list.get(), nullptr);
  const CKL_Matrix shifted(1, 0, 0, 1, 10, 0);
  context.AddLayer(second.get(), &shifted);
  context.RenderQuick(&canvas.device);
  EXPECT_EQ(render_test::Rgb(canvas.bitmap, 0, 0), 0u);
  EXPECT_EQ(render_test::Rgb(canvas.bitmap, 10, 0), 0u);
  EXPECT_EQ(render_test::Rgb(canvas.bitmap, 6, 0), 0xFFFFFFu);

  // One object over a white fill, whatever the bitmap held; the layers are
  // not drawn.
  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(20, 4, KL_DIB_Rgb32));
  bitmap.Clear(0xFF00FF00);
  const CKL_Matrix moved(1, 0, 0, 1, 5, 0);
  context.RenderObjectToBitmap(&bitmap, list->ObjectAt(1), nullptr, &moved);
  EXPECT_EQ(render_test::Rgb(bitmap, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(render_test::Rgb(bitmap, 6, 0), 0u);
  EXPECT_EQ(render_test::Rgb(bitmap, 15, 3), 0xFFFFFFu);
  context.RenderObjectToBitmap(nullptr, list->ObjectAt(1), nullptr, nullptr);
  context.RenderObjectToBitmap(&bitmap, nullptr, nullptr, nullptr);
}

}  // namespace

}  // namespace cpdf_steprenderer_test
