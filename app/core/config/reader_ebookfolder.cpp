#include "app/core/config/reader_ebookfolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/ckl_bytestring.h"
#include "base/kl_file.h"

std::string Reader_EscapeAccountName(const std::string& account_utf8) {
  if (account_utf8.empty()) return "LocalAccount";
  if (account_utf8.find_first_not_of('.') == std::string::npos) {
    std::string dots;
    for (size_t i = 0; i < account_utf8.size(); ++i) dots += "%2E";
    return dots;
  }
  std::string out;
  out.reserve(account_utf8.size());
  for (const char c : account_utf8) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '/' || byte == '\\' || byte == '%' || byte < 0x20 || byte == 0x7f) {
      char escaped[4];
      std::snprintf(escaped, sizeof(escaped), "%%%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Reader_GetEbookRootFolder() {
  std::string data_home;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') {
    data_home = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    data_home = std::string(home) + "/.local/share";
  }
  while (data_home.size() > 1 && data_home.back() == '/') data_home.pop_back();
  return data_home + "/kelstreader/ebook/";
}

std::string Reader_GetEbookFolder(const std::string& account_utf8) {
  const std::string root = Reader_GetEbookRootFolder();
  return root.empty() ? root : root + Reader_EscapeAccountName(account_utf8) + "/";
}

int32_t Reader_CreateFolderPath(const CKL_WideString& path) {
  // The path's file-name bytes, those that are not UTF-8 carried in it.
  CKL_ByteString bytes;
  if (!KL_SystemFileName(path, &bytes)) return 0;
  std::string folder(static_cast<const char*>(bytes), bytes.GetLength());
  if (folder.empty()) return 0;
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 1 : 0;
  if (folder.back() != '/') folder += '/';
  for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    if (stat(part.c_str(), &info) == 0) continue;
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return 0;
  }
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}
