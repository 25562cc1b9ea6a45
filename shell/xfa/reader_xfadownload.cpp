#include "shell/xfa/reader_xfadownload.h"

#include <cstdio>
#include <memory>

#include "base/kl_file.h"
#include "base/kl_stream.h"
#include "dialogs/creader_dlgsafereading.h"
#include "platform/net/waited_transfer.h"
#include "platform/net/wininet_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_file.h"

namespace xfa_download {

constexpr DWORD kDownloadPathCapacity = 260;
constexpr DWORD kContext = 1;
constexpr DWORD kChunk = 64 * 1024;

struct InternetCloser {
  void operator()(void* handle) const {
    if (handle) InternetCloseHandle(handle);
  }
};
using InternetHandle = std::unique_ptr<void, InternetCloser>;

struct FileCloser {
  void operator()(FILE* file) const {
    if (file) std::fclose(file);
  }
};

bool IsPlainHttp(const CKL_WideString& url) {
  static constexpr char16_t kScheme[] = u"http://";
  if (url.GetLength() < 7) return false;
  for (int i = 0; i < 7; ++i) {
    if (url[i] != kScheme[i]) return false;
  }
  return true;
}

// Success statuses only: an error page is not the resource.
bool IsSuccess(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                      nullptr))
    return false;
  return status >= 200 && status <= 299;
}

// A stated length of 0 is an empty resource; a missing length means the
// body is read to its end.
bool StatesEmpty(HINTERNET request) {
  DWORD length = 0;
  DWORD size = sizeof(length);
  return HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size,
                        nullptr) &&
         length < 1;
}

// The body's byte count, or -1 when reading or writing failed.
long long CopyBody(HINTERNET request, FILE* out) {
  std::unique_ptr<char[]> buffer(new char[kChunk]);
  long long total = 0;
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request, buffer.get(), kChunk, &read)) return -1;
    if (read == 0) return total;
    if (std::fwrite(buffer.get(), 1, read, out) != read) return -1;
    total += read;
  }
}

}  // namespace xfa_download

using namespace xfa_download;

IKL_FileRead* Reader_DownloadToTempFile(const CKL_WideString& url) {
  if (!IsPlainHttp(url)) return nullptr;
  char16_t folder[kDownloadPathCapacity] = {};
  char16_t path[kDownloadPathCapacity] = {};
  if (!GetTempPathW(kDownloadPathCapacity, reinterpret_cast<LPWSTR>(folder))) return nullptr;
  if (!GetTempFileNameW(reinterpret_cast<LPCWSTR>(folder), reinterpret_cast<LPCWSTR>(u"KLR"), 0,
                        reinterpret_cast<LPWSTR>(path)))
    return nullptr;

  const CKL_WideString file_path(path);
  // The name's file exists from here on; a download that fails takes it
  // away again, so failures leave nothing behind.
  struct Discard {
    const CKL_WideString& path;
    bool keep = false;
    ~Discard() {
      if (!keep) DeleteFileW(path);
    }
  } discard{file_path};

  InternetHandle session(InternetOpenW(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) return nullptr;
  // The form's window waits for the download, and nothing can stop it.
  plat::net::SetSessionTransferLimit(session.get(), plat::net::WaitedTransferLimit());
  InternetHandle request(
      InternetOpenUrlW(session.get(), url, nullptr, 0, INTERNET_FLAG_TRANSFER_ASCII, kContext));
  if (!request || !IsSuccess(request.get()) || StatesEmpty(request.get())) return nullptr;

  CKL_ByteString native;
  if (!KL_SystemFileName(file_path, &native)) return nullptr;
  long long copied = -1;
  {
    std::unique_ptr<FILE, FileCloser> out(std::fopen(native, "wb"));
    if (!out) return nullptr;
    copied = CopyBody(request.get(), out.get());
    if (std::fflush(out.get()) != 0) copied = -1;
  }
  request.reset();
  session.reset();
  // A body that arrived without a length and turned out empty counts as a
  // resource that reports no length.
  if (copied < 1) return nullptr;
  IKL_FileRead* stream = KL_CreateFileRead(file_path);
  discard.keep = stream != nullptr;
  return stream;
}

void Reader_ShowSafeReadingNotice(const CKL_WideString& url, HWND owner) {
  CReader_DlgSafeReading notice(url, FwWnd::FromHandle(owner));
  notice.DoModal();
}
