#include "app/chrome/bars/reader_downloadinstaller.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/chrome/bars/reader_downloadstop.h"
#include "app/core/log/reader_log.h"
#include "base/kl_file.h"
#include "platform/net/fw_internet.h"
#include "platform/net/fw_parseurl.h"
#include "platform/net/wininet_api.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"

namespace reader_downloadinstaller {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool MakeFolder(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The stop message waits in the worker's queue.
bool StopAsked() {
  MSG msg{};
  return PeekMessageW(&msg, nullptr, kReaderDownloadStopMessage, kReaderDownloadStopMessage,
                      PM_REMOVE) != FALSE;
}

CKL_WideString Formatted(const char16_t* format, const CKL_WideString& text) {
  CKL_WideString out;
  out.Format(format, static_cast<const char16_t*>(text));
  return out;
}

CKL_WideString FormattedCode(const char16_t* format, long code) {
  CKL_WideString out;
  out.Format(format, code);
  return out;
}

// What the worker reports to: its listener, and the stop that silences it.
struct Job {
  CReader_DownloadListener* listener;
  CReader_DownloadStop* stop;
};

// A failure that a stop caused is no failure: a stopped download ends
// without any report.
void Fail(const Job& job, const CKL_WideString& message) {
  if (job.stop->IsStopped()) return;
  Reader_Log(u"%s", static_cast<const char16_t*>(message));
  job.listener->OnFinished(FALSE, message);
}

constexpr char16_t kFolderFailed[] = u"创建目录(%s)失败";
constexpr char16_t kFileFailed[] = u"打开或创建文件(%s)失败";
constexpr char16_t kUrlFailed[] = u"打开URL失败,错误码(%ld)";
constexpr char16_t kProxyFailed[] = u"设置网络代理失败,错误码(%ld)";
constexpr char16_t kSizeMismatch[] = u"下载安装包(%u)失败，已下大小(%u)不符。";

std::atomic<Reader_InstallerProxySource> g_proxy_source{nullptr};

bool HasControlChar(const CKL_WideString& text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < 0x20 || text[i] == 0x7F) return true;
  return false;
}

// A failure of the proxied request: its own log line, the message shown.
void FailLogged(const Job& job, const CKL_WideString& message, const CKL_WideString& log_line) {
  if (job.stop->IsStopped()) return;
  Reader_Log(u"%s", static_cast<const char16_t*>(log_line));
  job.listener->OnFinished(FALSE, message);
}

// Opens url through the proxy with its login set before anything is sent;
// the request is in the stop's care before it is sent. Null after reporting
// the failure. Borrowed: valid until the stop's Finish.
FwHttpFile* OpenThroughProxy(const Job& job, const CKL_WideString& url, const CKL_WideString& proxy,
                             const CKL_WideString& user, const CKL_WideString& password) {
  const char16_t* url_text = url;
  const char16_t* proxy_text = proxy;
  if (HasControlChar(proxy)) {
    const CKL_WideString message =
        FormattedCode(kProxyFailed, static_cast<long>(ERROR_INVALID_PARAMETER));
    CKL_WideString line;
    line.Format(u"自动更新下载安装包时,%s,代理地址为:%s", static_cast<const char16_t*>(message),
                proxy_text);
    FailLogged(job, message, line);
    return nullptr;
  }
  auto url_failed = [&](long code) {
    const CKL_WideString message = FormattedCode(kUrlFailed, code);
    CKL_WideString line;
    line.Format(u"自动更新下载安装包时,%s,URL为:%s", static_cast<const char16_t*>(message),
                url_text);
    FailLogged(job, message, line);
    return nullptr;
  };
  DWORD service = 0;
  CKL_WideString server, object, url_user, url_password;
  INTERNET_PORT port = 0;
  // Web addresses only, as without a proxy.
  if (!FwParseURL(url, service, server, object, port, url_user, url_password) ||
      (service != FW_INET_SERVICE_HTTP && service != FW_INET_SERVICE_HTTPS))
    return url_failed(static_cast<long>(ERROR_INTERNET_UNRECOGNIZED_SCHEME));
  try {
    FwInternetSession session(u"", INTERNET_OPEN_TYPE_PROXY, proxy);
    const bool secure = service == FW_INET_SERVICE_HTTPS;
    std::unique_ptr<FwHttpConnection> connection =
        session.GetHttpConnection(server, secure ? INTERNET_FLAG_SECURE : 0, port, {}, {});
    FwHttpFile* file = job.stop->Hold(
        connection ? connection->OpenRequest(u"GET", object, INTERNET_FLAG_EXISTING_CONNECT)
                   : nullptr);
    if (!file) return url_failed(static_cast<long>(GetLastError()));
    if (!user.IsEmpty() || !password.IsEmpty()) file->SetProxyCredentials(user, password);
    if (!file->EndRequest()) return url_failed(static_cast<long>(GetLastError()));
    DWORD status = 0;
    file->QueryInfoStatusCode(status);
    // An error page is not the installer: its status is the code shown.
    if (status < 200 || status > 299) return url_failed(static_cast<long>(status));
    return file;
  } catch (const std::exception& error) {
    const CKL_WideString message = CKL_WideString::FromUTF8(error.what()).Left(255);
    CKL_WideString line;
    line.Format(u"自动更新下载安装包时,CException异常,错误(%ld):%s",
                static_cast<long>(GetLastError()), static_cast<const char16_t*>(message));
    FailLogged(job, message, line);
    return nullptr;
  }
}

}  // namespace reader_downloadinstaller

void Reader_SetInstallerProxySource(Reader_InstallerProxySource source) {
  reader_downloadinstaller::g_proxy_source = source;
}

CKL_WideString Reader_GetUpdateFolder(bool make) {
  using reader_downloadinstaller::MakeFolder;
  std::string base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return CKL_WideString();
    base = std::string(home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string path = base;
  if (make && !MakeFolder(path)) return CKL_WideString();
  for (const char* part : {"/kelstreader", "/ebook", "/update"}) {
    path += part;
    if (make && !MakeFolder(path)) return CKL_WideString();
  }
  path += '/';
  // The folder's name is bytes: those that are not UTF-8 are carried.
  return KL_WideFileName(CKL_ByteStringView(path.data(), static_cast<int>(path.size())));
}

bool Reader_IsSafeInstallerName(const CKL_WideString& name) {
  const int length = name.GetLength();
  if (length == 0) return false;
  for (int i = 0; i < length; ++i) {
    const char16_t c = name[i];
    if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':') return false;
    if (c == u'.' && i + 1 < length && name[i + 1] == u'.') return false;
  }
  return true;
}

CKL_WideString Reader_GetShellErrorText(intptr_t code) {
  struct Row {
    intptr_t code;
    const char16_t* text;
  };
  static constexpr Row kRows[] = {
      {0, u"操作系统内存泄露或资源不足。"},
      {2, u"无法找到指定文件。"},
      {3, u"无法找到指定路径。"},
      {5, u"操作系统拒绝访问指定文件。"},
      {8, u"无法完成操作，内存不足。"},
      {11, u".exe文件无效（没有win32.exe文件或文件错误）。"},
      {26, u"共享冲突。"},
      {27, u"文件名关联无效或不完整。"},
      {28, u"DDE事务处理失败，链接超时。"},
      {29, u"DDE事务处理失败。"},
      {30, u"由于另外一个DDE事务正在处理，所以该DDE事务无法完成。"},
      {31, u"无法找到指定文件扩展名的关联程序。"},
      {32, u"无法找到指定的动态链接库。"},
  };
  for (const Row& row : kRows) {
    if (row.code == code) return row.text;
  }
  CKL_WideString text;
  text.Format(u"错误(% d)发生。", static_cast<int>(code));
  return text;
}

UINT Reader_DownloadInstallerThread(LPVOID param) {
  using namespace reader_downloadinstaller;
  auto* listener = static_cast<CReader_DownloadListener*>(param);
  if (!listener) return 0;
  std::shared_ptr<CReader_DownloadStop> stop = listener->GetStop();
  if (!stop) stop = std::make_shared<CReader_DownloadStop>();
  const Job job{listener, stop.get()};
  // Whatever the way out, what the stop holds is closed.
  struct FinishOnExit {
    CReader_DownloadStop& stop;
    ~FinishOnExit() { stop.Finish(); }
  } finish{*stop};
  // The queue exists from here on, so the stop message can reach it.
  MSG probe{};
  PeekMessageW(&probe, nullptr, 0, 0, PM_NOREMOVE);

  const CKL_WideString url = listener->GetUrl();
  const CKL_WideString name = listener->GetName();
  // Refused before any path is built from it.
  if (!Reader_IsSafeInstallerName(name)) {
    Fail(job, Formatted(kFileFailed, name));
    return 0;
  }
  const CKL_WideString folder = Reader_GetUpdateFolder(true);
  if (folder.IsEmpty()) {
    Fail(job, Formatted(kFolderFailed, KL_DisplayFileName(Reader_GetUpdateFolder(false))));
    return 0;
  }
  const CKL_WideString target = folder + name + u".exe";
  const CKL_WideString temp = target + u".temp";

  CKL_WideString proxy, proxy_user, proxy_password;
  const Reader_InstallerProxySource source = g_proxy_source.load();
  const bool proxied = source && source(&proxy, &proxy_user, &proxy_password) && !proxy.IsEmpty();
  HINTERNET request = nullptr;
  FwHttpFile* proxied_file = nullptr;
  if (proxied) {
    // The proxy's login goes with the request, so it is opened in steps.
    proxied_file = OpenThroughProxy(job, url, proxy, proxy_user, proxy_password);
    proxy_password.Empty();
    if (!proxied_file) return 0;
  } else {
    const HINTERNET session =
        InternetOpenW(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session) {
      Fail(job, FormattedCode(kProxyFailed, static_cast<long>(GetLastError())));
      return 0;
    }
    // A stop closes the session, which ends the wait for the answer.
    if (!stop->Hold(session)) return 0;
    request = stop->Hold(InternetOpenUrlW(session, url, nullptr, 0,
                                          INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
    if (!request) {
      Fail(job, FormattedCode(kUrlFailed, static_cast<long>(GetLastError())));
      return 0;
    }
    // An error page is not the installer: its status is the code shown.
    DWORD status = 0;
    DWORD status_size = sizeof status;
    if (HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                       &status_size, nullptr) &&
        (status < 200 || status > 299)) {
      Fail(job, FormattedCode(kUrlFailed, static_cast<long>(status)));
      return 0;
    }
  }

  CKL_ByteString temp_native, target_native;
  const bool named =
      KL_SystemFileName(temp, &temp_native) && KL_SystemFileName(target, &target_native);
  FileDescriptor file(named ? ::open(temp_native, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
                            : -1);
  if (file.get() < 0) {
    Fail(job, Formatted(kFileFailed, KL_DisplayFileName(temp)));
    return 0;
  }
  int64_t written = 0;
  bool write_failed = false;
  char block[kReaderDownloadBlock];
  // Past the announced size the sizes can no longer agree: a server that
  // keeps sending would otherwise fill the disk.
  while (written <= listener->GetSize()) {
    if (StopAsked() || stop->IsStopped()) return 0;  // the handles close on the way out
    DWORD read = 0;
    if (proxied_file) {
      read = proxied_file->Read(block, sizeof block);
      if (read == 0) break;
    } else if (!InternetReadFile(request, block, sizeof block, &read) || read == 0) {
      break;
    }
    if (!WriteAll(file.get(), block, read)) {
      write_failed = true;
      break;
    }
    written += read;
    listener->OnProgress(static_cast<int32_t>(read));
  }
  if (!file.Close()) write_failed = true;
  stop->Finish();
  // A read the stop ended is no end of the body.
  if (stop->IsStopped()) return 0;

  const int64_t expected = listener->GetSize();
  if (!write_failed && written == expected) {
    if (::rename(temp_native, target_native) != 0) {
      ::unlink(temp_native);
      Fail(job, Formatted(kFileFailed, KL_DisplayFileName(target)));
      return 0;
    }
    listener->OnFinished(TRUE, CKL_WideString());
    return 0;
  }
  ::unlink(temp_native);
  CKL_WideString message;
  message.Format(kSizeMismatch, static_cast<unsigned>(expected), static_cast<unsigned>(written));
  Fail(job, message);
  return 0;
}
