#include "media/richmedia/richmedia_activation.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/ckl_bytestring.h"
#include "base/kl_file.h"
#include "platform/shell/shell_api.h"

std::string RichMedia_MakeAssetFolder() {
  WCHAR temp_path[MAX_PATH + 1] = {};
  if (!GetTempPathW(MAX_PATH, temp_path)) return {};
  WCHAR file_name[4096] = {};
  if (!GetTempFileNameW(temp_path, u"", 0, file_name)) return {};
  // The temporary folder's name is bytes, carried in the wide names.
  CKL_ByteString file;
  if (!KL_SystemFileName(CKL_WideString(file_name), &file)) return {};
  unlink(file);
  CKL_WideString name(file_name);
  name.TrimRight(u".tmp");
  CKL_ByteString folder;
  if (!KL_SystemFileName(name, &folder) || folder.IsEmpty()) return {};
  if (mkdir(folder, 0700) != 0) {
    // Only a real folder of ours may be reused; never a link to elsewhere.
    struct stat info {};
    if (errno != EEXIST || lstat(folder, &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != getuid()) {
      return {};
    }
  }
  return std::string(folder) + "/";
}

CKL_WideString RichMedia_SiteOfFlashVars(const CKL_WideString& vars) {
  const int amp = vars.Find(u'&');
  const CKL_WideString pair = amp < 0 ? vars : vars.Left(amp);
  const int equals = pair.Find(u'=');
  return equals < 0 ? pair : pair.Mid(equals + 1);
}

bool RichMedia_FolderHasFlv(const std::string& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    // File names match "*.flv" without regard to case, as on the system
    // the files were made for.
    const std::string name = it->path().filename().string();
    if (name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".flv") == 0) return true;
  }
  return false;
}
