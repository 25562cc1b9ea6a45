// Property sheets: pages created on first activation, the order of the
// pages' calls on switches, OK, Apply and Cancel, a page refusing to be
// left, switches by mouse and keys, and the layout from the largest page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw_dialog_support.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/framework/fw_property_sheet.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace {

using plat::test::UiSession;

std::vector<std::string> g_calls;

// Logs every call the sheet makes; `stay` refuses to be left.
class LoggingPage : public FwPropertyPage {
 public:
  LoggingPage(const char* name, UINT id) : FwPropertyPage(id), name_(name) {}
  BOOL OnInitDialog() override {
    g_calls.push_back(name_ + ":init");
    return FwPropertyPage::OnInitDialog();
  }
  BOOL OnSetActive() override {
    g_calls.push_back(name_ + ":set");
    return FwPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    g_calls.push_back(name_ + ":kill");
    return stay ? FALSE : FwPropertyPage::OnKillActive();
  }
  void OnOK() override {
    g_calls.push_back(name_ + ":ok");
    FwPropertyPage::OnOK();
  }
  void OnCancel() override { g_calls.push_back(name_ + ":cancel"); }
  BOOL OnApply() override {
    g_calls.push_back(name_ + ":apply");
    return FwPropertyPage::OnApply();
  }
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == PSM_QUERYSIBLINGS) {
      g_calls.push_back(name_ + ":query");
      *result = wParam == answer_to ? 99 : 0;
      return TRUE;
    }
    return FwPropertyPage::OnMessage(message, wParam, lParam, result);
  }
  bool stay = false;
  WPARAM answer_to = 0;

 private:
  std::string name_;
};

class FwPropertySheetTest : public ::testing::Test {
 protected:
  FwPropertySheetTest() {
    plat::RegisterSystemControls();
    fwtest::DialogModule();
    main.CreateEx(0, nullptr, u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 750, 600},
                  nullptr, 0);
    app.m_pMainWnd = &main;
    sheet.AddPage(&small);
    sheet.AddPage(&wide);
    sheet.AddPage(&tall);
    g_calls.clear();
  }
  ~FwPropertySheetTest() override { main.DestroyWindow(); }

  UiSession ui;
  plat::test::TestApp app;
  FwWnd main;
  FwPropertySheet sheet{u"Settings", &main};
  LoggingPage small{"small", IDD_PAGE_SMALL}, wide{"wide", IDD_PAGE_WIDE},
      tall{"tall", IDD_PAGE_TALL};
};

plat::test::WindowMatch SheetMatch() { return {.class_name = u"#32770", .caption = u"Settings"}; }

TEST_F(FwPropertySheetTest, PagesAreMadeOnFirstUseAndOkCallsEveryMadePageInOrder) {
  std::vector<std::string> tabs;
  ui.OnModal(SheetMatch(), [&](UiSession& s, HWND) {
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(wide.m_hWnd, nullptr);
    EXPECT_TRUE(sheet.SetActivePage(2));
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_TRUE(IsWindowVisible(small.m_hWnd));
    EXPECT_FALSE(IsWindowVisible(tall.m_hWnd)) << "kept, hidden";
    HWND tab = sheet.GetTabControl()->m_hWnd;
    for (int i = 0; i < 3; ++i) {
      char16_t text[32] = {};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = 32;
      SendMessageW(tab, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
      tabs.emplace_back(text, text + std::u16string_view(text).size());
    }
    s.Key(VK_RETURN);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(tabs, (std::vector<std::string>{"Small", "Wide", "Tall"}));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"small:init", "small:set", "small:kill", "tall:init",
                                               "tall:set", "tall:kill", "small:set", "small:kill",
                                               "small:ok", "tall:ok"}))
      << "the never-shown page was neither made nor called";
  EXPECT_EQ(small.m_hWnd, nullptr) << "the pages went with the sheet";
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
}

TEST_F(FwPropertySheetTest, APageRefusingToBeLeftStaysCurrentForKeysClicksAndOk) {
  small.stay = true;
  bool stayed = false;
  ui.OnModal(SheetMatch(), [&](UiSession& s, HWND) {
    EXPECT_FALSE(sheet.SetActivePage(1));
    s.Key(VK_TAB, UiSession::kCtrl);
    HWND tab = sheet.GetTabControl()->m_hWnd;
    RECT r{};
    SendMessageW(tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    s.Click(tab, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    s.Key(VK_RETURN);
    stayed = sheet.GetActiveIndex() == 0 && SendMessageW(tab, TCM_GETCURSEL, 0, 0) == 0 &&
             IsWindowVisible(small.m_hWnd);
    small.stay = false;
    // Now switches go through, by keys and by the mouse.
    s.Key(VK_NEXT, UiSession::kCtrl);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    s.Key(VK_TAB, UiSession::kCtrl | UiSession::kShift);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    s.Key(VK_PRIOR, UiSession::kCtrl);
    EXPECT_EQ(sheet.GetActiveIndex(), 2) << "wraps around";
    SendMessageW(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    s.Click(tab, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(IsWindowVisible(wide.m_hWnd));
    EXPECT_FALSE(IsWindowVisible(tall.m_hWnd));
    s.Key(VK_ESCAPE);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
  // Cancel reaches every made page in order.
  const std::vector<std::string> tail(g_calls.end() - 3, g_calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"small:cancel", "wide:cancel", "tall:cancel"}));
}

TEST_F(FwPropertySheetTest, ApplyIsEnabledByModifiedPagesAndAppliesOnlyThem) {
  bool enabled_before = true, enabled_modified = false, enabled_after = true;
  std::vector<std::string> applied;
  ui.OnModal(SheetMatch(), [&](UiSession& s, HWND d) {
    HWND apply = GetDlgItem(d, ID_APPLY_NOW);
    enabled_before = IsWindowEnabled(apply);
    sheet.SetActivePage(1);
    sheet.SetActivePage(2);
    wide.SetModified();
    enabled_modified = IsWindowEnabled(apply);
    g_calls.clear();
    plat::test::PressButton(ID_APPLY_NOW)(s, d);
    applied = g_calls;
    enabled_after = IsWindowEnabled(apply);
    EXPECT_FALSE(wide.IsModified());
    sheet.PressButton(PSBTN_CANCEL);
    s.RunUntilIdle();
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_FALSE(enabled_before);
  EXPECT_TRUE(enabled_modified);
  EXPECT_FALSE(enabled_after);
  EXPECT_EQ(applied, (std::vector<std::string>{"tall:kill", "wide:apply", "wide:ok"}));
}

TEST_F(FwPropertySheetTest, TheNoApplyFlagHidesApplyAndSiblingsAnswerInTurn) {
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  wide.answer_to = 7;
  ui.OnModal(SheetMatch(), [&](UiSession&, HWND d) {
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, ID_APPLY_NOW)));
    sheet.SetActivePage(1);
    sheet.SetActivePage(2);
    g_calls.clear();
    EXPECT_EQ(small.QuerySiblings(7, 0), 99);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"small:query", "wide:query"}));
    EXPECT_EQ(small.QuerySiblings(8, 0), 0);
    EndDialog(d, IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(FwPropertySheetTest, TheLayoutComesFromTheLargestPage) {
  RECT tab{}, page{}, ok{}, cancel{}, apply{}, client{};
  RECT want_tab{}, want_page{}, want_ok{}, want_cancel{}, want_apply{}, want_client{};
  ui.OnModal(SheetMatch(), [&](UiSession&, HWND d) {
    auto rect_of = [d](HWND w) {
      RECT r{};
      GetWindowRect(w, &r);
      MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
      return r;
    };
    tab = rect_of(sheet.GetTabControl()->m_hWnd);
    sheet.SetActivePage(2);
    page = rect_of(tall.m_hWnd);
    ok = rect_of(GetDlgItem(d, IDOK));
    cancel = rect_of(GetDlgItem(d, IDCANCEL));
    apply = rect_of(GetDlgItem(d, ID_APPLY_NOW));
    GetClientRect(d, &client);
    // The widest page is 200 units, the tallest 90.
    auto map = [d](RECT r) {
      MapDialogRect(d, &r);
      return r;
    };
    want_tab = map({7, 7, 7 + 208, 7 + 112});
    want_page = map({11, 25, 11 + 200, 25 + 90});
    want_ok = map({222 - 7 - 158, 126, 222 - 7 - 108, 140});
    want_cancel = map({222 - 7 - 104, 126, 222 - 7 - 54, 140});
    want_apply = map({222 - 7 - 50, 126, 222 - 7, 140});
    want_client = map({0, 0, 222, 147});
    EndDialog(d, IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  auto same = [](const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; };
  EXPECT_TRUE(same(tab, want_tab));
  EXPECT_TRUE(same(page, want_page)) << "every page takes the largest size";
  EXPECT_TRUE(same(ok, want_ok));
  EXPECT_TRUE(same(cancel, want_cancel));
  EXPECT_TRUE(same(apply, want_apply));
  EXPECT_TRUE(same(client, want_client));
}

// A page that exchanges a number and checks it when left.
class NumberPage : public FwPropertyPage {
 public:
  NumberPage() : FwPropertyPage(IDD_PAGE_SMALL) {}
  void DoDataExchange(FwDataExchange* dx) override {
    DDX_Text(dx, 40, value);
    DDV_MinMaxInt(dx, value, 0, 100);
  }
  int value = 5;
};

TEST_F(FwPropertySheetTest, LeavingAPageRunsItsChecksAndKeepsItsFields) {
  FwPropertySheet numbers(u"Numbers", &main);
  NumberPage first;
  LoggingPage second("second", IDD_PAGE_WIDE);
  numbers.AddPage(&first);
  numbers.AddPage(&second);
  ASSERT_TRUE(numbers.Create(&main));
  ui.RunUntilIdle();
  CKL_WideString text;
  first.GetDlgItemText(40, text);
  EXPECT_EQ(text, u"5") << "the page loaded its fields when it was made";
  first.SetDlgItemText(40, u"500");
  plat::test::AnswerMessageBox(ui, {.text = u"Please enter an integer between 0 and 100."}, IDOK);
  EXPECT_FALSE(numbers.SetActivePage(1));
  EXPECT_EQ(numbers.GetActiveIndex(), 0);
  first.SetDlgItemText(40, u"50");
  EXPECT_TRUE(numbers.SetActivePage(1));
  EXPECT_TRUE(numbers.SetActivePage(0));
  first.GetDlgItemText(40, text);
  EXPECT_EQ(text, u"50");
  EXPECT_EQ(first.value, 50);
  numbers.RemovePage(0);
  EXPECT_EQ(first.m_hWnd, nullptr);
  EXPECT_EQ(numbers.GetActivePage(), &second);
  EXPECT_EQ(numbers.GetPageCount(), 1);
  numbers.DestroyWindow();
  EXPECT_EQ(second.m_hWnd, nullptr);
}

TEST_F(FwPropertySheetTest, APageFromATemplateInMemoryTakesItsCaptionAndTheSheetsSize) {
  fwtest::MemoryTemplate t(DS_CONTROL | WS_CHILD | WS_CAPTION, u"From a pack", 240, 40);
  t.Add(0x81, u"", 60, WS_BORDER | WS_TABSTOP, 5, 5, 60, 12);
  FwPropertySheet media(u"Media", &main);
  FwPropertyPage packed(t.Get());
  media.AddPage(&packed);
  ASSERT_TRUE(media.Create(&main));
  ui.RunUntilIdle();
  char16_t text[32] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 32;
  SendMessageW(media.GetTabControl()->m_hWnd, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(std::u16string(text), u"From a pack");
  ASSERT_NE(packed.m_hWnd, nullptr);
  EXPECT_NE(packed.GetDlgItem(60), nullptr);
  EXPECT_FALSE(packed.GetStyle() & WS_CAPTION) << "a page shows no caption of its own";
  RECT page{}, want{11, 25, 11 + 240, 25 + 40};
  GetWindowRect(packed.m_hWnd, &page);
  MapWindowPoints(nullptr, media.m_hWnd, reinterpret_cast<POINT*>(&page), 2);
  MapDialogRect(media.m_hWnd, &want);
  EXPECT_TRUE(EqualRect(&page, &want));
  EXPECT_TRUE(packed.IsKindOf(&FwPropertyPage::kClass));
  media.DestroyWindow();
}

TEST_F(FwPropertySheetTest, ASheetWithoutPagesIsNotMade) {
  FwPropertySheet empty(u"Empty", &main);
  EXPECT_EQ(empty.DoModal(), -1);
  EXPECT_FALSE(empty.Create(&main));
  EXPECT_FALSE(empty.SetActivePage(0));
  EXPECT_EQ(app.GetModelessDisableCount(), 0);
}

}  // namespace
