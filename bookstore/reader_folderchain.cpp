#include "bookstore/reader_folderchain.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "app/core/log/reader_log.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_bytestring.h"
#include "base/kl_file.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FailFolder(const CKL_WideString& path, bool show_errors) {
  // The log is text: a carried byte shows as U+FFFD.
  const CKL_WideString shown = KL_DisplayFileName(path);
  Reader_Log(u"创建目录%s失败", static_cast<const char16_t*>(shown));
  if (show_errors) {
    CReader_App* app = Reader_GetApp();
    if (app && app->GetUIManager())
      app->GetUIManager()->MessageBox(u"创建目录路径失败.", 48, u"", nullptr, 0, nullptr);
  }
  return false;
}

}  // namespace

bool Reader_CreateFolderChain(const CKL_WideString& path, bool show_errors) {
  // The path's file-name bytes, those that are not UTF-8 carried in it.
  CKL_ByteString bytes;
  if (!KL_SystemFileName(path, &bytes)) return FailFolder(path, show_errors);
  std::string folder(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }
  if (folder.empty()) return FailFolder(path, show_errors);
  if (IsFolder(folder)) return true;
  if (folder.back() != '/') folder += '/';
  for (size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (IsFolder(part)) continue;
    if (mkdir(part.c_str(), 0700) != 0 && !(errno == EEXIST && IsFolder(part)))
      return FailFolder(path, show_errors);
  }
  return true;
}
