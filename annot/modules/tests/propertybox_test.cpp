// The floating properties panel over test pages and sources on the test
// session: creation at the stored place, tabs by order, the "Info" tab,
// the "&Locked" box, pages that refuse to be left, closing with its stored
// settings, Esc, and the keyboard hook's Tab walk and mnemonics next to
// other message hooks of the thread.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/modules/creader_propertybox.h"
#include "annot/modules/creader_propertyboxmodule.h"
#include "annot/modules/creader_propertyboxwnd.h"
#include "annot/modules/reader_modulelookup.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/tests/app_test_fakes.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace propertybox_test {
namespace {

using plat::test::UiSession;

constexpr char16_t kSection[] = u"Option\\Property";

// A page window with two tab-stop buttons and a label between them.
class TestPage : public CReader_PropertyPage {
 public:
  TestPage(std::u16string name, int32_t order, std::vector<int32_t> kinds)
      : name_(std::move(name)), order_(order), kinds_(std::move(kinds)) {}
  ~TestPage() override {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
  }
  void SetHost(CReader_PropertyBox* box) override { host = box; }
  CKL_WideString GetTitle() override { return CKL_WideString(name_.c_str()); }
  CKL_WideString GetName() override { return CKL_WideString(name_.c_str()); }
  int32_t GetOrder() override { return order_; }
  int32_t AppliesTo(int32_t kind, CReader_PropertySource*) override {
    return std::count(kinds_.begin(), kinds_.end(), kind) ? 1 : 0;
  }
  void Update() override { ++updates; }
  HWND GetWindow() override { return window_; }
  int32_t CreateWindow(HWND parent) override {
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, u"Static", nullptr, WS_CHILD, 0, 0, 200, 120,
                              parent, nullptr, nullptr, nullptr);
    first = CreateWindowExW(0, u"Button", u"&First", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80,
                            24, window_, nullptr, nullptr, nullptr);
    CreateWindowExW(0, u"Static", u"label", WS_CHILD | WS_VISIBLE, 10, 40, 80, 20, window_, nullptr,
                    nullptr, nullptr);
    second = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10,
                             70, 80, 24, window_, nullptr, nullptr, nullptr);
    return window_ ? 1 : 0;
  }
  int32_t CanLeave() override { return can_leave; }

  CReader_PropertyBox* host = nullptr;
  int updates = 0;
  int32_t can_leave = 1;
  HWND first = nullptr;
  HWND second = nullptr;

 private:
  std::u16string name_;
  int32_t order_;
  std::vector<int32_t> kinds_;
  HWND window_ = nullptr;
};

class TestSource : public CReader_PropertySource {
 public:
  IReader_Document* GetDocument() override { return document; }
  int32_t CountSelected() override { return selected; }
  void* GetSelected(int32_t) override { return nullptr; }
  void GetKinds(std::vector<CKL_WideString>* out) override {
    out->clear();
    for (const auto& k : kinds) out->push_back(CKL_WideString(k.c_str()));
  }
  int32_t IsAnyLocked() override { return locked; }
  int32_t CanEditKind(const CKL_WideString&) override { return editable; }
  CKL_WideString GetTitle(const CKL_WideString& kind) override {
    return kind.IsEmpty() ? CKL_WideString(u"Mixed") : kind + u" Properties";
  }

  IReader_Document* document = nullptr;
  int32_t selected = 1;
  std::vector<std::u16string> kinds{u"Square "};
  int32_t locked = 0;
  int32_t editable = 1;
};

class RecordingLock : public CReader_LockProperty {
 public:
  explicit RecordingLock(std::vector<int32_t>* calls) : calls_(calls) {}
  void SetLocked(int32_t locked) override { calls_->push_back(locked); }

 private:
  std::vector<int32_t>* calls_;
};

std::u16string Text(HWND window) {
  char16_t buffer[256] = {};
  const int n = GetWindowTextW(window, buffer, 256);
  return std::u16string(buffer, n > 0 ? n : 0);
}

class PropertyBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    fwapp.m_pszRegistryKey = u"TestKey";
    fwapp.m_pszProfileName = u"Reader";
    f.app.SetFrameHost(&f.frame);
    main = ui.CreateTopLevel(u"Main", DefWindowProcW, RECT{100, 100, 700, 500});
    f.frame.main_window = main;
    f.app.GetSettingsStore()->DeleteSection(kSection);
    box = std::make_unique<CReader_PropertyBoxWnd>(&f.app, [](uint32_t id) {
      return CKL_WideString(id == 21003 ? u"&Locked" : id == 21004 ? u"&Close" : u"Info");
    });
    box->AddPage(&info);
    box->AddPage(&alpha);
    box->AddPage(&beta);
    box->AddPage(&gamma);
    source = new TestSource;
    source->document = &document;
    box->AddSource(0, 1, source, new RecordingLock(&lock_calls));
    other = new TestSource;
    other->document = &document;
    box->AddSource(2, 0, other, nullptr);
  }
  void TearDown() override {
    box.reset();
    DestroyWindow(main);
    ui.RunUntilIdle();
  }

  HWND Item(int id) { return GetDlgItem(box->GetWindow(), id); }
  std::vector<std::u16string> Tabs() {
    std::vector<std::u16string> out;
    HWND tab = Item(CReader_PropertyBoxWnd::kTabId);
    const int count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char16_t buffer[64] = {};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = buffer;
      item.cchTextMax = 64;
      SendMessageW(tab, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
      out.push_back(buffer);
    }
    return out;
  }
  int CurrentTab() {
    return static_cast<int>(
        SendMessageW(Item(CReader_PropertyBoxWnd::kTabId), TCM_GETCURSEL, 0, 0));
  }
  void ClickItem(int id) {
    HWND w = Item(id);
    RECT r{};
    GetClientRect(w, &r);
    ui.Click(w, POINT{5, r.bottom / 2});
    ui.RunUntilIdle();
  }

  UiSession ui;
  plat::test::TestApp fwapp;
  app_test::AppFixture f;
  HWND main = nullptr;
  app_test::FakeDocument document;
  TestPage info{u"None", 0, {}};
  TestPage alpha{u"Alpha", 20, {0}};
  TestPage beta{u"Beta", 5, {0, 1}};
  TestPage gamma{u"Gamma", 30, {0}};
  TestSource* source = nullptr;
  TestSource* other = nullptr;
  std::vector<int32_t> lock_calls;
  std::unique_ptr<CReader_PropertyBoxWnd> box;
};

TEST_F(PropertyBoxTest, FirstShowCreatesOwnedPopupWithTabsByOrder) {
  EXPECT_EQ(box->GetWindow(), nullptr);
  EXPECT_EQ(box->GetCurrentKind(), -1);
  EXPECT_EQ(alpha.host, box.get());
  box->Show(0);
  ui.RunUntilIdle();
  HWND panel = box->GetWindow();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(GetWindow(panel, GW_OWNER), main);
  EXPECT_EQ(GetWindowLongPtrW(panel, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(panel));
  const LONG_PTR style = GetWindowLongPtrW(panel, GWL_STYLE);
  EXPECT_EQ(style & (WS_POPUPWINDOW | WS_DLGFRAME), WS_POPUPWINDOW | WS_DLGFRAME);
  EXPECT_TRUE(GetWindowLongPtrW(panel, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  EXPECT_EQ(Tabs(), (std::vector<std::u16string>{u"Beta", u"Alpha", u"Gamma"}));
  EXPECT_EQ(box->GetCurrentPage(), &beta);
  EXPECT_EQ(CurrentTab(), 0);
  EXPECT_EQ(Text(panel), u"Square  Properties");
  EXPECT_EQ(Text(Item(CReader_PropertyBoxWnd::kLockedId)), u"&Locked");
  EXPECT_EQ(Text(Item(CReader_PropertyBoxWnd::kCloseId)), u"&Close");
  EXPECT_TRUE(IsWindowVisible(beta.GetWindow()));
  EXPECT_FALSE(IsWindowVisible(alpha.GetWindow()));
  EXPECT_EQ(GetParent(alpha.GetWindow()), panel);
  EXPECT_EQ(box->GetCurrentKind(), 0);
  EXPECT_EQ(box->GetSource(0), source);
  EXPECT_EQ(box->GetSource(7), nullptr);
  EXPECT_EQ(box->FindPage(u"gAMMA"), &gamma);

  // The layout follows the page's size.
  RECT page{}, tab{};
  GetWindowRect(beta.GetWindow(), &page);
  GetWindowRect(Item(CReader_PropertyBoxWnd::kTabId), &tab);
  EXPECT_EQ(page.right - page.left, 200);
  EXPECT_EQ(tab.right - tab.left, 206);
  RECT outer{};
  GetWindowRect(panel, &outer);
  EXPECT_EQ(outer.right - outer.left, 2 * GetSystemMetrics(SM_CXDLGFRAME) + 228);

  // No page applies to kind 2: the "None" page alone, the lock box hidden.
  box->Update(2);
  EXPECT_EQ(Tabs(), (std::vector<std::u16string>{u"None"}));
  EXPECT_EQ(box->GetCurrentPage(), &info);
  EXPECT_FALSE(IsWindowVisible(Item(CReader_PropertyBoxWnd::kLockedId)));
  box->Update(0);
  EXPECT_TRUE(IsWindowVisible(Item(CReader_PropertyBoxWnd::kLockedId)));
}

TEST_F(PropertyBoxTest, StoredPositionRules) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_EQ(w, 1280);
  struct Case {
    const char16_t* stored;
    int x, y;
  } cases[] = {
      {u"5000,20", 426, 20}, {u"30,40", 30, 40},    {u"abc", w / 3, h / 3},
      {u"100", 100, h / 3},  {u"-5,40", w / 3, 40}, {u"50,99999", 50, h / 3},
  };
  for (const Case& c : cases) {
    box.reset();
    f.app.GetSettingsStore()->WriteString(kSection, u"Position", c.stored);
    box =
        std::make_unique<CReader_PropertyBoxWnd>(&f.app, [](uint32_t) { return CKL_WideString(); });
    box->Show(0);
    RECT r{};
    GetWindowRect(box->GetWindow(), &r);
    EXPECT_EQ(r.left, c.x) << std::string(c.stored, c.stored + 5);
    EXPECT_EQ(r.top, c.y);
  }
  // Without a stored value the panel is centred on the main window.
  box.reset();
  f.app.GetSettingsStore()->DeleteSection(kSection);
  box = std::make_unique<CReader_PropertyBoxWnd>(&f.app, [](uint32_t) { return CKL_WideString(); });
  box->Show(0);
  RECT r{}, own{};
  GetWindowRect(box->GetWindow(), &r);
  GetWindowRect(main, &own);
  EXPECT_EQ((r.left + r.right) / 2, (own.left + own.right) / 2);
}

TEST_F(PropertyBoxTest, UpdateKeepsTabForSameKindsAndDisablesWithoutSelection) {
  box->Show(0);
  box->ActivatePage(&alpha);
  EXPECT_EQ(box->GetCurrentPage(), &alpha);
  EXPECT_EQ(CurrentTab(), 1);
  box->Update(0);
  EXPECT_EQ(box->GetCurrentPage(), &alpha);
  EXPECT_EQ(CurrentTab(), 1);
  // Another kind set rebuilds the tabs and keeps a page that still applies.
  source->kinds = {u"Square ", u"Circle "};
  box->Update(0);
  EXPECT_EQ(box->GetCurrentPage(), &alpha);
  EXPECT_EQ(Text(box->GetWindow()), u"Mixed");
  // A kind without a source changes nothing.
  box->Update(9);
  EXPECT_EQ(box->GetCurrentKind(), 0);

  source->selected = 0;
  box->Update(0);
  EXPECT_FALSE(IsWindowEnabled(Item(CReader_PropertyBoxWnd::kLockedId)));
  EXPECT_FALSE(IsWindowEnabled(alpha.first));
  source->selected = 1;
  source->editable = 0;
  box->Update(0);
  EXPECT_FALSE(IsWindowEnabled(Item(CReader_PropertyBoxWnd::kLockedId)));
  source->editable = 1;
  box->Update(0);
  EXPECT_TRUE(IsWindowEnabled(Item(CReader_PropertyBoxWnd::kLockedId)));
  EXPECT_TRUE(IsWindowEnabled(alpha.first));
}

TEST_F(PropertyBoxTest, LockedBoxDisablesPageAndCallsLockProperty) {
  source->locked = 1;
  box->Show(0);
  ui.RunUntilIdle();
  HWND locked = Item(CReader_PropertyBoxWnd::kLockedId);
  EXPECT_EQ(SendMessageW(locked, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(beta.first));
  ClickItem(CReader_PropertyBoxWnd::kLockedId);
  EXPECT_EQ(SendMessageW(locked, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(IsWindowEnabled(beta.first));
  ClickItem(CReader_PropertyBoxWnd::kLockedId);
  EXPECT_FALSE(IsWindowEnabled(beta.second));
  EXPECT_EQ(lock_calls, (std::vector<int32_t>{0, 1}));
  // A page chosen while locked comes disabled.
  box->ActivatePage(&alpha);
  EXPECT_FALSE(IsWindowEnabled(alpha.first));
}

TEST_F(PropertyBoxTest, PageRefusingToBeLeftKeepsItsTab) {
  box->Show(0);
  box->ActivatePage(&gamma);
  ASSERT_EQ(box->GetCurrentPage(), &gamma);
  gamma.can_leave = 0;
  // Through the tab control as the user would choose a tab.
  HWND tab = Item(CReader_PropertyBoxWnd::kTabId);
  SendMessageW(tab, TCM_SETCURSEL, 0, 0);
  NMHDR header{tab, static_cast<UINT_PTR>(CReader_PropertyBoxWnd::kTabId),
               static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(box->GetWindow(), WM_NOTIFY, CReader_PropertyBoxWnd::kTabId,
               reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(box->GetCurrentPage(), &gamma);
  EXPECT_EQ(CurrentTab(), 2);
  gamma.can_leave = 1;
  box->ActivatePage(&beta);
  EXPECT_EQ(box->GetCurrentPage(), &beta);
  EXPECT_EQ(CurrentTab(), 0);
  EXPECT_TRUE(IsWindowVisible(beta.GetWindow()));
  EXPECT_FALSE(IsWindowVisible(gamma.GetWindow()));
}

TEST_F(PropertyBoxTest, CloseStoresPlaceAndPageAndHides) {
  box->Show(0);
  box->ActivatePage(&alpha);
  SetWindowPos(box->GetWindow(), nullptr, 321, 123, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ClickItem(CReader_PropertyBoxWnd::kCloseId);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_NE(box->GetWindow(), nullptr);
  CReader_SettingsStore* store = f.app.GetSettingsStore();
  EXPECT_EQ(std::u16string(store->ReadString(kSection, u"Position", u"")), u"321,123");
  EXPECT_EQ(std::u16string(store->ReadString(kSection, u"ActivePage", u"")), u"Alpha");
  // The stored page is not read back: the panel opens on the first tab.
  box = std::make_unique<CReader_PropertyBoxWnd>(&f.app, [](uint32_t) { return CKL_WideString(); });
  box->AddPage(&alpha);
  box->AddPage(&beta);
  auto* again = new TestSource;
  again->document = &document;
  box->AddSource(0, 1, again, nullptr);
  box->Show(0);
  EXPECT_EQ(box->GetCurrentPage(), &beta);
}

TEST_F(PropertyBoxTest, EscapeClosesOnlyTheForegroundPanel) {
  box->Show(0);
  ui.RunUntilIdle();
  SetForegroundWindow(main);
  ui.RunUntilIdle();
  PostMessageW(beta.second, WM_KEYDOWN, VK_ESCAPE, 0);
  ui.RunUntilIdle();
  EXPECT_TRUE(box->IsVisible());
  SetForegroundWindow(box->GetWindow());
  SetFocus(beta.second);
  ui.RunUntilIdle();
  ui.Key(VK_ESCAPE);
  EXPECT_FALSE(box->IsVisible());
}

// Records what a WH_GETMESSAGE hook of the thread sees.
struct HookRecord {
  HHOOK hook = nullptr;
  std::vector<std::pair<UINT, WPARAM>> seen;
};
HookRecord g_older, g_newer;

LRESULT RecordOlder(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE) g_older.seen.push_back({msg->message, msg->wParam});
  return CallNextHookEx(g_older.hook, code, wParam, lParam);
}
LRESULT RecordNewer(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE) g_newer.seen.push_back({msg->message, msg->wParam});
  return CallNextHookEx(g_newer.hook, code, wParam, lParam);
}

size_t Count(const HookRecord& r, UINT message, WPARAM wParam) {
  return static_cast<size_t>(
      std::count(r.seen.begin(), r.seen.end(), std::make_pair(message, wParam)));
}

TEST_F(PropertyBoxTest, TabWalkAndMnemonicsNextToOtherHooks) {
  g_older = {};
  g_newer = {};
  g_older.hook = SetWindowsHookExW(WH_GETMESSAGE, RecordOlder, nullptr, GetCurrentThreadId());
  box->Show(0);
  g_newer.hook = SetWindowsHookExW(WH_GETMESSAGE, RecordNewer, nullptr, GetCurrentThreadId());
  HWND panel = box->GetWindow();
  HWND tab = Item(CReader_PropertyBoxWnd::kTabId);
  HWND locked = Item(CReader_PropertyBoxWnd::kLockedId);
  HWND close = Item(CReader_PropertyBoxWnd::kCloseId);
  SetForegroundWindow(panel);
  SetFocus(tab);
  ui.RunUntilIdle();

  std::vector<HWND> forward;
  for (int i = 0; i < 5; ++i) {
    ui.Key(VK_TAB);
    forward.push_back(GetFocus());
  }
  // From "&Close" forward the panel passes the focus to its page.
  EXPECT_EQ(forward, (std::vector<HWND>{beta.first, beta.second, locked, close, beta.GetWindow()}));
  SetFocus(close);
  std::vector<HWND> backward;
  for (int i = 0; i < 4; ++i) {
    ui.Key(VK_TAB, UiSession::kShift);
    backward.push_back(GetFocus());
  }
  EXPECT_EQ(backward, (std::vector<HWND>{locked, beta.second, beta.first, close}));
  // Both hooks saw every Tab press; the older one gets it neutralised.
  EXPECT_EQ(Count(g_newer, WM_KEYDOWN, VK_TAB), 9u);
  EXPECT_EQ(Count(g_older, WM_KEYDOWN, VK_TAB), 0u);
  EXPECT_EQ(Count(g_older, 0, 0), Count(g_newer, WM_KEYDOWN, VK_TAB));
  // Keys the panel leaves alone reach both unchanged.
  SetFocus(beta.second);
  ui.Key('Q');
  EXPECT_EQ(Count(g_older, WM_KEYDOWN, 'Q'), 1u);
  EXPECT_EQ(Count(g_newer, WM_KEYDOWN, 'Q'), 1u);

  // Alt+L ticks the box through its mnemonic; Alt+F focuses "&First".
  ui.Key('L', UiSession::kAlt);
  EXPECT_EQ(SendMessageW(locked, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(lock_calls, (std::vector<int32_t>{1}));
  EXPECT_EQ(GetFocus(), locked);
  ClickItem(CReader_PropertyBoxWnd::kLockedId);
  ui.Key('F', UiSession::kAlt);
  EXPECT_EQ(GetFocus(), beta.first);

  // Hidden, the panel's hook is gone and the others still chain.
  box->Hide();
  const size_t before = g_older.seen.size();
  SetForegroundWindow(main);
  ui.Key(VK_TAB);
  EXPECT_GT(g_older.seen.size(), before);
  UnhookWindowsHookEx(g_newer.hook);
  UnhookWindowsHookEx(g_older.hook);
}

TEST_F(PropertyBoxTest, NavigationWorksWithTheOtherHookNewer) {
  g_older = {};
  g_newer = {};
  box->Show(0);
  g_newer.hook = SetWindowsHookExW(WH_GETMESSAGE, RecordNewer, nullptr, GetCurrentThreadId());
  SetForegroundWindow(box->GetWindow());
  SetFocus(beta.first);
  ui.RunUntilIdle();
  ui.Key(VK_TAB);
  EXPECT_EQ(GetFocus(), beta.second);
  EXPECT_EQ(Count(g_newer, WM_KEYDOWN, VK_TAB), 1u);
  UnhookWindowsHookEx(g_newer.hook);
}

TEST(PropertyBoxModuleTest, ModuleGivesPanelWithInfoPage) {
  UiSession ui;
  plat::RegisterSystemControls();
  app_test::AppFixture f;
  EXPECT_EQ(Reader_GetPropertyBox(&f.app), nullptr);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[1] = Reader_CreatePropertyBoxModule;
  f.app.SetModuleFactoryTable(table);
  f.app.InitModules();
  CReader_PropertyBox* box = Reader_GetPropertyBox(&f.app);
  ASSERT_NE(box, nullptr);
  CReader_PropertyPage* none = box->FindPage(u"none");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(std::u16string(none->GetTitle()), u"Info");
  EXPECT_EQ(none->GetOrder(), 0);
  EXPECT_EQ(none->AppliesTo(0, nullptr), 0);
  EXPECT_EQ(none->CanLeave(), 1);
  auto* source = new TestSource;
  app_test::FakeDocument document;
  source->document = &document;
  box->AddSource(0, 1, source, nullptr);
  box->Show(0);
  ui.RunUntilIdle();
  ASSERT_NE(none->GetWindow(), nullptr);
  EXPECT_EQ(GetParent(none->GetWindow()), box->GetWindow());
  EXPECT_TRUE(IsWindowVisible(none->GetWindow()));
  // The information text of the page's own template.
  HWND text = GetWindow(none->GetWindow(), GW_CHILD);
  EXPECT_FALSE(Text(text).empty());
  f.app.ReleaseModulesAndPlugins();
  ui.RunUntilIdle();
}

}  // namespace
}  // namespace propertybox_test
