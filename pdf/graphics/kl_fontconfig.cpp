#include "pdf/graphics/internal/kl_fontconfig.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace kl_fontconfig_detail {

FcConfig* g_config = nullptr;
std::once_flag g_config_once;

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace kl_fontconfig_detail

_FcConfig* KL_GetFontconfig() {
  using kl_fontconfig_detail::g_config;
  // The process's current configuration, which the window system's text
  // uses too: loading a second one would read every configuration and
  // cache file again. The reference keeps it alive when the window system
  // later reloads its fonts.
  std::call_once(kl_fontconfig_detail::g_config_once,
                 [] { g_config = FcConfigReference(nullptr); });
  return g_config;
}

std::string KL_FindFontFile(const char* family, const char* file_name) {
  FcConfig* config = KL_GetFontconfig();
  if (!config) return std::string();
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::string();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = objects ? FcFontList(config, pattern, objects) : nullptr;
  std::string found;
  for (int i = 0; fonts && i < fonts->nfont && found.empty(); ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    std::string path(reinterpret_cast<const char*>(file));
    size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base == file_name) found = path;
  }
  if (fonts) FcFontSetDestroy(fonts);
  if (objects) FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

bool KL_IsSfntSignature(uint32_t signature) {
  return signature == 0x00010000 || signature == 0x00020000 || signature == 0x4F54544F ||
         signature == 0x74727565 || signature == 0x74746366;
}

KL_FontFile::KL_FontFile(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;
  struct stat info;
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  size_ = static_cast<uint64_t>(info.st_size);
}

KL_FontFile::~KL_FontFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool KL_FontFile::Read(uint64_t offset, void* buffer, uint64_t count) const {
  if (fd_ < 0 || offset > size_ || count > size_ - offset) return false;
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    ssize_t got = ::pread(fd_, out, count, static_cast<off_t>(offset));
    if (got <= 0) return false;
    out += got;
    offset += static_cast<uint64_t>(got);
    count -= static_cast<uint64_t>(got);
  }
  return true;
}

bool KL_FontFile::ReadAll(std::vector<uint8_t>& out) const {
  out.resize(size_);
  return Read(0, out.data(), size_);
}

uint32_t KL_FontFile::Signature() const {
  if (signature_read_.load(std::memory_order_acquire))
    return signature_.load(std::memory_order_relaxed);
  uint8_t head[4];
  const uint32_t signature = Read(0, head, 4) ? kl_fontconfig_detail::BigEndian32(head) : 0;
  signature_.store(signature, std::memory_order_relaxed);
  signature_read_.store(true, std::memory_order_release);
  return signature;
}

bool KL_FontFile::MemberOffset(int face_index, uint64_t& offset) const {
  offset = 0;
  if (Signature() != 0x74746366) return face_index == 0;
  uint8_t count_bytes[4];
  if (face_index < 0 || !Read(8, count_bytes, 4)) return false;
  if (static_cast<uint32_t>(face_index) >= kl_fontconfig_detail::BigEndian32(count_bytes)) {
    return false;
  }
  uint8_t entry[4];
  if (!Read(12 + 4 * static_cast<uint64_t>(face_index), entry, 4)) return false;
  offset = kl_fontconfig_detail::BigEndian32(entry);
  return offset + 12 <= size_;
}

bool KL_FontFile::FindTable(uint64_t member_offset, uint32_t tag, uint64_t& offset,
                            uint64_t& length) const {
  uint8_t header[12];
  if (!Read(member_offset, header, 12)) return false;
  unsigned num_tables = (unsigned{header[4]} << 8) | header[5];
  std::vector<uint8_t> records(16 * static_cast<size_t>(num_tables));
  if (!Read(member_offset + 12, records.data(), records.size())) return false;
  for (unsigned i = 0; i < num_tables; ++i) {
    const uint8_t* record = records.data() + 16 * i;
    if (kl_fontconfig_detail::BigEndian32(record) != tag) continue;
    offset = kl_fontconfig_detail::BigEndian32(record + 8);
    length = kl_fontconfig_detail::BigEndian32(record + 12);
    return offset <= size_ && length <= size_ - offset;
  }
  return false;
}
