#include "bookstore/reader_servicerequest.h"

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/core/config/creader_profstore.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_version.h"
#include "app/core/log/reader_log.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bookstore/creader_storesettings.h"
#include "bookstore/reader_requestutils.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/net/fw_internet.h"
#include "platform/net/fw_parseurl.h"
#include "platform/net/waited_transfer.h"
#include "platform/net/wininet_api.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_paint.h"

namespace {

// A reply longer than this is not a reply of this service.
constexpr uint64_t kMaxReplyBytes = 16u * 1024 * 1024;

const char16_t* P(const CKL_WideString& text) { return text; }

CKL_WideString Formatted(const char16_t* format, ...) {
  CKL_WideString text;
  va_list arguments;
  va_start(arguments, format);
  text.FormatV(format, arguments);
  va_end(arguments);
  return text;
}

void Show(const CKL_WideString& text, bool show_errors) {
  if (!show_errors) return;
  CReader_App* app = Reader_GetApp();
  if (app && app->GetUIManager())
    app->GetUIManager()->MessageBox(text, 48, u"", nullptr, 0, nullptr);
}

CKL_WideString ErrorText(DWORD code) {
  char16_t buffer[256] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, buffer, 255, nullptr);
  CKL_WideString text(buffer, static_cast<int>(length));
  text.TrimRight();
  return text;
}

bool IsSecretName(const CKL_WideString& name) { return name == u"passWord" || name == u"token"; }

// Visits the "name=value" pairs of a query body.
template <typename Visit>
void ForEachPair(const CKL_WideString& body, Visit visit) {
  int start = 0;
  while (start <= body.GetLength()) {
    int end = body.Find(u'&', start);
    if (end < 0) end = body.GetLength();
    const CKL_WideString pair = body.Mid(start, end - start);
    const int equals = pair.Find(u'=');
    if (equals >= 0) visit(start, equals, pair.Left(equals), pair.Mid(equals + 1));
    start = end + 1;
  }
}

bool CarriesSecret(const CKL_WideString& body) {
  bool found = false;
  ForEachPair(body, [&](int, int, const CKL_WideString& name, const CKL_WideString& value) {
    if (IsSecretName(name) && !value.IsEmpty()) found = true;
  });
  return found;
}

bool IsLoopback(const CKL_WideString& server) {
  return server == u"localhost" || server == u"::1" || server.Left(4) == u"127.";
}

bool HasControlChar(const CKL_WideString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] < 0x20 || text[i] == 0x7F) return true;
  }
  return false;
}

// The reply's announced length; values past the limit (or past what fits)
// come back as kMaxReplyBytes + 1.
uint64_t LengthOf(const CKL_WideString& text) {
  uint64_t length = 0;
  for (int i = 0; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    length = length * 10 + (text[i] - u'0');
    if (length > kMaxReplyBytes) return kMaxReplyBytes + 1;
  }
  return length;
}

struct SplitUrl {
  DWORD service = 0;
  CKL_WideString server, object, user, password;
  INTERNET_PORT port = 0;
};

bool Split(const CKL_WideString& url, SplitUrl* split) {
  if (url.IsEmpty()) return false;
  if (!FwParseURL(url, split->service, split->server, split->object, split->port, split->user,
                  split->password))
    return false;
  return split->service == FW_INET_SERVICE_HTTP || split->service == FW_INET_SERVICE_HTTPS;
}

std::mutex g_channel_mutex;
CKL_WideString g_channel_id;
bool g_channel_read = false;

CKL_WideString ChannelId() {
  std::lock_guard<std::mutex> lock(g_channel_mutex);
  if (!g_channel_read) {
    g_channel_read = true;
    CReader_App* app = Reader_GetApp();
    CReader_SettingsStore* store = app ? app->GetSettingsStore() : nullptr;
    g_channel_id =
        store ? store->ReadString(u"", u"TVChannelId", u"50000") : CKL_WideString(u"50000");
  }
  // Its own buffer: callers on other threads drop their copies without the
  // lock, and the strings' reference counts are not atomic.
  return CKL_WideString(static_cast<const char16_t*>(g_channel_id), g_channel_id.GetLength());
}

CKL_WideString ClientVersion() {
  CKL_WideString version = Reader_GetVersionString();
  int last = -1;
  for (int i = version.Find(u'.'); i >= 0; i = version.Find(u'.', i + 1)) last = i;
  return last < 0 ? version : version.Left(last);
}

CKL_WideString PermanentIdFor(const CKL_WideString& user_name) {
  if (!Reader_LoginSettingsRecordExists()) return CKL_WideString();
  CKL_WideString name = user_name;
  if (name.IsEmpty()) {
    CKL_WideString second;
    CReader_App* app = Reader_GetApp();
    if (!app || !app->GetLoginNames(name, second)) name.Empty();
  }
  if (name.IsEmpty()) return CKL_WideString();
  return Reader_GetLoginSettingsRecord()->GetPermanentId(name);
}

CKL_WideString Resolution() {
  HDC screen = GetDC(nullptr);
  const int width = screen ? GetDeviceCaps(screen, HORZRES) : 0;
  const int height = screen ? GetDeviceCaps(screen, VERTRES) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return Formatted(u"%d*%d", width, height);
}

}  // namespace

CKL_WideString Reader_GetStoreAddress(StoreAddress kind) {
  static constexpr const char16_t* kNames[] = {u"BookstoreApiURL",       u"BookstoreClientURL",
                                               u"BookstoreWebSignInURL", u"BookstoreSignInPage",
                                               u"BookstoreHomePage",     u"BookstoreSignUpPage",
                                               u"BookstoreHelpPage"};
  static constexpr char16_t kSection[] = u"Installation";
  const char16_t* name = kNames[static_cast<int>(kind)];
  CKL_WideString value;
  CReader_App* app = Reader_GetApp();
  if (CReader_ProfStore* store = app ? app->GetDeploymentStore() : nullptr) {
    store->GetString(kSection, name, kSection, name, "Value", &value);
    return value;
  }
  CReader_ProfStore store;
  store.GetString(kSection, name, kSection, name, "Value", &value);
  return value;
}

CKL_WideString Reader_BuildCommonParameters(const CKL_WideString& action,
                                            const CKL_WideString& return_type,
                                            const CKL_WideString& user_name) {
  const CKL_WideString channel = ChannelId();
  CKL_WideString query = u"action=" + action;
  query += u"&returnType=" + return_type;
  query += u"&deviceType=pagory";
  query += u"&channelId=" + channel;
  if (action == u"update") query += u"&channelCode=" + channel;
  query += u"&clientVersionNo=" + ClientVersion();
  query += u"&serverVersionNo=1.1.0&activityId=0";
  query += u"&permanentId=" + PermanentIdFor(user_name);
  query += u"&resolution=" + Resolution();
  const CKL_WideString os = Reader_GetOSName();
  query += u"&clientOs=" + os;
  if (action == u"userFeedback") query += u"&osVersionNo=" + os;
  return query;
}

void Reader_ResetChannelIdCache() {
  std::lock_guard<std::mutex> lock(g_channel_mutex);
  g_channel_read = false;
  g_channel_id.Empty();
}

CKL_WideString Reader_MaskSecrets(const CKL_WideString& body) {
  CKL_WideString masked;
  int copied = 0;
  ForEachPair(body,
              [&](int start, int equals, const CKL_WideString& name, const CKL_WideString& value) {
                if (!IsSecretName(name) || value.IsEmpty()) return;
                masked += body.Mid(copied, start + equals + 1 - copied);
                masked += u"******";
                copied = start + equals + 1 + value.GetLength();
              });
  masked += body.Mid(copied);
  return masked;
}

CKL_WideString PostContent(const CKL_WideString& url, const CKL_WideString& body,
                           const CKL_WideString& proxy, const CKL_WideString& proxy_user,
                           const CKL_WideString& proxy_password, bool show_errors) {
  const CKL_WideString logged = Reader_MaskSecrets(body);
  auto fail = [&](const CKL_WideString& log_line, const CKL_WideString& shown) {
    Reader_Log(u"%s", P(log_line));
    Show(shown, show_errors);
    return CKL_WideString();
  };
  SplitUrl split;
  if (!Split(url, &split)) {
    // An empty address is a service that is not configured: nothing to show.
    Reader_Log(u"(PostContent)AfxParseURL函数调用失败,URL为:%s", P(url));
    if (!url.IsEmpty()) Show(u"服务器地址解析失败，请检查你的网络。", show_errors);
    return CKL_WideString();
  }
  const bool secure = split.service == FW_INET_SERVICE_HTTPS;
  if (!secure && !IsLoopback(split.server) && CarriesSecret(body)) {
    return fail(Formatted(u"(PostContent)不通过未加密的连接发送密码,URL为:%s", P(url)),
                u"与服务器建立连接失败，请检查你的网络。");
  }
  if (!proxy.IsEmpty() && HasControlChar(proxy)) {
    const CKL_WideString shown =
        Formatted(u"设置网络代理失败,错误码(%ld)", static_cast<long>(ERROR_INVALID_PARAMETER));
    return fail(Formatted(u"(PostContent)%s,代理地址为:%s", P(shown), P(proxy)), shown);
  }
  try {
    FwInternetSession session(
        u"", proxy.IsEmpty() ? INTERNET_OPEN_TYPE_PRECONFIG : INTERNET_OPEN_TYPE_PROXY, proxy);
    // The sign-in and the other dialogs wait for the reply on the interface
    // thread, with nothing to stop it.
    session.SetTransferLimit(plat::net::WaitedTransferLimit());
    std::unique_ptr<FwHttpConnection> connection = session.GetHttpConnection(
        split.server, secure ? INTERNET_FLAG_SECURE : 0, split.port, {}, {});
    if (!connection) {
      return fail(
          Formatted(u"(PostContent)CInternetSession::GetHttpConnection返回NULL值,URL为:%s", P(url)),
          u"与服务器建立连接失败，请检查你的网络。");
    }
    std::unique_ptr<FwHttpFile> file = connection->OpenRequest(
        u"POST", split.object, INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_AUTO_REDIRECT);
    if (!file) {
      return fail(
          Formatted(u"(PostContent)CHttpConnection::OpenRequest返回NULL值,URL为:%s", P(url)),
          u"创建服务器请求失败，请检查你的网络。");
    }
    if (!proxy.IsEmpty() && (!proxy_user.IsEmpty() || !proxy_password.IsEmpty()))
      file->SetProxyCredentials(proxy_user, proxy_password);
    file->AddRequestHeaders(u"Content-Type: application/x-www-form-urlencoded\r\n",
                            HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    file->AddRequestHeaders(u"Accept: */*\r\n", HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    const CKL_ByteString data = body.UTF8Encode();
    file->SendRequestEx(static_cast<DWORD>(data.GetLength()));
    if (data.GetLength() > 0 &&
        !file->Write(static_cast<const char*>(data), static_cast<UINT>(data.GetLength()))) {
      return fail(
          Formatted(u"(PostContent)CHttpFile::SendRequest调用失败,错误代码为:%ld,URL为:%s?%s",
                    static_cast<long>(GetLastError()), P(url), P(logged)),
          u"向服务器发送请求失败，请检查你的网络。");
    }
    auto internet_failure = [&]() {
      const long code = static_cast<long>(GetLastError());
      return fail(Formatted(u"(PostContent)CInternetException异常,错误(%ld):%s,\nURL为:%s?%s", code,
                            P(ErrorText(static_cast<DWORD>(code))), P(url), P(logged)),
                  u"无网络连接，请检查后再试!");
    };
    if (!file->EndRequest()) return internet_failure();
    DWORD status = 0;
    file->QueryInfoStatusCode(status);
    if (status != 200) {
      CKL_WideString shown = u"网络连接失败，请检查您的网络";
      switch (status) {
        case 400:
          shown += u": 不可理解的请求";
          break;
        case 404:
          shown += u": 所请求的URL未找到";
          break;
        case 405:
          shown += u": 服务器不支持所请求的方法";
          break;
        case 500:
          shown += u": 未知的服务器错误";
          break;
        case 503:
          shown += u": 已达到服务器容量";
          break;
        default:
          break;
      }
      return fail(
          Formatted(u"(PostContent)CHttpFile::QueryInfoStatusCode返回状态码为:%ld,URL为:%s?%s",
                    static_cast<long>(status), P(url), P(logged)),
          shown);
    }
    CKL_WideString length_text;
    if (!file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length_text)) {
      const long code = static_cast<long>(GetLastError());
      return fail(Formatted(u"(PostContent)CHttpFile::QueryInfo调用失败,错误代码为:%ld,URL为:%s?%s",
                            code, P(url), P(logged)),
                  Formatted(u"获取服务器返回信息失败，错误代码为：%ld。", code));
    }
    auto empty_data = [&]() {
      return fail(Formatted(u"(PostContent)服务器返回空数据,URL为:%s?%s", P(url), P(logged)),
                  u"服务器返回空数据。");
    };
    const uint64_t length = LengthOf(length_text);
    if (length == 0 || length > kMaxReplyBytes) return empty_data();
    std::string reply(static_cast<size_t>(length), '\0');
    for (size_t done = 0; done < reply.size();) {
      SetLastError(ERROR_SUCCESS);
      const UINT n = file->Read(reply.data() + done, static_cast<UINT>(reply.size() - done));
      if (n == 0) {
        // A body that ends before its length is empty data; any other
        // failure of the transfer is the network's.
        const DWORD error = GetLastError();
        if (error != ERROR_SUCCESS && error != ERROR_INTERNET_CONNECTION_ABORTED)
          return internet_failure();
        return empty_data();
      }
      done += n;
    }
    return CKL_WideString::FromUTF8(reply.data(), static_cast<int>(reply.size()));
  } catch (const std::exception& error) {
    const CKL_WideString text = CKL_WideString::FromUTF8(error.what()).Left(255);
    return fail(Formatted(u"(PostContent)CException异常,错误(%ld):%s,\nURL为:%s?%s",
                          static_cast<long>(GetLastError()), P(text), P(url), P(logged)),
                text);
  }
}

CKL_WideString Reader_PostRequest(const CKL_WideString& url, const CKL_WideString& body,
                                  bool show_errors) {
  CKL_WideString proxy, user, password;
  if (!Reader_GetProxyForRequests(&proxy, &user, &password)) {
    proxy.Empty();
    user.Empty();
    password.Empty();
  }
  return PostContent(url, body, proxy, user, password, show_errors);
}

bool TestContent(const CKL_WideString& url, const CKL_WideString& proxy,
                 const CKL_WideString& proxy_user, const CKL_WideString& proxy_password) {
  SplitUrl split;
  if (proxy.IsEmpty() || !Split(url, &split)) return false;
  if (HasControlChar(proxy)) {
    Reader_Log(u"(TestContent)设置网络代理失败,错误码(%ld),代理地址为:%s",
               static_cast<long>(ERROR_INVALID_PARAMETER), P(proxy));
    return false;
  }
  try {
    FwInternetSession session(u"", INTERNET_OPEN_TYPE_PROXY, proxy);
    const bool secure = split.service == FW_INET_SERVICE_HTTPS;
    std::unique_ptr<FwHttpConnection> connection = session.GetHttpConnection(
        split.server, secure ? INTERNET_FLAG_SECURE : 0, split.port, {}, {});
    if (!connection) return false;
    std::unique_ptr<FwHttpFile> file = connection->OpenRequest(
        u"GET", split.object, INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_AUTO_REDIRECT);
    if (!file) return false;
    if (!proxy_user.IsEmpty() || !proxy_password.IsEmpty())
      file->SetProxyCredentials(proxy_user, proxy_password);
    file->AddRequestHeaders(u"Content-Type: application/x-www-form-urlencoded\r\n",
                            HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    file->AddRequestHeaders(u"Accept: */*\r\n", HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    if (!file->EndRequest()) {
      const DWORD code = GetLastError();
      Reader_Log(u"(TestContent)CInternetException异常,错误(%ld):%s", static_cast<long>(code),
                 P(ErrorText(code)));
      return false;
    }
    DWORD status = 0;
    file->QueryInfoStatusCode(status);
    if (status != 200) {
      Reader_Log(u"(TestContent)CHttpFile::QueryInfoStatusCode返回状态码为:%ld",
                 static_cast<long>(status));
      return false;
    }
    return true;
  } catch (const std::exception& error) {
    Reader_Log(u"(TestContent)CException异常,错误(%ld):%s", static_cast<long>(GetLastError()),
               P(CKL_WideString::FromUTF8(error.what()).Left(255)));
    return false;
  }
}
