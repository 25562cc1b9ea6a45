// Editing media annotations: the handle geometry with and without Shift,
// the cursors and hit codes of the handles, moves, resizes and commands
// with their undo captions and the change mark, a screen carried between
// pages of other rotation, the Sound handler's moves, and the tools' drag
// rectangle and enabled test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tests/app_test_fakes.h"
#include "base/ckl_matrix.h"
#include "media/core/media_strings.h"
#include "media/screen/cma_addmultimediadlg.h"
#include "media/screen/creader_mediaedithandler.h"
#include "media/screen/creader_mediatools.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/creader_screenannothandler.h"
#include "media/screen/creader_soundannot.h"
#include "media/screen/creader_soundannothandler.h"
#include "media/screen/tests/screen_test_util.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/gdi/gdi_image.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"

namespace edit_test {
namespace {

using screentest::FileSpec;
using screentest::ScreenSetup;

CReader_Module* MakeUndo(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateUndoModule(instance, app);
}

bool Same(const KL_RECT& a, const KL_RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const KL_RECT& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
         " " + std::to_string(r.bottom);
}

TEST(MediaEditHandler, HandleDragsMoveTheirEdgesAndShiftKeepsTheProportions) {
  using H = CReader_MediaEditHandler;
  const KL_RECT wide{0, 0, 200, 100};
  struct Case {
    const char* name;
    KL_RECT rect;
    int32_t handle;
    POINT delta;
    bool shift;
    KL_RECT expected;
  } cases[] = {
      {"300 x 300 becomes 300 x 150", wide, 4, {100, 200}, true, {0, 0, 300, 150}},
      {"300 x 110 becomes 220 x 110", wide, 4, {100, 10}, true, {0, 0, 220, 110}},
      {"plain corner", wide, 4, {100, 200}, false, {0, 0, 300, 300}},
      {"top-left keeps the bottom-right",
       {100, 100, 300, 200},
       0,
       {-100, -100},
       true,
       {0, 50, 300, 200}},
      {"right middle changes only the right", wide, 3, {50, 40}, false, {0, 0, 250, 100}},
      {"past the left edge normalises", wide, 3, {-250, 0}, false, {-50, 0, 0, 100}},
      {"an edge ignores Shift", wide, 5, {0, 60}, true, {0, 0, 200, 160}},
      {"no height: the plain corner", {0, 50, 100, 50}, 4, {20, 30}, true, {0, 50, 120, 80}},
      {"no width: the plain corner", {10, 0, 10, 100}, 0, {-5, -5}, true, {5, -5, 10, 100}},
  };
  for (const Case& c : cases) {
    const KL_RECT got = H::ResizeRect(c.rect, kMediaHitFirstHandle + c.handle, c.delta, c.shift);
    EXPECT_TRUE(Same(got, c.expected)) << c.name << ": " << Text(got);
  }
  // The body and unknown codes leave the rectangle.
  EXPECT_TRUE(Same(H::ResizeRect(wide, kMediaHitBody, POINT{5, 5}, false), wide));

  const CKL_FloatRect base(100, 300, 100, 200);
  EXPECT_EQ(Media_MoveCaption(kScreenMediaImage, base, CKL_FloatRect(110, 310, 90, 190)),
            kMediaStringMoveImage);
  EXPECT_EQ(Media_MoveCaption(kScreenMediaMovie, base, CKL_FloatRect(100, 300.4f, 100, 200)),
            kMediaStringMoveMultimedia);
  EXPECT_EQ(Media_MoveCaption(kScreenMediaMovie, base, CKL_FloatRect(100, 300.6f, 100, 200)),
            kMediaStringResizeMultimedia);
  EXPECT_EQ(Media_MoveCaption(kScreenMediaImage, base, CKL_FloatRect(100, 300, 100, 199)),
            kMediaStringResizeImage);
}

// Page 0 with Rotate 0, page 1 with Rotate 90: an image screen (MK R 270)
// at [100 600 300 700], a movie screen at [100 300 300 400], and two
// sounds; the undo module and the editing tool "Annot".
struct EditSetup : ScreenSetup {
  EditSetup()
      : ScreenSetup(FileSpec{{"/Rotate 0", "/Rotate 90"},
                             "",
                             {"<< /Type /Annot /Subtype /Screen /IT /Img /Rect [100 600 300 700] "
                              "/MK << /R 270 >> >>",
                              "<< /Type /Annot /Subtype /Screen /Rect [100 300 300 400] >>",
                              "<< /Type /Annot /Subtype /Sound /Rect [400 100 430 130] >>",
                              "<< /Type /Annot /Subtype /Sound /Rect [500 200 530 230] >>"},
                             {}}) {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = MakeUndo;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    app.AddDocument(document.get());
    app.SetActiveDocument(document.get());
    app.RegisterTool(&annot_tool);
    Reader_SetCurrentToolPointer(&annot_tool);
  }
  ~EditSetup() {
    Reader_SetCurrentToolPointer(nullptr);
    app.SetActiveDocument(nullptr);
    app.ReleaseModulesAndPlugins();
  }
  CReader_PageView* View(int page) { return first->view.GetPageView(page); }
  CReader_ScreenAnnot* Image() { return Media_AsScreenAnnot(Page(0)->GetAnnot(0)); }
  CReader_ScreenAnnot* Movie() { return Media_AsScreenAnnot(Page(0)->GetAnnot(1)); }
  CReader_Annot* SoundAt(int index) { return Page(0)->GetAnnot(2 + index); }
  CReader_UndoManager* Undo() { return Reader_GetUndoManager(&app); }
  std::u16string UndoText() {
    return static_cast<const char16_t*>(Undo()->GetUndoMenuText(document.get()));
  }

  plat::test::UiSession ui;
  app_test::RecordingTool annot_tool{"Annot"};
  CReader_ScreenAnnotHandler screens{&app};
  CReader_SoundAnnotHandler sounds{&app};
};

TEST(MediaEditHandler, HandlesAreHitAndGiveTheirCursorsOnlyUnderAnEditingTool) {
  EditSetup setup;
  CReader_ScreenAnnot* movie = setup.Movie();
  ASSERT_TRUE(movie);
  CReader_PageView* view = setup.View(0);
  const KL_RECT own = Media_AnnotDeviceRect(view, movie);
  ASSERT_EQ(own.right - own.left, 200);
  const KL_RECT box = setup.screens.GetViewBBox(view, movie);
  EXPECT_TRUE(Same(box, KL_RECT{own.left - 4, own.top - 4, own.right + 4, own.bottom + 4}));
  const int mid_x = (own.left + own.right) / 2, mid_y = (own.top + own.bottom) / 2;
  struct Case {
    POINT at;
    int32_t hit;
    LPCWSTR cursor;
  } cases[] = {
      {{own.left, own.top}, 2, IDC_SIZENWSE},        {{mid_x, own.top}, 3, IDC_SIZENS},
      {{own.right, own.top}, 4, IDC_SIZENESW},       {{own.right, mid_y}, 5, IDC_SIZEWE},
      {{own.right, own.bottom}, 6, IDC_SIZENWSE},    {{mid_x, own.bottom}, 7, IDC_SIZENS},
      {{own.left, own.bottom}, 8, IDC_SIZENESW},     {{own.left, mid_y}, 9, IDC_SIZEWE},
      {{mid_x + 20, mid_y}, kMediaHitBody, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hit);
    EXPECT_EQ(setup.screens.HitTestHandle(view, movie, c.at), c.hit);
    // The body's arrow is the handler manager's, which this setup lacks.
    SetCursor(nullptr);
    setup.screens.OnMouseMove(view, movie, 0, c.at);
    EXPECT_EQ(GetCursor(), c.cursor ? LoadCursorW(nullptr, c.cursor) : nullptr);
  }
  // Under the hand a screen is never dragged.
  app_test::RecordingTool hand("Hand");
  Reader_SetCurrentToolPointer(&hand);
  EXPECT_EQ(setup.screens.HitTestHandle(view, movie, POINT{own.left, own.top}), 0);
  Reader_SetCurrentToolPointer(&setup.annot_tool);
}

TEST(MediaEditHandler, TheFrameIsRedWithTheFocusElseSilverAndHandlesShowWhenSelected) {
  EditSetup setup;
  CReader_ScreenAnnot* movie = setup.Movie();
  ASSERT_TRUE(movie);
  CReader_PageView* view = setup.View(0);
  const KL_RECT own = Media_AnnotDeviceRect(view, movie);
  // A point of the top frame line between two handles, and one inside the
  // top-left handle but off the frame.
  const POINT frame{own.left + (own.right - own.left) / 4, own.top};
  const POINT handle{own.left + 2, own.top + 2};
  struct Case {
    const char* name;
    bool selected, focused;
    uint32_t frame, handle;
  } cases[] = {
      {"plain", false, false, 0xC0C0C0, 0xFFFFFF},
      {"selected", true, false, 0xC0C0C0, 0x808080},
      {"focused", true, true, 0xFF0000, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup.document->ClearAnnotSelection();
    setup.document->SetFocusAnnot(nullptr);
    if (c.selected) setup.document->AddToSelection(movie);
    if (c.focused) setup.document->SetFocusAnnot(movie);
    ASSERT_EQ(movie->IsSelected() != 0, c.selected);
    devices_test::SectionDC section(640, 800);
    setup.screens.OnDraw(view, section.dc(), movie, nullptr, CKL_Matrix(), KL_RECT{}, 0);
    EXPECT_EQ(section.Rgb(frame.x, frame.y), c.frame);
    EXPECT_EQ(section.Rgb(handle.x, handle.y), c.handle);
  }
}

TEST(MediaTools, ChoosingAToolClearsTheSelectionAndFocusOfEveryDocument) {
  EditSetup setup;
  CReader_ImageTool tool(&setup.app);
  setup.document->AddToSelection(setup.Movie());
  setup.document->SetFocusAnnot(setup.Movie());
  tool.Activate(0);
  EXPECT_EQ(setup.document->GetSelectedAnnotCount(), 0);
  EXPECT_EQ(setup.document->GetFocusAnnot(), nullptr);
  setup.document->AddToSelection(setup.Image());
  tool.Deactivate();
  EXPECT_EQ(setup.document->GetSelectedAnnotCount(), 0);
}

TEST(MediaEditHandler, MovesResizesAndCommandsWriteTheRectWithTheirStepAndTheChangeMark) {
  EditSetup setup;
  CReader_ScreenAnnot* image = setup.Image();
  CReader_ScreenAnnot* movie = setup.Movie();
  ASSERT_TRUE(image && movie && setup.Undo());
  CReader_PageView* view = setup.View(0);

  // A move of the view box by (10, 20) pixels: the same size, 10 and 20
  // points on.
  setup.document->ClearModified();
  const KL_RECT box = setup.screens.GetViewBBox(view, image);
  KL_RECT moved = box;
  moved.left += 10, moved.right += 10, moved.top += 20, moved.bottom += 20;
  setup.screens.OnMoved(view, image, box, moved);
  CKL_FloatRect rect = image->GetRect();
  EXPECT_FLOAT_EQ(rect.left, 110);
  EXPECT_FLOAT_EQ(rect.right, 310);
  EXPECT_FLOAT_EQ(rect.top, 680);
  EXPECT_FLOAT_EQ(rect.bottom, 580);
  EXPECT_EQ(setup.UndoText(), u"&Undo Move 'Image'");
  EXPECT_TRUE(setup.document->IsModified());
  setup.Undo()->Undo(setup.document.get());
  EXPECT_FLOAT_EQ(image->GetRect().left, 100);

  // The bottom-right handle with Shift: 200 x 100 dragged to 300 x 300.
  const KL_RECT own = Media_AnnotDeviceRect(view, movie);
  const POINT start{own.right, own.bottom};
  setup.ui.InjectKey(VK_SHIFT, true);
  setup.ui.RunUntilIdle();
  ASSERT_LT(GetKeyState(VK_SHIFT), 0);
  setup.screens.OnResizing(view, movie, kMediaHitFirstHandle + 4, start, start,
                           POINT{start.x + 100, start.y + 200}, 1);
  setup.ui.InjectKey(VK_SHIFT, false);
  setup.ui.RunUntilIdle();
  setup.screens.OnResized(view, movie, kMediaHitFirstHandle + 4, start, start);
  rect = movie->GetRect();
  EXPECT_FLOAT_EQ(rect.right - rect.left, 300);
  EXPECT_FLOAT_EQ(rect.top - rect.bottom, 150);
  EXPECT_FLOAT_EQ(rect.left, 100);
  EXPECT_FLOAT_EQ(rect.top, 400);
  EXPECT_EQ(setup.UndoText(), u"&Undo Resize 'Multimedia'");

  // Beyond the page: clamped to it.
  setup.screens.OnResizing(view, movie, kMediaHitFirstHandle + 7, POINT{own.left, own.top},
                           POINT{own.left, own.top}, POINT{own.left - 500, own.top}, 1);
  KL_RECT page{};
  view->GetPageRect(&page);
  EXPECT_EQ(setup.screens.GetViewBBox(view, movie).left + 4, own.left);
  setup.screens.OnResized(view, movie, kMediaHitFirstHandle + 7, POINT{}, POINT{});
  EXPECT_FLOAT_EQ(movie->GetRect().left, 0);

  // A command: 0.6 wider is a resize, 0.4 a move; both mark the change.
  for (const auto& [extra, caption] : {std::pair{0.6f, u"&Undo Resize 'Multimedia'"},
                                       std::pair{0.4f, u"&Undo Move 'Multimedia'"}}) {
    setup.document->ClearModified();
    CKL_FloatRect target = movie->GetRect();
    target.right += extra;
    setup.screens.SetAnnotRect(view, movie, target, 0);
    EXPECT_EQ(setup.UndoText(), caption);
    EXPECT_TRUE(setup.document->IsModified());
    EXPECT_FLOAT_EQ(movie->GetRect().right, target.right);
  }
}

TEST(MediaEditHandler, AScreenCarriedToAPageOfOtherRotationKeepsItsPictureUpright) {
  EditSetup setup;
  CReader_ScreenAnnot* image = setup.Image();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetRotation(), 270);
  CKL_FloatRect square(100, 300, 500, 700);
  image->SetRect(square);
  CReader_PageView* from = setup.View(0);
  CReader_PageView* to = setup.View(1);
  const KL_RECT box = setup.screens.GetViewBBox(from, image);
  KL_RECT moved = box;
  moved.top += 1000, moved.bottom += 1000;
  setup.screens.OnMovedToPage(from, to, image, box, moved);
  EXPECT_EQ(image->GetOwnerPage(), setup.Page(1));
  EXPECT_EQ(image->GetRotation(), 0);
  EXPECT_EQ(setup.UndoText(), u"&Undo Move 'Image'");
  const KL_RECT back_box = setup.screens.GetViewBBox(to, image);
  KL_RECT back = back_box;
  back.top -= 1000, back.bottom -= 1000;
  setup.screens.OnMovedToPage(to, from, image, back_box, back);
  EXPECT_EQ(image->GetOwnerPage(), setup.Page(0));
  EXPECT_EQ(image->GetRotation(), 270);
  CKL_FloatRect rect = image->GetRect();
  EXPECT_NEAR(rect.left, 100, 0.01);
  EXPECT_NEAR(rect.top, 700, 0.01);
  // Undo carries it to page 1 again, turned back.
  setup.Undo()->Undo(setup.document.get());
  EXPECT_EQ(Media_AsScreenAnnot(setup.Page(1)->GetAnnot(0))->GetRotation(), 0);
}

TEST(SoundMoves, ADragRecordsNothingButMarksTheChangeAndACommandIsOneItemEach) {
  EditSetup setup;
  CReader_PageView* view = setup.View(0);
  CReader_Annot* first = setup.SoundAt(0);
  CReader_Annot* second = setup.SoundAt(1);
  auto* sound = dynamic_cast<CReader_SoundAnnot*>(first);
  ASSERT_TRUE(sound && second);
  setup.document->ClearModified();
  const KL_RECT box = setup.sounds.GetViewBBox(view, first);
  KL_RECT moved = box;
  moved.left += 20, moved.right += 20;
  setup.sounds.OnMoved(view, first, box, moved);
  EXPECT_FLOAT_EQ(sound->GetRect().left, 420);
  EXPECT_FLOAT_EQ(sound->GetRect().right, 450) << "the sound keeps its size";
  EXPECT_FALSE(setup.Undo()->CanUndo(setup.document.get()));
  EXPECT_TRUE(setup.document->IsModified());

  // An align inside the router's group: one step, both undone by it.
  setup.Undo()->BeginGroup(setup.document.get(), CKL_WideString(u"Align Left"), 0);
  for (CReader_Annot* annot : {first, second}) {
    auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
    CKL_FloatRect rect = base->GetRect();
    rect.right = 300 + (rect.right - rect.left);
    rect.left = 300;
    setup.sounds.SetAnnotRect(view, annot, rect, 0);
  }
  setup.Undo()->EndGroup(setup.document.get());
  EXPECT_EQ(setup.UndoText(), u"&Undo Align Left");
  EXPECT_FLOAT_EQ(dynamic_cast<CReader_BaseAnnot*>(second)->GetRect().left, 300);
  setup.Undo()->Undo(setup.document.get());
  EXPECT_FLOAT_EQ(sound->GetRect().left, 420);
  EXPECT_FLOAT_EQ(dynamic_cast<CReader_BaseAnnot*>(second)->GetRect().left, 500);
  EXPECT_FALSE(setup.Undo()->CanUndo(setup.document.get()));

  // To page 1: on that page, nothing to undo.
  const KL_RECT on_page = setup.sounds.GetViewBBox(view, first);
  KL_RECT lower = on_page;
  lower.top += 1000, lower.bottom += 1000;
  setup.sounds.OnMovedToPage(view, setup.View(1), first, on_page, lower);
  EXPECT_EQ(first->GetOwnerPage(), setup.Page(1));
  EXPECT_FALSE(setup.Undo()->CanUndo(setup.document.get()));
}

TEST(MediaTools, TheDragRectangleIsNormalisedAndShiftMakesASquareAtTheStart) {
  struct Case {
    POINT start, end;
    bool square;
    KL_RECT expected;
  } cases[] = {
      {{10, 10}, {110, 60}, false, {10, 10, 110, 60}},
      {{110, 60}, {10, 10}, false, {10, 10, 110, 60}},
      {{10, 10}, {110, 60}, true, {10, 10, 60, 60}},
      {{110, 110}, {10, 60}, true, {60, 60, 110, 110}},
      {{10, 10}, {10, 60}, true, {10, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    const KL_RECT got = Media_ToolRect(c.start, c.end, c.square);
    EXPECT_TRUE(Same(got, c.expected)) << Text(got);
  }
}

TEST(MediaTools, AreUsableForAModifiableDocumentAndAClickShowsNoDialog) {
  EditSetup setup;
  CReader_MovieTool movie(&setup.app);
  CReader_ImageTool image(&setup.app);
  EXPECT_EQ(movie.GetName(), "Movie Tool");
  EXPECT_EQ(image.GetName(), "Image Tool");
  EXPECT_EQ(movie.KeepOnDocumentSwitch(), setup.document->CheckPermission(8) ? 1 : 0);
  setup.app.SetActiveDocument(nullptr);
  EXPECT_EQ(movie.KeepOnDocumentSwitch(), 0);
  setup.app.SetActiveDocument(setup.document.get());

  CReader_PageView* view = setup.View(0);
  KL_RECT page{};
  view->GetPageRect(&page);
  const POINT outside{page.right + 10, page.top + 10};
  EXPECT_EQ(movie.OnLButtonDown(view, 0, &outside), 0);
  EXPECT_EQ(movie.IsCapturing(), 0);

  bool asked = false;
  setup.ui.OnModal(plat::test::FromTemplate(CMA_AddMultimediaDlg::kTemplateId),
                   [&](plat::test::UiSession& s, HWND d) {
                     asked = true;
                     plat::test::PressButton(IDCANCEL)(s, d);
                   });
  const int32_t count = setup.Page(0)->CountAnnots();
  const POINT inside{page.left + 50, page.top + 50};
  EXPECT_EQ(movie.OnLButtonDown(view, 0, &inside), 1);
  EXPECT_EQ(movie.IsCapturing(), 1);
  EXPECT_EQ(movie.OnKeyDown(0, 0), 1);
  EXPECT_EQ(movie.OnLButtonUp(view, 0, &inside), 1);
  EXPECT_FALSE(asked);
  EXPECT_EQ(movie.IsCapturing(), 0);
  EXPECT_EQ(setup.Page(0)->CountAnnots(), count);

  // A drag and Cancel: the dialog, and still nothing.
  const POINT end{inside.x + 80, inside.y + 40};
  movie.OnLButtonDown(view, 0, &inside);
  movie.OnLButtonUp(view, 0, &end);
  EXPECT_TRUE(asked);
  EXPECT_EQ(setup.Page(0)->CountAnnots(), count);
  EXPECT_EQ(movie.GetState().pressed, 0);
}

}  // namespace
}  // namespace edit_test
