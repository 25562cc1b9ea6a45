// The tab sheet (page order by key, the tabs it makes, the page area, a
// press on a tab) and the UI manager's theme hook (the theme each kind of
// window gets and the colour the hook answers for it).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_styles.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "dialogs/ctabsheet.h"
#include "dialogs/tests/dialogs_test_skin.h"
#include "platform/controls/controls_api.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace tabsheet_themehook_test {
namespace {

using plat::test::UiSession;

class TabSheetTest : public testing::Test {
 protected:
  TabSheetTest() {
    plat::RegisterSystemControls();
    top_ = ui.CreateTopLevel(u"Sheet", DefWindowProcW, RECT{0, 0, 420, 320});
    HWND tabs = CreateWindowExW(0, u"SysTabControl32", nullptr, WS_CHILD | WS_VISIBLE, 10, 12, 380,
                                260, top_, reinterpret_cast<HMENU>(300), nullptr, nullptr);
    sheet_.SubclassWindow(tabs);
  }
  ~TabSheetTest() override {
    sheet_.UnsubclassWindow();
    DestroyWindow(top_);
  }
  HWND MakePage() {
    return CreateWindowExW(0, u"Static", nullptr, WS_CHILD, 0, 0, 10, 10, top_, nullptr, nullptr,
                           nullptr);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int i = 0; i < sheet_.GetPageCount(); ++i) {
      const CKL_WideString name = sheet_.GetPageName(i);
      out.push_back(static_cast<const char*>(name.UTF8Encode()));
    }
    return out;
  }
  std::vector<bool> Visible(const std::vector<HWND>& pages) {
    std::vector<bool> out;
    for (HWND page : pages) out.push_back(IsWindowVisible(page) != FALSE);
    return out;
  }

  UiSession ui;
  plat::test::TestApp app;
  HWND top_ = nullptr;
  CTabSheet sheet_;
};

TEST_F(TabSheetTest, PagesGoInFrontOfTheLastSmallerKey) {
  const struct {
    std::vector<std::pair<const char*, uint32_t>> added;
    std::vector<std::string> order;
  } cases[] = {
      {{{"Fonts", 100}, {"Description", 100}}, {"Description", "Fonts"}},
      {{{"a", 5}, {"b", 5}, {"c", 5}}, {"c", "b", "a"}},
      {{{"a", 30}, {"b", 10}}, {"b", "a"}},
      {{{"a", 10}, {"b", 20}, {"c", 30}}, {"b", "c", "a"}},
      {{{"a", 0xffffffffu}, {"b", 1}, {"c", 0x80000000u}}, {"c", "b", "a"}},
      {{{"a", 0x80000000u}, {"b", 0xffffffffu}}, {"b", "a"}},
  };
  for (const auto& c : cases) {
    CTabSheet sheet;
    for (const auto& [name, key] : c.added)
      EXPECT_EQ(sheet.AddPage(CKL_WideString::FromUTF8(name), nullptr, key), 1);
    std::vector<std::string> names;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
      names.push_back(static_cast<const char*>(sheet.GetPageName(i).UTF8Encode()));
    EXPECT_EQ(names, c.order);
  }
}

TEST_F(TabSheetTest, SeventeenthPageIsRefused) {
  std::vector<std::string> first;
  for (int i = 0; i < 16; ++i) {
    const std::string name = "p" + std::to_string(i);
    ASSERT_EQ(sheet_.AddPage(CKL_WideString::FromUTF8(name.c_str()), nullptr, 100), 1);
  }
  first = Names();
  EXPECT_EQ(sheet_.AddPage(CKL_WideString(u"late"), nullptr, 0), 0);
  EXPECT_EQ(sheet_.GetPageCount(), 16);
  EXPECT_EQ(Names(), first);
}

TEST_F(TabSheetTest, ShowPagesMakesTabsAndShowsTheNamedPage) {
  CTabSheet empty;
  HWND bare = CreateWindowExW(0, u"SysTabControl32", nullptr, WS_CHILD, 0, 0, 100, 80, top_,
                              nullptr, nullptr, nullptr);
  empty.SubclassWindow(bare);
  empty.ShowPages(CKL_WideString(u"x"));
  EXPECT_EQ(empty.GetCurrentPage(), 0);
  EXPECT_EQ(empty.GetItemCount(), 0);
  empty.UnsubclassWindow();

  const std::vector<HWND> pages = {MakePage(), MakePage(), MakePage()};
  sheet_.AddPage(CKL_WideString(u"Third"), pages[2], 30);
  sheet_.AddPage(CKL_WideString(u"Second"), pages[1], 20);
  sheet_.AddPage(CKL_WideString(u"First"), pages[0], 10);
  ASSERT_EQ(Names(), (std::vector<std::string>{"First", "Second", "Third"}));
  sheet_.ShowPages(CKL_WideString(u"nobody"));
  EXPECT_EQ(sheet_.GetItemCount(), 3);
  EXPECT_EQ(sheet_.GetCurSel(), 0);
  EXPECT_EQ(sheet_.GetCurrentPage(), 0);
  EXPECT_EQ(Visible(pages), (std::vector<bool>{true, false, false}));
  char16_t text[32] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 32;
  ASSERT_TRUE(sheet_.GetItem(1, &item));
  EXPECT_EQ(std::u16string(text), u"Second");

  // Every page fills the area below tab 0 (in its parent's coordinates).
  RECT client{}, tab{};
  GetClientRect(sheet_.m_hWnd, &client);
  sheet_.GetItemRect(0, &tab);
  RECT expected{client.left + 1, client.top + (tab.bottom - tab.top) + 3, client.right - 3,
                client.bottom - 3};
  MapWindowPoints(sheet_.m_hWnd, top_, reinterpret_cast<POINT*>(&expected), 2);
  for (HWND page : pages) {
    RECT placed{};
    GetWindowRect(page, &placed);
    MapWindowPoints(nullptr, top_, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, expected.left);
    EXPECT_EQ(placed.top, expected.top);
    EXPECT_EQ(placed.right, expected.right);
    EXPECT_EQ(placed.bottom, expected.bottom);
  }
  EXPECT_EQ(expected.left, 10 + 1);
  EXPECT_GT(expected.top, 12 + 3);
  // The shown page lies over the control, which does not paint over it.
  const POINT inside{(expected.left + expected.right) / 2, (expected.top + expected.bottom) / 2};
  EXPECT_EQ(ChildWindowFromPointEx(top_, inside, CWP_SKIPINVISIBLE), pages[0]);
  EXPECT_NE(GetWindowLongPtrW(sheet_.m_hWnd, GWL_STYLE) & WS_CLIPSIBLINGS, 0);
}

TEST_F(TabSheetTest, ShowPagesPicksTheLastExactMatch) {
  const std::vector<HWND> pages = {MakePage(), MakePage(), MakePage()};
  sheet_.AddPage(CKL_WideString(u"Same"), pages[2], 1);
  sheet_.AddPage(CKL_WideString(u"same"), pages[1], 1);
  sheet_.AddPage(CKL_WideString(u"Same"), pages[0], 1);
  sheet_.ShowPages(CKL_WideString(u"Same"));
  EXPECT_EQ(sheet_.GetCurrentPage(), 2);
  EXPECT_EQ(sheet_.GetCurSel(), 2);
  EXPECT_EQ(Visible(pages), (std::vector<bool>{false, false, true}));
}

TEST_F(TabSheetTest, SetCurrentPageAndAPressOnATab) {
  const std::vector<HWND> pages = {MakePage(), MakePage(), MakePage()};
  sheet_.AddPage(CKL_WideString(u"C"), pages[2], 3);
  sheet_.AddPage(CKL_WideString(u"B"), pages[1], 2);
  sheet_.AddPage(CKL_WideString(u"A"), pages[0], 1);
  sheet_.ShowPages(CKL_WideString(u"A"));
  ASSERT_EQ(sheet_.GetCurrentPage(), 0);
  EXPECT_EQ(sheet_.SetCurrentPage(-1), -1);
  EXPECT_EQ(sheet_.SetCurrentPage(3), -1);
  EXPECT_EQ(sheet_.SetCurrentPage(0), 0);
  EXPECT_EQ(Visible(pages), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(sheet_.SetCurrentPage(1), 0);
  EXPECT_EQ(sheet_.GetCurSel(), 1);
  EXPECT_EQ(Visible(pages), (std::vector<bool>{false, true, false}));

  // A click on tab 2 moves the control's selection, which tells the sheet
  // nothing: the sheet follows it itself.
  RECT tab{};
  ASSERT_TRUE(sheet_.GetItemRect(2, &tab));
  ui.Click(sheet_.m_hWnd, {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
  EXPECT_EQ(sheet_.GetCurSel(), 2);
  EXPECT_EQ(sheet_.GetCurrentPage(), 2);
  EXPECT_EQ(Visible(pages), (std::vector<bool>{false, false, true}));
}

TEST_F(TabSheetTest, IsARegisteredRunTimeClass) {
  EXPECT_EQ(FwRuntimeClass::FromName("CTabSheet"), &CTabSheet::kClass);
  std::unique_ptr<FwObject> made(FwRuntimeClass::CreateObject("CTabSheet"));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(&FwTabCtrl::kClass));
  EXPECT_NE(FwDynamicDowncast<CTabSheet>(&sheet_), nullptr);
}

// ---- theme hook ----

// A look whose window and dialog colours differ, standing for a skin.
class TwoColourLook : public CDefaultStyle {
 public:
  COLORREF GetWindowBackColor() override { return RGB(10, 20, 30); }
  COLORREF GetDialogBackColor() override { return RGB(200, 100, 50); }
};

class ThemeHookTest : public testing::Test {
 protected:
  ThemeHookTest() {
    plat::RegisterSystemControls();
    Reader_InstallUIManager();
    reader_ = std::make_unique<CReader_App>();
    Reader_SetDefaultStyle("CDefaultStyle");
    top_ = ui.CreateTopLevel(u"Themes", DefWindowProcW, RECT{0, 0, 400, 300});
  }
  ~ThemeHookTest() override {
    DestroyWindow(top_);
    KitVisualManager::SetDefaultManager(nullptr);
    reader_.reset();
    Reader_SetUIManagerHooks({});
  }
  CReader_ThemeHook* Hook() { return reader_->GetUIManager()->GetThemeHook(); }
  HWND Make(const char16_t* cls, DWORD style, HWND parent) {
    return CreateWindowExW(0, cls, u"w", style, 0, 0, 120, 80, parent, nullptr, nullptr, nullptr);
  }

  UiSession ui;
  plat::test::TestApp app;
  std::unique_ptr<CReader_App> reader_;
  HWND top_ = nullptr;
};

TEST_F(ThemeHookTest, OneHookMadeOnFirstUse) {
  ASSERT_NE(reader_->GetUIManager(), nullptr);
  CReader_ThemeHook* hook = Hook();
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(Hook(), hook);
  EXPECT_EQ(reader_->GetUIManager()->GetThemer(), hook);
}

TEST_F(ThemeHookTest, EachKindOfWindowGetsItsThemeAndColour) {
  constexpr COLORREF kPlain = RGB(240, 240, 240);
  const struct {
    const char* name;
    HWND window;
    COLORREF plain;
    COLORREF two_colour;
  } cases[] = {
      {"modal dialog", Make(u"#32770", WS_POPUP | WS_CAPTION, top_), kPlain, RGB(200, 100, 50)},
      {"dialog page", Make(u"#32770", WS_CHILD, top_), kPlain, RGB(200, 100, 50)},
      {"framed popup", Make(u"Static", WS_POPUP | WS_BORDER, top_), kPlain, RGB(200, 100, 50)},
      {"popup with a dialog frame", Make(u"Button", WS_POPUP | WS_DLGFRAME, top_), kPlain,
       RGB(200, 100, 50)},
      {"frameless popup", Make(u"Static", WS_POPUP, top_), kPlain, RGB(10, 20, 30)},
      {"tab control", Make(u"SysTabControl32", WS_CHILD, top_), 0, 0},
      {"other child", Make(u"Button", WS_CHILD, top_), kPlain, RGB(10, 20, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.window, nullptr);
    EXPECT_EQ(Hook()->GetBackgroundColor(c.window), 0u) << "not themed yet";
    EXPECT_EQ(Hook()->ApplyTheme(c.window), 1);
    EXPECT_EQ(Hook()->GetBackgroundColor(c.window), c.plain);
  }
  EXPECT_EQ(Hook()->GetBackgroundColor(nullptr), 0u);
  // The colour is asked of the current look each time: the skinned look
  // with the test skin answers its dialog "BackGround" for dialogs.
  {
    dialogs_test::TestSkin skin;
    ASSERT_TRUE(skin.IsApplied());
    const COLORREF window = KitVisualManager::GetInstance()->GetWindowBackColor();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const COLORREF expected = c.two_colour == RGB(200, 100, 50) ? RGB(37, 218, 3)
                                : c.two_colour == 0               ? 0
                                                                  : window;
      EXPECT_EQ(Hook()->GetBackgroundColor(c.window), expected);
    }
  }
  KitVisualManager::SetInstance(new TwoColourLook);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hook()->GetBackgroundColor(c.window), c.two_colour);
  }
}

TEST_F(ThemeHookTest, ThemesStackAndTheNewestAnswers) {
  KitVisualManager::SetInstance(new TwoColourLook);
  HWND window = Make(u"Static", WS_POPUP, top_);
  Hook()->ApplyTheme(window);
  SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_BORDER);
  Hook()->ApplyTheme(window);
  EXPECT_EQ(Hook()->GetBackgroundColor(window), RGB(200, 100, 50)) << "the newer dialog theme";
  EXPECT_EQ(Hook()->Remove(window), 1);
  EXPECT_EQ(Hook()->GetBackgroundColor(window), RGB(10, 20, 30)) << "the older window theme";
  EXPECT_EQ(Hook()->Remove(window), 1);
  EXPECT_EQ(Hook()->GetBackgroundColor(window), 0u);
  EXPECT_EQ(Hook()->Remove(window), 0);
  // A themed window that goes frees its themes without the hook.
  Hook()->ApplyTheme(window);
  DestroyWindow(window);
  EXPECT_EQ(Hook()->GetBackgroundColor(window), 0u);
}

}  // namespace
}  // namespace tabsheet_themehook_test
