// The proxy settings dialog: its checks, what OK writes for each type, the
// type list, the test through the recorder as the proxy, and the login
// dialog's modeless use of it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "app/chrome/reader_messagebox.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/resources/reader_resources.h"
#include "bookstore/creader_bookstoreclient.h"
#include "bookstore/creader_dlglogin.h"
#include "bookstore/creader_dlgproxysettings.h"
#include "bookstore/creader_proxytypelist.h"
#include "bookstore/creader_storesettings.h"
#include "bookstore/tests/bookstore_test_env.h"
#include "bookstore/tests/bookstore_ui.h"
#include "bookstore/tests/client_test.h"
#include "platform/framework/fw_app.h"
#include "platform/settings/settings_store.h"
#include "platform/system/clock.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/local_http_server.h"
#include "platform/testing/script_server.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace proxysettings_test {
namespace {

using P = CReader_DlgProxySettings;
using plat::test::FromTemplate;
using plat::test::ReadRecorderLog;
using plat::test::UiSession;

std::string U8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

TEST(ProxyChecks, InTheirOrder) {
  const struct {
    const char16_t *address, *port, *user, *domain, *refused;
  } cases[] = {
      {u"", u"0", u"<", u"/", u"请填写代理地址。"},
      {u"h", u"0", u"", u"", u"请填写正确的端口，其范围为1~65535。"},
      {u"h", u"70000", u"", u"", u"请填写正确的端口，其范围为1~65535。"},
      {u"h", u"x", u"", u"", u"请填写正确的端口，其范围为1~65535。"},
      {u"h", u"", u"a/b", u"", u"请填写正确的用户名，其不包含<、>、/三种字符。"},
      {u"h", u"8080", u"ann", u"C>", u"请填写正确的域，其不包含<、>、/三种字符。"},
      {u"h", u"", u"", u"", u""},
      {u"h", u"65535", u"ann", u"CORP", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(U8(P::CheckFields(c.address, c.port, c.user, c.domain)), U8(c.refused)) << U8(c.port);
}

TEST(ProxyTypeList, RowsAndHighlight) {
  EXPECT_EQ(CReader_ProxyTypeList::RowRect(1, 114).top, 24);
  EXPECT_EQ(CReader_ProxyTypeList::RowRect(1, 114).right, 109);
  const RECT first = CReader_ProxyTypeList::HighlightRect(0, 114);
  const RECT second = CReader_ProxyTypeList::HighlightRect(1, 114);
  EXPECT_EQ(first.top, 2);
  EXPECT_EQ(first.bottom, 24);
  EXPECT_EQ(second.top, 24);
  EXPECT_EQ(second.bottom, 46);
  CReader_ProxyTypeButton button;
  EXPECT_EQ(button.GetSelection(), -1);
  button.SetItems({u"a", u"b"});
  EXPECT_EQ(button.GetSelection(), 0);
  button.SetSelection(7);
  EXPECT_EQ(button.GetSelection(), 1);
  button.SetSelection(-2);
  EXPECT_EQ(button.GetSelection(), 0);
  EXPECT_TRUE(button.GetItemText(2).IsEmpty());
}

class Proxy : public bookstore_test::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui_.ui.Settings().Load(
        plat::SettingsRoot::kCurrentUser,
        "[Software\\Policies\\Kelst\\Reader\\Installation]\n"
        "\"BookstoreApiURL\"=sz:\"http://store.example/reply/login.json\"\n"));
  }
  // Picks a type through the list, as a click on the button would.
  static void PickType(UiSession& s, HWND dlg, int row) {
    auto* dialog = static_cast<P*>(FwWnd::FromHandlePermanent(dlg));
    s.OnModal(FromTemplate(CReader_ProxyTypeList::kTemplateId), [row](UiSession&, HWND list) {
      ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(20, 24 * row + 12));
    });
    plat::test::PressButton(P::kType)(s, dlg);
    EXPECT_EQ(dialog->GetTypeButton().GetSelection(), row);
  }
  static void Fill(HWND dlg, const char16_t* address, const char16_t* port, const char16_t* user,
                   const char16_t* password, const char16_t* domain) {
    ::SetDlgItemTextW(dlg, P::kAddress, address);
    ::SetDlgItemTextW(dlg, P::kPort, port);
    ::SetDlgItemTextW(dlg, P::kUser, user);
    ::SetDlgItemTextW(dlg, P::kPassword, password);
    ::SetDlgItemTextW(dlg, P::kDomain, domain);
  }
  // Runs the worker's result in: at most 10 s of real time.
  void AwaitBox(UiSession& s, size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ui_.boxes.size() < count && std::chrono::steady_clock::now() < end) {
      s.RunUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

TEST_F(Proxy, OkWritesTheProxyAndNoProxyKeepsTheOldValues) {
  // No proxy and no record: nothing written, closed.
  ui_.ui.OnModal(FromTemplate(P::kTemplateId), plat::test::PressButton(P::kOk));
  EXPECT_EQ(P(true).DoModal(), IDOK);
  EXPECT_FALSE(folder_.Exists("proxy.ini"));

  // A refused field keeps the dialog and writes nothing.
  std::vector<bool> enabled;
  ui_.ui.OnModal(FromTemplate(P::kTemplateId), [&](UiSession& s, HWND dlg) {
    enabled.push_back(::IsWindowEnabled(::GetDlgItem(dlg, P::kAddress)) != FALSE);
    PickType(s, dlg, 1);
    enabled.push_back(::IsWindowEnabled(::GetDlgItem(dlg, P::kAddress)) != FALSE);
    Fill(dlg, u"10.0.0.1", u"70000", u"ann", u"pw", u"CORP");
    plat::test::PressButton(P::kOk)(s, dlg);
    ::SetDlgItemTextW(dlg, P::kPort, u"8080");
    // A second click soon after the first is a double click.
    s.Clock().Advance(1000);
    plat::test::PressButton(P::kOk)(s, dlg);
  });
  EXPECT_EQ(P(true).DoModal(), IDOK);
  EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0], u"请填写正确的端口，其范围为1~65535。");
  CReader_ProxySettings saved;
  ASSERT_TRUE(saved.Load());
  EXPECT_TRUE(saved.IsEnabled());

  // "不使用代理" writes the old values with enable "0"; "HTTP代理" shows them.
  Reader_DeleteStoreRecords();
  std::u16string shown;
  ui_.ui.OnModal(FromTemplate(P::kTemplateId), [&](UiSession& s, HWND dlg) {
    PickType(s, dlg, 0);
    char16_t text[64] = {};
    ::GetDlgItemTextW(dlg, P::kAddress, text, 64);
    EXPECT_EQ(std::u16string(text), u"");
    plat::test::PressButton(P::kOk)(s, dlg);
  });
  EXPECT_EQ(P(true).DoModal(), IDOK);
  ASSERT_TRUE(saved.Load());
  EXPECT_FALSE(saved.IsEnabled());
  CKL_WideString address, port, user, password, domain;
  saved.Get(&address, &port, &user, &password, &domain);
  EXPECT_EQ(U8(address), "10.0.0.1");
  EXPECT_EQ(U8(port), "8080");
  ui_.ui.OnModal(FromTemplate(P::kTemplateId), [&](UiSession& s, HWND dlg) {
    PickType(s, dlg, 1);
    char16_t text[64] = {};
    ::GetDlgItemTextW(dlg, P::kDomain, text, 64);
    shown = text;
    plat::test::PressButton(P::kCancel)(s, dlg);
  });
  EXPECT_EQ(P(true).DoModal(), IDCANCEL);
  EXPECT_EQ(shown, u"CORP");
  ASSERT_TRUE(saved.Load());
  EXPECT_FALSE(saved.IsEnabled());
}

TEST_F(Proxy, TheTestGoesThroughTheProxyWithItsLogin) {
  const std::wstring unused = std::to_wstring(plat::test::LocalHttpServer::UnusedPort());
  const std::u16string dead(unused.begin(), unused.end());
  const std::string port = std::to_string(recorder_.port());
  const std::u16string live(port.begin(), port.end());
  // The recorder holds the test's request until released, so the dialog is
  // seen with its test in flight however fast the answer would come.
  ASSERT_TRUE(ui_.ui.Settings().Load(
      plat::SettingsRoot::kCurrentUser,
      "[Software\\Policies\\Kelst\\Reader\\Installation]\n"
      "\"BookstoreApiURL\"=sz:\"http://store.example/held/reply/login.json\"\n"));
  ui_.ui.OnModal(FromTemplate(P::kTemplateId), [&](UiSession& s, HWND dlg) {
    PickType(s, dlg, 1);
    // A refused field leaves the test usable.
    Fill(dlg, u"", u"", u"", u"", u"");
    plat::test::PressButton(P::kTest)(s, dlg);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg, P::kTest)));
    Fill(dlg, u"127.0.0.1", live.c_str(), u"ann", u"pw", u"CORP");
    s.Clock().Advance(1000);
    plat::test::PressButton(P::kTest)(s, dlg);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg, P::kAddress)));
    std::ofstream(release_).close();
    AwaitBox(s, 2);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg, P::kAddress)));
    Fill(dlg, u"127.0.0.1", dead.c_str(), u"", u"", u"");
    s.Clock().Advance(1000);
    plat::test::PressButton(P::kTest)(s, dlg);
    AwaitBox(s, 3);
    plat::test::PressButton(P::kCancel)(s, dlg);
  });
  EXPECT_EQ(P(true).DoModal(), IDCANCEL);
  ASSERT_EQ(ui_.boxes.size(), 3u);
  EXPECT_EQ(ui_.boxes[0], u"请填写代理地址。");
  EXPECT_EQ(ui_.boxes[1], u"连接成功！");
  EXPECT_EQ(ui_.boxes[2], u"无法连接到代理服务器。");
  const auto requests = ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "http://store.example/held/reply/login.json?action=login");
  EXPECT_EQ(requests[0].Header("Proxy-Authorization"),
            "Basic " + bookstore_test::Base64("CORP\\ann:pw"));
  EXPECT_FALSE(folder_.Exists("proxy.ini"));
}

TEST_F(Proxy, TheLoginDialogShowsItModelessAndComesBack) {
  FwApp program;
  FwWnd main;
  main.CreateEx(0, nullptr, u"main", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0);
  program.m_pMainWnd = &main;
  bool login_hidden = false, proxy_shown = false, login_back = false;
  ui_.ui.OnModal(FromTemplate(CReader_DlgLogin::kTemplateId), [&](UiSession& s, HWND login) {
    plat::test::PressButton(CReader_DlgLogin::kProxySettings)(s, login);
    auto* dialog = static_cast<CReader_DlgLogin*>(FwWnd::FromHandlePermanent(login));
    HWND proxy = dialog->GetProxyDialog() ? dialog->GetProxyDialog()->m_hWnd : nullptr;
    login_hidden = !::IsWindowVisible(login);
    proxy_shown = proxy && ::IsWindowVisible(proxy);
    if (proxy) ::SendMessageW(proxy, WM_COMMAND, MAKEWPARAM(P::kCancel, BN_CLICKED), 0);
    login_back = ::IsWindowVisible(login) && proxy && !::IsWindowVisible(proxy);
    plat::test::PressButton(bookstore::kStoreCloseButton)(s, login);
  });
  CReader_DlgLogin dialog;
  EXPECT_EQ(dialog.DoModal(), CReader_DlgLogin::kClosed);
  EXPECT_TRUE(login_hidden);
  EXPECT_TRUE(proxy_shown);
  EXPECT_TRUE(login_back);
  program.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

// Closing the dialog while its test runs abandons the test: its late result
// shows nothing, and the dialog opens again ready for another.
TEST_F(Proxy, ClosedMidTestItReopensWithTheTestAbandoned) {
  FwApp program;
  FwWnd main;
  main.CreateEx(0, nullptr, u"main", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0);
  program.m_pMainWnd = &main;
  const std::string port = std::to_string(recorder_.port());
  const std::u16string live(port.begin(), port.end());
  bool running = false, reopened = false, ended = false;
  ui_.ui.OnModal(FromTemplate(CReader_DlgLogin::kTemplateId), [&](UiSession& s, HWND login) {
    auto* dialog = static_cast<CReader_DlgLogin*>(FwWnd::FromHandlePermanent(login));
    plat::test::PressButton(CReader_DlgLogin::kProxySettings)(s, login);
    P* proxy = dialog->GetProxyDialog();
    ASSERT_NE(proxy, nullptr);
    PickType(s, proxy->m_hWnd, 1);
    Fill(proxy->m_hWnd, u"127.0.0.1", live.c_str(), u"", u"", u"");
    s.Clock().Advance(1000);
    // The test starts and the dialog closes before its result is run in.
    ::SendMessageW(proxy->m_hWnd, WM_COMMAND, MAKEWPARAM(P::kTest, BN_CLICKED), 0);
    running = proxy->IsTestRunning();
    ::SendMessageW(proxy->m_hWnd, WM_COMMAND, MAKEWPARAM(bookstore::kStoreCloseButton, BN_CLICKED),
                   0);
    plat::test::PressButton(CReader_DlgLogin::kProxySettings)(s, login);
    reopened = dialog->GetProxyDialog() == proxy && ::IsWindowVisible(proxy->m_hWnd);
    // The request is answered; its result, were it shown, follows at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ReadRecorderLog(log_).empty() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int i = 0; i < 40; ++i) {
      s.RunUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ended = !proxy->IsTestRunning() && ::IsWindowEnabled(::GetDlgItem(proxy->m_hWnd, P::kType));
    plat::test::PressButton(P::kCancel)(s, proxy->m_hWnd);
    plat::test::PressButton(bookstore::kStoreCloseButton)(s, login);
  });
  CReader_DlgLogin dialog;
  EXPECT_EQ(dialog.DoModal(), CReader_DlgLogin::kClosed);
  EXPECT_TRUE(running);
  EXPECT_TRUE(reopened);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(ui_.boxes.empty()) << ui_.boxes.size();
  EXPECT_EQ(ReadRecorderLog(log_).size(), 1u);
  program.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

}  // namespace
}  // namespace proxysettings_test
