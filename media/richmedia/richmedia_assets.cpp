#include "media/richmedia/richmedia_assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

#include "media/richmedia/creader_richmediaannot.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/interactive/cpdf_filereference.h"

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool IsFileSpec(const CPDF_Dictionary* dict) {
  return dict && dict->GetString("Type") == "Filespec";
}

bool WriteAll(int fd, const KL_BYTE* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Opens (creating when missing) the sub-folder name of parent, refusing a
// symbolic link in its place.
int OpenSubFolder(int parent, const std::string& name) {
  if (mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  return openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool ExtractOne(const CPDF_Dictionary* spec_dict, const std::string& folder) {
  CPDF_FileSpec spec(const_cast<CPDF_Dictionary*>(spec_dict));
  CKL_WideString name;
  std::vector<std::string> parts;
  if (!spec.GetFileName(name) || !RichMedia_SplitAssetName(name, parts)) return false;
  CPDF_Stream* stream = spec.GetFileStream();
  if (!stream) return false;
  CPDF_StreamAccessor data;
  if (!data.Load(stream)) return false;

  auto dir = std::make_unique<Descriptor>(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (size_t i = 0; dir->get() >= 0 && i + 1 < parts.size(); ++i)
    dir = std::make_unique<Descriptor>(OpenSubFolder(dir->get(), parts[i]));
  if (dir->get() < 0) return false;
  // Exclusive creation: a name given twice, or one clashing with a folder,
  // never overwrites what was written before.
  Descriptor file(openat(dir->get(), parts.back().c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) return false;
  return WriteAll(file.get(), data.GetData(), data.GetSize());
}

}  // namespace

CKL_WideString RichMedia_GetMainAssetName(const CReader_RichMediaAnnot& annot) {
  CPDF_Dictionary* activation = annot.GetActivation();
  CPDF_Dictionary* configuration = activation ? activation->GetDict("Configuration") : nullptr;
  CPDF_Array* instances = configuration ? configuration->GetArray("Instances") : nullptr;
  if (!instances) {
    CPDF_Dictionary* first = annot.GetFirstContentConfiguration();
    instances = first ? first->GetArray("Instances") : nullptr;
  }
  CKL_WideString name;
  if (!instances || instances->GetCount() != 1) return name;
  CPDF_Dictionary* instance = instances->GetDict(0);
  CPDF_Dictionary* asset = instance ? instance->GetDict("Asset") : nullptr;
  if (IsFileSpec(asset)) CPDF_FileSpec(asset).GetFileName(name);
  return name;
}

bool RichMedia_SplitAssetName(const CKL_WideString& name, std::vector<std::string>& parts) {
  parts.clear();
  const CKL_ByteString utf8 = name.UTF8Encode();
  const std::string text(static_cast<const char*>(utf8), static_cast<size_t>(utf8.GetLength()));
  // Empty, or a NUL inside that would cut the name short.
  if (text.empty() || text.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (true) {
    const size_t end = text.find_first_of("\\/", start);
    std::string part = text.substr(start, end == std::string::npos ? end : end - start);
    // An empty part is a leading, doubled or trailing separator: a root,
    // a UNC name or no file at all.
    if (part.empty() || part == "." || part == "..") break;
    // A drive ("C:") or a stream name: nothing of this system's own, and
    // the form a Windows peer would read as another place.
    if (part.find(':') != std::string::npos) break;
    parts.push_back(std::move(part));
    if (end == std::string::npos) return true;
    start = end + 1;
  }
  parts.clear();
  return false;
}

int RichMedia_ExtractAssets(const CPDF_Dictionary* annot_dict, const std::string& folder) {
  const CPDF_Dictionary* content = annot_dict ? annot_dict->GetDict("RichMediaContent") : nullptr;
  const CPDF_Dictionary* assets = content ? content->GetDict("Assets") : nullptr;
  const CPDF_Array* names = assets ? assets->GetArray("Names") : nullptr;
  int written = 0;
  for (KL_INT32 i = 0; names && i < names->GetCount(); ++i) {
    const CPDF_Object* element = names->GetValue(i);
    if (!element || element->IsString()) continue;
    const CPDF_Dictionary* spec = element->AsDictionary();
    if (IsFileSpec(spec) && ExtractOne(spec, folder)) ++written;
  }
  return written;
}

bool RichMedia_DeleteFolderTree(const std::string& folder) {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  return !std::filesystem::exists(std::filesystem::symlink_status(folder, error));
}
