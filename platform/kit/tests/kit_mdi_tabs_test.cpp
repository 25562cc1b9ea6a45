// Document tabs of the kit's MDI frame: one tab per child frame in order
// with the child's own label, children placed under the strip, clicks and
// Ctrl+Tab activating children, the active tab's close button, the list
// button's documents menu, the width cap, tab groups and the context-menu
// hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_view.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace kit_mdi_tabs_test {
namespace {

class LabelledChild : public KitMDIChildWnd {
 public:
  void OnFullScreenLayout() override { ++full_screen_layouts; }
  int full_screen_layouts = 0;
  std::u16string GetFrameText() const override {
    return u"[" + KitMDIChildWnd::GetFrameText() + u"]";
  }
};

class TabFrame : public KitMDIFrameWnd {
 public:
  BOOL OnShowMDITabContextMenu(POINT screen, KitMDITabWnd* group, int tab) override {
    menus.push_back({group, tab});
    (void)screen;
    return TRUE;
  }
  BOOL GetMDITabToolTip(KitMDITabWnd* group, int tab, std::u16string& text) override {
    KitMDIFrameWnd::GetMDITabToolTip(group, tab, text);
    text = u"Document " + text;
    tips.push_back(text);
    return TRUE;
  }
  std::vector<std::u16string> tips;
  struct Hook {
    KitMDITabWnd* group;
    int tab;
  };
  std::vector<Hook> menus;
};

class NoteDoc : public FwDocument {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};
const FwRuntimeClass NoteDoc::kClass = FwRuntimeClassOf<NoteDoc, FwDocument>("KitTabsNoteDoc");

class NoteView : public FwView {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  void OnDraw(FwDC*) override {}
};
const FwRuntimeClass NoteView::kClass = FwRuntimeClassOf<NoteView, FwView>("KitTabsNoteView");

class KitMdiTabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new TabFrame;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Documents",
                              WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 800, 600}));
    ASSERT_TRUE(frame->EnableMDITabs(TRUE, FALSE, KitTabWnd::LOCATION_TOP, TRUE,
                                     kKitTabStyleRoundedScroll, FALSE, TRUE));
    KitMDITabAreaOptions options;
    options.list_label = u"Active Files";
    options.close_tooltip = u"Close";
    options.active_tab_close_button = TRUE;
    frame->GetMDIClientArea().SetTabAreaOptions(options);
  }
  void TearDown() override {
    if (IsWindow(frame_hwnd())) frame->DestroyWindow();
    ui.RunUntilIdle();
  }
  HWND frame_hwnd() const { return frame ? frame->m_hWnd : nullptr; }
  LabelledChild* Open(const char16_t* title) {
    auto* child = new LabelledChild;
    EXPECT_TRUE(child->CreateChild(FwDefaultWindowClass(), title,
                                   WS_CHILD | WS_OVERLAPPEDWINDOW | WS_MAXIMIZE,
                                   RECT{CW_USEDEFAULT, 0, 0, 0}, frame, nullptr));
    child->ActivateFrame();
    ui.RunUntilIdle();
    return child;
  }
  KitMDITabWnd* Group(int g) { return frame->GetMDIClientArea().GetGroup(g); }
  std::vector<std::u16string> Labels(int g) {
    std::vector<std::u16string> out;
    for (int i = 0; i < Group(g)->GetTabsNum(); ++i) {
      std::u16string label;
      Group(g)->GetTabLabel(i, label);
      out.push_back(label);
    }
    return out;
  }
  RECT InFrame(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  POINT TabCenter(int g, int tab) {
    RECT r{};
    Group(g)->GetTabRect(tab, r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  TabFrame* frame = nullptr;
};

TEST_F(KitMdiTabsTest, ChildrenBecomeTabsInOrderUnderTheStripAndTabsActivateThem) {
  LabelledChild* a = Open(u"a.pdf");
  LabelledChild* b = Open(u"b.pdf");
  LabelledChild* c = Open(u"c.pdf");
  ASSERT_EQ(frame->GetMDIClientArea().GetGroupCount(), 1);
  EXPECT_EQ(Labels(0), (std::vector<std::u16string>{u"[a.pdf]", u"[b.pdf]", u"[c.pdf]"}));
  EXPECT_EQ(Group(0)->GetActiveTab(), 2);
  EXPECT_EQ(frame->MDIGetActive(), c);

  // The strip runs along the client's top; each child fills the rest and
  // none is maximised.
  const RECT strip = InFrame(Group(0)->m_hWnd);
  const RECT client = InFrame(frame->m_hWndMDIClient);
  EXPECT_EQ(strip.top, client.top);
  EXPECT_EQ(strip.bottom - strip.top, Group(0)->GetTabsHeight());
  for (LabelledChild* child : {a, b, c}) {
    const RECT r = InFrame(child->m_hWnd);
    EXPECT_EQ(r.top, strip.bottom);
    EXPECT_EQ(r.left, strip.left);
    EXPECT_FALSE(IsZoomed(child->m_hWnd));
  }

  ui.Click(Group(0)->m_hWnd, TabCenter(0, 0));
  EXPECT_EQ(frame->MDIGetActive(), a);
  frame->MDIActivate(b);  // activation from elsewhere follows on the strip
  EXPECT_EQ(Group(0)->GetActiveTab(), 1);

  SetWindowTextW(b->m_hWnd, u"b2.pdf");
  b->OnUpdateFrameTitle(TRUE);
  EXPECT_EQ(Labels(0)[1], u"[b2.pdf]");
}

TEST_F(KitMdiTabsTest, TheActiveTabsCloseButtonClosesTheActiveChild) {
  Open(u"a.pdf");
  LabelledChild* b = Open(u"b.pdf");
  const HWND b_hwnd = b->m_hWnd;
  RECT tab{};
  Group(0)->GetTabRect(1, tab);
  ui.Click(Group(0)->m_hWnd,
           POINT{tab.right - 4 - kKitTabCloseButtonSize / 2, (tab.top + tab.bottom) / 2});
  EXPECT_FALSE(IsWindow(b_hwnd));
  EXPECT_EQ(Labels(0), std::vector<std::u16string>{u"[a.pdf]"});
  EXPECT_EQ(Group(0)->GetActiveTab(), 0);
}

TEST_F(KitMdiTabsTest, TheListButtonOffersTheDocumentsAndActivatesTheOneChosen) {
  LabelledChild* a = Open(u"a.pdf");
  Open(u"Tom & Jerry.pdf");
  Open(u"c.pdf");
  HWND list = Group(0)->GetListButton();
  ASSERT_NE(list, nullptr);
  char16_t text[32] = {};
  GetWindowTextW(list, text, 32);
  EXPECT_EQ(std::u16string(text), u"Active Files");

  ui.AnswerMenu(1);
  ui.Click(list, POINT{3, 3});
  ASSERT_FALSE(ui.Menus().empty());
  const std::string menu = plat::test::UiSession::MenuText(ui.Menus().back());
  EXPECT_NE(menu.find("[a.pdf]"), std::string::npos) << menu;
  EXPECT_NE(menu.find("[Tom && Jerry.pdf]"), std::string::npos) << menu;
  EXPECT_NE(menu.find("[c.pdf]"), std::string::npos) << menu;
  EXPECT_EQ(frame->MDIGetActive(), a);
}

TEST_F(KitMdiTabsTest, TabWidthCapsAtTheMaximum) {
  Open(u"a document with a very long name indeed.pdf");
  RECT before{};
  Group(0)->GetTabRect(0, before);
  EXPECT_GT(before.right - before.left, 100);
  frame->GetMDIClientArea().SetTabMaxWidth(100);
  RECT after{};
  Group(0)->GetTabRect(0, after);
  EXPECT_EQ(after.right - after.left, 100);
}

TEST_F(KitMdiTabsTest, NewGroupsSplitTheClientAndTabsMoveBetweenThem) {
  LabelledChild* a = Open(u"a.pdf");
  LabelledChild* b = Open(u"b.pdf");
  EXPECT_TRUE(frame->MDITabNewGroup(TRUE));  // b goes right
  ASSERT_EQ(frame->GetMDIClientArea().GetGroupCount(), 2);
  EXPECT_EQ(Labels(0), std::vector<std::u16string>{u"[a.pdf]"});
  EXPECT_EQ(Labels(1), std::vector<std::u16string>{u"[b.pdf]"});
  const RECT client = InFrame(frame->m_hWndMDIClient);
  const RECT left = InFrame(Group(0)->m_hWnd), right = InFrame(Group(1)->m_hWnd);
  const LONG half = client.left + (client.right - client.left) / 2;
  EXPECT_EQ(left.left, client.left);
  EXPECT_EQ(left.right, half);
  EXPECT_EQ(right.left, half);
  EXPECT_EQ(right.right, client.right);
  EXPECT_EQ(InFrame(b->m_hWnd).left, half);
  EXPECT_EQ(InFrame(a->m_hWnd).right, half);

  EXPECT_FALSE(frame->MDITabNewGroup(FALSE));  // one tab left in its group
  LabelledChild* c = Open(u"c.pdf");           // joins the active group
  EXPECT_EQ(Labels(1), (std::vector<std::u16string>{u"[b.pdf]", u"[c.pdf]"}));
  EXPECT_FALSE(frame->MDITabNewGroup(FALSE));  // groups run side by side already

  EXPECT_TRUE(frame->MDITabMoveToNextGroup(FALSE));  // c back to the first group
  EXPECT_EQ(Labels(0), (std::vector<std::u16string>{u"[a.pdf]", u"[c.pdf]"}));
  EXPECT_EQ(InFrame(c->m_hWnd).left, client.left);
  frame->MDIActivate(b);
  EXPECT_TRUE(frame->MDITabMoveToNextGroup(FALSE));  // the right group empties and goes
  EXPECT_EQ(frame->GetMDIClientArea().GetGroupCount(), 1);
  EXPECT_EQ(InFrame(Group(0)->m_hWnd).right, client.right);
  EXPECT_FALSE(frame->MDITabMoveToNextGroup(TRUE));
}

TEST_F(KitMdiTabsTest, TheContextMenuHookGetsTheTabUnderThePointerAndCtrlTabWalksTheTabs) {
  LabelledChild* a = Open(u"a.pdf");
  LabelledChild* b = Open(u"b.pdf");
  LabelledChild* c = Open(u"c.pdf");
  ui.Click(Group(0)->m_hWnd, TabCenter(0, 0), VK_RBUTTON);
  ASSERT_EQ(frame->menus.size(), 1u);
  EXPECT_EQ(frame->menus[0].group, Group(0));
  EXPECT_EQ(frame->menus[0].tab, 0);
  RECT strip{};
  GetClientRect(Group(0)->m_hWnd, &strip);
  ui.Click(Group(0)->m_hWnd, POINT{strip.right / 2, 3}, VK_RBUTTON);  // no tab there
  ASSERT_EQ(frame->menus.size(), 2u);
  EXPECT_EQ(frame->menus[1].tab, -1);

  EXPECT_EQ(frame->MDIGetActive(), c);
  SetActiveWindow(frame->m_hWnd);
  SetFocus(c->m_hWnd);
  ui.Key(VK_TAB, plat::test::UiSession::kCtrl);  // from the last tab round to the first
  EXPECT_EQ(frame->MDIGetActive(), a);
  ui.Key(VK_TAB, plat::test::UiSession::kCtrl);
  EXPECT_EQ(frame->MDIGetActive(), b);
  ui.Key(VK_TAB, plat::test::UiSession::kCtrl | plat::test::UiSession::kShift);  // back
  EXPECT_EQ(frame->MDIGetActive(), a);
  MSG msg{b->m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_FALSE(frame->PreTranslateMessage(&msg));  // plain Tab is not ours
}

TEST_F(KitMdiTabsTest, TheExtraAreaKeepsTheRowsEndFreeAndTheFrameWordsTheTooltips) {
  Open(u"a.pdf");
  HWND list = Group(0)->GetListButton();
  RECT strip{}, before{}, after{};
  GetClientRect(Group(0)->m_hWnd, &strip);
  GetWindowRect(list, &before);
  frame->GetMDIClientArea().SetExtraWidth(160);
  GetWindowRect(list, &after);
  EXPECT_EQ(after.right, before.right - 160);
  frame->GetMDIClientArea().SetExtraWidth(0);
  GetWindowRect(list, &after);
  EXPECT_EQ(after.right, before.right);

  SetActiveWindow(frame->m_hWnd);
  ui.MoveTo(Group(0)->m_hWnd, TabCenter(0, 0));
  ui.Advance(1000);
  ui.RunUntilIdle();
  ASSERT_FALSE(frame->tips.empty());
  EXPECT_EQ(frame->tips.back(), u"Document [a.pdf]");
  EXPECT_EQ(Group(0)->GetCloseButtonTooltip(), u"Close");
}

TEST_F(KitMdiTabsTest, ChildrenPlaceTheirPaneAndHearOfTheFramesLayouts) {
  LabelledChild* a = Open(u"a.pdf");
  LabelledChild* b = Open(u"b.pdf");
  // No caption or sizing frame under document tabs.
  EXPECT_EQ(GetWindowLongPtrW(a->m_hWnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
  HWND pane = CreateWindowExW(0, FwDefaultWindowClass(), nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 5, 5,
                              b->m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(FW_IDW_PANE_FIRST)),
                              nullptr, nullptr);
  b->RecalcLayout();
  RECT client{}, r{};
  GetClientRect(b->m_hWnd, &client);
  GetWindowRect(pane, &r);
  EXPECT_EQ(r.right - r.left, client.right);
  EXPECT_EQ(r.bottom - r.top, client.bottom);
  EXPECT_NE(GetWindowLongPtrW(pane, GWL_STYLE) & WS_CLIPSIBLINGS, 0);

  const int before_a = a->full_screen_layouts, before_b = b->full_screen_layouts;
  frame->RecalcLayout();  // only the active child is asked
  EXPECT_EQ(b->full_screen_layouts, before_b + 1);
  EXPECT_EQ(a->full_screen_layouts, before_a);
}

TEST_F(KitMdiTabsTest, NewWindowOpensASecondTabOnTheSameDocument) {
  app.m_pMainWnd = frame;
  auto* templ =
      new FwMultiDocTemplate(9001, &NoteDoc::kClass, &KitMDIChildWnd::kClass, &NoteView::kClass);
  app.AddDocTemplate(templ);
  FwDocument* doc = templ->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  ui.RunUntilIdle();
  ASSERT_EQ(Group(0)->GetTabsNum(), 1);
  SendMessageW(frame->m_hWnd, WM_COMMAND, ID_WINDOW_NEW, 0);
  ui.RunUntilIdle();
  ASSERT_EQ(Group(0)->GetTabsNum(), 2);
  auto* second = dynamic_cast<KitMDIChildWnd*>(Group(0)->GetTabWnd(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetActiveDocument(), doc);
  EXPECT_EQ(frame->MDIGetActive(), second);
  app.CloseAllDocuments(FALSE);
  ui.RunUntilIdle();
  EXPECT_EQ(Group(0)->GetTabsNum(), 0);
  app.m_pMainWnd = nullptr;
}

TEST_F(KitMdiTabsTest, PlainLookPixels) {
  Open(u"a.pdf");
  Open(u"b.pdf");
  Open(u"c.pdf");
  frame->MDIActivate(Group(0)->GetTabWnd(1));
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(Group(0)->m_hWnd), std::string(PAGORY_TEST_DATA) + "/mdi_tabs.png",
                     8);
}

}  // namespace
}  // namespace kit_mdi_tabs_test
