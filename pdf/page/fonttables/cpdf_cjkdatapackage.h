// The reader of the CJK data package "ZOZEZED.IRA": a file of named entries
// (CMaps and CID-to-Unicode maps), each stored plain or zlib-compressed.
//
// Layout (integers 32-bit little-endian): a 20-byte header ("KLFC", 4 bytes
// not read, entry count, directory entry size, directory offset), then the
// directory: per entry a zero-terminated name in bytes 0-63, the data's
// file offset (64-67), its size (68-71) and a compressed flag (72).
#ifndef PDF_PAGE_FONTTABLES_CPDF_CJKDATAPACKAGE_H_
#define PDF_PAGE_FONTTABLES_CPDF_CJKDATAPACKAGE_H_

#include "base/ckl_stringview.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class IKL_FileAccess;

class CPDF_CJKDataPackage : public CKL_Object {
 public:
  // The file name of the package, and the add-on that brings it.
  static constexpr const char kFileName[] = "ZOZEZED.IRA";
  // Directory entries hold at least the fields above and are read into a
  // buffer of this many bytes at most.
  static constexpr KL_UINT32 kMinEntrySize = 73;
  static constexpr KL_UINT32 kMaxEntrySize = 128;

  // Returns an owned package open on the file at path; release with Close.
  // Null when the file cannot be opened, its header is short or does not
  // start with "KLFC", the entry size lies outside kMinEntrySize ..
  // kMaxEntrySize, the directory does not fit in the file, or memory runs
  // out.
  static CPDF_CJKDataPackage* Open(CKL_ByteStringView path);
  // Closes the file and destroys the package. A null package is ignored.
  static void Close(CPDF_CJKDataPackage* package);

  CPDF_CJKDataPackage(const CPDF_CJKDataPackage&) = delete;
  CPDF_CJKDataPackage& operator=(const CPDF_CJKDataPackage&) = delete;

  // Reads the data of the first entry whose name equals name regardless of
  // ASCII letter case, inflating compressed data through the process-wide
  // module registry's flate module. On success *data is an owned block of
  // *size bytes (release with KL_Free). False, with *data null and *size 0,
  // when no entry has the name, the entry's data is empty or does not lie inside the
  // file, cannot be read, is compressed while no flate module is installed
  // or does not inflate, or memory runs out.
  [[nodiscard]] bool ReadEntry(CKL_ByteStringView name, KL_BYTE** data, KL_UINT32* size);

  KL_UINT32 GetEntryCount() const { return entry_count_; }

 private:
  CPDF_CJKDataPackage() = default;
  ~CPDF_CJKDataPackage();

  IKL_FileAccess* file_ = nullptr;  // owned
  KL_INT64 file_size_ = 0;
  KL_UINT32 entry_count_ = 0;
  KL_UINT32 entry_size_ = 0;
  KL_UINT32 directory_offset_ = 0;
};

// Deleter for std::unique_ptr over a package.
struct CPDF_CJKDataPackageCloser {
  void operator()(CPDF_CJKDataPackage* package) const { CPDF_CJKDataPackage::Close(package); }
};

#endif  // PDF_PAGE_FONTTABLES_CPDF_CJKDATAPACKAGE_H_
