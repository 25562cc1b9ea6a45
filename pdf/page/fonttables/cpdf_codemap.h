// A map of fixed-size records by code, read whole from an entry of the CJK
// data package (the CID-to-Unicode maps "CIDInfo_" + collection name).
//
// Entry layout (integers 32-bit little-endian): "KLMP" (bytes 0-3), the first
// code (8-11), the last code (12-15), the offset of the first record from the
// start of the data (20-23) and the record size (24-27); the record of code
// c lies at first-record offset + (c - first code) x record size.
#ifndef PDF_PAGE_FONTTABLES_CPDF_CODEMAP_H_
#define PDF_PAGE_FONTTABLES_CPDF_CODEMAP_H_

#include <memory>

#include "base/ckl_stringview.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CPDF_CJKDataPackage;

class CPDF_CodeMap {
 public:
  // Records are at least this long, so their first 16-bit value (the
  // Unicode value of a CID-to-Unicode map) always lies inside the data.
  static constexpr KL_UINT32 kMinRecordSize = 2;

  CPDF_CodeMap() = default;
  CPDF_CodeMap(const CPDF_CodeMap&) = delete;
  CPDF_CodeMap& operator=(const CPDF_CodeMap&) = delete;

  // Frees what was loaded, then reads the entry of the package (borrowed,
  // only used during the call). False, with nothing loaded, when the entry
  // is missing or unreadable, does not start with "KLMP", is shorter than
  // its 28-byte header, its last code lies below its first, its record size
  // is below kMinRecordSize, or its records do not all lie inside the data.
  [[nodiscard]] bool Load(CPDF_CJKDataPackage* package, CKL_ByteStringView name);

  // Borrowed, valid until the next Load or the map's end: the record of a
  // code, RecordSize() bytes long. Null when nothing is loaded or the code
  // lies outside the first ... last code.
  const KL_BYTE* Record(KL_UINT32 code) const;

  KL_UINT32 FirstCode() const { return first_code_; }
  KL_UINT32 LastCode() const { return last_code_; }
  KL_UINT32 RecordSize() const { return record_size_; }

 private:
  void Clear();

  std::unique_ptr<KL_BYTE, KL_FreeDeleter> data_;
  const KL_BYTE* first_record_ = nullptr;  // inside data_; null when empty
  KL_UINT32 first_code_ = 0;
  KL_UINT32 last_code_ = 0;
  KL_UINT32 record_size_ = 0;
};

#endif  // PDF_PAGE_FONTTABLES_CPDF_CODEMAP_H_
