#include "platform/net/urlmon_api.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/waited_transfer.h"
#include "platform/net/wininet_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace urlmon_imp {

constexpr size_t kMaxNameBytes = 96;
constexpr int kMaxNameTries = 10000;

// The URL's last path segment, reduced to characters that are safe in a
// file name on every system; "download" when nothing is left.
std::string CacheNameFor(std::string_view url) {
  const size_t scheme = url.find("://");
  std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const size_t slash = rest.find('/');
  std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  const std::string_view segment = path.substr(path.rfind('/') + 1);
  std::string name;
  for (char c : segment) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    name += plain ? c : '_';
    if (name.size() >= kMaxNameBytes) break;
  }
  while (!name.empty() && name.front() == '.') name.erase(0, 1);
  return name.empty() ? std::string("download") : name;
}

std::string CacheFolder() {
  char16_t base[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_INTERNET_CACHE | CSIDL_FLAG_CREATE, nullptr, 0, base) != S_OK)
    return {};
  std::string folder = plat::FileNameFromUtf16(base);
  for (const char* part : {"/kelstreader", "/urlcache"}) {
    folder += part;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  }
  return folder;
}

// Creates a new file for name in folder ("stem[N].ext" when taken). The
// descriptor, or -1 with errno set.
int CreateCacheFile(const std::string& folder, const std::string& name, std::string* path) {
  const size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
  for (int n = 0; n < kMaxNameTries; ++n) {
    *path = folder + "/" + (n == 0 ? name : stem + "[" + std::to_string(n) + "]" + ext);
    const int fd = open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

struct InternetHandle {
  HINTERNET handle = nullptr;
  ~InternetHandle() {
    if (handle) InternetCloseHandle(handle);
  }
};

// Copies the body of request into fd; an HRESULT.
HRESULT CopyBody(HINTERNET request, int fd) {
  std::vector<char> chunk(64 * 1024);
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request, chunk.data(), static_cast<DWORD>(chunk.size()), &read))
      return INET_E_DOWNLOAD_FAILURE;
    if (read == 0) return S_OK;
    if (!WriteAll(fd, chunk.data(), read)) return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
  }
}

}  // namespace urlmon_imp

HRESULT URLDownloadToCacheFileW(IUnknown* caller, LPCWSTR url, LPWSTR file_name,
                                DWORD file_name_chars, DWORD reserved,
                                IBindStatusCallback* callback) {
  using namespace urlmon_imp;
  (void)caller;
  (void)reserved;
  (void)callback;
  if (!url || !*url || !file_name || file_name_chars == 0) return E_INVALIDARG;
  const std::string address = plat::Utf16ToUtf8(std::u16string_view(url));

  InternetHandle session;
  session.handle = InternetOpenW(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!session.handle) return INET_E_DOWNLOAD_FAILURE;
  // The caller's window waits for the download, and there is no callback
  // through which the user could stop it.
  plat::net::SetSessionTransferLimit(session.handle, plat::net::WaitedTransferLimit());
  InternetHandle request;
  request.handle = InternetOpenUrlW(session.handle, url, nullptr, 0, INTERNET_FLAG_RELOAD, 0);
  if (!request.handle)
    return GetLastError() == ERROR_INTERNET_UNRECOGNIZED_SCHEME ? INET_E_UNKNOWN_PROTOCOL
                                                                : INET_E_DOWNLOAD_FAILURE;
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoW(request.handle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                      &size, nullptr) ||
      status < 200 || status > 299)
    return INET_E_RESOURCE_NOT_FOUND;

  const std::string folder = CacheFolder();
  if (folder.empty()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  std::string path;
  const int fd = CreateCacheFile(folder, CacheNameFor(address), &path);
  if (fd < 0) return HRESULT_FROM_WIN32(errno == EEXIST ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
  HRESULT result = CopyBody(request.handle, fd);
  if (close(fd) != 0 && result == S_OK) result = HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
  const std::u16string wide = plat::FileNameToUtf16(path);
  if (result == S_OK && wide.size() + 1 > file_name_chars)
    result = HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  if (result != S_OK) {
    unlink(path.c_str());
    return result;
  }
  wide.copy(file_name, wide.size());
  file_name[wide.size()] = u'\0';
  return S_OK;
}

HRESULT HlinkSimpleNavigateToString(LPCWSTR target, LPCWSTR location, LPCWSTR target_frame,
                                    IUnknown* hlink_site, IBindCtx* bind_context,
                                    IBindStatusCallback* callback, DWORD navigate_flags,
                                    DWORD reserved) {
  (void)target;
  (void)location;
  (void)target_frame;
  (void)hlink_site;
  (void)bind_context;
  (void)callback;
  (void)navigate_flags;
  (void)reserved;
  return E_NOTIMPL;
}
