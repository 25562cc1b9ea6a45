// Mail through the desktop's mail program.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "platform/shell/internal/shell_common.h"
#include "platform/shell/mapi_api.h"
#include "platform/system/launch_recorder.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace mail_detail {

// ANSI text of the caller as UTF-8.
std::string Text(LPCSTR s) {
  if (!s || !*s) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
  if (n <= 1) return {};
  std::u16string wide(static_cast<size_t>(n - 1), u'\0');
  MultiByteToWideChar(CP_ACP, 0, s, -1, wide.data(), n);
  return Utf16ToUtf8(wide);
}

// A file's ANSI name as the system's bytes. In the UTF-8 code page the
// bytes are the name itself, so one that is not UTF-8 keeps them; in
// another page the name is its text.
std::string PathOf(LPCSTR s) {
  if (!s || !*s) return {};
  if (GetACP() != CP_UTF8) return PosixPath(Utf8ToUtf16(Text(s)).c_str());
  std::string path(s);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string Address(const MapiRecipDesc& r) {
  std::string a = Text(r.lpszAddress);
  if (a.size() >= 5 && (a[0] | 0x20) == 's' && (a[1] | 0x20) == 'm' && (a[2] | 0x20) == 't' &&
      (a[3] | 0x20) == 'p' && a[4] == ':') {
    a = a.substr(5);
  }
  return a.empty() ? Text(r.lpszName) : a;
}

void RemoveTree(const std::string& path) {
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = path + "/" + name;
      struct stat st {};
      if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        RemoveTree(child);
      } else {
        unlink(child.c_str());
      }
    }
    closedir(dir);
  }
  rmdir(path.c_str());
}

// Copies of earlier mails stay for the mail program to read; those older
// than a day go when the first mail of a run is sent.
void RemoveOldCopies(const std::string& temp) {
  static std::once_flag once;
  std::call_once(once, [&temp] {
    DIR* dir = opendir(temp.c_str());
    if (!dir) return;
    const time_t now = time(nullptr);
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name.rfind("mail-", 0) != 0) continue;
      struct stat st {};
      const std::string path = temp + "/" + name;
      if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && now - st.st_mtime > 86400) {
        RemoveTree(path);
      }
    }
    closedir(dir);
  });
}

// The name a copy gets: the shown name's last part, or the file's own.
std::string CopyName(const MapiFileDesc& f, const std::string& source) {
  std::string name = Text(f.lpszFileName);
  const size_t cut = name.find_last_of("/\\");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  if (name.empty() || name == "." || name == "..") name = source.substr(source.rfind('/') + 1);
  return name;
}

}  // namespace mail_detail
}  // namespace plat

using namespace plat::mail_detail;

extern "C" {

ULONG MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS, ULONG) {
  if (!message) return MAPI_E_INVALID_MESSAGE;
  std::vector<std::string> to, options;
  std::string line = "mail";
  for (ULONG i = 0; i < message->nRecipCount && message->lpRecips; ++i) {
    const MapiRecipDesc& r = message->lpRecips[i];
    const std::string address = Address(r);
    if (address.empty()) continue;
    switch (r.ulRecipClass) {
      case MAPI_CC:
        options.insert(options.end(), {"--cc", address});
        line += " cc " + address;
        break;
      case MAPI_BCC:
        options.insert(options.end(), {"--bcc", address});
        line += " bcc " + address;
        break;
      case MAPI_TO:
        // Given bare, an address would be read as an option ("--attach")
        // or as a mailto address carrying fields of its own.
        to.insert(to.end(), {"--to", address});
        line += " to " + address;
        break;
      default:
        break;  // the originator is the user's own account
    }
  }
  const std::string subject = Text(message->lpszSubject);
  const std::string body = Text(message->lpszNoteText);
  if (!subject.empty()) options.insert(options.end(), {"--subject", subject});
  if (!body.empty()) options.insert(options.end(), {"--body", body});
  line += " subject \"" + subject + "\" body \"" + body + "\"";

  std::string folder;
  if (message->nFileCount && message->lpFiles) {
    const std::string temp = plat::PrivateTempFolder();
    if (temp.empty()) return MAPI_E_FAILURE;
    RemoveOldCopies(temp);
    std::string tmpl = temp + "/mail-XXXXXX";
    if (!mkdtemp(tmpl.data())) return MAPI_E_FAILURE;
    folder = tmpl;
    for (ULONG i = 0; i < message->nFileCount; ++i) {
      const MapiFileDesc& f = message->lpFiles[i];
      const std::string source = PathOf(f.lpszPathName);
      struct stat st {};
      if (source.empty() || stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        RemoveTree(folder);
        return MAPI_E_ATTACHMENT_NOT_FOUND;
      }
      // Each copy in a folder of its own, so two attachments of one name
      // both go.
      const std::string slot = folder + "/" + std::to_string(i);
      mkdir(slot.c_str(), 0700);
      const std::string copy = slot + "/" + CopyName(f, source);
      if (plat::CopyFileContents(source, copy) != ERROR_SUCCESS) {
        RemoveTree(folder);
        return MAPI_E_ATTACHMENT_NOT_FOUND;
      }
      options.insert(options.end(), {"--attach", copy});
      line += " attach " + copy;
    }
  }
  const plat::LaunchDecision decision = plat::ReportLaunch({plat::LaunchKind::kMail, line});
  if (!decision.run)
    return decision.answered ? static_cast<ULONG>(decision.result) : SUCCESS_SUCCESS;
  const std::string mailer = plat::FindExecutable("xdg-email");
  if (mailer.empty()) {
    if (!folder.empty()) RemoveTree(folder);
    return MAPI_E_FAILURE;
  }
  std::vector<std::string> argv = {mailer};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.insert(argv.end(), to.begin(), to.end());
  HANDLE process = plat::SpawnProcess(argv, nullptr, std::string(), true, nullptr);
  if (!process) {
    if (!folder.empty()) RemoveTree(folder);
    return MAPI_E_FAILURE;
  }
  CloseHandle(process);
  return SUCCESS_SUCCESS;
}

ULONG MAPILogon(ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPLHANDLE session) {
  if (session) *session = 1;
  return SUCCESS_SUCCESS;
}

ULONG MAPILogoff(LHANDLE, ULONG_PTR, FLAGS, ULONG) { return SUCCESS_SUCCESS; }

}  // extern "C"
