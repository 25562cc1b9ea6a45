// The font side's access to fontconfig and to font files: one process-wide
// configuration (the system's, or the one FONTCONFIG_FILE names when the
// first user comes), file reads, and the SFNT table directory.
#ifndef PDF_GRAPHICS_INTERNAL_KL_FONTCONFIG_H_
#define PDF_GRAPHICS_INTERNAL_KL_FONTCONFIG_H_

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct _FcConfig;

// Borrowed: the configuration with its fonts, loaded on the first call and
// kept for the process; null when fontconfig cannot load one.
_FcConfig* KL_GetFontconfig();

// The path of the face of family whose file is named file_name (the last
// path component, compared exactly), or empty.
std::string KL_FindFontFile(const char* family, const char* file_name);

// An open font file read at positions. Reads past the end fail.
class KL_FontFile {
 public:
  explicit KL_FontFile(const std::string& path);
  ~KL_FontFile();
  KL_FontFile(const KL_FontFile&) = delete;
  KL_FontFile& operator=(const KL_FontFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  uint64_t GetSize() const { return size_; }
  bool Read(uint64_t offset, void* buffer, uint64_t count) const;
  bool ReadAll(std::vector<uint8_t>& out) const;
  // The first four bytes as a big-endian value, 0 when unreadable. Read
  // once: a lookup asks for it at each step.
  uint32_t Signature() const;
  // The offset of member face_index's table directory: its entry in a
  // collection's header, 0 for a single font; false when the header does
  // not list the member or points outside the file.
  bool MemberOffset(int face_index, uint64_t& offset) const;
  // The offset and length of table tag in the directory at member_offset;
  // false when absent or outside the file.
  bool FindTable(uint64_t member_offset, uint32_t tag, uint64_t& offset, uint64_t& length) const;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  // The signature once read; readers that race read the same bytes.
  mutable std::atomic<bool> signature_read_{false};
  mutable std::atomic<uint32_t> signature_{0};
};

// The big-endian tag values of SFNT data: 00 01 00 00, 00 02 00 00, "OTTO",
// "true" and "ttcf".
bool KL_IsSfntSignature(uint32_t signature);

#endif  // PDF_GRAPHICS_INTERNAL_KL_FONTCONFIG_H_
