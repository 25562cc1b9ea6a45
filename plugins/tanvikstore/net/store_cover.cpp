#include "plugins/tanvikstore/net/store_cover.h"

#include <fcntl.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <vector>

#include "platform/net/winhttp_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/net/store_download.h"
#include "plugins/tanvikstore/net/store_transfer.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"

namespace store_cover {

// A cover is a small picture, and the cut reads it whole into memory: a
// body longer than this is not kept.
constexpr uint64_t kMaxCoverBytes = 16u * 1024 * 1024;

// The request is closed by its Store_Transfer.
struct Handles {
  HINTERNET session = nullptr;
  HINTERNET connection = nullptr;
  ~Handles() {
    if (connection) WinHttpCloseHandle(connection);
    if (session) WinHttpCloseHandle(session);
  }
};

// The reader's proxy, else the environment's static one; the proxy's user
// name and password for the request's login.
void ChooseProxy(HINTERNET session, std::u16string& user, std::u16string& password) {
  HFT_ByteString server_bytes = Store_HostByteStringNew();
  HFT_ByteString user_bytes = Store_HostByteStringNew();
  HFT_ByteString password_bytes = Store_HostByteStringNew();
  const bool configured =
      Store_HostGetProxySettings(&server_bytes, &user_bytes, &password_bytes) != 0;
  auto wide = [](HFT_ByteString bytes) {
    Store_HostWide text;
    Store_HostWideStringFromLocalString(bytes, text.Address());
    return text.Text();
  };
  if (configured) {
    std::u16string server = wide(server_bytes);
    user = wide(user_bytes);
    password = wide(password_bytes);
    WINHTTP_PROXY_INFO info{WINHTTP_ACCESS_TYPE_NAMED_PROXY, server.data(), nullptr};
    WinHttpSetOption(session, WINHTTP_OPTION_PROXY, &info, sizeof info);
  } else {
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
    if (WinHttpGetIEProxyConfigForCurrentUser(&config) && config.lpszProxy) {
      WINHTTP_PROXY_INFO info{WINHTTP_ACCESS_TYPE_NAMED_PROXY, config.lpszProxy,
                              config.lpszProxyBypass};
      WinHttpSetOption(session, WINHTTP_OPTION_PROXY, &info, sizeof info);
    }
    if (config.lpszAutoConfigUrl) GlobalFree(config.lpszAutoConfigUrl);
    if (config.lpszProxy) GlobalFree(config.lpszProxy);
    if (config.lpszProxyBypass) GlobalFree(config.lpszProxyBypass);
  }
  Store_HostByteStringRelease(server_bytes);
  Store_HostByteStringRelease(user_bytes);
  Store_HostByteStringRelease(password_bytes);
}

}  // namespace store_cover

void Store_DownloadCover(const std::u16string& url, const std::u16string& cover_path, int crop,
                         const std::u16string& cut_cover_path) {
  using namespace store_cover;
  const std::string cover_file = Store_FilePath(cover_path);
  ::unlink(cover_file.c_str());
  WCHAR scheme[512] = {}, host[512] = {}, user[512] = {}, password[512] = {}, path[512] = {},
        extra[512] = {};
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszScheme = scheme;
  parts.dwSchemeLength = 512;
  parts.lpszHostName = host;
  parts.dwHostNameLength = 512;
  parts.lpszUserName = user;
  parts.dwUserNameLength = 512;
  parts.lpszPassword = password;
  parts.dwPasswordLength = 512;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = 512;
  parts.lpszExtraInfo = extra;
  parts.dwExtraInfoLength = 512;
  if (url.empty() ||
      !WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), ICU_ESCAPE, &parts))
    return;
  Handles handles;
  HINTERNET request = nullptr;
  // Only the stop of every transfer ends a cover's.
  Store_Transfer transfer(0);
  // A failure that a stop caused is not the network's.
  auto record = [&transfer] {
    const DWORD error = GetLastError();
    if (!transfer.Stopped()) Store_Downloads().last_network_error = error;
  };
  try {
    handles.session = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0);
    if (!handles.session) return;
    std::u16string proxy_user, proxy_password;
    ChooseProxy(handles.session, proxy_user, proxy_password);
    handles.connection = WinHttpConnect(handles.session, host, parts.nPort, 0);
    if (!handles.connection) return;
    // An https cover is fetched over TLS, never as plain HTTP to port 443.
    const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    request = WinHttpOpenRequest(handles.connection, u"GET", path, nullptr, WINHTTP_NO_REFERER,
                                 WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_REFRESH | secure);
    if (!request) return;
    transfer.Start(request);
    if (!proxy_user.empty() &&
        !WinHttpSetCredentials(request, WINHTTP_AUTH_TARGET_PROXY, WINHTTP_AUTH_SCHEME_BASIC,
                               proxy_user.c_str(), proxy_password.c_str(), nullptr)) {
      record();
      return;
    }
    WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0);
    if (!WinHttpReceiveResponse(request, nullptr)) {
      record();
      return;
    }
    WCHAR length_text[32] = {};
    DWORD length_size = sizeof length_text;
    if (WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX,
                            length_text, &length_size, WINHTTP_NO_HEADER_INDEX) &&
        Store_LeadingInteger(length_text) > static_cast<int64_t>(kMaxCoverBytes))
      return;
    // The old cover was deleted above: the new one is created afresh, never
    // written through a link that appeared in its place.
    const int fd =
        ::open(cover_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;
    uint64_t stored = 0;
    // A cover cut short by the network or the disk is not kept: the cut
    // would show half a picture until the next download.
    bool complete = true;
    for (;;) {
      DWORD available = 0;
      if (!WinHttpQueryDataAvailable(request, &available)) {
        complete = false;
        break;
      }
      if (available == 0) break;
      std::vector<char> buffer(static_cast<size_t>(available) + 1);
      DWORD read = 0;
      if (!WinHttpReadData(request, buffer.data(), available, &read)) {
        complete = false;
        break;
      }
      if (read == 0) break;
      stored += read;
      // The plug-in's end stops every download after its chunk: a slow
      // cover must not hold the unload. A stopped cover is not a cover.
      if (stored > kMaxCoverBytes || Store_Downloads().stop_all.load()) {
        complete = false;
        break;
      }
      bool written = true;
      for (DWORD done = 0; written && done < read;) {
        const ssize_t n = ::write(fd, buffer.data() + done, read - done);
        written = n > 0;
        if (written) done += static_cast<DWORD>(n);
      }
      if (!written) {
        complete = false;
        break;
      }
    }
    if (::close(fd) != 0) complete = false;
    if (!complete) {
      ::unlink(cover_file.c_str());
      return;
    }
    if (crop) Store_SaveCoverCrop(cover_path, cut_cover_path);
  } catch (const std::exception& error) {
    std::u16string message = Store_Utf8ToWide(error.what());
    if (message.size() > 255) message.resize(255);
    CMessageBoxDlg::RunFromAnyThread(nullptr, message, 0);
    Store_HostLog((u"Downloading Exception:" + message).c_str());
  }
}

DWORD Store_CoverDownloadThread(LPVOID parameter) {
  std::unique_ptr<Store_CoverTask> task(static_cast<Store_CoverTask*>(parameter));
  Store_DownloadCover(task->url, task->cover_path, task->crop, task->cut_cover_path);
  if (task->on_end) task->on_end(*task);
  return 0;
}
