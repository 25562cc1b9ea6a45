// Signing in and out against the local recorder: the "login" body, the
// remembered login, refusals, the web sign-in, the address check that keeps
// password and token off unencrypted connections, and the two dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_framewindows.h"
#include "app/chrome/reader_messagebox.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/resources/reader_resources.h"
#include "bookstore/creader_bookstoreclient.h"
#include "bookstore/creader_dlglogin.h"
#include "bookstore/creader_dlglogout.h"
#include "bookstore/creader_storesettings.h"
#include "bookstore/reader_requestutils.h"
#include "bookstore/reader_servicerequest.h"
#include "bookstore/reader_signin.h"
#include "bookstore/tests/bookstore_test_env.h"
#include "bookstore/tests/bookstore_ui.h"
#include "bookstore/tests/client_test.h"
#include "platform/framework/fw_app.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/script_server.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace signin_test {
namespace {

using plat::test::FromTemplate;
using plat::test::ReadRecorderLog;
using plat::test::ScriptServer;
using plat::test::UiSession;

std::string U8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

class Host : public IReader_ChromeHost {
 public:
  int IsTabbedToolbarMode() override { return 0; }
  FwWnd* GetFrameWindow() override { return nullptr; }
  int IsInPlaceActive() override { return 0; }
  int IsClassicLook() override { return 1; }
  void SetClassicLook(int) override {}
  CReader_AccountFields* GetAccountFields() override { return &account; }
  CTVHtmlView* GetHiddenWebView() override { return &view; }
  CReader_AccountFields account;
  CTVHtmlView view;
};

class SignIn : public bookstore_test::ClientTest {
 protected:
  // As in the program: the full common parameters and the store's boxes.
  void BeforeInstall() override {
    Reader_ResetChannelIdCache();
    Reader_SetChromeHost(&host_);
  }
  void AfterUninstall() override {
    Reader_SetChromeHost(nullptr);
    Reader_ResetChannelIdCache();
  }
  void SetUp() override {
    ClientTest::SetUp();
    if (HasFatalFailure()) return;
    SetApi(Url("/reply/login.json"));
    main_.CreateEx(0, nullptr, u"main", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0);
    program_.m_pMainWnd = &main_;
  }
  void TearDown() override {
    program_.m_pMainWnd = nullptr;
    main_.DestroyWindow();
    ClientTest::TearDown();
  }
  std::string Url(const std::string& path) const {
    return RecorderUrl(path);
  }
  void SetApi(const std::string& api) {
    ASSERT_TRUE(ui_.ui.Settings().Load(
        plat::SettingsRoot::kCurrentUser,
        "[Software\\Policies\\Kelst\\Reader\\Installation]\n"
        "\"BookstoreApiURL\"=sz:\"" +
            api +
            "\"\n"
            "\"BookstoreWebSignInURL\"=sz:\"https://web.example/signin.do\"\n"
            "\"BookstoreSignInPage\"=sz:\"https://web.example/login.htm\"\n"
            "\"BookstoreHomePage\"=sz:\"https://web.example/\"\n"));
  }
  // Every file under the data folder, the log and the recorder's log.
  std::string Everything() {
    std::string all = bookstore_test::NewLogText();
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.data(), error)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      all += text.str();
    }
    return all;
  }
  size_t Requests() { return ReadRecorderLog(log_).size(); }

  Host host_;
  FwApp program_;
  FwWnd main_;
};

TEST_F(SignIn, SendsTheLoginBodyAndSignsTheWebViewIn) {
  CKL_WideString token;
  ASSERT_TRUE(Reader_SignIn(u"ann@x.cn", u" pa&ss", token));
  EXPECT_EQ(std::u16string(token), u"tok-1");
  const auto requests = ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 1u);
  const std::string home = "https://web.example/";
  EXPECT_EQ(requests[0].body, U8(Reader_BuildCommonParameters(u"login", u"json", u"ann@x.cn")) +
                                  "&userName=" + U8(Reader_EscapeUTF8(u"ann@x.cn")) +
                                  "&passWord=%20%70%61%26%73%73"
                                  "&callback=https://web.example/login.htm?returnurl=" +
                                  home + "&redirectUrl=" + home);
  // The web sign-in is asked once; the view keeps no password.
  EXPECT_EQ(host_.view.GetNavigateCount(), 1);
  const std::string address = U8(host_.view.GetLastAddress());
  EXPECT_EQ(address.rfind("https://web.example/signin.do?callback=" +
                              U8(Reader_EscapeANSI(u"https://web.example/login.htm?returnurl=" +
                                                   CKL_WideString(u"https://web.example/"))) +
                              "&redirect_url=",
                          0),
            0u)
      << address;
  EXPECT_NE(
      address.find("&username=" + U8(Reader_EscapeANSI(u"ann@x.cn")) + "&password=******&sign=sig"),
      std::string::npos)
      << address;
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(Everything().find("%20%70%61%26%73%73"), std::string::npos);
}

TEST_F(SignIn, ARefusalIsLoggedAndShown) {
  SetApi(Url("/reply/login_refused.json"));
  CKL_WideString token = u"old";
  EXPECT_FALSE(Reader_SignIn(u"ann", u"wrong", token));
  EXPECT_TRUE(token.IsEmpty());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0], u"您好，用户名或者密码错误，请重试。");
  EXPECT_NE(bookstore_test::NewLogText().find("登录失败：{\"statusCode\":\"1\""),
            std::string::npos);
  EXPECT_EQ(host_.view.GetNavigateCount(), 0);
}

TEST_F(SignIn, PasswordAndTokenNeverGoOverPlainHttpToAnotherHost) {
  const struct {
    const char16_t* url;
    bool allowed;
  } cases[] = {
      {u"https://store.example/api.do", true}, {u"http://127.0.0.1:1/api.do", true},
      {u"http://localhost/api.do", true},      {u"http://[::1]:8/api.do", true},
      {u"http://192.0.2.1/api.do", false},     {u"http://127.0.0.1.example/api.do", false},
      {u"ftp://127.0.0.1/api.do", false},      {u"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Reader_MaySendSecretTo(c.url), c.allowed) << U8(c.url);

  SetApi("http://192.0.2.1/mobile/api.do");
  CKL_WideString token;
  EXPECT_FALSE(Reader_SignIn(u"ann", u"s3cret", token));
  EXPECT_NE(bookstore_test::NewLogText().find("登录失败：不通过未加密的连接发送密码,URL为:"
                                              "http://192.0.2.1/mobile/api.do"),
            std::string::npos);
  // Signing out sends the token: refused the same way, the dialog open.
  host_.account.token = u"t0k-secret";
  bool open_after = false;
  ui_.ui.OnModal(FromTemplate(CReader_DlgLogout::kTemplateId), [&](UiSession& s, HWND dlg) {
    plat::test::PressButton(CReader_DlgLogout::kSignOut)(s, dlg);
    open_after = ::IsWindow(dlg) && ::IsWindowVisible(dlg);
    plat::test::PressButton(bookstore::kStoreCloseButton)(s, dlg);
  });
  CReader_DlgLogout dialog;
  EXPECT_EQ(dialog.DoModal(), CReader_DlgLogout::kClosed);
  EXPECT_TRUE(open_after);
  EXPECT_EQ(dialog.m_nResult, -1);
  EXPECT_NE(bookstore_test::NewLogText().find("注销失败:不通过未加密的连接发送令牌"),
            std::string::npos);
  ASSERT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(ui_.boxes[0], u"服务器地址解析失败，请检查你的网络。");
  EXPECT_EQ(ui_.boxes[1], u"服务器地址解析失败，请检查你的网络。");
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(Everything().find("s3cret"), std::string::npos);
}

struct LoginRun {
  INT_PTR result = 0;
  std::u16string user_shown, password_shown;
  CKL_WideString user, password, token;
};

LoginRun RunLogin(UiSession& ui, const std::u16string& user, const std::u16string& password,
                  bool toggle_remember) {
  LoginRun run;
  ui.OnModal(FromTemplate(CReader_DlgLogin::kTemplateId), [&](UiSession& s, HWND dlg) {
    char16_t buffer[128] = {};
    ::GetDlgItemTextW(dlg, CReader_DlgLogin::kUserEdit, buffer, 128);
    run.user_shown = buffer;
    ::GetDlgItemTextW(dlg, CReader_DlgLogin::kPasswordEdit, buffer, 128);
    run.password_shown = buffer;
    ::SetDlgItemTextW(dlg, CReader_DlgLogin::kUserEdit, user.c_str());
    ::SetDlgItemTextW(dlg, CReader_DlgLogin::kPasswordEdit, password.c_str());
    if (toggle_remember) s.Click(dlg, POINT{118, 200});
    plat::test::PressButton(CReader_DlgLogin::kSignIn)(s, dlg);
    // Still asking after a refusal: closed.
    auto* dialog = static_cast<CReader_DlgLogin*>(FwWnd::FromHandlePermanent(dlg));
    if (dialog && dialog->m_strToken.IsEmpty())
      plat::test::PressButton(bookstore::kStoreCloseButton)(s, dlg);
  });
  CReader_DlgLogin dialog;
  run.result = dialog.DoModal();
  run.user = dialog.m_strUserName;
  run.password = dialog.m_strPassword;
  run.token = dialog.m_strToken;
  return run;
}

TEST_F(SignIn, TheLoginDialogRemembersAsAsked) {
  // Remember-me off: the name is kept, the password is not.
  LoginRun run = RunLogin(ui_.ui, u"  ann  ", u"s3cret", false);
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(std::u16string(run.user), u"ann");
  EXPECT_EQ(std::u16string(run.password), u"s3cret");
  EXPECT_EQ(std::u16string(run.token), u"tok-1");
  std::string ini = folder_.ReadFile("login.ini");
  EXPECT_EQ(ini.rfind("username:ann\npassword:\nautologin:0\n", 0), 0u) << ini;

  // The next dialog shows the name only; remember-me on keeps the password,
  // protected.
  Reader_DeleteStoreRecords();
  run = RunLogin(ui_.ui, u"ann", u"s3cret", true);
  EXPECT_EQ(run.user_shown, u"ann");
  EXPECT_EQ(run.password_shown, u"");
  EXPECT_EQ(run.result, IDOK);
  ini = folder_.ReadFile("login.ini");
  EXPECT_NE(ini.find("\nautologin:1\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("password:\n"), std::string::npos) << ini;
  CReader_LoginSettings saved;
  ASSERT_TRUE(saved.Load());
  CKL_WideString user, password;
  bool automatic = false;
  saved.Get(&user, &password, &automatic);
  EXPECT_EQ(std::u16string(password), u"s3cret");
  EXPECT_TRUE(automatic);

  // The next dialog shows both and the box ticked.
  Reader_DeleteStoreRecords();
  run = RunLogin(ui_.ui, u"ann", u"s3cret", false);
  EXPECT_EQ(run.password_shown, u"s3cret");
  EXPECT_NE(folder_.ReadFile("login.ini").find("\nautologin:1\n"), std::string::npos);
  password.Empty();

  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(host_.view.GetNavigateCount(), 3);
  EXPECT_EQ(Everything().find("s3cret"), std::string::npos);
}

TEST_F(SignIn, TheLoginDialogRefusesEmptyFieldsAndStaysOnARefusal) {
  const struct {
    const char* api;
    std::u16string user, password;
    const char16_t* shown;
    size_t requests;
  } cases[] = {
      {"/reply/login.json", u"   ", u"pw", u"用户名和密码都不能为空。", 0},
      {"/reply/login.json", u"ann", u"", u"用户名和密码都不能为空。", 0},
      {"/reply/login_refused.json", u"ann", u"pw", u"您好，用户名或者密码错误，请重试。", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.api);
    SetApi(Url(c.api));
    const size_t before = Requests();
    ui_.boxes.clear();
    LoginRun run = RunLogin(ui_.ui, c.user, c.password, false);
    EXPECT_EQ(run.result, CReader_DlgLogin::kClosed);
    EXPECT_TRUE(run.token.IsEmpty());
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0], c.shown);
    EXPECT_EQ(Requests(), before + c.requests);
  }
  EXPECT_FALSE(folder_.Exists("login.ini"));
}

TEST_F(SignIn, TheRememberBoxTogglesOnlyOnAReleaseInside) {
  bool before = true, after_outside = true, after_click = false;
  RECT moved{}, start{};
  ui_.ui.OnModal(FromTemplate(CReader_DlgLogin::kTemplateId), [&](UiSession& s, HWND dlg) {
    auto* dialog = static_cast<CReader_DlgLogin*>(FwWnd::FromHandlePermanent(dlg));
    before = dialog->IsRemembered();
    ::GetWindowRect(dlg, &start);
    // Pressed in the box, released outside: nothing toggles, nothing moves.
    ::SendMessageW(dlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(118, 200));
    ::SendMessageW(dlg, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 60));
    ::SendMessageW(dlg, WM_LBUTTONUP, 0, MAKELPARAM(300, 60));
    after_outside = dialog->IsRemembered();
    ::GetWindowRect(dlg, &moved);
    s.Click(dlg, POINT{118, 200});
    after_click = dialog->IsRemembered();
    plat::test::PressButton(bookstore::kStoreCloseButton)(s, dlg);
  });
  CReader_DlgLogin dialog;
  EXPECT_EQ(dialog.DoModal(), CReader_DlgLogin::kClosed);
  EXPECT_FALSE(before);
  EXPECT_FALSE(after_outside);
  EXPECT_EQ(moved.left, start.left);
  EXPECT_EQ(moved.top, start.top);
  EXPECT_TRUE(after_click);
}

TEST_F(SignIn, TheLogoutDialogByReply) {
  const struct {
    const char* api;
    INT_PTR result;
    int code;
    const char16_t* shown;  // null: no box
    const char* logged;
  } cases[] = {
      {"/reply/logout_ok.json", IDOK, 1, nullptr, nullptr},
      {"/reply/logout.json", IDOK, 1, u"用户未登陆或session已过期。",
       "注销失败:{\"statusCode\":\"1\",\"errorCode\":\"1\"}"},
      {"/reply/logout_unknown.json", CReader_DlgLogout::kClosed, -1, u"未知错误（2）。",
       "注销失败:{\"statusCode\":\"1\",\"errorCode\":\"2\"}"},
      {"/empty", CReader_DlgLogout::kClosed, -1, u"服务器返回空数据。", nullptr},
  };
  host_.account.token = u"t0k-1";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.api);
    SetApi(Url(c.api));
    ui_.boxes.clear();
    bookstore_test::NewLogText();
    const size_t before = Requests();
    ui_.ui.OnModal(FromTemplate(CReader_DlgLogout::kTemplateId), [&](UiSession& s, HWND dlg) {
      // Two quick clicks: the second comes while the first is busy.
      for (int i = 0; i < 2; ++i)
        ::PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(CReader_DlgLogout::kSignOut, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dlg, CReader_DlgLogout::kSignOut)));
      s.RunUntilIdle();
      auto* dialog = static_cast<CReader_DlgLogout*>(FwWnd::FromHandlePermanent(dlg));
      if (dialog && dialog->m_nResult != 1)
        plat::test::PressButton(bookstore::kStoreCloseButton)(s, dlg);
    });
    CReader_DlgLogout dialog;
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.m_nResult, c.code);
    const auto requests = ReadRecorderLog(log_);
    // The second click comes while the first waits or shows its box.
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests[before].body,
              U8(Reader_BuildCommonParameters(u"logout", u"json", u"")) + "&token=t0k-1");
    if (c.shown) {
      ASSERT_FALSE(ui_.boxes.empty());
      EXPECT_EQ(ui_.boxes[0], c.shown);
    } else {
      EXPECT_TRUE(ui_.boxes.empty());
    }
    const std::string log = bookstore_test::NewLogText();
    if (c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    EXPECT_EQ(log.find("t0k-1"), std::string::npos) << log;
  }
  // The close button leaves the account signed in.
  ui_.ui.OnModal(FromTemplate(CReader_DlgLogout::kTemplateId),
                 plat::test::PressButton(bookstore::kStoreCloseButton));
  CReader_DlgLogout dialog;
  EXPECT_EQ(dialog.DoModal(), CReader_DlgLogout::kClosed);
  EXPECT_EQ(dialog.m_nResult, -1);
}

TEST(WebViewAddress, MasksThePasswordValueOnly) {
  const struct {
    const char16_t *address, *masked;
  } cases[] = {
      {u"https://a/s?username=x&password=%41&sign=s",
       u"https://a/s?username=x&password=******&sign=s"},
      {u"https://a/s?PassWord=1", u"https://a/s?PassWord=******"},
      {u"https://a/s?password=", u"https://a/s?password="},
      {u"https://a/password=1", u"https://a/password=1"},
      {u"https://a/s?mypassword=1&password=2", u"https://a/s?mypassword=1&password=******"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::u16string(CTVHtmlView::MaskPassword(c.address)), c.masked);
}

}  // namespace
}  // namespace signin_test
