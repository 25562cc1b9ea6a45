// The caption bar over a test frame with a fake host and a fake account
// client: its hit codes, the mouse forwarding that moves, maximises and
// restores the frame, its system-command buttons and their accessibility,
// and the sign-in and sign-out sequences with the wait box on its worker.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/chrome/bars/creader_storemessagebox.h"
#include "app/chrome/bars/ireader_accountclient.h"
#include "app/chrome/chrome_host.h"
#include "app/chrome/creadercaptiontitle.h"
#include "app/chrome/tests/chrome_test_host.h"
#include "platform/com/oleacc_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_ids.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace chrome_caption_test {
namespace {

// Records the system commands it is given; closing is not carried out.
class RecordingFrame : public KitMDIFrameWnd {
 public:
  void OnSysCommand(UINT id, LPARAM lParam) override {
    commands.push_back(id & 0xFFF0);
    if ((id & 0xFFF0) == SC_CLOSE || (id & 0xFFF0) == SC_MINIMIZE) return;
    KitMDIFrameWnd::OnSysCommand(id, lParam);
  }
  std::vector<UINT> commands;
};

class FakeHost : public chrome_test::TestHost {
 public:
  CReader_AccountFields* GetAccountFields() override { return &account; }
  HWND GetStoreViewWindow() override { return store_view; }

  HWND store_view = nullptr;
  CReader_AccountFields account;
};

class FakeClient : public IReader_AccountClient {
 public:
  bool LoadLogin(CKL_WideString& user, CKL_WideString& password,
                 CKL_WideString& auto_login) override {
    if (!has_login) return false;
    user = u"reader";
    password = u"secret";
    auto_login = u"1";
    return true;
  }
  bool SignIn(const CKL_WideString& user, const CKL_WideString& password,
              CKL_WideString& token) override {
    ++sign_ins;
    signed_with = std::u16string(static_cast<const char16_t*>(user)) + u"/" +
                  static_cast<const char16_t*>(password);
    // The wait box comes up on its own thread while the request runs.
    for (int i = 0; i < 5000 && !CReaderCaptionTitle::GetWaitBox().GetWindow(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    wait_window = CReaderCaptionTitle::GetWaitBox().GetWindow();
    if (wait_window) wait_thread = GetWindowThreadProcessId(wait_window, nullptr);
    if (accept) token = u"token-1";
    return accept;
  }
  INT_PTR RunLoginDialog(HWND, CKL_WideString& user, CKL_WideString& password,
                         CKL_WideString& token) override {
    ++login_dialogs;
    if (during_dialog) during_dialog();
    if (login_answer != IDOK) return login_answer;
    user = u"typed";
    password = u"typed-secret";
    token = u"token-2";
    return IDOK;
  }
  INT_PTR RunLogoutDialog(HWND, int& result_code) override {
    ++logout_dialogs;
    if (during_dialog) during_dialog();
    result_code = logout_code;
    return logout_answer;
  }
  INT_PTR RunSettingsPopup(HWND, POINT screen) override {
    settings_at.push_back(screen);
    return IDCANCEL;
  }

  bool has_login = false;
  bool accept = true;
  INT_PTR login_answer = IDCANCEL;
  INT_PTR logout_answer = IDOK;
  int logout_code = kReaderLogoutSignOut;
  std::function<void()> during_dialog;
  int sign_ins = 0, login_dialogs = 0, logout_dialogs = 0;
  std::u16string signed_with;
  HWND wait_window = nullptr;
  DWORD wait_thread = 0;
  std::vector<POINT> settings_at;
};

class CaptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FwRegisterControlBarClass());
    frame = new RecordingFrame;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Reader", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{50, 50, 850, 650}));
    app.m_pMainWnd = frame;
    host.frame = frame;
    host.store_view = ui.CreateTopLevel(u"Store", DefWindowProcW, RECT{0, 0, 50, 50});
    Reader_SetChromeHost(&host);
    Reader_SetAccountClient(&client);
    CReader_LoginRecord::Get()->Clear();
  }
  void TearDown() override {
    Reader_SetAccountClient(nullptr);
    Reader_SetChromeHost(nullptr);
    CReader_LoginRecord::Get()->Clear();
    frame->DestroyWindow();
    DestroyWindow(host.store_view);
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }
  CReaderCaptionTitle* MakeCaption() {
    auto* caption = new CReaderCaptionTitle;
    caption->m_bAutoDelete = TRUE;
    if (!caption->Create(frame, nullptr, 128)) return nullptr;
    frame->RecalcLayout();
    ui.Settle();
    return caption;
  }
  POINT Centre(CReaderCaptionTitleButton* button) {
    RECT r{};
    GetWindowRect(button->m_hWnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  POINT ScreenOf(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
  }
  // lParam of every message of that id posted to the window.
  std::vector<LPARAM> Received(HWND window, UINT message) {
    std::vector<LPARAM> out;
    for (const plat::test::TraceEntry& e : ui.Trace(window))
      if (e.message == message && e.kind == plat::DeliveryEvent::kPost) out.push_back(e.lParam);
    return out;
  }
  bool Shown(CReaderCaptionTitle* caption, CReaderCaptionTitle::Button which) {
    return IsWindowVisible(caption->GetButton(which)->m_hWnd) != FALSE;
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  RecordingFrame* frame = nullptr;
  FakeHost host;
  FakeClient client;
};

using CT = CReaderCaptionTitle;

TEST_F(CaptionTest, HitCodesOfTheImageTheButtonsAndTheEmptyArea) {
  CT* caption = MakeCaption();
  ASSERT_NE(caption, nullptr);
  const HWND bar = caption->m_hWnd;
  // Signed out: the login button is shown, the logout button hidden.
  EXPECT_TRUE(Shown(caption, CT::kLogin));
  EXPECT_FALSE(Shown(caption, CT::kLogout));
  struct Case {
    const char* name;
    CT::Button button;
    int code;
  };
  for (const Case& c : {Case{"close", CT::kClose, HTCLOSE}, Case{"maximize", CT::kMaximize, 9},
                        Case{"minimize", CT::kMinimize, 8}, Case{"settings", CT::kSettings, 23},
                        Case{"login", CT::kLogin, 24}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(caption->HitTest(Centre(caption->GetButton(c.button))), c.code);
  }
  EXPECT_EQ(caption->HitTest(ScreenOf(bar, POINT{5, 5})), HTSYSMENU);
  EXPECT_EQ(caption->HitTest(ScreenOf(bar, POINT{400, 5})), HTCAPTION);
  EXPECT_EQ(caption->HitTest(ScreenOf(bar, POINT{400, 500})), HTNOWHERE);

  // The restore button is the maximize button's other state: code 9 too.
  caption->SetMaximized(TRUE);
  EXPECT_EQ(GetDlgCtrlID(caption->GetButton(CT::kMaximize)->m_hWnd), 61728);
  EXPECT_EQ(caption->HitTest(Centre(caption->GetButton(CT::kMaximize))), 9);
  caption->SetMaximized(FALSE);
  EXPECT_EQ(GetDlgCtrlID(caption->GetButton(CT::kMaximize)->m_hWnd), 61488);

  // A button that holds the capture answers for every point of the bar.
  SetCapture(caption->GetButton(CT::kClose)->m_hWnd);
  EXPECT_EQ(caption->HitTest(ScreenOf(bar, POINT{400, 5})), HTCLOSE);
  ReleaseCapture();
  // A button of an id the bar does not know answers 22.
  SetWindowLongPtrW(caption->GetButton(CT::kSettings)->m_hWnd, GWLP_ID, 4242);
  EXPECT_EQ(caption->HitTest(Centre(caption->GetButton(CT::kSettings))), 22);
}

TEST_F(CaptionTest, ThePlainBarIsAnEmptyBarOfTheFacesColour) {
  CT* caption = MakeCaption();
  ASSERT_NE(caption, nullptr);
  ui.Settle();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Over the image, the empty area and under a button alike.
  EXPECT_EQ(ui.Pixel(caption->m_hWnd, POINT{5, 5}), face);
  EXPECT_EQ(ui.Pixel(caption->m_hWnd, POINT{400, 10}), face);
  POINT close = Centre(caption->GetButton(CT::kClose));
  ScreenToClient(caption->m_hWnd, &close);
  EXPECT_EQ(ui.Pixel(caption->m_hWnd, close), face);
  // The bar keeps no text of its own.
  EXPECT_EQ(SendMessageW(caption->m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"x")), 1);
  char16_t text[8] = {};
  EXPECT_EQ(GetWindowTextW(caption->m_hWnd, text, 8), 0);
}

TEST_F(CaptionTest, TheBarIsAsTallAsItsTitleFontsMeasuredHeightWouldMakeIt) {
  // The bar leaves its bold title font unmade until text is drawn with
  // it; the height it asks for is still the largest of the bar's, the
  // image's and the font's own.
  CT* caption = MakeCaption();
  ASSERT_NE(caption, nullptr);
  HDC dc = GetDC(caption->m_hWnd);
  HGDIOBJ old = SelectObject(dc, caption->GetTitleFont());
  TEXTMETRICW metrics{};
  ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
  SelectObject(dc, old);
  ReleaseDC(caption->m_hWnd, dc);
  EXPECT_GT(metrics.tmHeight, 0);
  for (BOOL maximised : {FALSE, TRUE}) {
    caption->SetMaximized(maximised);
    EXPECT_EQ(caption->CalcFixedLayout(FALSE, TRUE).cy,
              std::max({caption->GetBarHeight(), static_cast<int>(CT::kAppImageSize),
                        static_cast<int>(metrics.tmHeight)}));
  }
}

TEST_F(CaptionTest, PressOnTheImageMovesNothingButItsReleaseIsTheSystemMenus) {
  CT* caption = MakeCaption();
  ASSERT_NE(caption, nullptr);
  ui.ClearTrace();
  ui.Click(caption->m_hWnd, POINT{5, 5});
  ui.Settle();
  bool down = false, up_sysmenu = false;
  for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd)) {
    down |= e.message == WM_NCLBUTTONDOWN;
    up_sysmenu |= e.message == WM_NCLBUTTONUP && e.wParam == HTSYSMENU;
  }
  EXPECT_FALSE(down);
  EXPECT_TRUE(up_sysmenu);
}

TEST_F(CaptionTest, MaximisedTheBarIsTallerAndItsButtonsLower) {
  CT* caption = MakeCaption();
  ASSERT_NE(caption, nullptr);
  const int normal = caption->GetBarHeight();
  RECT close{};
  GetWindowRect(caption->GetButton(CT::kClose)->m_hWnd, &close);
  POINT normal_at{close.left, close.top};
  ScreenToClient(caption->m_hWnd, &normal_at);
  const int h = close.bottom - close.top;
  EXPECT_EQ(normal_at.y, (normal - h) / 2 + 1);

  ShowWindow(frame->m_hWnd, SW_MAXIMIZE);
  caption->SetMaximized(TRUE);
  frame->RecalcLayout();
  ui.Settle();
  const int maximised = caption->GetBarHeight();
  EXPECT_EQ(maximised, normal + GetSystemMetrics(SM_CXFRAME) - 1);
  RECT client{};
  GetClientRect(caption->m_hWnd, &client);
  EXPECT_EQ(client.bottom, std::max(maximised, 27));
  GetWindowRect(caption->GetButton(CT::kClose)->m_hWnd, &close);
  POINT at{close.left, close.top};
  ScreenToClient(caption->m_hWnd, &at);
  EXPECT_EQ(at.y, (maximised - h) / 2 + 2);
  // Still at the right edge, neighbours overlapping by two pixels.
  RECT maximize{};
  GetWindowRect(caption->GetButton(CT::kMaximize)->m_hWnd, &maximize);
  EXPECT_EQ(close.left - maximize.left, (close.right - close.left) - 2);
}

TEST_F(CaptionTest, SystemButtonsPostTheirCommandsAndAnswerAsPushButtons) {
  CT* caption = MakeCaption();
  ASSERT_NE(caption, nullptr);
  const struct {
    CT::Button button;
    UINT command;
  } kCases[] = {{CT::kClose, SC_CLOSE}, {CT::kMinimize, SC_MINIMIZE}, {CT::kMaximize, SC_MAXIMIZE}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    CReaderCaptionTitleButton* button = caption->GetButton(c.button);
    frame->commands.clear();
    ui.Click(button->m_hWnd, POINT{3, 3});
    ui.Settle();
    EXPECT_EQ(frame->commands, std::vector<UINT>{c.command});

    // The same button to an accessibility client, and its default action.
    const POINT centre = Centre(button);
    ASSERT_TRUE(caption->OnSetAccData(KitAccPackPoint(centre)));
    EXPECT_EQ(caption->m_accData.name, button->GetTooltip());
    EXPECT_EQ(caption->m_accData.role, 43);
    EXPECT_EQ(caption->m_accData.default_action, u"Press");
    EXPECT_EQ(caption->m_accData.state, STATE_SYSTEM_FOCUSABLE);
    RECT rect{};
    GetWindowRect(button->m_hWnd, &rect);
    EXPECT_TRUE(EqualRect(&rect, &caption->m_accData.location));
    frame->commands.clear();
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = KitAccPackPoint(centre);
    EXPECT_EQ(caption->accDoDefaultAction(child), S_OK);
    ui.Settle();
    EXPECT_EQ(frame->commands, std::vector<UINT>{c.command});
    if (c.command == SC_MAXIMIZE) {
      EXPECT_TRUE(IsZoomed(frame->m_hWnd));
    }
  }
  // Nothing on the empty area; no result pointer for the parent.
  EXPECT_FALSE(caption->OnSetAccData(KitAccPackPoint(ScreenOf(caption->m_hWnd, POINT{400, 5}))));
  EXPECT_EQ(caption->get_accParent(nullptr), E_INVALIDARG);
}

// Records what an update pass sets.
class RecordingCmdUI : public FwCmdUI {
 public:
  void Enable(BOOL on) override {
    enabled = on;
    FwCmdUI::Enable(on);
  }
  void SetCheck(int check) override { checked = check; }
  int enabled = -1;
  int checked = -1;
};

TEST_F(CaptionTest, MinimizeToTrayGoesToTheFrameAndIsAlwaysOnAndUnchecked) {
  CT* caption = MakeCaption();
  ASSERT_NE(caption, nullptr);
  ui.ClearTrace();
  SendMessageW(caption->m_hWnd, WM_COMMAND, kCaptionMinimizeToTrayCommand, 0);
  bool reached = false;
  for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
    if (e.message == WM_COMMAND && LOWORD(e.wParam) == kCaptionMinimizeToTrayCommand)
      reached = true;
  EXPECT_TRUE(reached);

  // The bar answers the update itself, whatever the frame would say.
  RecordingCmdUI state;
  state.m_nID = kCaptionMinimizeToTrayCommand;
  EXPECT_TRUE(
      caption->OnCmdMsg(kCaptionMinimizeToTrayCommand, CN_UPDATE_COMMAND_UI, &state, nullptr));
  EXPECT_EQ(state.enabled, TRUE);
  EXPECT_EQ(state.checked, 0);
  FwHandlerInfo info;
  ASSERT_TRUE(
      caption->OnCmdMsg(kCaptionMinimizeToTrayCommand, CN_UPDATE_COMMAND_UI, nullptr, &info));
  EXPECT_EQ(info.target, caption);
}

TEST_F(CaptionTest, AutomaticSignInShowsTheWaitBoxOnItsOwnThread) {
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accepted" : "refused");
    client = FakeClient{};
    client.has_login = true;
    client.accept = accept;
    host.account.Clear();
    CReader_LoginRecord::Get()->Clear();
    CT* caption = MakeCaption();
    ASSERT_NE(caption, nullptr);
    // The saved record asks for an automatic sign-in: signing in.
    EXPECT_TRUE(caption->IsSigningIn());
    EXPECT_EQ(caption->GetAccountText(), u"登录中...");
    EXPECT_FALSE(Shown(caption, CT::kLogin));
    EXPECT_FALSE(Shown(caption, CT::kLogout));

    ui.ClearTrace();
    EXPECT_EQ(caption->LogIn(1, 0), accept ? 1 : 0);
    EXPECT_EQ(client.signed_with, u"reader/secret");
    ASSERT_NE(client.wait_window, nullptr);
    EXPECT_NE(client.wait_thread, GetCurrentThreadId());
    EXPECT_FALSE(IsWindow(client.wait_window));
    EXPECT_EQ(CT::GetWaitBox().GetText(), u"正在登录，请稍后...");
    EXPECT_EQ(CT::GetWaitBox().GetKind(), 6);
    ui.Settle();
    EXPECT_FALSE(caption->IsSigningIn());
    if (accept) {
      EXPECT_EQ(host.account.signed_in, 1);
      EXPECT_EQ(host.account.user_name, u"reader");
      EXPECT_EQ(host.account.token, u"token-1");
      EXPECT_EQ(caption->GetAccountText(), u"reader");
      EXPECT_EQ(Received(frame->m_hWnd, kCaptionAccountChangedMessage).size(), 1u);
      EXPECT_EQ(Received(host.store_view, kCaptionStoreViewAccountMessage), std::vector<LPARAM>{2});
      EXPECT_TRUE(Shown(caption, CT::kLogout));
      EXPECT_FALSE(Shown(caption, CT::kLogin));
    } else {
      EXPECT_EQ(host.account.signed_in, 0);
      EXPECT_TRUE(caption->GetAccountText().IsEmpty());
      EXPECT_TRUE(Shown(caption, CT::kLogin));
      EXPECT_FALSE(Shown(caption, CT::kLogout));
      EXPECT_TRUE(Received(host.store_view, kCaptionStoreViewAccountMessage).empty());
    }
    caption->DestroyWindow();
  }
}

TEST_F(CaptionTest, InteractiveAndForcedSignIns) {
  const struct {
    const char* name;
    bool signed_in_before;
    int force;
    INT_PTR answer;
    int result;
    std::vector<LPARAM> store_codes;
    int signed_in_after;
  } kCases[] = {
      {"ok", false, 0, IDOK, 1, {1}, 1},
      {"cancel", false, 0, IDCANCEL, 0, {}, 0},
      {"already signed in: no dialog", true, 0, IDCANCEL, 1, {}, 1},
      {"forced, cancelled: signed out", true, 1, IDCANCEL, 0, {0}, 0},
      {"forced, ok", true, 1, IDOK, 1, {1}, 1},
  };
  CT* caption = MakeCaption();
  ASSERT_NE(caption, nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    host.account.Clear();
    if (c.signed_in_before) {
      host.account.signed_in = 1;
      host.account.user_name = u"earlier";
      host.account.password = u"pw";
      host.account.token = u"t";
    }
    caption->UpdateAccountState();
    client.login_dialogs = 0;
    client.login_answer = c.answer;
    ui.Settle();
    ui.ClearTrace();
    EXPECT_EQ(caption->LogIn(0, c.force), c.result);
    ui.Settle();
    EXPECT_EQ(client.login_dialogs, c.signed_in_before && !c.force ? 0 : 1);
    EXPECT_EQ(Received(host.store_view, kCaptionStoreViewAccountMessage), c.store_codes);
    EXPECT_EQ(host.account.signed_in, c.signed_in_after);
    if (c.force && c.answer != IDOK) {
      EXPECT_TRUE(host.account.user_name.IsEmpty());
      EXPECT_TRUE(host.account.password.IsEmpty());
      EXPECT_TRUE(host.account.token.IsEmpty());
    }
    if (c.answer == IDOK && c.result) {
      EXPECT_EQ(host.account.user_name, u"typed");
    }
  }
}

TEST_F(CaptionTest, ASecondSignInWhileOneRunsAnswersAtOnce) {
  CT* caption = MakeCaption();
  ASSERT_NE(caption, nullptr);
  int inner = -1;
  client.during_dialog = [&] { inner = caption->LogIn(0, 0); };
  client.login_answer = IDOK;
  EXPECT_EQ(caption->LogIn(0, 0), 1);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(client.login_dialogs, 1);
  // Once it has ended the next one runs (already signed in: 1).
  EXPECT_EQ(caption->LogIn(0, 0), 1);
}

TEST_F(CaptionTest, SignOutClearsTheAccountOnceItsDialogSaysSo) {
  CT* caption = MakeCaption();
  ASSERT_NE(caption, nullptr);
  for (int code : {0, kReaderLogoutSignOut}) {
    SCOPED_TRACE(code);
    host.account.signed_in = 1;
    host.account.user_name = u"reader";
    host.account.password = u"secret";
    host.account.token = u"token";
    caption->UpdateAccountState();
    client.logout_code = code;
    client.logout_dialogs = 0;
    // A second click while the dialog is open is ignored.
    client.during_dialog = [&] {
      SendMessageW(caption->m_hWnd, WM_COMMAND, kCaptionLogoutCommand, 0);
    };
    ui.Settle();
    ui.ClearTrace();
    SendMessageW(caption->m_hWnd, WM_COMMAND, kCaptionLogoutCommand, 0);
    ui.Settle();
    EXPECT_EQ(client.logout_dialogs, 1);
    if (code == kReaderLogoutSignOut) {
      EXPECT_EQ(host.account.signed_in, 0);
      EXPECT_TRUE(host.account.user_name.IsEmpty());
      EXPECT_TRUE(host.account.password.IsEmpty());
      EXPECT_TRUE(host.account.token.IsEmpty());
      EXPECT_EQ(Received(frame->m_hWnd, kCaptionAccountChangedMessage).size(), 1u);
      EXPECT_EQ(Received(host.store_view, kCaptionStoreViewAccountMessage), std::vector<LPARAM>{0});
      EXPECT_TRUE(Shown(caption, CT::kLogin));
    } else {
      EXPECT_EQ(host.account.signed_in, 1);
      EXPECT_TRUE(Received(frame->m_hWnd, kCaptionAccountChangedMessage).empty());
    }
  }
}

TEST_F(CaptionTest, SettingsPopupOpensLeftOfTheButtonsCentreUnderIt) {
  CT* caption = MakeCaption();
  ASSERT_NE(caption, nullptr);
  ui.Click(caption->GetButton(CT::kSettings)->m_hWnd, POINT{3, 3});
  ui.Settle();
  ASSERT_EQ(client.settings_at.size(), 1u);
  RECT rect{};
  GetWindowRect(caption->GetButton(CT::kSettings)->m_hWnd, &rect);
  EXPECT_EQ(client.settings_at[0].x, (rect.left + rect.right) / 2 - 72);
  EXPECT_EQ(client.settings_at[0].y, rect.bottom);
}

TEST_F(CaptionTest, WithoutAClientTheLoginButtonDoesNothing) {
  Reader_SetAccountClient(nullptr);
  CT* caption = MakeCaption();
  ASSERT_NE(caption, nullptr);
  // The pointer comes over the button first, which makes the button's tip.
  ui.MoveTo(caption->GetButton(CT::kLogin)->m_hWnd, POINT{3, 3});
  ui.Settle();
  const size_t windows = ui.Tree().size();
  ui.Click(caption->GetButton(CT::kLogin)->m_hWnd, POINT{3, 3});
  ui.Settle();
  EXPECT_EQ(ui.Tree().size(), windows);
  EXPECT_EQ(caption->LogIn(0, 0), 0);
  EXPECT_EQ(caption->LogIn(1, 0), 0);
  EXPECT_EQ(host.account.signed_in, 0);
  EXPECT_TRUE(Shown(caption, CT::kLogin));
}

TEST(StoreMessageBox, ACloseBeforeTheWindowExistsStillEndsIt) {
  plat::test::UiSession ui;
  for (bool early : {true, false}) {
    SCOPED_TRACE(early ? "close first" : "close while shown");
    CReader_StoreMessageBox box(u"wait", kReaderStoreBoxWait);
    if (early) box.Close();
    INT_PTR result = 0;
    std::thread worker([&] { result = box.DoModal(nullptr); });
    if (!early) {
      for (int i = 0; i < 5000 && !box.GetWindow(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_NE(box.GetWindow(), nullptr);
      box.Close();
    }
    worker.join();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(box.GetWindow(), nullptr);
  }
}

}  // namespace
}  // namespace chrome_caption_test
