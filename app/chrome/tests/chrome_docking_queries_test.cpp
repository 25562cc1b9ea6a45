// The dock layout's questions and switches over a frame's panes: which
// panel counts as hidden, hiding the panes and showing again exactly those
// it hid, finding docked groups, and telling a panel or the frame's owner
// about a first activation and a named pane's area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/docking/creader_panelsink.h"
#include "app/chrome/docking/ireader_panelcallback.h"
#include "app/chrome/tests/chrome_docking_fixture.h"
#include "platform/kit/kit_tabbed_pane.h"

namespace chrome_docking_queries_test {
namespace {

class RecordingSink : public CReader_PanelSink {
 public:
  int OnContextMenu(HWND, HWND, POINT) override { return 0; }
  void OnPanelActivated(const CKL_ByteString& name) override {
    calls.push_back("activated " + std::string(static_cast<const char*>(name)));
  }
  void OnPanelArea(const CKL_ByteString& name, int left, int top, int right, int bottom,
                   HWND) override {
    calls.push_back("area " + std::string(static_cast<const char*>(name)) + " " +
                    std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) +
                    " " + std::to_string(bottom));
  }
  std::vector<std::string> calls;
};

class CountingPanel : public IReader_PanelCallback {
 public:
  void OnPanelActivated() override { ++calls; }
  int calls = 0;
};

class LayoutQueriesTest : public chrome_docking_test::DockingPaneTest {
 protected:
  // Bookmarks and Pages in a group on the left, Layers alone on the right,
  // Attachments floating, Comments hidden and alone.
  void Build(CReader_DockLayout& layout) {
    auto add = [&](const char* name) {
      CKL_DockingControlBar* pane = Pane(name);
      layout.AddBar(name, pane);
      return pane;
    };
    CKL_DockingControlBar* bookmarks = add("Bookmarks");
    CKL_DockingControlBar* pages = add("Pages");
    CKL_DockingControlBar* layers = add("Layers");
    CKL_DockingControlBar* attachments = add("Attachments");
    add("Comments");
    ASSERT_TRUE(bookmarks->DockToFrameWindow(CBRS_ALIGN_LEFT));
    ASSERT_NE(pages->AttachToTabWnd(bookmarks), nullptr);
    ASSERT_TRUE(layers->DockToFrameWindow(CBRS_ALIGN_RIGHT));
    ASSERT_TRUE(attachments->FloatControlBar(RECT{300, 200, 500, 400}));
    ui.RunUntilIdle();
  }
};

TEST_F(LayoutQueriesTest, WhichPanelsCountAsHidden) {
  CReader_DockLayout layout(frame->m_hWnd);
  Build(layout);
  const struct {
    const char* name;
    int hidden;
  } kCases[] = {
      {"Pages", 0},        // the active tab of a docked group
      {"Bookmarks", 1},    // a tab behind it is not visible
      {"Layers", 1},       // docked outside any group
      {"Attachments", 0},  // floating and visible
      {"Comments", 1},     // never shown
      {"Missing", 1},      // unknown
  };
  for (const auto& c : kCases) EXPECT_EQ(layout.IsPanelHidden(c.name), c.hidden) << c.name;
  EXPECT_EQ(layout.IsAnyFloating(), 1);
  EXPECT_EQ(layout.AreAllHidden(), 0);
  EXPECT_EQ(layout.FindDockedGroup(CBRS_ALIGN_LEFT),
            layout.FindBar("Pages")->GetParentTabbedPane());
  EXPECT_EQ(layout.FindDockedGroup(CBRS_ALIGN_RIGHT), nullptr);  // Layers has no group
  EXPECT_EQ(layout.FindHorizontalDockedGroup(), nullptr);
}

TEST_F(LayoutQueriesTest, ShowingAgainBringsBackOnlyWhatHidingTookAway) {
  CReader_DockLayout layout(frame->m_hWnd);
  Build(layout);
  auto visible = [&](const char* name) {
    KitDockingPane* pane = layout.FindBar(name);
    KitTabbedPane* group = pane->GetParentTabbedPane();
    return (group ? group->IsWindowVisible() : pane->IsWindowVisible()) ? 1 : 0;
  };
  const char* names[] = {"Pages", "Layers", "Attachments", "Comments"};
  std::vector<int> before;
  for (const char* name : names) before.push_back(visible(name));
  EXPECT_EQ(before, (std::vector<int>{1, 1, 1, 0}));

  layout.ShowBars(false, true);
  ui.RunUntilIdle();
  for (const char* name : names) EXPECT_EQ(visible(name), 0) << name;
  EXPECT_EQ(layout.AreAllHidden(), 1);
  EXPECT_EQ(static_cast<CKL_DockingControlBar*>(layout.FindBar("Bookmarks"))->m_bShown, 0);

  layout.ShowBars(true, true);
  ui.RunUntilIdle();
  std::vector<int> after;
  for (const char* name : names) after.push_back(visible(name));
  EXPECT_EQ(after, before);
  // A second show changes nothing.
  layout.ShowBars(true);
  ui.RunUntilIdle();
  EXPECT_EQ(visible("Comments"), 0);
}

TEST_F(LayoutQueriesTest, AFirstActivationTellsThePanelOrElseTheSink) {
  RecordingSink sink;
  CountingPanel panel;
  CReader_DockLayout layout(nullptr);
  EXPECT_EQ(layout.Init(frame->m_hWnd, 2, 0xF000, &sink), 1);
  EXPECT_EQ(layout.GetFrameWindow(), frame->m_hWnd);

  CReader_PanelInfo with_callback;
  with_callback.name = "Bookmarks";
  with_callback.callback = &panel;
  CReader_PanelInfo named;
  named.name = "EpubPages";
  layout.NotifyPanelActivated(&with_callback);
  layout.NotifyPanelActivated(&named);
  layout.NotifyPanelActivated(nullptr);
  EXPECT_EQ(panel.calls, 1);
  EXPECT_EQ(with_callback.activatedOnce, 1);
  EXPECT_EQ(named.activatedOnce, 1);

  layout.NotifyPanelArea("EpubPages", RECT{1, 2, 30, 40});
  EXPECT_EQ(sink.calls,
            (std::vector<std::string>{"activated EpubPages", "area EpubPages 1 2 30 40"}));

  // Without a sink, and with a frame that does not dock, nothing is told.
  CReader_DockLayout bare(frame->m_hWnd);
  bare.NotifyPanelArea("EpubPages", RECT{0, 0, 1, 1});
  HWND plain = ui.CreateTopLevel(u"Plain", DefWindowProcW, {0, 0, 100, 100});
  CReader_DockLayout undocked(nullptr);
  undocked.Init(plain, 2, 0xF000, &sink);
  undocked.NotifyPanelArea("EpubPages", RECT{0, 0, 1, 1});
  EXPECT_EQ(sink.calls.size(), 2u);
  DestroyWindow(plain);
}

TEST_F(LayoutQueriesTest, PanelTextsReachTheNamedPaneOnly) {
  CReader_DockLayout layout(frame->m_hWnd);
  Build(layout);
  layout.SetPanelTexts("Layers", u"Layers caption", u"Layers title");
  layout.SetPanelTexts("Missing", u"x", u"y");
  auto* layers = static_cast<CKL_DockingControlBar*>(layout.FindBar("Layers"));
  EXPECT_EQ(std::u16string(layers->GetPanelInfo()->caption), u"Layers caption");
  EXPECT_EQ(std::u16string(layers->GetPanelInfo()->title), u"Layers title");
  auto* pages = static_cast<CKL_DockingControlBar*>(layout.FindBar("Pages"));
  EXPECT_EQ(std::u16string(pages->GetPanelInfo()->caption), u"Pages");
}

TEST_F(LayoutQueriesTest, AnotherFrameTakesThePanesAndBecomesTheirDockSite) {
  CReader_DockLayout child(frame->m_hWnd);
  Build(child);
  auto* other = new KitMDIFrameWnd;
  ASSERT_TRUE(other->Create(FwDefaultWindowClass(), u"In place", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            RECT{50, 50, 700, 500}));
  ASSERT_TRUE(other->EnableDocking(0xF000));
  CReader_DockLayout in_place(other->m_hWnd);
  in_place.TakeBarsFrom(child);
  EXPECT_EQ(child.GetBarCount(), 0);
  ASSERT_EQ(in_place.GetBarCount(), 5);
  EXPECT_EQ(in_place.GetNameAt(0), "Bookmarks");
  EXPECT_EQ(in_place.GetNameAt(4), "Comments");
  in_place.SetDockSite(other->m_hWnd);
  for (int i = 0; i < in_place.GetBarCount(); ++i)
    EXPECT_EQ(in_place.GetBarAt(i)->GetDockSiteFrame(), other) << in_place.GetNameAt(i);
  // The panes now dock in the other frame.
  KitDockingPane* comments = in_place.FindBar("Comments");
  ASSERT_TRUE(comments->DockToFrameWindow(CBRS_ALIGN_BOTTOM));
  EXPECT_EQ(comments->GetDockManager(), other->GetDockManager());

  HWND pane = comments->m_hWnd;
  in_place.DestroyBars();
  EXPECT_EQ(in_place.GetBarCount(), 0);
  EXPECT_FALSE(::IsWindow(pane));
  other->DestroyWindow();
}

}  // namespace
}  // namespace chrome_docking_queries_test
