// The frame and view lookups over real framework windows: nulls while
// pieces are missing, the active child frame of another kind without a
// view, and the document child frame, view and in-place frame walks.
#include "shell/desktop/reader_lookup.h"

#include <gtest/gtest.h>

#include "app/core/config/creader_runtimestate.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "platform/framework/fw_mdi.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/framework/fw_view.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "shell/frame/cpdfinplaceframe.h"

namespace {

// Stand-ins carrying the run-time class names of the document child
// frame and the document view; the in-place frame is the program's own.
class StandInChildFrame : public FwMDIChildWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};
const FwRuntimeClass StandInChildFrame::kClass =
    FwRuntimeClassOf<StandInChildFrame, FwMDIChildWnd>("CPDFChildFrame");

class StandInView : public FwView {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  void OnDraw(FwDC*) override {}
};
const FwRuntimeClass StandInView::kClass = FwRuntimeClassOf<StandInView, FwView>("CPDFView");

struct InPlaceHost : IReader_FrameHost {
  HWND GetInPlaceFrameWindow() override { return in_place; }
  HWND in_place = nullptr;
};

class OtherChildFrame : public FwMDIChildWnd {};

constexpr RECT kRect{0, 0, 400, 300};

class LookupTest : public testing::Test {
 protected:
  // The run-time block (made once per process, with its font), which the
  // in-place frame marks, is not a leak of whichever test first reads it.
  static void SetUpTestSuite() { Reader_GetRuntimeState(); }
  FwMDIFrameWnd* MakeMain() {
    auto* main = new FwMDIFrameWnd;
    EXPECT_TRUE(main->Create(nullptr, u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kRect));
    app.m_pMainWnd = main;
    return main;
  }
  template <class Child>
  Child* MakeChild(FwMDIFrameWnd* main) {
    auto* child = new Child;
    EXPECT_TRUE(child->CreateChild(nullptr, u"Child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                   kRect, main, nullptr));
    child->ActivateFrame(-1);
    ui.RunUntilIdle();
    return child;
  }
  template <class View>
  View* MakeView(FwWnd* parent, UINT id = 0xE900) {
    auto* view = new View;
    EXPECT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, kRect, parent, id));
    return view;
  }
  void TearDown() override {
    if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
};

TEST_F(LookupTest, EverythingIsNullWithoutAMainFrameOrInput) {
  EXPECT_EQ(nullptr, Reader_GetMainFrame());
  EXPECT_EQ(nullptr, Reader_GetActiveChildFrame());
  EXPECT_EQ(nullptr, Reader_GetActiveDocument());
  EXPECT_EQ(nullptr, Reader_GetActiveView());
  EXPECT_EQ(nullptr, Reader_GetActiveInPlaceFrame());
  EXPECT_EQ(nullptr, Reader_GetInPlaceFrameOf(nullptr));
  EXPECT_EQ(nullptr, Reader_FindChildFrameOf(nullptr));
  EXPECT_EQ(nullptr, Reader_FindViewOf(nullptr));
  EXPECT_EQ(nullptr, Reader_FindPDFViewIn(nullptr));
}

TEST_F(LookupTest, RunModes) {
  FwMDIFrameWnd* main = MakeMain();
  // No document: only the main frame.
  EXPECT_EQ(main, Reader_GetMainFrame());
  EXPECT_EQ(nullptr, Reader_GetActiveChildFrame());
  EXPECT_EQ(nullptr, Reader_GetActiveDocument());
  EXPECT_EQ(nullptr, Reader_GetActiveView());
  EXPECT_EQ(nullptr, Reader_GetActiveInPlaceFrame());
  EXPECT_EQ(nullptr, Reader_FindViewOf(main));

  // A child frame of another kind: the frame, no view.
  auto* other = MakeChild<OtherChildFrame>(main);
  MakeView<StandInView>(other);
  EXPECT_EQ(other, Reader_GetActiveChildFrame());
  EXPECT_EQ(nullptr, Reader_GetActiveDocument());
  EXPECT_EQ(nullptr, Reader_GetActiveView());

  // A document child frame: its view, found through a splitter-less frame.
  auto* child = MakeChild<StandInChildFrame>(main);
  auto* view = MakeView<StandInView>(child);
  auto* inner = new FwWnd;
  ASSERT_TRUE(inner->Create(nullptr, u"", WS_CHILD, kRect, view, 5));
  EXPECT_EQ(child, Reader_GetActiveChildFrame());
  EXPECT_EQ(view, Reader_GetActiveView());
  EXPECT_EQ(nullptr, Reader_GetActiveInPlaceFrame());
  EXPECT_EQ(view, Reader_FindViewOf(view));
  EXPECT_EQ(view, Reader_FindViewOf(inner));
  EXPECT_EQ(child, Reader_FindChildFrameOf(inner));
  EXPECT_EQ(child, Reader_FindChildFrameOf(child));
  EXPECT_EQ(nullptr, Reader_FindChildFrameOf(main));
  EXPECT_EQ(nullptr, Reader_GetInPlaceFrameOf(view));
  inner->DestroyWindow();
  delete inner;
}

TEST_F(LookupTest, TheInPlaceFramesViewIsItsFirstViewChild) {
  FwMDIFrameWnd* main = MakeMain();
  auto* frame = new CPDFInPlaceFrame;
  ASSERT_TRUE(frame->Create(nullptr, u"In place", WS_OVERLAPPEDWINDOW, kRect, main));
  EXPECT_EQ(nullptr, Reader_FindPDFViewIn(frame));
  auto* plain = new FwWnd;
  ASSERT_TRUE(plain->Create(nullptr, u"", WS_CHILD, kRect, frame, 1));
  auto* view = MakeView<StandInView>(frame, 2);
  EXPECT_EQ(view, Reader_FindPDFViewIn(frame));
  EXPECT_EQ(frame, Reader_GetInPlaceFrameOf(view));
  EXPECT_EQ(nullptr, Reader_GetInPlaceFrameOf(main));

  // While the object model holds the in-place frame, the active view is
  // the one inside it, even with a document child frame active in the
  // main frame; afterwards the main frame answers again.
  auto* child = MakeChild<StandInChildFrame>(main);
  auto* child_view = MakeView<StandInView>(child);
  CReader_App model;
  Reader_SetApp(&model);
  InPlaceHost host;
  model.SetFrameHost(&host);
  host.in_place = frame->GetSafeHwnd();
  EXPECT_EQ(view, Reader_GetActiveView());
  EXPECT_EQ(frame, Reader_GetActiveInPlaceFrame());
  EXPECT_EQ(child, Reader_GetActiveChildFrame());
  host.in_place = nullptr;
  EXPECT_EQ(child_view, Reader_GetActiveView());
  EXPECT_EQ(nullptr, Reader_GetActiveInPlaceFrame());
  model.SetFrameHost(nullptr);
  Reader_SetApp(nullptr);

  plain->DestroyWindow();
  delete plain;
  frame->DestroyWindow();
  // The frame marked the run embedded; the other tests run as a plain run.
  Reader_GetRuntimeState().bInPlace = 0;
}

}  // namespace
