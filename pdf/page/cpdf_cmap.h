// CPDF_CMap: the mapping of a CID-keyed font's byte strings to character
// codes (the codespace) and of codes to CIDs. Predefined CMaps come from the
// built-in GB1 records or the CJK data package and are shared through the
// CMap cache; embedded CMaps are parsed from a font's Encoding stream and
// owned by the font.
#ifndef PDF_PAGE_CPDF_CMAP_H_
#define PDF_PAGE_CPDF_CMAP_H_

#include <memory>
#include <utility>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_CMapCache;
struct PDF_BuiltinCMap;

// The collection number of an Ordering: 1-5 for "GB1", "CNS1", "Japan1",
// "Korea1" and "UCS", else 0.
KL_INT32 PDF_CharsetFromOrdering(const CKL_ByteStringView& ordering);

class CPDF_CMap {
 public:
  // Codings.
  static constexpr KL_INT32 kCodingNone = 0;
  static constexpr KL_INT32 kCodingGB = 1;
  static constexpr KL_INT32 kCodingBig5 = 2;
  static constexpr KL_INT32 kCodingShiftJIS = 3;
  static constexpr KL_INT32 kCodingKorean = 4;
  static constexpr KL_INT32 kCodingUCS2 = 5;
  static constexpr KL_INT32 kCodingIdentity = 6;
  static constexpr KL_INT32 kCodingUTF16 = 7;
  // Codespace types.
  static constexpr KL_INT32 kOneByte = 0;
  static constexpr KL_INT32 kTwoBytes = 1;
  static constexpr KL_INT32 kLeadBytes = 2;
  static constexpr KL_INT32 kRanges = 3;
  // Parents followed from one CMap ("usecmap", UseCMap, data-package
  // parents), at most.
  static constexpr int kMaxParents = 8;

  // One codespace range: byte count 1-4 and the bounds of each byte.
  struct CodeRange {
    int count = 0;
    KL_BYTE low[4] = {0, 0, 0, 0};
    KL_BYTE high[4] = {0, 0, 0, 0};
  };

  CPDF_CMap();
  ~CPDF_CMap();
  CPDF_CMap(const CPDF_CMap&) = delete;
  CPDF_CMap& operator=(const CPDF_CMap&) = delete;

  // Loads a predefined CMap by name ("Identity-H", or a row of the
  // predefined table with -H or -V), from a built-in record registered in
  // the cache's font globals or from the data package (the cache may tell
  // the application once that it is missing when may_notify is set). A
  // failed load keeps the row's charset, coding and codespace without CID
  // table. Loading again starts afresh.
  bool LoadPredefined(CPDF_CMapCache* cache, const CKL_ByteStringView& name, bool may_notify);
  // Parses embedded CMap text. A "usecmap" parent is only noted (see
  // LoadEmbeddedStream). Never fails on bad text: what was read stays.
  bool LoadEmbedded(const KL_BYTE* data, KL_UINT32 size);
  // LoadEmbedded over a stream's decoded data, then the parent named by
  // the stream's UseCMap entry (a predefined name or another CMap stream)
  // or by "usecmap" (a predefined name): its mappings answer the codes this
  // CMap leaves unmapped. Parents are followed kMaxParents deep at most and
  // never back to one on the chain. False for a null stream.
  bool LoadEmbeddedStream(CPDF_CMapCache* cache, const CPDF_Stream* stream);

  // The next code of the bytes at position, which it advances; never reads
  // past the end (missing bytes read as 0, the position stops at the end).
  KL_DWORD NextCode(const CKL_ByteStringView& bytes, KL_INT32& position) const;
  // The number of bytes the code is written with.
  KL_INT32 CharSize(KL_DWORD code) const;
  // The number of codes in the bytes.
  KL_INT32 CountChars(const CKL_ByteStringView& bytes) const;
  // Writes the code's bytes to buffer (room for 4); returns their count.
  KL_INT32 AppendChar(char* buffer, KL_DWORD code) const;
  // The CID of a code (see the header comment of the source).
  KL_UINT16 CIDFromCode(KL_DWORD code) const;

  const CKL_ByteString& GetName() const { return name_; }
  bool IsVertical() const { return vertical_; }
  KL_INT32 GetCharset() const { return charset_; }
  KL_INT32 GetCoding() const { return coding_; }
  KL_INT32 GetCodespaceType() const { return codespace_type_; }
  bool IsPredefined() const { return predefined_; }
  bool HasCIDTable() const { return !cid_table_.empty(); }
  bool IsBuiltin() const { return builtin_ != nullptr; }
  const std::vector<CodeRange>& GetRanges() const { return ranges_; }
  // The parent named by "usecmap" in embedded text, empty for none.
  const CKL_ByteString& GetUseCMapName() const { return use_cmap_name_; }

 private:
  friend class CPDF_CMapCache;
  struct Chain;

  void Reset();
  bool LoadPredefinedChained(CPDF_CMapCache* cache, const CKL_ByteStringView& name, bool may_notify,
                             Chain& chain);
  bool LoadEmbeddedChained(CPDF_CMapCache* cache, const CPDF_Stream* stream, Chain& chain);
  // Reads a data-package record into the CID table; the parent's name in
  // *parent. False for a damaged record.
  bool ReadRecord(const KL_BYTE* data, KL_UINT32 size, CKL_ByteString* parent);
  const CPDF_CMap* Parent() const { return parent_ ? parent_.get() : shared_parent_; }

  CKL_ByteString name_;
  bool vertical_ = false;
  KL_INT32 charset_ = 0;
  KL_INT32 coding_ = kCodingNone;
  KL_INT32 codespace_type_ = kTwoBytes;
  KL_BYTE lead_bytes_[256];
  std::vector<CodeRange> ranges_;
  std::vector<KL_UINT16> cid_table_;
  // Codes above 0xFFFF: first code, then range length << 16 | first CID;
  // sorted by first code.
  std::vector<std::pair<KL_UINT32, KL_UINT32>> extra_;
  bool predefined_ = false;
  const PDF_BuiltinCMap* builtin_ = nullptr;
  CKL_ByteString use_cmap_name_;
  std::unique_ptr<CPDF_CMap> parent_;
  // A predefined parent held by the cache.
  const CPDF_CMap* shared_parent_ = nullptr;
};

#endif  // PDF_PAGE_CPDF_CMAP_H_
