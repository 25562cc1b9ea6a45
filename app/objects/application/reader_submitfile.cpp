// Submitting a file: the URL picks the transport. Every transport answers
// 0 on failure without a message; the caller tells the user.
#include "app/objects/application/reader_submitfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/core/config/reader_language.h"
#include "app/objects/application/reader_mail.h"
#include "app/objects/application/reader_mailto.h"
#include "platform/framework/fw_module_state.h"
#include "platform/net/fw_internet.h"
#include "platform/net/fw_parseurl.h"
#include "platform/net/waited_transfer.h"
#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_window.h"

namespace reader_submitfile {

constexpr DWORD kMaxPath = 260;
constexpr DWORD kBlockSize = 4096;
constexpr char16_t kFdfReplyType[] = u"application/vnd.fdf";

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

CKL_WideString NamePart(const CKL_WideString& path) {
  for (int i = path.GetLength() - 1; i >= 0; --i)
    if (IsSeparator(path[i])) return path.Mid(i + 1);
  return path;
}

// The media type of a Content-Type value, without its parameters.
bool IsFdfReply(const CKL_WideString& content_type) {
  CKL_WideString type = content_type;
  const int semicolon = type.Find(u';');
  if (semicolon >= 0) type = type.Left(semicolon);
  type.TrimLeft();
  type.TrimRight();
  return type.CompareNoCase(kFdfReplyType) == 0;
}

// Whether two paths name one file: the same text, or the same file found
// through another spelling (a link).
bool SameFile(const CKL_WideString& a, const CKL_WideString& b) {
  if (a == b) return true;
  const std::string pa = plat::PosixPath(a), pb = plat::PosixPath(b);
  struct stat sa {
  }, sb{};
  return stat(pa.c_str(), &sa) == 0 && stat(pb.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Writes the local file as the request's body, in blocks.
bool WriteBody(HANDLE file, DWORD length, FwHttpFile& request) {
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
  if (!request.SendRequestEx(length)) return false;
  char block[kBlockSize];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, block, kBlockSize, &read, nullptr)) return false;
    if (read == 0) return true;
    if (!request.Write(block, read)) return false;
  }
}

// Keeps an FDF reply, read as it arrives and never beyond the length the
// server announced. False when the reply did not come whole (the transfer
// failed or ran out of time): the reply is then left empty, since a cut FDF
// is no answer to import.
bool ReadFdfReply(FwHttpFile& request, CKL_ByteString* reply) {
  CKL_WideString type, length_text;
  if (!request.QueryInfo(HTTP_QUERY_CONTENT_TYPE, type) || !IsFdfReply(type)) return true;
  if (!request.QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length_text)) return true;
  const std::string digits = plat::Utf16ToUtf8(
      std::u16string_view(length_text, static_cast<size_t>(length_text.GetLength())));
  const unsigned long long length = std::strtoull(digits.c_str(), nullptr, 10);
  CKL_ByteString bytes;
  char block[kBlockSize];
  for (unsigned long long kept = 0; kept < length;) {
    const UINT want = static_cast<UINT>(std::min<unsigned long long>(kBlockSize, length - kept));
    const UINT got = request.Read(block, want);
    if (got == 0) {
      reply->Empty();
      return false;
    }
    bytes.ConcatInPlace(static_cast<int>(got), block);
    kept += got;
  }
  *reply = bytes;
  return true;
}

}  // namespace reader_submitfile

int32_t Reader_PostFileHTTP(const CKL_WideString& file, const CKL_WideString& agent,
                            const CKL_WideString& object, const CKL_WideString& server,
                            uint16_t port, const CKL_WideString& user,
                            const CKL_WideString& password, CKL_ByteString* reply, bool secure) {
  using namespace reader_submitfile;
  CKL_WideString path = object;
  path.Replace(u"#FDF", u"");
  FwInternetSession session(agent, INTERNET_OPEN_TYPE_PRECONFIG);
  // The user waits at the form for the answer, with nothing to stop it.
  session.SetTransferLimit(plat::net::WaitedTransferLimit());
  const DWORD secure_flag = secure ? INTERNET_FLAG_SECURE : 0;
  std::unique_ptr<FwHttpConnection> connection =
      session.GetHttpConnection(server, secure_flag, port, user, password);
  if (!connection) return 0;
  std::unique_ptr<FwHttpFile> request =
      connection->OpenRequest(u"POST", path, INTERNET_FLAG_EXISTING_CONNECT | secure_flag);
  if (!request) return 0;

  FileHandle local(CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (local.get() == INVALID_HANDLE_VALUE) {
    (void)local.release();
    return 0;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(local.get(), &size) || size.QuadPart > 0x7FFFFFFF) return 0;
  const DWORD length = static_cast<DWORD>(size.QuadPart);
  CKL_WideString header;
  header.Format(u"Content-Type: application/%s\r\nContent-Length: %d\r\n", u"x-www-form-urlencoded",
                static_cast<int>(length));
  request->AddRequestHeaders(header, HTTP_ADDREQ_FLAG_ADD_IF_NEW);

  DWORD status = 0;
  for (;;) {
    if (!WriteBody(local.get(), length, *request) || !request->EndRequest()) return 0;
    request->QueryInfoStatusCode(status);
    if (status != HTTP_STATUS_DENIED && status != HTTP_STATUS_PROXY_AUTH_REQ) break;
    const DWORD answer =
        FwInternetErrorDlg(GetDesktopWindow(), request.get(), 0,
                           FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS |
                               FLAGS_ERROR_UI_FLAGS_GENERATE_DATA);
    // Without the login the server refused the data: nothing was submitted.
    if (answer != ERROR_INTERNET_FORCE_RETRY) return 0;
  }
  local.reset();
  // A redirect that was not followed leads to another server: whatever it
  // carries is no answer of the server the user confirmed.
  if (reply && status / 100 != 3 && !ReadFdfReply(*request, reply)) return 0;
  request->Close();
  connection->Close();
  return 1;
}

int32_t Reader_UploadFileFTP(const CKL_WideString& file, const CKL_WideString& agent,
                             const CKL_WideString& object, const CKL_WideString& file_name,
                             const CKL_WideString& server, const CKL_WideString& user,
                             const CKL_WideString& password, uint16_t port) {
  FwInternetSession session(agent, INTERNET_OPEN_TYPE_PRECONFIG);
  std::unique_ptr<FwFtpConnection> ftp =
      session.GetFtpConnection(server, user, password, port, false);
  if (!ftp) return 0;
  CKL_WideString remote;
  if (ftp->SetCurrentDirectory(object)) {
    remote = object + u"/" + file_name;
  } else if (ftp->SetCurrentDirectory(u"/")) {
    // Not a folder: the object is the file's path from the server's root.
    remote = object;
  } else {
    ftp->Close();
    return 0;
  }
  const BOOL stored = ftp->PutFile(file, remote, FTP_TRANSFER_TYPE_BINARY);
  ftp->Close();
  return stored ? 1 : 0;
}

int32_t Reader_CopyFileToPath(const CKL_WideString& file, const CKL_WideString& target,
                              const CKL_WideString& file_name) {
  using namespace reader_submitfile;
  char16_t buffer[kMaxPath] = {};
  LPWSTR name_part = nullptr;
  const DWORD length = GetFullPathNameW(target, kMaxPath, buffer, &name_part);
  CKL_WideString destination = length > 0 && length < kMaxPath
                                   ? CKL_WideString(buffer, static_cast<int>(length))
                                   : target + u"\\" + file_name;
  const bool ends_with_separator = !target.IsEmpty() && IsSeparator(target[target.GetLength() - 1]);
  const DWORD attributes = GetFileAttributesW(destination);
  const bool folder =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  if (ends_with_separator || folder) {
    if (destination.IsEmpty() || !IsSeparator(destination[destination.GetLength() - 1]))
      destination += u"/";
    destination += file_name;
  }
  if (SameFile(destination, file)) return 1;
  // Never over an existing file or link: the target comes from the
  // document, and the data must not replace what the user keeps there.
  return CopyFileW(file, destination, TRUE) ? 1 : 0;
}

int32_t Reader_SubmitFileToURL(const CKL_WideString& file, const CKL_WideString& url,
                               CKL_ByteString* reply) {
  using namespace reader_submitfile;
  if (reply) reply->Empty();
  const CKL_WideString agent = CKL_WideString(FwGetAppName()) + u"/1.0";

  char16_t full[kMaxPath] = {};
  LPWSTR name_part = nullptr;
  const DWORD length = GetFullPathNameW(file, kMaxPath, full, &name_part);
  if (length == 0 || length >= kMaxPath || !name_part || !*name_part) return 0;
  const DWORD attributes = GetFileAttributesW(full);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
  const CKL_WideString local_name(name_part);

  DWORD service = 0;
  CKL_WideString server, object, user, password;
  INTERNET_PORT port = 0;
  if (!FwParseURL(url, service, server, object, port, user, password)) {
    if (!Reader_StartsWithNoCase(url, u"mailto:")) return 0;
    service = FW_INET_SERVICE_MAILTO;
  }
  CKL_WideString object_name = NamePart(object);

  switch (service) {
    case FW_INET_SERVICE_MAILTO: {
      Reader_MailtoFields fields;
      if (!ParseMailtoURL(url, &fields)) return 0;
      if (fields.subject.IsEmpty()) {
        CKL_WideString format;
        Reader_LoadString(format, kReaderSubmitMailSubjectString);
        fields.subject.Format(format, static_cast<const char16_t*>(local_name));
      }
      return Reader_SendMailMAPI(full, fields.to, fields.cc, fields.bcc, fields.subject,
                                 fields.body, 1, CKL_WideString());
    }
    case FW_INET_SERVICE_FILE:
      return Reader_CopyFileToPath(full, object, local_name);
    case FW_INET_SERVICE_FTP:
      // A folder named with its closing "/" receives the file under its own
      // name rather than an empty one.
      if (object_name.IsEmpty()) object_name = local_name;
      return Reader_UploadFileFTP(full, agent, object, object_name, server, user, password, port);
    case FW_INET_SERVICE_HTTP:
    case FW_INET_SERVICE_HTTPS:
      return Reader_PostFileHTTP(full, agent, object, server, port, user, password, reply,
                                 service == FW_INET_SERVICE_HTTPS);
    default:
      return 0;
  }
}
