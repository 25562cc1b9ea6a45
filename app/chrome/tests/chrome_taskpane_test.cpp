// The task pane: its pages from the registered providers, the page-menu
// button only with a choice of pages, which page shows after one is
// removed, the page menu and the command a choice sends, the texts after a
// change of language, the floating frame's buttons; and the panel
// splitter's mirrored moves, its cursors and the moved flags it leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/docking/creader_taskpageprovider.h"
#include "app/chrome/docking/cslider.h"
#include "app/chrome/docking/ctaskpane.h"
#include "app/chrome/tests/chrome_docking_fixture.h"
#include "platform/gdi/gdi_image.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "reader_ids.h"

namespace chrome_taskpane_test {
namespace {

std::string Narrow(const CKL_WideString& text) {
  std::string out;
  for (const char16_t* p = static_cast<const char16_t*>(text); p && *p; ++p)
    out += static_cast<char>(*p);
  return out;
}

std::string WindowText(HWND hwnd) {
  char16_t buffer[128] = {};
  ::GetWindowTextW(hwnd, buffer, 128);
  std::string out;
  for (const char16_t* p = buffer; *p; ++p) out += static_cast<char>(*p);
  return out;
}

class TestProvider : public CReader_TaskPageProvider {
 public:
  explicit TestProvider(std::string page) : name(std::move(page)) {}
  CKL_ByteString GetName() override { return CKL_ByteString(name.c_str()); }
  CKL_WideString GetCaption() override {
    return CKL_WideString::FromLocal((prefix + name).c_str());
  }
  CKL_WideString GetTitle() override {
    return CKL_WideString::FromLocal((prefix + "Menu " + name).c_str());
  }
  CKL_WideString GetTooltip() override {
    return CKL_WideString::FromLocal(("Tip " + name).c_str());
  }
  HWND CreatePageWindow(HWND parent) override {
    ++windows_made;
    window = std::make_unique<FwWnd>();
    if (!window->CreateEx(0, FwDefaultWindowClass(), u"", WS_CHILD, RECT{0, 0, 10, 10}, parent, 0))
      return nullptr;
    return window->m_hWnd;
  }
  void OnPageActivating(HWND) override { ++activations; }
  HWND Window() const { return window ? window->m_hWnd : nullptr; }

  std::string name;
  std::string prefix;
  std::unique_ptr<FwWnd> window;
  int windows_made = 0;
  int activations = 0;
};

class TaskHost : public chrome_docking_test::TestChromeHost {
 public:
  int GetTaskPageCount() override { return static_cast<int>(providers.size()); }
  CReader_TaskPageProvider* GetTaskPageAt(int index, int* command_id) override {
    if (index < 0 || index >= GetTaskPageCount()) return nullptr;
    if (command_id) *command_id = 45701 + index;
    return providers[static_cast<size_t>(index)];
  }
  int TrackTaskPageMenu(const std::vector<CReader_TaskPageMenuEntry>& entries, POINT screen,
                        HWND owner) override {
    shown = entries;
    at = screen;
    menu_owner = owner;
    return answer;
  }
  std::vector<CReader_TaskPageProvider*> providers;
  std::vector<CReader_TaskPageMenuEntry> shown;
  POINT at{0, 0};
  HWND menu_owner = nullptr;
  int answer = 0;
};

// A frame that keeps the commands it is sent.
class RecordingFrame : public KitMDIFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return KitMDIFrameWnd::OnCommand(wParam, lParam);
  }
  std::vector<UINT> commands;
};

class TaskPaneTest : public chrome_docking_test::DockingPaneTest {
 protected:
  void SetUp() override {
    DockingPaneTest::SetUp();
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), reader_pack());  // strings, cursors
    for (const char* name : {"Search", "Layers", "Forms"})
      owned.push_back(std::make_unique<TestProvider>(name));
    Reader_SetChromeHost(&host);
  }
  void Register(int count) {
    for (int i = 0; i < count; ++i) host.providers.push_back(owned[static_cast<size_t>(i)].get());
  }
  // The pane as the main frame makes it, docked on the right.
  CTaskPane* MakePane(FwFrameWnd* parent) {
    auto* pane = new CTaskPane;
    EXPECT_TRUE(
        pane->Create(u"Search PDF", parent, SIZE{239, 500}, TRUE, 0xE8EA, 0x46001440, 0x20, 15));
    pane->EnableDocking(CBRS_ALIGN_RIGHT);
    EXPECT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_RIGHT));
    return pane;
  }
  TestProvider& Provider(int i) { return *owned[static_cast<size_t>(i)]; }

  TaskHost host;
  std::vector<std::unique_ptr<TestProvider>> owned;
};

TEST_F(TaskPaneTest, ThePageMenuButtonComesWithASecondProvider) {
  for (int count : {1, 2}) {
    host.providers.clear();
    Register(count);
    CTaskPane* pane = MakePane(frame);
    EXPECT_EQ(pane->PopulatePages(), 1);
    EXPECT_EQ(pane->GetPageCount(), count);
    EXPECT_NE(pane->FindCaptionButton(kKitHitPaneClose), nullptr);
    KitCaptionButton* menu = pane->FindCaptionButton(kReaderHitTaskMenu);
    EXPECT_EQ(menu != nullptr, count == 2) << count;
    if (menu) {
      std::u16string tip;
      EXPECT_TRUE(menu->GetTooltip(tip));
      EXPECT_EQ(tip, u"Tasks List");
    }
    pane->DestroyWindow();
  }
}

TEST_F(TaskPaneTest, PagesShowOneAtATime) {
  Register(3);
  CTaskPane* pane = MakePane(frame);
  EXPECT_EQ(pane->ActivatePageByName("Missing"), 0);  // populates first
  ASSERT_EQ(pane->GetPageCount(), 3);
  EXPECT_EQ(pane->GetActiveIndex(), -1);
  EXPECT_EQ(pane->GetPage(1)->commandId, 45702);
  EXPECT_EQ(pane->GetPage(1)->pane, pane);
  EXPECT_EQ(Narrow(pane->GetPage(1)->menuTitle), "Menu Layers");
  EXPECT_FALSE(::IsWindowVisible(Provider(0).Window()));

  ASSERT_EQ(pane->ActivatePageByName("Layers"), 1);
  ui.RunUntilIdle();
  EXPECT_EQ(pane->GetActivePageName(), CKL_ByteString("Layers"));
  EXPECT_EQ(Provider(1).activations, 1);
  EXPECT_EQ(WindowText(pane->m_hWnd), "Layers");
  EXPECT_TRUE(pane->IsWindowVisible());
  EXPECT_TRUE(::IsWindowVisible(Provider(1).Window()));
  RECT client{}, page{};
  pane->GetClientRect(&client);
  ::GetClientRect(Provider(1).Window(), &page);
  EXPECT_EQ(chrome_docking_test::Tie(page), chrome_docking_test::Tie(client));

  ASSERT_EQ(pane->ActivatePage(2), 1);
  EXPECT_FALSE(::IsWindowVisible(Provider(1).Window()));
  EXPECT_TRUE(::IsWindowVisible(Provider(2).Window()));
  // The active page again only shows the pane.
  pane->ShowControlBar(FALSE, FALSE, FALSE);
  EXPECT_EQ(pane->ActivatePage(2), 1);
  EXPECT_TRUE(pane->IsWindowVisible());
  EXPECT_EQ(Provider(2).activations, 1);
  EXPECT_EQ(pane->ActivatePage(7), 0);
}

TEST_F(TaskPaneTest, RemovingPagesKeepsOrMovesTheActivePage) {
  Register(3);
  CTaskPane* pane = MakePane(frame);
  ASSERT_EQ(pane->PopulatePages(), 1);
  ASSERT_EQ(pane->ActivatePage(0), 1);
  HWND first = Provider(0).Window();
  // The active first page goes: the new last page shows.
  EXPECT_EQ(pane->RemovePage("Search"), 1);
  EXPECT_EQ(pane->GetActivePageName(), CKL_ByteString("Forms"));
  EXPECT_FALSE(::IsWindowVisible(first));
  EXPECT_TRUE(::IsWindowVisible(Provider(2).Window()));
  EXPECT_EQ(pane->RemovePage("Search"), 0);
  // A page before the active one goes: the same page stays active.
  EXPECT_EQ(pane->RemovePage("Layers"), 1);
  EXPECT_EQ(pane->GetActivePageName(), CKL_ByteString("Forms"));
  EXPECT_EQ(pane->GetActiveIndex(), 0);
  // The last page goes: the pane hides.
  EXPECT_EQ(pane->RemovePage("Forms"), 1);
  EXPECT_EQ(pane->GetPageCount(), 0);
  EXPECT_EQ(pane->GetActiveIndex(), -1);
  EXPECT_FALSE(pane->IsWindowVisible());
}

TEST_F(TaskPaneTest, RemovingAPageAfterTheActiveOneKeepsIt) {
  Register(3);
  CTaskPane* pane = MakePane(frame);
  ASSERT_EQ(pane->PopulatePages(), 1);
  ASSERT_EQ(pane->ActivatePage(1), 1);
  EXPECT_EQ(pane->RemovePage("Forms"), 1);
  EXPECT_EQ(pane->GetActivePageName(), CKL_ByteString("Layers"));
  EXPECT_EQ(Provider(1).activations, 1);
}

TEST_F(TaskPaneTest, APageWithoutAProviderIsDropped) {
  Register(2);
  CTaskPane* pane = MakePane(frame);
  ASSERT_EQ(pane->PopulatePages(), 1);
  ASSERT_EQ(pane->ActivatePage(1), 1);
  pane->AddPage(nullptr, "Orphan", u"Orphan", u"Orphan", u"", 45800, nullptr);
  pane->AddPage(nullptr, "Lost", u"Lost", u"Lost", u"", 45801, nullptr);
  EXPECT_EQ(pane->ActivatePage(2), 0);
  EXPECT_EQ(pane->FindPage("Orphan"), -1);
  EXPECT_EQ(pane->GetActivePageName(), CKL_ByteString("Layers"));
  EXPECT_EQ(pane->FindPage("Lost"), 2);
}

TEST_F(TaskPaneTest, ThePageMenuListsThePagesAndSendsTheChoice) {
  Register(2);
  auto* recording = new RecordingFrame;
  ASSERT_TRUE(recording->Create(FwDefaultWindowClass(), u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                RECT{0, 0, 900, 700}));
  ASSERT_TRUE(recording->EnableDocking(CBRS_ALIGN_ANY));
  CTaskPane* pane = MakePane(recording);
  ASSERT_EQ(pane->PopulatePages(), 1);
  ASSERT_EQ(pane->ActivatePage(0), 1);
  ui.RunUntilIdle();
  KitCaptionButton* button = pane->FindCaptionButton(kReaderHitTaskMenu);
  ASSERT_NE(button, nullptr);

  host.answer = 45702;
  pane->OnPressButtons(kReaderHitTaskMenu);
  ASSERT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[0].name, CKL_ByteString("Search"));
  EXPECT_EQ(host.shown[0].commandId, 45701);
  EXPECT_EQ(Narrow(host.shown[1].title), "Menu Layers");
  EXPECT_EQ(Narrow(host.shown[1].tooltip), "Tip Layers");
  EXPECT_EQ(host.menu_owner, pane->m_hWnd);
  RECT window{};
  pane->GetWindowRect(&window);
  EXPECT_EQ(host.at.x, window.left + button->m_rect.left);
  EXPECT_EQ(host.at.y, window.top + button->m_rect.bottom - pane->GetCaptionHeight());
  EXPECT_FALSE(button->m_bPushed);
  ASSERT_EQ(recording->commands.size(), 1u);
  EXPECT_EQ(recording->commands[0], 45702u);

  host.answer = 0;  // dismissed, or an item that ran its own procedure
  pane->OnPressButtons(kReaderHitTaskMenu);
  EXPECT_EQ(recording->commands.size(), 1u);
  recording->DestroyWindow();
}

TEST_F(TaskPaneTest, ALanguageChangeRetitlesOnlyTheActivePage) {
  Register(2);
  CTaskPane* pane = MakePane(frame);
  ASSERT_EQ(pane->PopulatePages(), 1);
  ASSERT_EQ(pane->ActivatePage(1), 1);
  pane->OnPressButtons(kReaderHitTaskMenu);
  ASSERT_EQ(pane->GetPageMenu().size(), 2u);
  for (auto& provider : owned) provider->prefix = "New ";
  pane->RefreshPageTexts();
  EXPECT_EQ(WindowText(pane->m_hWnd), "New Layers");
  EXPECT_TRUE(pane->GetPageMenu().empty());  // rebuilt when shown next
  pane->OnPressButtons(kReaderHitTaskMenu);
  EXPECT_EQ(Narrow(host.shown[0].title), "New Menu Search");
}

TEST_F(TaskPaneTest, TheFloatingFrameHasTheCloseAndPageMenuButtons) {
  for (int count : {1, 2}) {
    host.providers.clear();
    Register(count);
    CTaskPane* pane = MakePane(frame);
    ASSERT_EQ(pane->PopulatePages(), 1);
    ASSERT_EQ(pane->ActivatePage(0), 1);
    ASSERT_TRUE(pane->FloatControlBar(RECT{200, 200, 440, 700}));
    KitMiniFrame* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->GetRuntimeClass(), &CTaskMiniFrameWnd::kClass);
    EXPECT_NE(mini->FindCaptionButton(kKitHitFrameClose), nullptr);
    EXPECT_EQ(mini->FindCaptionButton(kReaderHitTaskMenu) != nullptr, count == 2);
    if (count == 2) {
      EXPECT_EQ(mini->CaptionButtons().front()->m_nHit, kReaderHitTaskMenu);
      mini->OnPressButtons(kReaderHitTaskMenu);
      EXPECT_EQ(host.shown.size(), 2u);
      EXPECT_EQ(host.at.y, [&] {
        RECT r{};
        mini->GetWindowRect(&r);
        KitCaptionButton* b = mini->FindCaptionButton(kReaderHitTaskMenu);
        return r.top + b->m_rect.bottom - (mini->GetCaptionHeight() + 2);
      }());
      // A page switch while floating retitles the frame too.
      ASSERT_EQ(pane->ActivatePage(1), 1);
      EXPECT_EQ(WindowText(mini->m_hWnd), "Layers");
    }
    pane->DestroyWindow();
    ui.RunUntilIdle();
  }
}

class SliderTest : public chrome_docking_test::DockingPaneTest {
 protected:
  void SetUp() override {
    DockingPaneTest::SetUp();
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), reader_pack());  // the cursors
    CReader_DockLayout::SharedSizes() = CReader_PanelAreaSizes{};
  }
  void TearDown() override {
    CReader_DockLayout::SharedSizes() = CReader_PanelAreaSizes{};
    DockingPaneTest::TearDown();
  }
  // The splitter of a pane docked on side of f.
  CSlider* Docked(KitMDIFrameWnd* f, DWORD side) {
    auto* pane = new CKL_DockingControlBar;
    EXPECT_TRUE(pane->Create(u"Pane", f, SIZE{250, 250}, TRUE, 101));
    EXPECT_TRUE(pane->DockToFrameWindow(side));
    ui.RunUntilIdle();
    return FwDynamicDowncast<CSlider>(pane->m_pDefaultSlider);
  }
  // A drag of the splitter by dx, dy with the left button.
  void DragBy(CSlider* slider, int dx, int dy) {
    RECT r{};
    slider->GetClientRect(&r);
    const POINT from{r.right / 2, r.bottom / 2};
    ui.Drag(slider->m_hWnd, from, POINT{from.x + dx, from.y + dy});
    ui.RunUntilIdle();
  }
};

TEST_F(SliderTest, DraggingMarksTheAreaThatWasResized) {
  CSlider* left = Docked(frame, CBRS_ALIGN_LEFT);
  ASSERT_NE(left, nullptr);
  const LONG before = left->GetSize();
  DragBy(left, 30, 0);
  EXPECT_EQ(left->GetSize(), before + 30);
  EXPECT_EQ(CReader_DockLayout::SharedSizes().leftSplitterMoved, 1);
  EXPECT_EQ(CReader_DockLayout::SharedSizes().bottomSplitterMoved, 0);

  CReader_DockLayout::SharedSizes() = CReader_PanelAreaSizes{};
  CSlider* top = Docked(frame, CBRS_ALIGN_TOP);
  ASSERT_NE(top, nullptr);
  const LONG top_before = top->GetSize();
  DragBy(top, 0, 20);
  EXPECT_EQ(top->GetSize(), top_before + 20);
  EXPECT_EQ(CReader_DockLayout::SharedSizes().bottomSplitterMoved, 1);
  EXPECT_EQ(CReader_DockLayout::SharedSizes().leftSplitterMoved, 0);

  // A move that is not the user's (a group sizing itself) marks nothing.
  CReader_DockLayout::SharedSizes() = CReader_PanelAreaSizes{};
  left->Move(POINT{-10, 0});
  EXPECT_EQ(CReader_DockLayout::SharedSizes().leftSplitterMoved, 0);
}

TEST_F(SliderTest, ARightToLeftFramesSplitterMovesAgainstThePointer) {
  auto* mirrored = new KitMDIFrameWnd;
  ASSERT_TRUE(mirrored->CreateEx(WS_EX_LAYOUTRTL, FwDefaultWindowClass(), u"Mirrored",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 900, 700}, nullptr,
                                 0));
  ASSERT_TRUE(mirrored->EnableDocking(CBRS_ALIGN_ANY));
  CSlider* slider = Docked(mirrored, CBRS_ALIGN_LEFT);
  ASSERT_NE(slider, nullptr);
  CSlider* plain = Docked(frame, CBRS_ALIGN_LEFT);
  ASSERT_NE(plain, nullptr);
  // The same offset in window coordinates: the mirrored frame's splitter
  // goes the other way.
  const LONG before = slider->GetSize(), plain_before = plain->GetSize();
  slider->Move(POINT{30, 0});
  plain->Move(POINT{30, 0});
  EXPECT_EQ(slider->GetSize(), before - 30);
  EXPECT_EQ(plain->GetSize(), plain_before + 30);
  mirrored->DestroyWindow();
}

TEST_F(SliderTest, SplittersShowTheProgramsCursors) {
  CSlider* vertical = Docked(frame, CBRS_ALIGN_LEFT);
  CSlider* horizontal = Docked(frame, CBRS_ALIGN_TOP);
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  HCURSOR across = ::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(871));
  HCURSOR up_down = ::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(872));
  ASSERT_NE(across, nullptr);
  ASSERT_NE(up_down, nullptr);
  for (auto [slider, cursor] : {std::pair{vertical, across}, std::pair{horizontal, up_down}}) {
    RECT r{};
    slider->GetClientRect(&r);
    ui.MoveTo(slider->m_hWnd, POINT{r.right / 2, r.bottom / 2});
    ui.RunUntilIdle();
    EXPECT_EQ(::GetCursor(), cursor);
  }
}

}  // namespace
}  // namespace chrome_taskpane_test
