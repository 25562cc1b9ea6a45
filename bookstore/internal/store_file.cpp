#include "bookstore/internal/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "app/core/config/reader_ebookfolder.h"
#include "base/ckl_base64decoder.h"
#include "base/ckl_bytestring.h"
#include "base/kl_file.h"
#include "bookstore/reader_folderchain.h"
#include "platform/crypt/crypt_api.h"

namespace bookstore_internal {

std::string StoreFilePath(const char* name) {
  const std::string root = Reader_GetEbookRootFolder();
  return root.empty() ? std::string() : root + name;
}

bool ReadStoreLines(const std::string& path, std::vector<std::string>* lines) {
  lines->clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line);
  }
  return true;
}

size_t ReadFixedLines(const std::vector<std::string>& lines, const char* const* keys,
                      size_t key_count, std::vector<std::string>* values) {
  values->clear();
  for (size_t i = 0; i < key_count && i < lines.size(); ++i) {
    const size_t at = lines[i].find(keys[i]);
    if (at == std::string::npos) break;
    values->push_back(lines[i].substr(at + std::char_traits<char>::length(keys[i])));
  }
  return values->size();
}

CKL_WideString ReadPassword(const std::string& value, bool* old_form) {
  *old_form = false;
  if (value.empty()) return CKL_WideString();
  std::string plain;
  if (plat::UnprotectFromBase64(value, &plain)) return FromUTF8(plain);
  *old_form = true;
  CKL_ByteString bytes;
  CKL_Base64Decoder(u'=').Decode(CKL_ByteStringView(value.data(), static_cast<int>(value.size())),
                                 bytes);
  return CKL_WideString::FromUTF8(static_cast<const char*>(bytes), bytes.GetLength());
}

bool WritePassword(const CKL_WideString& password, std::string* value) {
  value->clear();
  if (password.IsEmpty()) return true;
  return plat::ProtectToBase64(ToUTF8(password), value);
}

bool ReplaceStoreFile(const std::string& path, const std::string& content) {
  const std::string root = Reader_GetEbookRootFolder();
  if (path.empty() || root.empty()) return false;
  // The root is bytes: those that are not UTF-8 are carried to the chain.
  const CKL_WideString wide_root =
      KL_WideFileName(CKL_ByteStringView(root.data(), static_cast<int>(root.size())));
  if (!Reader_CreateFolderChain(wide_root, true)) return false;
  const std::string temp = path + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // An older temporary file may carry a wider mode.
  bool written = fchmod(fd, 0600) == 0;
  for (size_t done = 0; written && done < content.size();) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0) {
      written = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  written = written && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace bookstore_internal
