// CIDs of codes: an Identity CMap gives the code; a built-in record answers
// through its ranges and parents; a CID table answers codes up to 0xFFFF
// (0 asks the parent), the extra mappings larger ones; a CMap without table
// or record gives the code itself.
#include "pdf/page/cpdf_cmap.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/kl_memory.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/cpdf_wordscanner.h"
#include "pdf/page/cpdf_cmapcache.h"
#include "pdf/page/cpdf_fontglobals.h"
#include "pdf/page/fonttables/cpdf_cjkdatapackage.h"
#include "pdf/page/fonttables/pdf_builtincmap.h"
#include "pdf/page/pdf_cmap_words.h"

namespace cmap_detail {

// The name is held in the row rather than pointed to, so that the table
// holds no addresses and the loader need not write it at start.
struct PredefinedRow {
  char name[15];
  KL_INT32 charset;
  KL_INT32 coding;
  KL_INT32 type;
  KL_BYTE leads[4];  // up to two ranges: first, last
};

constexpr PredefinedRow kPredefined[] = {
    {"GB-EUC", 1, 1, 2, {0xA1, 0xFE, 0, 0}},
    {"GBpc-EUC", 1, 1, 2, {0xA1, 0xFC, 0, 0}},
    {"GBK-EUC", 1, 1, 2, {0x81, 0xFE, 0, 0}},
    {"GBKp-EUC", 1, 1, 2, {0x81, 0xFE, 0, 0}},
    {"GBK2K-EUC", 1, 1, 2, {0x81, 0xFE, 0, 0}},
    {"GBK2K", 1, 1, 2, {0x81, 0xFE, 0, 0}},
    {"UniGB-UCS2", 1, 5, 1, {0, 0, 0, 0}},
    {"UniGB-UTF16", 1, 7, 1, {0, 0, 0, 0}},
    {"B5pc", 2, 2, 2, {0xA1, 0xFC, 0, 0}},
    {"HKscs-B5", 2, 2, 2, {0x88, 0xFE, 0, 0}},
    {"ETen-B5", 2, 2, 2, {0xA1, 0xFE, 0, 0}},
    {"ETenms-B5", 2, 2, 2, {0xA1, 0xFE, 0, 0}},
    {"UniCNS-UCS2", 2, 5, 1, {0, 0, 0, 0}},
    {"UniCNS-UTF16", 2, 7, 1, {0, 0, 0, 0}},
    {"83pv-RKSJ", 3, 3, 2, {0x81, 0x9F, 0xE0, 0xFC}},
    {"90ms-RKSJ", 3, 3, 2, {0x81, 0x9F, 0xE0, 0xFC}},
    {"90msp-RKSJ", 3, 3, 2, {0x81, 0x9F, 0xE0, 0xFC}},
    {"90pv-RKSJ", 3, 3, 2, {0x81, 0x9F, 0xE0, 0xFC}},
    {"Add-RKSJ", 3, 3, 2, {0x81, 0x9F, 0xE0, 0xFC}},
    {"EUC", 3, 3, 2, {0x8E, 0x8E, 0xA1, 0xFE}},
    {"H", 3, 3, 1, {0, 0, 0, 0}},
    {"V", 3, 3, 1, {0, 0, 0, 0}},
    {"Ext-RKSJ", 3, 3, 2, {0x81, 0x9F, 0xE0, 0xFC}},
    {"UniJIS-UCS2", 3, 5, 1, {0, 0, 0, 0}},
    {"UniJIS-UCS2-HW", 3, 5, 1, {0, 0, 0, 0}},
    {"UniJIS-UTF16", 3, 7, 1, {0, 0, 0, 0}},
    {"KSC-EUC", 4, 4, 2, {0xA1, 0xFE, 0, 0}},
    {"KSCms-UHC", 4, 4, 2, {0x81, 0xFE, 0, 0}},
    {"KSCms-UHC-HW", 4, 4, 2, {0x81, 0xFE, 0, 0}},
    {"KSCpc-EUC", 4, 4, 2, {0xA1, 0xFD, 0, 0}},
    {"UniKS-UCS2", 4, 5, 1, {0, 0, 0, 0}},
    {"UniKS-UTF16", 4, 7, 1, {0, 0, 0, 0}},
};

KL_UINT32 ReadU32(const KL_BYTE* data) {
  return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<KL_UINT32>(data[3]) << 24);
}
KL_UINT16 ReadU16(const KL_BYTE* data) { return static_cast<KL_UINT16>(data[0] | (data[1] << 8)); }

using cmap_words::HexValue;
using cmap_words::ReadNumber;

// The bytes of a hexadecimal word; false when it is not one.
bool HexBytes(const CKL_ByteStringView& word, std::vector<KL_BYTE>& bytes) {
  bytes.clear();
  if (word.GetLength() < 2 || word[0] != '<') return false;
  int digits = 0;
  KL_BYTE value = 0;
  for (int i = 1; i < word.GetLength(); ++i) {
    const int digit = HexValue(word[i]);
    if (digit < 0) break;
    value = static_cast<KL_BYTE>(value * 16 + digit);
    if (++digits % 2 == 0) {
      bytes.push_back(value);
      value = 0;
    }
  }
  return true;
}

// A range matches the first n bytes read so far: how many of them lie
// inside its per-byte bounds, counted from the start.
int MatchingBytes(const CPDF_CMap::CodeRange& range, const KL_BYTE* bytes, int n) {
  int matched = 0;
  for (int i = 0; i < n && i < range.count; ++i) {
    if (bytes[i] < range.low[i] || bytes[i] > range.high[i]) break;
    ++matched;
  }
  return matched;
}

}  // namespace cmap_detail

struct CPDF_CMap::Chain {
  std::vector<std::string> names;
  std::vector<const CPDF_Stream*> streams;
  int Depth() const { return static_cast<int>(names.size() + streams.size()); }
};

KL_INT32 PDF_CharsetFromOrdering(const CKL_ByteStringView& ordering) {
  static constexpr const char* kOrderings[] = {"GB1", "CNS1", "Japan1", "Korea1", "UCS"};
  for (KL_INT32 i = 0; i < 5; ++i) {
    if (ordering == CKL_ByteStringView(kOrderings[i])) return i + 1;
  }
  return 0;
}

CPDF_CMap::CPDF_CMap() { memset(lead_bytes_, 0, sizeof(lead_bytes_)); }

CPDF_CMap::~CPDF_CMap() = default;

void CPDF_CMap::Reset() {
  name_.Empty();
  vertical_ = false;
  charset_ = 0;
  coding_ = kCodingNone;
  codespace_type_ = kTwoBytes;
  memset(lead_bytes_, 0, sizeof(lead_bytes_));
  ranges_.clear();
  cid_table_.clear();
  extra_.clear();
  predefined_ = false;
  builtin_ = nullptr;
  use_cmap_name_.Empty();
  parent_.reset();
  shared_parent_ = nullptr;
}

bool CPDF_CMap::LoadPredefined(CPDF_CMapCache* cache, const CKL_ByteStringView& name,
                               bool may_notify) {
  Chain chain;
  return LoadPredefinedChained(cache, name, may_notify, chain);
}

bool CPDF_CMap::LoadPredefinedChained(CPDF_CMapCache* cache, const CKL_ByteStringView& name,
                                      bool may_notify, Chain& chain) {
  using namespace cmap_detail;
  Reset();
  name_ = name;
  if (name == "Identity-H" || name == "Identity-V") {
    coding_ = kCodingIdentity;
    vertical_ = name[9] == 'V';
    predefined_ = true;
    return true;
  }
  vertical_ = !name.IsEmpty() && name[name.GetLength() - 1] == 'V';
  const CKL_ByteStringView row_name =
      name.GetLength() > 2 ? CKL_ByteStringView(name.GetRawPtr(), name.GetLength() - 2) : name;
  const PredefinedRow* row = nullptr;
  for (const PredefinedRow& candidate : kPredefined) {
    if (row_name == CKL_ByteStringView(candidate.name)) row = &candidate;
  }
  if (!row) return false;
  charset_ = row->charset;
  coding_ = row->coding;
  codespace_type_ = row->type;
  if (codespace_type_ == kLeadBytes) {
    for (int r = 0; r < 2; ++r) {
      if (!row->leads[2 * r]) continue;
      for (int b = row->leads[2 * r]; b <= row->leads[2 * r + 1]; ++b) lead_bytes_[b] = 1;
    }
  }
  CPDF_FontGlobals* globals = cache ? cache->GetFontGlobals() : nullptr;
  if (globals) builtin_ = globals->FindBuiltinCMap(charset_, name);
  if (builtin_) {
    predefined_ = true;
    return true;
  }
  if (!cache) return false;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> record;
  KL_UINT32 size = 0;
  {
    KL_BYTE* data = nullptr;
    if (!cache->ReadEntry(name, may_notify, &data, &size)) return false;
    record.reset(data);
  }
  CKL_ByteString parent;
  if (!ReadRecord(record.get(), size, &parent)) return false;
  chain.names.push_back(std::string(name_));
  if (!parent.IsEmpty() && chain.Depth() <= kMaxParents &&
      std::find(chain.names.begin(), chain.names.end(), std::string(parent)) == chain.names.end()) {
    parent_ = std::make_unique<CPDF_CMap>();
    parent_->LoadPredefinedChained(cache, parent, may_notify, chain);
  }
  predefined_ = true;
  return true;
}

bool CPDF_CMap::ReadRecord(const KL_BYTE* data, KL_UINT32 size, CKL_ByteString* parent) {
  using namespace cmap_detail;
  if (size < 24) return false;
  const KL_BYTE kind = data[5];
  KL_UINT64 end = 0;
  std::vector<KL_UINT16> table(65536, 0);
  if (kind == 0) {
    const KL_UINT64 first = ReadU32(data + 8);
    const KL_UINT64 count = ReadU32(data + 16);
    const KL_UINT64 offset = ReadU32(data + 20);
    end = offset + count * 2;
    if (first + count > 65536 || end > size) return false;
    for (KL_UINT64 j = 0; j < count; ++j) table[first + j] = ReadU16(data + offset + 2 * j);
  } else if (kind == 2) {
    const KL_UINT64 count = ReadU32(data + 16);
    const KL_UINT64 offset = ReadU32(data + 20);
    end = offset + count * 6;
    if (end > size) return false;
    for (KL_UINT64 e = 0; e < count; ++e) {
      const KL_BYTE* entry = data + offset + 6 * e;
      const KL_UINT32 first = ReadU16(entry);
      const KL_UINT32 codes = ReadU16(entry + 2);
      const KL_UINT16 cid = ReadU16(entry + 4);
      if (codes == 0 || first + codes >= 65536) continue;
      for (KL_UINT32 j = 0; j < codes; ++j) table[first + j] = static_cast<KL_UINT16>(cid + j);
    }
  } else {
    return false;
  }
  if (end + 4 <= size) {
    const KL_UINT64 length = ReadU32(data + end);
    if (length > 0 && end + 4 + length <= size) {
      *parent =
          CKL_ByteString(reinterpret_cast<const char*>(data + end + 4), static_cast<int>(length));
    }
  }
  cid_table_ = std::move(table);
  return true;
}

bool CPDF_CMap::LoadEmbedded(const KL_BYTE* data, KL_UINT32 size) {
  using namespace cmap_detail;
  Reset();
  cid_table_.assign(65536, 0);
  CPDF_WordScanner scanner(data, size);
  int state = 0;
  std::vector<CKL_ByteStringView> words;
  std::vector<CodeRange> ranges;
  CKL_ByteStringView previous;
  std::vector<KL_BYTE> low_bytes, high_bytes;
  while (true) {
    const CKL_ByteStringView word = scanner.NextWord();
    if (word.IsEmpty()) break;
    if (word == "begincidchar") {
      state = 1;
    } else if (word == "begincidrange") {
      state = 2;
    } else if (word == "endcidrange" || word == "endcidchar") {
      state = 0;
    } else if (word == "/Registry") {
      state = 3;
    } else if (word == "/Ordering") {
      state = 4;
    } else if (word == "/Supplement") {
      state = 5;
    } else if (word == "/WMode") {
      state = 6;
    } else if (word == "begincodespacerange") {
      state = 7;
      ranges.clear();
    } else if (word == "usecmap") {
      if (previous.GetLength() > 1 && previous[0] == '/') {
        use_cmap_name_ = CKL_ByteStringView(previous.GetRawPtr() + 1, previous.GetLength() - 1);
      }
    } else if (state == 7 && word == "endcodespacerange") {
      if (ranges.size() >= 2) {
        codespace_type_ = kRanges;
        ranges_ = ranges;
      } else if (ranges.size() == 1) {
        codespace_type_ = ranges[0].count == 2 ? kTwoBytes : kOneByte;
      }
      // No range at all: the CMap stays two-byte.
      state = 0;
      words.clear();
    } else if (state == 1 || state == 2) {
      words.push_back(word);
      const size_t needed = state == 1 ? 2 : 3;
      if (words.size() == needed) {
        const KL_DWORD low = ReadNumber(words[0]);
        const KL_DWORD high = state == 1 ? low : ReadNumber(words[1]);
        const KL_DWORD cid = ReadNumber(words.back());
        words.clear();
        if (high > 0xFFFF) {
          // Codes past the table go to the extra mappings, single codes as
          // ranges of length 0.
          if (high >= low) extra_.push_back({low, ((high - low) << 16) | (cid & 0xFFFF)});
        } else if (high >= low) {
          for (KL_DWORD c = low; c <= high; ++c) {
            cid_table_[c] = static_cast<KL_UINT16>(cid + (c - low));
          }
        }
      }
    } else if (state == 3 || state == 5) {
      state = 0;
    } else if (state == 4) {
      CKL_ByteStringView text = word;
      if (text.GetLength() >= 2 && (text[0] == '(' || text[0] == '/')) {
        text = text[0] == '(' ? CKL_ByteStringView(text.GetRawPtr() + 1, text.GetLength() - 2)
                              : CKL_ByteStringView(text.GetRawPtr() + 1, text.GetLength() - 1);
      }
      charset_ = PDF_CharsetFromOrdering(text);
      state = 0;
    } else if (state == 6) {
      vertical_ = ReadNumber(word) != 0;
      state = 0;
    } else if (state == 7) {
      words.push_back(word);
      if (words.size() == 2) {
        const bool hex = HexBytes(words[0], low_bytes) && HexBytes(words[1], high_bytes);
        words.clear();
        // A range must have 1-4 bytes and two words of one length.
        if (hex && !low_bytes.empty() && low_bytes.size() <= 4 &&
            low_bytes.size() == high_bytes.size()) {
          CodeRange range;
          range.count = static_cast<int>(low_bytes.size());
          for (int i = 0; i < range.count; ++i) {
            range.low[i] = low_bytes[i];
            range.high[i] = high_bytes[i];
          }
          ranges.push_back(range);
        }
      }
    }
    previous = word;
  }
  if (codespace_type_ == kRanges) {
    std::sort(extra_.begin(), extra_.end());
  } else {
    extra_.clear();
  }
  return true;
}

bool CPDF_CMap::LoadEmbeddedStream(CPDF_CMapCache* cache, const CPDF_Stream* stream) {
  Chain chain;
  return LoadEmbeddedChained(cache, stream, chain);
}

bool CPDF_CMap::LoadEmbeddedChained(CPDF_CMapCache* cache, const CPDF_Stream* stream,
                                    Chain& chain) {
  if (!stream) return false;
  CPDF_StreamAccessor accessor;
  accessor.Load(stream);
  LoadEmbedded(accessor.GetData(), accessor.GetSize());
  chain.streams.push_back(stream);
  if (chain.Depth() > kMaxParents) return true;
  const CPDF_Dictionary* dict = stream->GetDict();
  const CPDF_Object* use = dict ? dict->GetValue("UseCMap") : nullptr;
  if (const CPDF_Stream* parent_stream = use ? use->AsStream() : nullptr) {
    if (std::find(chain.streams.begin(), chain.streams.end(), parent_stream) ==
        chain.streams.end()) {
      parent_ = std::make_unique<CPDF_CMap>();
      parent_->LoadEmbeddedChained(cache, parent_stream, chain);
    }
    return true;
  }
  CKL_ByteString parent_name = use && use->IsName() ? use->GetString() : use_cmap_name_;
  if (!parent_name.IsEmpty() && cache) {
    shared_parent_ = cache->GetPredefinedCMap(parent_name, false);
  }
  return true;
}

KL_DWORD CPDF_CMap::NextCode(const CKL_ByteStringView& bytes, KL_INT32& position) const {
  const KL_INT32 length = bytes.GetLength();
  if (position < 0 || position >= length) return 0;
  auto next_byte = [&]() -> KL_DWORD { return position < length ? bytes[position++] : 0; };
  switch (codespace_type_) {
    case kOneByte:
      return next_byte();
    case kTwoBytes: {
      const KL_DWORD high = next_byte();
      return (high << 8) | next_byte();
    }
    case kLeadBytes: {
      const KL_DWORD first = next_byte();
      if (!lead_bytes_[first]) return first;
      return (first << 8) | next_byte();
    }
    default:
      break;
  }
  KL_BYTE read[4] = {0, 0, 0, 0};
  int count = 0;
  while (count < 4) {
    if (position >= length) break;
    read[count++] = bytes[position++];
    bool any_range = false;
    for (auto it = ranges_.rbegin(); it != ranges_.rend(); ++it) {
      if (it->count < count) continue;
      any_range = true;
      const int matched = cmap_detail::MatchingBytes(*it, read, count);
      if (matched == 0) continue;
      if (matched == it->count || it->count == count) {
        KL_DWORD code = 0;
        for (int i = 0; i < count; ++i) code = (code << 8) | read[i];
        return code;
      }
      break;  // another byte is needed
    }
    if (!any_range) return 0;
  }
  return 0;
}

KL_INT32 CPDF_CMap::CharSize(KL_DWORD code) const {
  switch (codespace_type_) {
    case kOneByte:
      return 1;
    case kTwoBytes:
      return 2;
    default:
      return code < 0x100 ? 1 : code < 0x10000 ? 2 : code < 0x1000000 ? 3 : 4;
  }
}

KL_INT32 CPDF_CMap::CountChars(const CKL_ByteStringView& bytes) const {
  switch (codespace_type_) {
    case kOneByte:
      return bytes.GetLength();
    case kTwoBytes:
      return (bytes.GetLength() + 1) / 2;
    case kLeadBytes: {
      KL_INT32 count = 0;
      for (KL_INT32 i = 0; i < bytes.GetLength(); ++i, ++count) {
        if (lead_bytes_[bytes[i]]) ++i;
      }
      return count;
    }
    default: {
      KL_INT32 count = 0;
      KL_INT32 position = 0;
      while (position < bytes.GetLength()) {
        NextCode(bytes, position);
        ++count;
      }
      return count;
    }
  }
}

KL_INT32 CPDF_CMap::AppendChar(char* buffer, KL_DWORD code) const {
  if (codespace_type_ == kOneByte) {
    buffer[0] = static_cast<char>(code);
    return 1;
  }
  if (codespace_type_ == kTwoBytes) {
    buffer[0] = static_cast<char>(code >> 8);
    buffer[1] = static_cast<char>(code);
    return 2;
  }
  if (code >= 0x100) {
    const int count = code < 0x10000 ? 2 : code < 0x1000000 ? 3 : 4;
    for (int i = 0; i < count; ++i) buffer[i] = static_cast<char>(code >> (8 * (count - 1 - i)));
    return count;
  }
  for (int length = 4; length >= 1; --length) {
    for (const CodeRange& range : ranges_) {
      if (range.count != length) continue;
      bool inside = true;
      for (int i = 0; i < length && inside; ++i) {
        const KL_BYTE byte = i == length - 1 ? static_cast<KL_BYTE>(code) : 0;
        inside = byte >= range.low[i] && byte <= range.high[i];
      }
      if (!inside) continue;
      for (int i = 0; i < length - 1; ++i) buffer[i] = 0;
      buffer[length - 1] = static_cast<char>(code);
      return length;
    }
  }
  buffer[0] = static_cast<char>(code);
  return 1;
}

KL_UINT16 CPDF_CMap::CIDFromCode(KL_DWORD code) const {
  if (coding_ == kCodingIdentity) return static_cast<KL_UINT16>(code);
  if (builtin_) return PDF_CMapCodeToCID(builtin_, code);
  const CPDF_CMap* parent = Parent();
  if (cid_table_.empty()) {
    return parent ? parent->CIDFromCode(code) : static_cast<KL_UINT16>(code);
  }
  if (code < 0x10000) {
    const KL_UINT16 cid = cid_table_[code];
    if (cid == 0 && parent) return parent->CIDFromCode(code);
    return cid;
  }
  for (const auto& [first, packed] : extra_) {
    if (first > code) break;
    if (code <= first + (packed >> 16)) {
      return static_cast<KL_UINT16>((packed & 0xFFFF) + code - first);
    }
  }
  return parent ? parent->CIDFromCode(code) : 0;
}
