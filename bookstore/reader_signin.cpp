#include "bookstore/reader_signin.h"

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_framewindows.h"
#include "app/core/log/reader_log.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/reader_servicequery.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bookstore/creader_servicereply.h"
#include "bookstore/reader_requestutils.h"
#include "bookstore/reader_servicerequest.h"
#include "platform/net/fw_parseurl.h"

namespace reader_signin {

const char16_t* P(const CKL_WideString& text) { return text; }

void ShowWarning(const CKL_WideString& text) {
  CReader_App* app = Reader_GetApp();
  if (app && app->GetUIManager())
    app->GetUIManager()->MessageBox(text, MB_ICONEXCLAMATION | MB_OK, u"", nullptr, 0, nullptr);
}

}  // namespace reader_signin

bool Reader_MaySendSecretTo(const CKL_WideString& url) {
  DWORD service = 0;
  CKL_WideString server, object, user, password;
  INTERNET_PORT port = 0;
  if (url.IsEmpty() || !FwParseURL(url, service, server, object, port, user, password))
    return false;
  if (service == FW_INET_SERVICE_HTTPS) return true;
  if (service != FW_INET_SERVICE_HTTP) return false;
  CKL_WideString host = server;
  host.MakeLower();
  return host == u"127.0.0.1" || host == u"::1" || host == u"[::1]" || host == u"localhost";
}

CKL_WideString Reader_BuildWebSignInParameters(const CKL_WideString& user,
                                               const CKL_WideString& escaped_password,
                                               const CKL_WideString& sign) {
  const CKL_WideString page = Reader_GetStoreAddress(StoreAddress::SignInPage);
  const CKL_WideString home = Reader_GetStoreAddress(StoreAddress::HomePage);
  return u"callback=" + Reader_EscapeANSI(page + u"?returnurl=" + home) + u"&redirect_url=" +
         Reader_EscapeANSI(home) + u"&username=" + Reader_EscapeANSI(user) + u"&password=" +
         escaped_password + u"&sign=" + sign;
}

void Reader_StartWebSignIn(const CKL_WideString& parameters) {
  IReader_ChromeHost* host = Reader_GetChromeHost();
  CTVHtmlView* view = host ? host->GetHiddenWebView() : nullptr;
  if (!view) return;
  view->Navigate(Reader_GetStoreAddress(StoreAddress::WebSignIn) + u"?" + parameters);
}

bool Reader_SignIn(const CKL_WideString& user, const CKL_WideString& password,
                   CKL_WideString& token) {
  using reader_signin::P;
  token.Empty();
  const CKL_WideString api = Reader_GetStoreAddress(StoreAddress::Api);
  // The password goes only where nobody on the way can read it.
  // (An address not configured is left to the request, which logs it and
  // shows nothing.)
  if (!api.IsEmpty() && !Reader_MaySendSecretTo(api)) {
    Reader_Log(u"登录失败：%s", P(u"不通过未加密的连接发送密码,URL为:" + api));
    reader_signin::ShowWarning(u"服务器地址解析失败，请检查你的网络。");
    return false;
  }
  const CKL_WideString escaped_user = Reader_EscapeUTF8(user);
  const CKL_WideString escaped_password = Reader_EscapeUTF8(password);
  const CKL_WideString page = Reader_GetStoreAddress(StoreAddress::SignInPage);
  const CKL_WideString home = Reader_GetStoreAddress(StoreAddress::HomePage);
  const CKL_WideString body = Reader_BuildServiceQuery(kStoreActionLogin, kStoreReturnType, user) +
                              u"&userName=" + escaped_user + u"&passWord=" + escaped_password +
                              u"&callback=" + page + u"?returnurl=" + home + u"&redirectUrl=" +
                              home;
  const CKL_WideString reply = Reader_PostRequest(api, body, true);
  if (reply.IsEmpty()) return false;
  CReader_ServiceReply parsed(reply);
  if (!parsed.IsSuccess()) {
    Reader_Log(u"登录失败：%s", P(reply));
    reader_signin::ShowWarning(parsed.GetErrorMessage(ServiceRequestKind::SignIn));
    return false;
  }
  Reader_StartWebSignIn(
      Reader_BuildWebSignInParameters(user, escaped_password, parsed.GetString(u"www_auth_sign")));
  token = parsed.GetString(u"token");
  return true;
}
